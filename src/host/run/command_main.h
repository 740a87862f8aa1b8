// What linetrail does with its command line, the same on every platform:
// --help and --version answered, bad options refused, else the run.
#pragma once

#include <string_view>

namespace linetrail::host {

// The parts of the entry point that are each platform's own.
struct EntryPoint {
    // Writes `text` to standard output as the answer to `option`; the exit
    // status, with a line on standard error when it could not.
    int (*show)(const char* option, std::string_view text);
    // Called just before the run starts.
    void (*before_run)() = nullptr;
};

// The exit status of linetrail run with `argv`, in UTF-8.
int command_main(int argc, char** argv, const EntryPoint& entry);

}  // namespace linetrail::host
