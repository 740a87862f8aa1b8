// Output files on Windows, with the same promise as on Linux: a file is
// replaced whole through a temporary in its own folder, flushed to the disk
// and moved over the old one in one step; a device (NUL, CON, \\.\...) is
// written directly; nothing half-written ever carries the target's name.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <random>

#include "host/files/output_file.h"
#include "host/files/output_file_destination.h"
#include "host/text/message_text.h"
#include "host/text/wide_text.h"

namespace linetrail::host {
namespace {

constexpr const char* kTemporaryPrefix = ".linetrail-";
// Drawn from 36 characters, six places give 36^6, about 2.2 billion, names per folder.
constexpr std::size_t kRandomLetters = 6;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Scans back to the last separator, or to a drive's colon: "a.txt" gives ".", "C:a.txt" gives
// "C:", "C:\a.txt" gives "C:\" and "C:\dir\a.txt" gives "C:\dir". The result is never empty, which
// create_temporary relies on when it looks at the last character.
std::string directory_of(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && !is_separator(path[end - 1]) && !(end == 2 && path[1] == ':')) --end;
    if (end == 0) return ".";
    std::string directory = path.substr(0, end);
    // "C:\" and "\" stay the roots they are; "C:\dir\" loses its separator.
    while (directory.size() > 1 && is_separator(directory.back()) &&
           !(directory.size() == 3 && directory[1] == ':'))
        directory.pop_back();
    return directory;
}

std::string cannot_write(const std::string& path, unsigned long error) {
    return "cannot write " + in_quotes(path) + ": " + system_error_text(error);
}

// The names Windows keeps for devices in every folder, whatever the
// extension: NUL, CON, AUX, PRN, COM1-9, LPT1-9.
bool names_a_device(const std::string& path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0) return true;
    std::size_t start = path.size();
    while (start > 0 && !is_separator(path[start - 1]) && path[start - 1] != ':') --start;
    std::string name = path.substr(start);
    // Only what comes before the first dot counts, so "C:\logs\nul.txt" comes down to "nul" and is
    // a device.
    name = name.substr(0, name.find('.'));
    while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
    // The lambda takes unsigned char because toupper is undefined for negative values, which the
    // bytes of UTF-8 text can be.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (name == "NUL" || name == "CON" || name == "AUX" || name == "PRN" || name == "CONOUT$") return true;
    return name.size() == 4 && (name.rfind("COM", 0) == 0 || name.rfind("LPT", 0) == 0) && name[3] >= '1' &&
           name[3] <= '9';
}

// Never creates or truncates, so it can also test for access. Backup semantics let it open
// folders, and full sharing keeps it from shutting out other users of the file. An access of 0
// asks for the file's particulars only, not its contents.
HANDLE open_existing(const std::wstring& path, DWORD access) {
    return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Where a link (a symbolic link or junction) finally leads, so that the link
// stays a link and its target is replaced.
std::string final_path(const std::string& path, DWORD& error) {
    const HANDLE file = open_existing(wide_text(path), 0);
    if (file == INVALID_HANDLE_VALUE) {
        error = ::GetLastError();
        return {};
    }
    std::wstring final_name(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(file, final_name.data(), MAX_PATH, FILE_NAME_NORMALIZED);
    // When the buffer is too small the call returns the size it needs instead of the length
    // written, so a result of MAX_PATH or more means a second try with a larger buffer.
    if (length >= MAX_PATH) {
        final_name.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(file, final_name.data(), length + 1, FILE_NAME_NORMALIZED);
    }
    // Read before CloseHandle, which could replace the thread's last error.
    error = length == 0 ? ::GetLastError() : 0;
    ::CloseHandle(file);
    final_name.resize(length);
    return utf8_text(final_name);
}

}  // namespace

Destination find_destination(const std::string& path) {
    Destination destination;
    if (names_a_device(path)) {
        destination.direct = true;
        destination.exists = true;
        destination.target = path;
        return destination;
    }
    std::string current = path;
    DWORD attributes = ::GetFileAttributesW(wide_text(current).c_str());
    // The attributes are those of the link itself, so they are asked for again once the link is
    // resolved. A link that leads nowhere cannot be opened by final_path and ends as a problem,
    // not as a new file.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        DWORD error = 0;
        current = final_path(path, error);
        if (error != 0) {
            destination.problem = cannot_write(path, error);
            return destination;
        }
        attributes = ::GetFileAttributesW(wide_text(current).c_str());
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Kept before the folder is queried, since that call may set an error of its own.
        const DWORD error = ::GetLastError();
        const std::string directory = directory_of(current);
        const DWORD directory_attributes = ::GetFileAttributesW(wide_text(directory).c_str());
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            if (directory_attributes == INVALID_FILE_ATTRIBUTES ||
                (directory_attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                destination.problem = "no directory " + in_quotes(directory) + " for " + in_quotes(path);
                return destination;
            }
            // A missing file in a folder that is there is a new output: `exists` stays false and
            // no problem is set.
            destination.target = current;
            return destination;
        }
        destination.problem = cannot_write(path, error);
        return destination;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        destination.problem = in_quotes(path) + " is a directory";
        return destination;
    }
    destination.target = current;
    destination.exists = true;
    return destination;
}

