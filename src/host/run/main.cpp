// linetrail: the line-trail animation on a virtual PC.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <string_view>

#include "host/config/options.h"
#include "host/run/session.h"
#include "host/signals/broken_pipe_ignored.h"
#include "host/signals/file_size_limit.h"

namespace {

// Writes all of `text` to standard output; errno's reason when it could not.
int write_standard_output(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return written < 0 ? errno : EIO;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// --help and --version answer on standard output, and fail when it can't
// take the answer (a full disk, a closed pipe), as other tools do.
int show(const char* option, std::string_view text) {
    // A reader gone away is a write error to report, not a death.
    const linetrail::host::BrokenPipeIgnored broken_pipe_ignored;
    if (const int error = write_standard_output(text); error != 0) {
        std::cerr << "linetrail: " << option << ": cannot write to standard output: " << std::strerror(error)
                  << '\n';
        return 1;
    }
    return 0;
}

// After the version, the licence, in the words GNU tools use.
constexpr std::string_view kLicenceText =
    "Copyright (C) 2026 The linetrail authors.\n"
    "License MIT: <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

int main(int argc, char** argv) {
    using linetrail::host::CommandLine;
    const CommandLine command_line = linetrail::host::parse_command_line(argc, argv);
    switch (command_line.action) {
        case CommandLine::Action::show_help:
            return show("--help", linetrail::host::help_text());
        case CommandLine::Action::show_version:
            return show("--version",
                        std::string(linetrail::host::kVersionLine) + '\n' + std::string(kLicenceText));
        case CommandLine::Action::refuse:
            std::cerr << command_line.message << '\n';
            return 2;
        case CommandLine::Action::run:
            break;
    }
    // A trace cut short by the limit is then dropped whole.
    linetrail::host::let_writes_past_the_file_size_limit_fail();
    try {
        return linetrail::host::run_session(command_line.options, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "linetrail: " << error.what() << '\n';
        return 1;
    }
}
