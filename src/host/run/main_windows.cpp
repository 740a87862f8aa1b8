// linetrail on Windows: the same command line and run as on Linux, its
// arguments read in UTF-16 and handed on in UTF-8 so any user's paths work.
#include <windows.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/run/command_main.h"
#include "host/text/wide_text.h"

namespace {

// --help and --version answer on standard output, and fail when it can't
// take the answer (a full disk, a closed pipe), as other tools do.
int show(const char* option, std::string_view text) {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    while (!text.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
        ::SetLastError(ERROR_SUCCESS);
        if (output == nullptr || output == INVALID_HANDLE_VALUE ||
            !::WriteFile(output, text.data(), chunk, &written, nullptr) || written == 0) {
            // A program started with its standard output closed has no
            // handle, or one that takes nothing with no error code to say
            // why: say what is the matter rather than "Success".
            const DWORD error = ::GetLastError();
            std::cerr << "linetrail: " << option << ": cannot write to standard output: "
                      << (output == nullptr || output == INVALID_HANDLE_VALUE || error == ERROR_SUCCESS ||
                                  error == ERROR_INVALID_HANDLE
                              ? std::string("standard output is closed")
                              : linetrail::host::system_error_text(error))
                      << '\n';
            return 1;
        }
        text.remove_prefix(written);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** wide_argv) {
    // Messages carry the user's paths in UTF-8; a console shows them so.
    ::SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) words.push_back(linetrail::host::utf8_text(wide_argv[i]));
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    return linetrail::host::command_main(argc, argv.data(), {show, nullptr});
}
