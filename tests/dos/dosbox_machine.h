// A DOSBox PC for the tests: a private X server, a private configuration
// (a CGA machine at fixed cycles, no sound, no scaling), a scratch folder
// mounted as drive C and another for DOSBox's screenshots. Keys are typed
// with xdotool. Everything it started is ended when it goes away; its
// scratch directory is removed too, unless the test failed, so the logs can
// be read.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::dos_test {

using test_support::ChildProcess;
using test_support::Picture;

// DOSBox runs this many emulated instructions a millisecond.
constexpr int kDosboxCycles = 20000;

// Generous: a loaded CI machine may be much slower than a desk.
constexpr std::chrono::milliseconds kStartTimeOut{60'000};
constexpr std::chrono::milliseconds kRunTimeOut{180'000};

class DosboxMachine {
  public:
    // Makes the scratch folders and starts the X server.
    DosboxMachine();
    DosboxMachine(const DosboxMachine&) = delete;
    DosboxMachine& operator=(const DosboxMachine&) = delete;
    ~DosboxMachine();

    // Copies a file onto drive C under the given DOS name.
    void copy_to_drive(const std::string& source, const std::string& dos_name);
    // Starts DOSBox on drive C with these autoexec lines and waits for its
    // window to take the keyboard. False (with the reason in `problem`) if it
    // did not come up.
    bool boot(const std::vector<std::string>& autoexec, std::string& problem);

    // A folder of the machine's own for other files of the test.
    const std::filesystem::path& scratch_folder() const { return root_; }
    // The path of a file on drive C (DOS names are upper case).
    std::filesystem::path drive_file(const std::string& dos_name) const;
    // Waits until a text file the DOS side writes is there and complete (its
    // last line ended); its contents, or nullopt after `time_out`.
    std::optional<std::string> wait_for_text(const std::string& dos_name, std::chrono::milliseconds time_out);

    // DOSBox's own screenshot of what the emulated monitor shows, as DOSBox
    // writes it into its capture folder; nullopt if none came.
    std::optional<Picture> screenshot();
    // Types keys into the window, named as xdotool names them.
    bool press(const std::string& keys);

    // True while DOSBox runs.
    bool running() { return dosbox_ && !dosbox_->poll(); }
    // DOSBox's exit status once it has ended by itself.
    std::optional<int> wait_for_exit(std::chrono::milliseconds time_out);
    // The end of DOSBox's log, for failure messages.
    std::string log_tail() const;

  private:
    void start_x_server();
    // One capture of DOSBox's, the key pressed again until one comes.
    std::optional<Picture> capture();
    bool start_dosbox(const std::filesystem::path& conf, std::string& problem);
    bool xdotool(const std::vector<std::string>& arguments, std::string* output = nullptr);
    test_support::ProcessOptions options(const std::string& log_file) const;

    test_support::ScratchDirectory scratch_;
    std::filesystem::path root_;
    std::filesystem::path drive_;
    std::filesystem::path captures_;
    std::string display_;
    std::string window_;
    std::unique_ptr<ChildProcess> x_server_;
    std::unique_ptr<ChildProcess> dosbox_;
};

}  // namespace linetrail::dos_test
