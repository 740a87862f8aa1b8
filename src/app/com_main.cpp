// Where the start-up code hands over. The image DOS loaded is already the
// program's load-time state (initialised data in the file, the rest cleared
// by the start-up code), so the program is entered directly.
#include "app/program.h"

extern "C" [[noreturn]] void com_main() {
    linetrail::program_entry();
}
