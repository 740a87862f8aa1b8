// The title of the program's own window, as a person reads it and as a
// pattern for xdotool's search.
#pragma once

namespace linetrail::test_support {

inline constexpr const char* kWindowTitle = "Linetrail - Esc quits, F9 look, Shift+F12 records";
inline constexpr const char* kWindowTitlePattern = "^Linetrail - Esc quits, F9 look, Shift[+]F12 records$";
// While a recording Shift+F12 started goes on.
inline constexpr const char* kRecordingWindowTitle = "Linetrail - recording, Shift+F12 stops - Esc quits";

}  // namespace linetrail::test_support
