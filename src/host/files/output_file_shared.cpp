// What writing an output file comes to on every platform: the destination
// found and checked before anything is made, the temporary made at the
// first write, and at the end synced, named, closed and put in
// place, each step only while none before it has failed. A failure leaves
// the target as it was.
#include "host/files/output_file.h"
#include "host/files/output_file_destination.h"

namespace linetrail::host {
namespace {

Destination destination_of(const std::string& path) {
    if (!path.empty()) return find_destination(path);
    Destination nowhere;
    nowhere.problem = "no file name given";
    return nowhere;
}

}  // namespace

std::string check_writable(const std::string& path) {
    return check_destination(destination_of(path), path);
}

std::string replaced_file_identity(const std::string& path) {
    const Destination destination = destination_of(path);
    if (!destination.problem.empty() || destination.direct) return {};
    return identity_of(destination);
}

OutputFile::~OutputFile() {
    abandon();
}

std::string OutputFile::open(const std::string& path) {
    abandon();
    const Destination destination = destination_of(path);
    if (std::string problem = check_destination(destination, path); !problem.empty()) return problem;
    path_ = path;
    error_ = 0;
    return open_destination(destination);
}

bool OutputFile::write(std::span<const std::uint8_t> bytes) {
    if (state_ == State::closed || error_ != 0) return false;
    if (state_ == State::replace && !has_file() && !make_temporary()) return false;
    while (!bytes.empty()) {
        const std::size_t written = write_some(bytes);
        if (written == 0) return false;
        bytes = bytes.subspan(written);
    }
    return true;
}

std::string OutputFile::finish() {
    if (state_ == State::closed) return {};
    const bool replace = state_ == State::replace;
    if (error_ == 0 && replace && !has_file()) make_temporary();
    if (error_ == 0 && replace) sync_file();
    if (error_ == 0 && replace) name_temporary();
    if (error_ == 0) close_file();
    if (error_ == 0 && replace) put_in_place();
    if (error_ != 0) {
        const std::string reason = failure();
        abandon();
        return reason;
    }
    state_ = State::closed;
    return {};
}

}  // namespace linetrail::host