namespace {

// A file made with a name of our own beside the target; the name is in
// `name` on success.
HANDLE create_temporary(const std::string& directory, std::string& name, DWORD flags, DWORD& error) {
    std::random_device random;
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = directory;
        // No separator goes after a bare "C:", because "C:\" would mean the drive's root rather
        // than its current folder.
        if (!is_separator(name.back()) && name.back() != ':') name += '\\';
        name += kTemporaryPrefix;
        for (std::size_t at = 0; at < kRandomLetters; ++at)
            name += kLetters[random() % (sizeof kLetters - 1)];
        name += ".tmp";
        // CREATE_NEW fails if the name is taken, so nobody's file is overwritten. Sharing is 0:
        // until this handle closes, the file can be neither opened, moved nor deleted by name.
        const HANDLE file = ::CreateFileW(wide_text(name).c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        error = ::GetLastError();
        // Only a name already taken is worth another draw; a missing folder or denied access would
        // fail the same way 100 times.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    // After a collision `name` is somebody else's file. make_temporary passes temporary_ here, so
    // a name left in it would have abandon() delete that file.
    name.clear();
    return INVALID_HANDLE_VALUE;
}

}  // namespace

std::string check_destination(const Destination& destination, const std::string& path) {
    if (!destination.problem.empty()) return destination.problem;
    if (destination.direct) return {};
    // Windows cannot say whether a folder takes new files without one being
    // made: a probe that is gone again when its handle closes.
    const std::string directory = directory_of(destination.target);
    std::string probe;
    DWORD error = 0;
    const HANDLE file = create_temporary(directory, probe, FILE_FLAG_DELETE_ON_CLOSE, error);
    if (file == INVALID_HANDLE_VALUE) {
        return "cannot write in " + in_quotes(directory) + ": " + system_error_text(error);
    }
    ::CloseHandle(file);
    // A replaced file that the user may not write is kept.
    if (destination.exists) {
        // Opening for writing tests the user's rights and leaves the contents alone.
        const HANDLE existing = open_existing(wide_text(destination.target), GENERIC_WRITE);
        if (existing == INVALID_HANDLE_VALUE) return cannot_write(path, ::GetLastError());
        ::CloseHandle(existing);
        const DWORD attributes = ::GetFileAttributesW(wide_text(destination.target).c_str());
        // No call has failed at this point, so the reason is a fixed code and not GetLastError().
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
            return cannot_write(path, ERROR_ACCESS_DENIED);
    }
    return {};
}

namespace {

std::wstring lower_case(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

}  // namespace

// An existing file is known by volume and file index, so two hard links or two spellings of one
// file compare equal. A file not yet made has only its full path to go by. The prefixes "file "
// and "new " keep the two kinds from ever matching.
std::string identity_of(const Destination& destination) {
    if (destination.exists) {
        const HANDLE file = open_existing(wide_text(destination.target), 0);
        if (file == INVALID_HANDLE_VALUE) return {};
        BY_HANDLE_FILE_INFORMATION about{};
        const bool known = ::GetFileInformationByHandle(file, &about) != 0;
        ::CloseHandle(file);
        if (!known) return {};
        return "file " + std::to_string(about.dwVolumeSerialNumber) + ":" +
               std::to_string(about.nFileIndexHigh) + ":" + std::to_string(about.nFileIndexLow);
    }
    const std::wstring name = wide_text(destination.target);
    // The first call returns the size with the terminating null, the second the length without it:
    // for "C:\a" that is 5, then 4, and the resize drops the null.
    const DWORD length = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (length == 0) return {};
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(name.c_str(), length, full.data(), nullptr);
    full.resize(written);
    // Windows' names are compared without regard to case.
    return "new " + utf8_text(lower_case(full));
}

// A device is opened now, and a failure leaves the state closed. For a replaced file only the
// names are set: handle_ is still null after open() has called abandon(), which is how write() and
// finish() know to make the temporary.
std::string OutputFile::open_destination(const Destination& destination) {
    if (destination.direct) {
        const HANDLE file = open_existing(wide_text(destination.target), GENERIC_WRITE);
        if (file == INVALID_HANDLE_VALUE) return cannot_write(path_, ::GetLastError());
        handle_ = file;
        state_ = State::direct;
        return {};
    }
    target_ = destination.target;
    temporary_.clear();
    state_ = State::replace;
    return {};
}

bool OutputFile::make_temporary() {
    DWORD error = 0;
    // Made in the target's own folder so that the final move stays on one volume. The flags are 0,
    // unlike the probe's, because this file must outlive its handle to be renamed.
    const HANDLE file = create_temporary(directory_of(target_), temporary_, 0, error);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = error;
        return false;
    }
    handle_ = file;
    return true;
}

// Windows files have no unnamed state: the temporary has its name from the start.
bool OutputFile::name_temporary() {
    // Setting the error makes finish() skip the close and the move, and clean up through
    // abandon().
    if (temporary_.empty()) error_ = ERROR_INVALID_HANDLE;
    return error_ == 0;
}

bool OutputFile::has_file() const {
    // Null alone means no file: INVALID_HANDLE_VALUE is turned away before handle_ is ever set.
    return handle_ != nullptr;
}

std::size_t OutputFile::write_some(std::span<const std::uint8_t> bytes) {
    // WriteFile counts in 32 bits, and a plain cast would turn exactly 4 GiB into 0. With at most
    // 1 GiB a call, write() sends 2.5 GiB in three rounds or more.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(static_cast<HANDLE>(handle_), bytes.data(), chunk, &written, nullptr)) {
        error_ = ::GetLastError();
        return 0;
    }
    // A success that wrote nothing is made an error, as write() stops on 0 and finish() needs a
    // reason to report.
    if (written == 0) error_ = ERROR_WRITE_FAULT;
    return written;
}

