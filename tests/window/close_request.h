// Asks a window to close as a window manager's close button does: the
// WM_DELETE_WINDOW message of the window-manager protocols.
#pragma once

#include <string>

namespace linetrail::test_support {

// False, with the reason in `problem`, when the display or window is not there.
bool request_window_close(const std::string& display, unsigned long window, std::string& problem);

}  // namespace linetrail::test_support
