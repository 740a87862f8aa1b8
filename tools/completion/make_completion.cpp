// Writes linetrail's bash completion from its option table, so that the
// names, the fixed choices and which values are files never drift from
// what the program takes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "host/config/options.h"

namespace {

using linetrail::host::OptionDefinition;

// Words go into the script inside single quotes: letters, digits and a few
// marks only, so none can end the quotes.
bool plain(std::string_view words, std::string_view marks = "-._ ") {
    for (const char c : words) {
        if (marks.find(c) != std::string_view::npos) continue;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

// "FILE" or "FILE.png": a file name, and the extension it has;
// "FILE.gif|FILE.webp": one of those, as the pattern _filedir takes,
// "@(gif|webp)".
bool names_a_file(const OptionDefinition& definition, std::string& extension) {
    std::string_view value = definition.value;
    if (!value.starts_with("FILE")) return false;
    extension.clear();
    int alternatives = 0;
    while (value.starts_with("FILE.")) {
        const std::size_t bar = value.find('|');
        extension += (alternatives++ == 0 ? "" : "|") + std::string(value.substr(5, bar - 5));
        value = bar == std::string_view::npos ? std::string_view{} : value.substr(bar + 1);
    }
    if (alternatives > 1) extension = "@(" + extension + ")";
    return true;
}

std::string script() {
    std::string cases;
    std::string free_values;
    std::string names;
    for (const OptionDefinition& definition : linetrail::host::option_definitions()) {
        const std::string name = definition.long_name();
        const bool valued = definition.kind == OptionDefinition::Kind::value;
        names += (names.empty() ? "" : " ") + name + (valued ? "=" : "");
        if (!valued) continue;
        std::string extension;
        if (*definition.choices != '\0') {
            cases += "        " + name + ")\n            COMPREPLY=($(compgen -W '" + definition.choices +
                     "' -- \"$cur\"))\n            return\n            ;;\n";
        } else if (names_a_file(definition, extension)) {
            cases += "        " + name + ")\n            _filedir" +
                     (extension.empty() ? "" : " '" + extension + "'") +
                     "\n            return\n            ;;\n";
        } else {
            free_values += (free_values.empty() ? "" : " | ") + name;
        }
    }
    if (!free_values.empty()) {
        // Nothing to offer for a number, a clock or a key list.
        cases += "        " + free_values + ")\n            return\n            ;;\n";
    }
    return "# bash completion for linetrail                           -*- shell-script -*-\n"
           "# Made from the program's option table when it was built.\n"
           "\n"
           "_linetrail()\n"
           "{\n"
           "    local cur prev words cword split\n"
           "    _init_completion -s || return\n"
           "\n"
           "    case $prev in\n" +
           cases +
           "    esac\n"
           "    $split && return\n"
           "\n"
           "    COMPREPLY=($(compgen -W '" +
           names +
           "' -- \"$cur\"))\n"
           "    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace\n"
           "} &&\n"
           "    complete -F _linetrail linetrail\n"
           "\n"
           "# ex: filetype=sh\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: linetrail_make_completion OUTPUT\n";
        return 2;
    }
    for (const OptionDefinition& definition : linetrail::host::option_definitions()) {
        std::string extension;
        names_a_file(definition, extension);
        if (!plain(definition.long_name()) || !plain(definition.choices) || !plain(extension, "-._@(|)")) {
            std::cerr << "linetrail_make_completion: " << definition.long_name()
                      << ": a name, choice or extension the script cannot quote\n";
            return 1;
        }
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << script();
    out.close();
    if (!out) {
        std::cerr << "linetrail_make_completion: cannot write " << argv[1] << '\n';
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
