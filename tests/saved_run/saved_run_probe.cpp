// Runs, saves and resumes runs in a process of its own, so a test can put a
// saved run back in a process that never ran it:
//   saved_run_probe save SECONDS START_MODE STEP FILE
//   saved_run_probe resume FILE STEP      (prints where the run came to)
//   saved_run_probe straight SECONDS START_MODE STEP
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "host/saved_run/saved_run.h"
#include "run_description.h"

namespace {

using linetrail::host::ProgramRun;
using linetrail::pc::VirtualPc;

VirtualPc::Config config_of(const char* seconds, const char* start_mode) {
    VirtualPc::Config config;
    config.start_time = {12, 0, static_cast<std::uint8_t>(std::stoi(seconds)), 0};
    config.start_mode = static_cast<std::uint8_t>(std::stoi(start_mode));
    return config;
}

std::uint32_t step_of(const char* text) {
    return static_cast<std::uint32_t>(std::stoul(text));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "save" && argc == 6) {
        VirtualPc machine(config_of(argv[2], argv[3]));
        ProgramRun run(machine, {}, 0);
        if (step_of(argv[4]) != 0) run.run_to(step_of(argv[4]));
        const std::vector<std::uint8_t> saved = linetrail::host::save_run(run);
        std::ofstream(argv[5], std::ios::binary)
            .write(reinterpret_cast<const char*>(saved.data()), static_cast<std::streamsize>(saved.size()));
        return 0;
    }
    if (verb == "resume" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        const std::vector<std::uint8_t> saved{std::istreambuf_iterator<char>(in), {}};
        VirtualPc machine(VirtualPc::Config{});
        ProgramRun run(machine, {}, 0);
        const std::string problem = linetrail::host::restore_run(saved, run);
        if (!problem.empty()) {
            std::cerr << "saved_run_probe: " << problem << '\n';
            return 1;
        }
        run.run_to(step_of(argv[3]));
        std::cout << linetrail::test_support::run_description(run);
        return 0;
    }
    if (verb == "straight" && argc == 5) {
        VirtualPc machine(config_of(argv[2], argv[3]));
        ProgramRun run(machine, {}, 0);
        run.run_to(step_of(argv[4]));
        std::cout << linetrail::test_support::run_description(run);
        return 0;
    }
    std::cerr << "usage: saved_run_probe save SECONDS MODE STEP FILE | resume FILE STEP | straight SECONDS "
                 "MODE STEP\n";
    return 2;
}