void OutputFile::sync_file() {
    if (!::FlushFileBuffers(static_cast<HANDLE>(handle_))) error_ = ::GetLastError();
}

void OutputFile::close_file() {
    const HANDLE file = static_cast<HANDLE>(handle_);
    // Cleared before the close, so that abandon() does not close the same handle again if
    // CloseHandle fails.
    handle_ = nullptr;
    if (!::CloseHandle(file)) error_ = ::GetLastError();
}

void OutputFile::put_in_place() {
    // Works only after close_file(), since the temporary was opened without sharing. If the move
    // fails, temporary_ keeps its name and abandon() deletes the file.
    if (!::MoveFileExW(wide_text(temporary_).c_str(), wide_text(target_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error_ = ::GetLastError();
        return;
    }
    temporary_.clear();
}

std::string OutputFile::failure() const {
    return cannot_write(path_, error_);
}

// Closes before deleting, as the unshared handle would block the delete. Each member is reset, so
// a second call, such as the destructor's, does nothing more. error_ is left for open() to clear.
void OutputFile::abandon() {
    if (handle_ != nullptr) ::CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    if (!temporary_.empty()) ::DeleteFileW(wide_text(temporary_).c_str());
    temporary_.clear();
    state_ = State::closed;
}

}  // namespace linetrail::host
