// The title of the program's own window, as a person reads it and as a
// pattern for xdotool's search.
#pragma once

namespace linetrail::test_support {

inline constexpr const char* kWindowTitle = "Linetrail - Esc quits, F9 look";
inline constexpr const char* kWindowTitlePattern = "^Linetrail - Esc quits, F9 look$";

}  // namespace linetrail::test_support
