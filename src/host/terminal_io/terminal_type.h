// Whether the terminal named by TERM can show the picture: the system's
// terminal database must know it, and it must be able to move the cursor
// (a "dumb" terminal, an editor's shell buffer, cannot).
#pragma once

#include <string>
#include <string_view>

namespace linetrail::host {

// Empty when a terminal of type `term` can show the picture; else one line
// saying why not, naming the type with its control characters escaped.
std::string terminal_type_problem(std::string_view term);

// How a terminal of type `term` shows a line of text outside its screen: its
// status line, or the title of the window it runs in. Empty `begin` where it
// has neither.
struct StatusArea {
    std::string begin;    // before the text
    std::string end;      // after it
    std::string restore;  // puts back what the area showed before `begin`
};
StatusArea status_area_for(std::string_view term);

}  // namespace linetrail::host
