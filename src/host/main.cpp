// linetrail: the line-trail animation on a virtual PC.
#include <exception>
#include <iostream>

#include "host/options.h"
#include "host/session.h"

// The exit status tells the outcomes apart: 0 for help and version, 2 for a refused command line,
// 1 for an exception out of the run, otherwise whatever run_session returns.
int main(int argc, char** argv) {
    using linetrail::host::CommandLine;
    const CommandLine command_line = linetrail::host::parse_command_line(argc, argv);
    switch (command_line.action) {
        case CommandLine::Action::show_help:
            std::cout << linetrail::host::help_text();
            return 0;
        case CommandLine::Action::show_version:
            std::cout << linetrail::host::kVersionLine << '\n';
            return 0;
        case CommandLine::Action::refuse:
            std::cerr << command_line.message << '\n';
            return 2;
        // The other actions have returned by now, so the options are used only after they were
        // accepted.
        case CommandLine::Action::run:
            break;
    }
    try {
        return linetrail::host::run_session(command_line.options, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "linetrail: " << error.what() << '\n';
        return 1;
    }
}
