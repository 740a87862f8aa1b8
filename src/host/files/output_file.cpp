#include "host/files/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "host/files/output_file_destination.h"
#include "host/signals/signal_death.h"
#include "host/text/message_text.h"

namespace linetrail::host {
namespace {

// The temporary's name, when it has one, beside the target.
constexpr const char* kTemporaryPattern = ".linetrail-XXXXXX";
constexpr std::size_t kRandomLetters = 6;  // the X's

// A temporary's letters, as name_temporary() picks them.
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A named temporary of ours this old, that no run holds locked, was left by
// a run killed between naming it and renaming it (kill -9, a power cut):
// no signal handler can remove it then. Younger ones may still be being
// made by a run that has not locked them yet.
constexpr std::time_t kLeftoverSeconds = 60;

// Links are followed no further than the kernel follows them.
constexpr int kMostLinksFollowed = 40;

std::string directory_of(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

std::string cannot_write(const std::string& path, int error) {
    return "cannot write " + in_quotes(path) + ": " + std::strerror(error);
}

// Where the bytes of an output go once every symbolic link is followed.
// A link in /proc (/dev/stdout leads to /proc/self/fd/1) names an open file
// rather than a path: it is opened as it is, never replaced.
bool is_on_procfs(const std::string& directory) {
    struct statfs about {};
    return ::statfs(directory.c_str(), &about) == 0 && about.f_type == PROC_SUPER_MAGIC;
}

// N when `link` is /proc/self/fd/N (or the same by another name): a file
// this process has open already, to be written through that descriptor. Its
// inode may not let us open it again (a pipe made by another user), and the
// shell's >> wants the writes where that descriptor is.
int own_descriptor(const std::string& link) {
    const std::filesystem::path path(link);
    std::error_code error;
    const auto directory = std::filesystem::canonical(path.parent_path(), error);
    if (error || directory != std::filesystem::path("/proc/" + std::to_string(::getpid()) + "/fd")) return -1;
    const std::string name = path.filename().string();
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(name);
}

// What a descriptor that is not open is to the user.
std::string closed_descriptor(int descriptor) {
    switch (descriptor) {
        case STDIN_FILENO:
            return "standard input is closed";
        case STDOUT_FILENO:
            return "standard output is closed";
        case STDERR_FILENO:
            return "standard error is closed";
        default:
            return "descriptor " + std::to_string(descriptor) + " is not open";
    }
}

// The kernel's rule for links in shared folders (fs.protected_symlinks),
// applied whether or not the kernel is told to: in a sticky folder anyone
// may write in, a link is followed only when it is the follower's own or the
// folder's owner's. Anyone else's could point an output at any file the
// follower may write.
bool may_follow(const std::string& link, const struct stat& link_status) {
    struct stat folder {};
    if (::stat(directory_of(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || link_status.st_uid == ::geteuid() || link_status.st_uid == folder.st_uid;
}

// Kernel file systems whose folders take no new files, though access()
// tells root it may write there.
const char* kernel_file_system(const std::string& directory) {
    struct statfs about {};
    if (::statfs(directory.c_str(), &about) != 0) return nullptr;
    switch (about.f_type) {
        case PROC_SUPER_MAGIC:
            return "proc";
        case SYSFS_MAGIC:
            return "sysfs";
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
            return "cgroup";
        case DEBUGFS_MAGIC:
            return "debugfs";
        case SECURITYFS_MAGIC:
            return "securityfs";
        default:
            return nullptr;
    }
}

bool is_temporary_name(const char* name) {
    const std::size_t prefix = std::strlen(kTemporaryPattern) - kRandomLetters;
    if (std::strncmp(name, kTemporaryPattern, prefix) != 0 || std::strlen(name) != prefix + kRandomLetters)
        return false;
    for (const char* letter = name + prefix; *letter != 0; ++letter) {
        if (std::strchr(kTemporaryLetters, *letter) == nullptr) return false;
    }
    return true;
}

// Removes the named temporaries in `directory` that runs of ours left
// behind: our name pattern, our own, a file with no other name, old enough,
// and locked by no run (a live run holds its temporary locked from the
// moment it is made; the kernel drops a dead run's lock).
void sweep_leftover_temporaries(const std::string& directory) {
    DIR* folder = ::opendir(directory.c_str());
    if (folder == nullptr) return;
    const int folder_fd = ::dirfd(folder);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!is_temporary_name(entry->d_name)) continue;
        struct stat named {};
        if (::fstatat(folder_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(named.st_mode) || named.st_uid != ::geteuid() || named.st_nlink != 1 ||
            now - named.st_mtime < kLeftoverSeconds)
            continue;
        const int fd = ::openat(folder_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folder_fd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(folder);
}

}  // namespace

Destination find_destination(const std::string& path) {
    Destination destination;
    std::string current = path;
    for (int links = 0; links <= kMostLinksFollowed; ++links) {
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                destination.problem = cannot_write(path, errno);
                return destination;
            }
            const std::string directory = directory_of(current);
            // /dev/stdout when standard output was closed: a descriptor of
            // ours that is not open, not a new file to make in /proc.
            if (const int descriptor = is_on_procfs(directory) ? own_descriptor(current) : -1;
                descriptor >= 0) {
                destination.problem =
                    "cannot write " + in_quotes(path) + ": " + closed_descriptor(descriptor);
                return destination;
            }
            struct stat about_directory {};
            if (::stat(directory.c_str(), &about_directory) != 0 || !S_ISDIR(about_directory.st_mode)) {
                destination.problem = "no directory " + in_quotes(directory) + " for " + in_quotes(path);
                return destination;
            }
            destination.target = current;
            return destination;
        }
        if (S_ISLNK(status.st_mode)) {
            if (is_on_procfs(directory_of(current))) {
                if (::stat(current.c_str(), &status) != 0) {
                    destination.problem = cannot_write(path, errno);
                } else if (S_ISDIR(status.st_mode)) {
                    destination.problem = in_quotes(path) + " is a directory";
                }
                destination.direct = true;
                destination.descriptor = own_descriptor(current);
                destination.append = S_ISREG(status.st_mode);
                destination.target = current;
                destination.exists = true;
                destination.status = status;
                return destination;
            }
            if (!may_follow(current, status)) {
                destination.problem = "cannot write " + in_quotes(path) + ": " + in_quotes(current) +
                                      " is another user's link in a folder anyone may write in";
                return destination;
            }
            std::error_code error;
            const std::filesystem::path link = std::filesystem::read_symlink(current, error);
            if (error) {
                destination.problem = cannot_write(path, error.value());
                return destination;
            }
            current = link.is_absolute() ? link.string()
                                         : (std::filesystem::path(current).parent_path() / link).string();
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            destination.problem = in_quotes(path) + " is a directory";
            return destination;
        }
        destination.direct = !S_ISREG(status.st_mode);
        destination.target = current;
        destination.exists = true;
        destination.status = status;
        return destination;
    }
    destination.problem = cannot_write(path, ELOOP);
    return destination;
}

// What can be known before anything is created.
std::string check_destination(const Destination& destination, const std::string& path) {
    if (!destination.problem.empty()) return destination.problem;
    if (!destination.direct) {
        const std::string directory = directory_of(destination.target);
        if (const char* kernel = kernel_file_system(directory)) {
            return "cannot write in " + in_quotes(directory) + ": the kernel's " + kernel +
                   " file system takes no new files";
        }
        if (::access(directory.c_str(), W_OK) != 0) {
            return "cannot write in " + in_quotes(directory) + ": " + std::strerror(errno);
        }
    }
    if (destination.descriptor >= 0) {
        const int flags = ::fcntl(destination.descriptor, F_GETFL);
        if (flags < 0) return cannot_write(path, errno);
        if ((flags & O_ACCMODE) == O_RDONLY) return cannot_write(path, EBADF);
        return {};
    }
    // A replaced file that the user may not write is kept, as cp would keep it.
    if (destination.exists && ::access(destination.target.c_str(), W_OK) != 0) {
        return cannot_write(path, errno);
    }
    return {};
}

namespace {

// Holds back every signal while a temporary's name comes or goes, so that
// no signal ends the run between the file being made and its name being
// noted for removal.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

mode_t new_file_mode() {
    // umask can only be read by setting it; nothing else runs yet.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string identity_of(const Destination& destination) {
    if (destination.exists) {
        return "file " + std::to_string(destination.status.st_dev) + ":" +
               std::to_string(destination.status.st_ino);
    }
    std::error_code error;
    const auto directory = std::filesystem::canonical(directory_of(destination.target), error);
    if (error) return {};
    return "new " + (directory / std::filesystem::path(destination.target).filename()).string();
}

std::string OutputFile::open_destination(const Destination& destination) {
    const std::string& path = path_;
    if (destination.descriptor >= 0) {
        fd_ = ::fcntl(destination.descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) return cannot_write(path, errno);
        state_ = State::direct;
        return {};
    }
    if (destination.direct) {
        // Without O_NONBLOCK a FIFO nobody reads would hang the run before it
        // starts; with it, that FIFO answers ENXIO.
        const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (destination.append ? O_APPEND : 0);
        fd_ = ::open(destination.target.c_str(), flags);
        if (fd_ < 0) {
            if (errno == ENXIO) return "nothing is reading from " + in_quotes(path);
            return cannot_write(path, errno);
        }
        const int status_flags = ::fcntl(fd_, F_GETFL);
        if (status_flags < 0 || ::fcntl(fd_, F_SETFL, status_flags & ~O_NONBLOCK) != 0) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            return cannot_write(path, error);
        }
        state_ = State::direct;
        return {};
    }
    target_ = destination.target;
    set_temporary({});
    keep_owner_ = destination.exists;
    if (destination.exists) {
        mode_ = destination.status.st_mode & 07777;
        owner_ = destination.status.st_uid;
        group_ = destination.status.st_gid;
    } else {
        mode_ = new_file_mode();
    }
    state_ = State::replace;
    return {};
}

bool OutputFile::make_temporary() {
    const std::string directory = directory_of(target_);
    // Unnamed until it is whole, so a run that dies leaves nothing behind.
    // The tests set LINETRAIL_NAMED_TEMPORARIES=1 to take the way a file
    // system without unnamed files (NFS, many FUSE ones) takes.
    static const bool named_only = [] {
        const char* named = std::getenv("LINETRAIL_NAMED_TEMPORARIES");
        return named != nullptr && std::strcmp(named, "1") == 0;
    }();
    if (named_only) {
        fd_ = -1;
        errno = EOPNOTSUPP;
    } else {
        fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    }
    if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR) {
        error_ = errno;
        return false;
    }
    if (fd_ < 0) {
        // A file system without unnamed files: a name of our own making,
        // never one an attacker could have planted, since mkstemp creates it
        // and fails rather than follow anything there.
        std::string name = directory + "/" + kTemporaryPattern;
        const SignalsHeld held;
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            return false;
        }
        set_temporary(name);
    }
    // Held while this run lives, so that no other run takes the temporary
    // for a leftover once it has a name; and then any leftover here goes.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    sweep_leftover_temporaries(directory);
    if (keep_owner_) {
        // Only root can give a file away; anyone else keeps their own, and
        // then without the set-id bits that were the other owner's.
        if (::fchown(fd_, owner_, group_) != 0) mode_ &= ~mode_t{S_ISUID | S_ISGID};
    }
    if (::fchmod(fd_, mode_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

bool OutputFile::name_temporary() {
    if (!temporary_.empty()) return true;
    const std::string directory = directory_of(target_);
    const std::string descriptor = "/proc/self/fd/" + std::to_string(fd_);
    std::random_device random;
    constexpr const char* kLetters = kTemporaryLetters;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = directory + "/" + kTemporaryPattern;
        for (std::size_t at = name.size() - kRandomLetters; at < name.size(); ++at) {
            name[at] = kLetters[random() % (sizeof kTemporaryLetters - 1)];
        }
        // Through /proc, as linking an open file by its descriptor alone
        // (AT_EMPTY_PATH) takes a privilege.
        const SignalsHeld held;
        int linked = ::linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT) linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            set_temporary(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    error_ = errno;
    return false;
}

bool OutputFile::has_file() const {
    return fd_ >= 0;
}

std::size_t OutputFile::write_some(std::span<const std::uint8_t> bytes) {
    for (;;) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) return static_cast<std::size_t>(written);
        if (written < 0 && errno == EINTR) continue;
        error_ = written < 0 ? errno : EIO;
        return 0;
    }
}

void OutputFile::sync_file() {
    if (::fsync(fd_) != 0) error_ = errno;
}

void OutputFile::close_file() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) error_ = errno;
}

void OutputFile::put_in_place() {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return;
    }
    set_temporary({});
    // The new name lasts a crash once the folder holding it is synced; a
    // folder that cannot be synced loses nothing already written.
    const int directory = ::open(directory_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

std::string OutputFile::failure() const {
    return cannot_write(path_, error_);
}

void OutputFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    set_temporary({});
    state_ = State::closed;
}

void OutputFile::set_temporary(const std::string& name) {
    forget_temporary(noted_temporary_);
    noted_temporary_ = name.empty() ? -1 : note_temporary(name.c_str());
    temporary_ = name;
}

}  // namespace linetrail::host
