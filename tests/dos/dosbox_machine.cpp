#include "dosbox_machine.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "file_contents.h"
#include "wait_until.h"

namespace linetrail::dos_test {
namespace {

namespace fs = std::filesystem;
using test_support::ProcessOptions;
using test_support::read_file;
using test_support::read_png;
using test_support::wait_until;

constexpr std::chrono::milliseconds kToolTimeOut{30'000};
constexpr int kScreenshotPresses = 4;
constexpr int kSettlingCaptures = 4;
constexpr int kStartAttempts = 3;

std::set<fs::path> files_in(const fs::path& folder) {
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path());
    return names;
}

// Sound, joystick, serial ports, networking and memory managers are of no
// use here, and sound would need an audio device.
std::string configuration(const fs::path& captures, const std::vector<std::string>& autoexec) {
    std::ostringstream c;
    c << "[sdl]\nfullscreen=false\noutput=surface\nautolock=false\nwaitonerror=false\n"
      << "[dosbox]\nmachine=cga\nmemsize=4\ncaptures=" << captures.string() << "\n"
      << "[render]\nframeskip=0\naspect=false\nscaler=none\n"
      << "[cpu]\ncore=normal\ncputype=386\ncycles=fixed " << kDosboxCycles << "\n"
      << "[mixer]\nnosound=true\n"
      << "[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n"
      << "[sblaster]\nsbtype=none\n[gus]\ngus=false\n[midi]\nmpu401=none\nmididevice=none\n"
      << "[joystick]\njoysticktype=none\n"
      << "[serial]\nserial1=disabled\nserial2=disabled\nserial3=disabled\nserial4=disabled\n"
      << "[dos]\nxms=false\nems=false\numb=false\nkeyboardlayout=none\n[ipx]\nipx=false\n"
      << "[autoexec]\n";
    for (const std::string& line : autoexec) c << line << "\n";
    return c.str();
}

}  // namespace

DosboxMachine::DosboxMachine() : root_(scratch_.path()) {
    drive_ = root_ / "drive";
    captures_ = root_ / "captures";
    fs::create_directories(drive_);
    fs::create_directories(captures_);
    fs::create_directories(root_ / "home");
    start_x_server();
}

void DosboxMachine::start_x_server() {
    x_server_.reset();
    fs::remove(root_ / "display");
    // The server picks a free display number itself and writes it to
    // descriptor 3 once it accepts clients.
    ProcessOptions server_options;
    server_options.added_environment = {{"PATH", "/usr/local/bin:/usr/bin:/bin"}};
    server_options.inherit_environment = false;
    server_options.log_file = (root_ / "xvfb.log").string();
    server_options.descriptor_3_file = (root_ / "display").string();
    x_server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", "800x600x24",
                                 "-nolisten", "tcp"},
        server_options);
    const bool ready = wait_until(
        [&] {
            const std::string text = read_file(root_ / "display");
            if (text.empty() || text.back() != '\n') return false;
            display_ = std::string(":").append(text, 0, text.size() - 1);
            return true;
        },
        kStartTimeOut);
    if (!ready) throw std::runtime_error("Xvfb did not start: " + read_file(root_ / "xvfb.log"));
}

DosboxMachine::~DosboxMachine() {
    // Ended before their scratch directory goes.
    dosbox_.reset();
    x_server_.reset();
}

// Only what DOSBox and xdotool need: nothing of the desktop the tests run
// on, nor its settings, reaches them.
ProcessOptions DosboxMachine::options(const std::string& log_file) const {
    ProcessOptions options;
    options.added_environment = {{"PATH", "/usr/local/bin:/usr/bin:/bin"},
                                 {"HOME", (root_ / "home").string()},
                                 {"DISPLAY", display_},
                                 {"SDL_VIDEODRIVER", "x11"},
                                 {"SDL_AUDIODRIVER", "dummy"}};
    options.inherit_environment = false;
    options.log_file = log_file;
    return options;
}

void DosboxMachine::copy_to_drive(const std::string& source, const std::string& dos_name) {
    fs::copy_file(source, drive_ / dos_name, fs::copy_options::overwrite_existing);
}

fs::path DosboxMachine::drive_file(const std::string& dos_name) const {
    return drive_ / dos_name;
}

bool DosboxMachine::xdotool(const std::vector<std::string>& arguments, std::string* output) {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const fs::path out = root_ / "xdotool.out";
    fs::remove(out);
    const test_support::RunResult run =
        test_support::run_to_end(command, options(out.string()), kToolTimeOut);
    if (output) *output = read_file(out);
    return run.finished && run.exit_status == 0;
}

