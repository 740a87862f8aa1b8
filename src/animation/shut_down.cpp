#include "animation/key_test.h"

namespace linetrail {

void shut_down(DisplayServices& services) {
    services.clear_screen();
    // From mode 4 this passes through the 640x200 mode to reach 80 columns.
    services.set_text_width(80);
    services.set_screen_mode(0, 0, 0);
    services.end_program();
}

}  // namespace linetrail
