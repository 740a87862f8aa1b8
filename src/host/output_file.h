// Files the host writes when a run ends (--snapshot, --vram).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace linetrail::host {

// Why `path` could not be written (its directory is missing or not
// writable, or it is a directory), or empty when it looks writable. Creates
// nothing: a bad path is refused before the machine runs.
std::string check_writable(const std::string& path);

// Writes `bytes` to `path` whole: first to a temporary file beside it, then
// renamed into place, so no reader ever sees half a file. Empty on success,
// else the reason.
std::string write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace linetrail::host
