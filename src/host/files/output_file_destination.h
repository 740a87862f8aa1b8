// Where an output's bytes go, as each platform finds it out
// (output_file.cpp, output_file_windows.cpp), for the steps every platform
// takes alike (output_file_shared.cpp).
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>

namespace linetrail::host {

struct Destination {
    bool direct =
        false;  // written in place (a device; on Linux also a FIFO, or a file reached through /proc)
    bool exists = false;
    std::string target;  // the file replaced, links followed, or the name opened when direct
    std::string problem;
#ifndef _WIN32
    bool append = false;    // direct to a regular file: after what is there, as the shell's >> does
    int descriptor = -1;    // direct to one of our own open files (/dev/stdout): its number
    struct stat status {};  // of the target, when it exists
#endif
};

// Where a name given on the command line leads; each platform's own part,
// given a name that is not empty.
Destination find_destination(const std::string& path);

// Why the destination cannot be written, or empty.
std::string check_destination(const Destination& destination, const std::string& path);

// What replaced_file_identity says of a file replaced whole.
std::string identity_of(const Destination& destination);

}  // namespace linetrail::host
