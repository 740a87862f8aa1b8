// What a file's name says it holds. An output named for another format than
// the one it is written in (a snapshot "shot.jpg", a trace "run.png") is a
// mistake the user should hear of before the run, not find out from a
// viewer afterwards.
#pragma once

#include <string_view>

namespace linetrail::host {

// "a JPEG picture" for "x.jpg" or "X.JPEG", and so on for the picture and
// video formats a user may name; null when the name's extension is none of
// them (or it has none).
const char* format_named_by(std::string_view name);

}  // namespace linetrail::host
