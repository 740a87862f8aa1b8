// Helpers the host tests share: a scratch directory, reading a PNG back, and
// running the real `linetrail` binary.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace linetrail::host::testing_support {

// A fresh directory, removed with everything in it when the test ends.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory();
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::vector<std::string> names() const;  // what the directory holds, sorted

  private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> read_bytes(const std::string& path);

// A PNG as its header says and as libpng decodes it.
struct PngPicture {
    int width = 0;
    int height = 0;
    int bit_depth = 0;                  // from the IHDR chunk
    int colour_type = 0;                // from the IHDR chunk: 2 is RGB
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// Empty width on failure, with `problem` saying why.
PngPicture read_png(const std::string& path, std::string& problem);

struct ProcessResult {
    bool finished = false;  // false: killed at the time-out
    int exit_status = -1;   // when it exited
    int signal = 0;         // when a signal ended it
    std::string out;
    std::string err;
};

// The built `linetrail` running with `arguments`: stdin from /dev/null,
// stdout and stderr captured, no graphical display in its environment. It is
// killed if the test lets go of it before it ends.
class RunningLinetrail {
  public:
    explicit RunningLinetrail(const std::vector<std::string>& arguments);
    RunningLinetrail(const RunningLinetrail&) = delete;
    RunningLinetrail& operator=(const RunningLinetrail&) = delete;
    ~RunningLinetrail();

    void signal(int signal_number);
    pid_t pid() const { return pid_; }
    // Waits until the child has a handler for `signal_number` (false when it
    // has none after `time_out`).
    bool wait_until_catching(int signal_number, std::chrono::seconds time_out);
    // Waits for it to end, killing it after `time_out`.
    ProcessResult wait(std::chrono::seconds time_out);

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string start_error_;
};

// Runs the built `linetrail` as above and waits for it to end.
ProcessResult run_linetrail(const std::vector<std::string>& arguments,
                            std::chrono::seconds time_out = std::chrono::seconds(120));

}  // namespace linetrail::host::testing_support
