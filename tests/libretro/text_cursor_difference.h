// Comparing a frame of the program's text screen with its --snapshot, which
// leaves the blinking cursor out.
#pragma once

#include <string>

#include "png_picture.h"

namespace linetrail::test_support {

// Empty when `frame` is `expected` but for the text cursor, which the
// snapshot leaves out and the monitor draws: in one character cell, on its
// two bottom scan lines (the cursor's shape at the program's end).
std::string difference_besides_cursor(const Picture& frame, const Picture& expected);

}  // namespace linetrail::test_support
