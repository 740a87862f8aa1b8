// Files the host writes (--snapshot, --vram, --trace), written the way a
// careful tool writes them: a regular file is replaced whole, through a
// temporary beside it (unnamed where the file system allows) that takes the
// old file's mode (and owner, where root can give it back) and is synced before it is renamed into place; a
// symbolic link is followed as the kernel's protected_symlinks rule allows and its target replaced, so the
// link stays a link; anything else (a device, a FIFO, /dev/stdout) is written directly. A failed or short
// write is an error, never success, and nothing half-written ever carries the target's name.
#pragma once

#ifndef _WIN32
#include <sys/types.h>
#endif

#include <cstdint>
#include <span>
#include <string>

namespace linetrail::host {

// Why `path` could not be written (its directory is missing or not
// writable, it is a directory, its name is too long), or empty when it looks
// writable. Creates nothing: a bad path is refused before the machine runs.
std::string check_writable(const std::string& path);

// What two outputs compare by: the file their bytes end up in, links
// followed. Empty for outputs that are not files replaced whole (devices,
// FIFOs, /dev/stdout), which may well be shared.
std::string replaced_file_identity(const std::string& path);

struct Destination;

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // abandons an output not finished

    // Gets `path` ready to be written: checks it as check_writable does and
    // opens it at once when it is written directly (without blocking: a
    // FIFO nobody reads is refused). A replaced file's temporary is made at
    // the first write. Empty on success, else the reason.
    std::string open(const std::string& path);
    bool is_open() const { return state_ != State::closed; }
    const std::string& path() const { return path_; }

    // Appends `bytes`. False once any write has failed; the reason is kept
    // for finish().
    bool write(std::span<const std::uint8_t> bytes);

    // Puts the whole output in place: syncs the temporary and renames it over
    // the target, or closes the direct output. Empty on success, else the
    // reason, and then the target is as it was before.
    std::string finish();

    // Drops what was written to a temporary, and closes.
    void abandon();

  private:
    enum class State { closed, replace, direct };
    // Each platform's own calls (output_file.cpp, output_file_windows.cpp);
    // the order they come in is the same everywhere (output_file_shared.cpp).
    // Those that can fail note the error, for failure() to tell.
    std::string open_destination(const Destination& destination);
    bool make_temporary();
    bool name_temporary();
    bool has_file() const;
    // How many of `bytes` went out (some, or 0 after an error).
    std::size_t write_some(std::span<const std::uint8_t> bytes);
    void sync_file();
    void close_file();
    // Renames the temporary over the target.
    void put_in_place();
    // Names the temporary (empty: it has none), noted so that a death by
    // signal removes it.
    void set_temporary(const std::string& name);
    std::string failure() const;

    State state_ = State::closed;
    std::string path_;       // as the user gave it, for messages
    std::string target_;     // replace: the file renamed over, links followed
    std::string temporary_;  // replace: its name, while it has one
#ifdef _WIN32
    // A Windows handle; the error is the first GetLastError() that went wrong.
    void* handle_ = nullptr;
    unsigned long error_ = 0;
#else
    int noted_temporary_ = -1;
    mode_t mode_ = 0;  // replace: the mode the file gets
    uid_t owner_ = 0;
    gid_t group_ = 0;
    bool keep_owner_ = false;
    int fd_ = -1;
    int error_ = 0;  // the first errno that went wrong
#endif
};

// Writes `bytes` as the whole of the output `path`, as OutputFile does.
// Empty on success, else the reason.
std::string write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Writes `bytes` as the whole of an output already opened, and finishes it.
std::string write_whole_file(OutputFile& output, std::span<const std::uint8_t> bytes);

}  // namespace linetrail::host
