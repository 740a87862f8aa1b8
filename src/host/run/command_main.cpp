/*
 * Turns the command line into an exit status. Help and version text go out through the platform's
 * own show function, a refused command line prints its message and gives 2, and a run gives
 * whatever run_session returns.
 */
#include "host/run/command_main.h"

#include <exception>
#include <iostream>
#include <string>

#include "host/config/options.h"
#include "host/run/session.h"

namespace linetrail::host {
namespace {

// After the version, the licence, in the words GNU tools use.
constexpr std::string_view kLicenceText =
    "Copyright (C) 2026 The linetrail authors.\n"
    "License MIT: <https://opensource.org/license/mit>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace

int command_main(int argc, char** argv, const EntryPoint& entry) {
    const CommandLine command_line = parse_command_line(argc, argv);
    switch (command_line.action) {
        case CommandLine::Action::show_help:
            return entry.show("--help", help_text());
        case CommandLine::Action::show_version:
            return entry.show("--version", std::string(kVersionLine) + '\n' + std::string(kLicenceText));
        case CommandLine::Action::refuse:
            std::cerr << command_line.message << '\n';
            return 2;
        case CommandLine::Action::run:
            break;
    }
    // The hook may be null, as on Windows. It is reached only for a real run, so the answers above
    // never trigger it.
    if (entry.before_run != nullptr) entry.before_run();
    // An exception that escapes the run becomes one line on standard error and status 1.
    try {
        return run_session(command_line.options, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "linetrail: " << error.what() << '\n';
        return 1;
    }
}

}  // namespace linetrail::host
