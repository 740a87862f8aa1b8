// linetrail: the line-trail animation on a virtual PC.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string_view>

#include "host/run/command_main.h"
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

}  // namespace

int main(int argc, char** argv) {
    // A trace cut short by the limit is then dropped whole.
    return linetrail::host::command_main(argc, argv,
                                         {show, linetrail::host::let_writes_past_the_file_size_limit_fail});
}