bool DosboxMachine::boot(const std::vector<std::string>& autoexec, std::string& problem) {
    std::vector<std::string> lines{"@echo off", "mount c \"" + drive_.string() + "\"", "c:"};
    lines.insert(lines.end(), autoexec.begin(), autoexec.end());
    const fs::path conf = root_ / "dosbox.conf";
    std::ofstream(conf) << configuration(captures_, lines);

    for (int attempt = 1;; ++attempt) {
        if (start_dosbox(conf, problem)) return true;
        // DOSBox 0.74 sometimes gives up at start on a server that answers
        // ("Can't init SDL Couldn't open X11 display"), mostly on one whose
        // previous client has just gone; on a fresh server it starts.
        if (attempt == kStartAttempts || log_tail().find("Can't init SDL") == std::string::npos) return false;
        std::printf("DOSBox could not open the display; starting again on a fresh X server\n");
        dosbox_.reset();
        start_x_server();
    }
}

bool DosboxMachine::start_dosbox(const fs::path& conf, std::string& problem) {
    dosbox_ = std::make_unique<ChildProcess>(std::vector<std::string>{"dosbox", "-conf", conf.string()},
                                             options((root_ / "dosbox.log").string()));

    // With no window manager the keyboard goes to the window that has the
    // input focus, and xdotool's key events follow it. The window may be
    // found before it is mapped, when it cannot take the focus yet.
    std::string found;
    const bool focused = wait_until(
        [&] {
            if (dosbox_->poll()) return true;
            if (!xdotool({"search", "--name", "^DOSBox"}, &found) || found.empty()) return false;
            window_ = found.substr(0, found.find('\n'));
            return xdotool({"windowfocus", "--sync", window_});
        },
        kStartTimeOut);
    if (!focused || dosbox_->poll()) {
        problem = "DOSBox did not open its window or it would not take the keyboard:\n" + log_tail();
        return false;
    }
    return true;
}

std::optional<std::string> DosboxMachine::wait_for_text(const std::string& dos_name,
                                                        std::chrono::milliseconds time_out) {
    std::string text;
    const bool complete = wait_until(
        [&] {
            // Once DOSBox has ended, one last look decides.
            const bool ended = dosbox_ && dosbox_->poll();
            text = read_file(drive_ / dos_name);
            return (!text.empty() && text.back() == '\n') || ended;
        },
        time_out);
    if (!complete || text.empty() || text.back() != '\n') return std::nullopt;
    return text;
}

std::optional<Picture> DosboxMachine::screenshot() {
    // DOSBox renders a frame line by line as the emulated beam goes, and
    // the capture is of the frame under way when the key comes: on a busy
    // host that frame may have begun before the program's last drawing. A
    // picture is taken as the screen once the next capture shows the same.
    std::optional<Picture> last = capture();
    for (int capture_number = 2; last && capture_number <= kSettlingCaptures; ++capture_number) {
        std::optional<Picture> next = capture();
        if (!next || *next == *last) return next;
        std::printf("DOSBox's capture %d differs from the one before\n", capture_number);
        last = std::move(next);
    }
    return last;
}

std::optional<Picture> DosboxMachine::capture() {
    if (!dosbox_ || dosbox_->poll()) return std::nullopt;
    const std::set<fs::path> before = files_in(captures_);
    // DOSBox sometimes misses the Ctrl of a key combination typed into it
    // and passes the bare F5 to the machine (which a held run ignores); the
    // key is pressed again until a picture comes.
    std::optional<Picture> picture;
    for (int press_number = 1; press_number <= kScreenshotPresses && !picture; ++press_number) {
        if (!press("ctrl+F5")) return std::nullopt;
        // DOSBox writes the file at its next frame; it is complete once it
        // decodes.
        wait_until(
            [&] {
                for (const fs::path& file : files_in(captures_)) {
                    if (before.count(file) == 0 && (picture = read_png(file.string()))) return true;
                }
                return dosbox_->poll().has_value();
            },
            kStartTimeOut / kScreenshotPresses);
        if (!picture && !dosbox_->poll())
            std::printf("DOSBox took no screenshot at press %d\n", press_number);
    }
    return picture;
}

bool DosboxMachine::press(const std::string& keys) {
    return xdotool({"key", keys});
}

std::optional<int> DosboxMachine::wait_for_exit(std::chrono::milliseconds time_out) {
    return dosbox_ ? dosbox_->wait_for(time_out) : std::nullopt;
}

std::string DosboxMachine::log_tail() const {
    const std::string log = read_file(root_ / "dosbox.log");
    return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
}

}  // namespace linetrail::dos_test
