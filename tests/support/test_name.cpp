/*
 * Turns free text and numbers into strings fit for test names. test_name walks the text once,
 * copying letters and digits, and asks name_of_mark for a word when a punctuation mark stands
 * alone; everything else becomes a pending gap. number_name and hex format integers and share
 * nothing with that walk.
 */
#include "test_name.h"

#include <cstdio>

namespace linetrail::test_support {
namespace {

// Plain ASCII ranges, independent of the locale: a byte of a UTF-8 accented letter counts as a
// separator.
bool is_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The words hold only letters and underscores, so they can go into a name unchanged. Null, as for
// a space or a control character, means there is nothing to spell out.
const char* name_of_mark(char c) {
    switch (c) {
        case '!':
            return "exclamation_mark";
        case '"':
            return "double_quote";
        case '#':
            return "hash";
        case '$':
            return "dollar";
        case '%':
            return "percent";
        case '&':
            return "ampersand";
        case '\'':
            return "apostrophe";
        case '(':
            return "left_parenthesis";
        case ')':
            return "right_parenthesis";
        case '*':
            return "asterisk";
        case '+':
            return "plus";
        case ',':
            return "comma";
        case '-':
            return "minus";
        case '.':
            return "full_stop";
        case '/':
            return "slash";
        case ':':
            return "colon";
        case ';':
            return "semicolon";
        case '<':
            return "less_than";
        case '=':
            return "equals";
        case '>':
            return "greater_than";
        case '?':
            return "question_mark";
        case '@':
            return "at";
        case '[':
            return "left_bracket";
        case '\\':
            return "backslash";
        case ']':
            return "right_bracket";
        case '^':
            return "caret";
        case '_':
            return "underscore";
        case '`':
            return "grave";
        case '{':
            return "left_brace";
        case '|':
            return "vertical_bar";
        case '}':
            return "right_brace";
        case '~':
            return "tilde";
        default:
            return nullptr;
    }
}

}  // namespace

std::string test_name(std::string_view text) {
    std::string name;
    bool gap = false;
    // The underscore is written only when a further word arrives, so a run of separators gives
    // one, and leading or trailing ones give none.
    const auto add = [&](std::string_view word) {
        if (gap && !name.empty()) name += '_';
        gap = false;
        name += word;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_letter_or_digit(c)) {
            add(std::string_view(&c, 1));
            continue;
        }
        // A mark between a separator (or the start) and a space (or the end)
        // is a key of its own; elsewhere it only separates words.
        const bool after_separator = i == 0 || text[i - 1] == ' ' || text[i - 1] == '-' || text[i - 1] == '+';
        const bool before_end = i + 1 == text.size() || text[i + 1] == ' ';
        // In "Ctrl--" the first '-' follows 'l' and only separates; the second follows '-' and
        // ends the text, so the result is "Ctrl_minus". In "cell: a" the ':' follows a letter and
        // is not spelled out.
        const char* mark = name_of_mark(c);
        if (mark != nullptr && after_separator && before_end) {
            gap = true;
            add(mark);
        }
        // Set after a spelled-out mark as well, so that a following word is kept apart from it.
        gap = true;
    }
    return name;
}

// The sign becomes a word because a GoogleTest name cannot contain '-'.
std::string number_name(long long value) {
    return value < 0 ? "minus_" + std::to_string(-value) : std::to_string(value);
}

std::string hex(std::uint32_t value, int digits) {
    // `digits` is a minimum width, so a longer value is not cut to it. 32 bits need at most 8
    // digits, and the buffer has room for padding up to 15.
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

}  // namespace linetrail::test_support
