/*
 * Switches SIGXFSZ to ignored only when its current action can be read and is the default.
 */
#include "host/signals/file_size_limit.h"

#include <signal.h>

namespace linetrail::host {

void let_writes_past_the_file_size_limit_fail() {
    struct sigaction file_size {};
    if (::sigaction(SIGXFSZ, nullptr, &file_size) == 0 && file_size.sa_handler == SIG_DFL) {
        ::signal(SIGXFSZ, SIG_IGN);
    }
}

}  // namespace linetrail::host
