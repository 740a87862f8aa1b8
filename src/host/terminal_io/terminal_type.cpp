#include "host/terminal_io/terminal_type.h"

#include <unistd.h>

// The terminal database's headers define short macros (columns, lines, ...)
// that would clash with ordinary names: only this file sees them.
#include <curses.h>
#include <term.h>

#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

// TERM as text that stays on one line and sends nothing to the terminal.
std::string shown(std::string_view term) {
    return without_controls(term);
}

}  // namespace

std::string terminal_type_problem(std::string_view term) {
    if (term.empty()) return "TERM is not set, so the terminal's type is unknown";
    const std::string name(term);
    if (name.find('\0') != std::string::npos || name.find('/') != std::string::npos)
        return "TERM=" + shown(term) + " is not a terminal type";
    int status = 0;
    // The database is only read here; nothing is sent to the terminal.
    if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) {
        if (status == -1) return "no terminal database to look up TERM=" + shown(term) + " in";
        return "TERM=" + shown(term) + " is a terminal type this system does not know";
    }
    const char* const move_cursor = tigetstr("cup");
    const bool can_move_cursor = move_cursor != nullptr && move_cursor != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!can_move_cursor)
        return "TERM=" + shown(term) + " cannot move the cursor, so it cannot show the picture";
    return {};
}

StatusArea status_area_for(std::string_view term) {
    StatusArea area;
    const std::string name(term);
    if (terminal_type_problem(term) != "") return area;
    int status = 0;
    if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) return area;
    const auto text_of = [](const char* capability) {
        const char* const value = tigetstr(capability);
        return value == nullptr || value == reinterpret_cast<char*>(-1) ? std::string() : std::string(value);
    };
    if (tigetflag("hs") > 0 && !text_of("tsl").empty() && !text_of("fsl").empty()) {
        area = {text_of("tsl"), text_of("fsl"), text_of("dsl")};
    } else if (tigetflag("XT") > 0) {
        // An xterm's title, kept on its title stack and taken back from it.
        area = {"\x1b[22;0t\x1b]2;", "\x07", "\x1b[23;0t"};
    }
    del_curterm(cur_term);
    return area;
}

}  // namespace linetrail::host
