// The command line: any arguments (NUL-separated in the input) are read or
// refused in one clean line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/config/options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using linetrail::fuzz::require;
    // The count includes the program's name already in the list, so the loop stops once 16 further
    // arguments have been added.
    constexpr std::size_t kMostArguments = 16;
    std::vector<std::string> arguments{"linetrail"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
            if (arguments.size() > kMostArguments) break;
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The last argument has no NUL after it and is added here, unless the limit ended the loop.
    // Empty input thus gives one empty argument.
    if (arguments.size() <= kMostArguments) arguments.push_back(current);
    std::vector<const char*> argv;
    // These pointers lead into the strings of arguments, so they are taken only after that vector
    // has stopped growing; a later push_back could move the strings.
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    const auto line = linetrail::host::parse_command_line(static_cast<int>(argv.size()), argv.data());
    if (line.action == linetrail::host::CommandLine::Action::refuse) {
        require(line.message.rfind("linetrail: ", 0) == 0, "a refusal starts with the program's name");
        require(linetrail::fuzz::is_one_clean_line(line.message),
                "a refusal is one line with no control bytes");
    } else {
        require(line.message.empty(), "only a refusal has a message");
    }
    return 0;
}
