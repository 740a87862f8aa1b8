// Past a file-size limit (ulimit -f) a write fails with EFBIG, to be
// reported like any other failed write, instead of SIGXFSZ killing the
// process half-way through a file.
#pragma once

namespace linetrail::host {

// For the rest of the process; left as it is when ignored already or handled
// by whoever started us.
void let_writes_past_the_file_size_limit_fail();

}  // namespace linetrail::host
