/*
 * Checks an output path before a run and writes the finished file after it. Both functions return
 * an empty string on success, otherwise a reason to show the user. The directory must be writable
 * as well as the file, because write_whole_file creates a temporary file beside the target and
 * renames it.
 */
#include "host/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace linetrail::host {

std::string check_writable(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no file name given";
    std::error_code error;
    const fs::path file(path);
    if (fs::is_directory(file, error)) return "'" + path + "' is a directory";
    // A bare name such as 'out.png' has no parent path and means the current directory.
    fs::path directory = file.parent_path();
    if (directory.empty()) directory = ".";
    if (!fs::is_directory(directory, error))
        return "no directory '" + directory.string() + "' for '" + path + "'";
    if (::access(directory.c_str(), W_OK) != 0) {
        return "cannot write in '" + directory.string() + "': " + std::strerror(errno);
    }
    if (fs::exists(file, error) && ::access(file.c_str(), W_OK) != 0) {
        return "cannot write '" + path + "': " + std::strerror(errno);
    }
    return {};
}

std::string write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return "cannot write '" + path + "': " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, since fclose and remove may change errno.
    const int write_error = errno;
    // Closing flushes buffered bytes, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    const int close_error = errno;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        return "cannot write '" + path + "': " + std::strerror(written ? close_error : write_error);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int rename_error = errno;
        std::remove(temporary.c_str());
        return "cannot write '" + path + "': " + std::strerror(rename_error);
    }
    return {};
}

}  // namespace linetrail::host
