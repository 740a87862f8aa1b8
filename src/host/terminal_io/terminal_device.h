// The terminal on standard input and output, taken over for the picture and
// given back exactly as it was found: its termios settings, the main screen,
// a visible cursor, the default colours and line wrap.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

namespace linetrail::host {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
    // The text area in pixels, as the terminal tells the kernel; 0 when it
    // does not.
    int pixel_width = 0;
    int pixel_height = 0;
    bool operator==(const TerminalSize&) const = default;
};

class TerminalDevice {
  public:
    // Null, with a reason in `error`, when standard input or output is no
    // terminal.
    static std::unique_ptr<TerminalDevice> open(std::string& error);
    TerminalDevice(const TerminalDevice&) = delete;
    TerminalDevice& operator=(const TerminalDevice&) = delete;
    ~TerminalDevice();

    // Raw input with signals off (Ctrl-C and Ctrl-Z arrive as bytes), reads
    // that never wait, the alternate screen, the cursor hidden, no line wrap.
    // Again after give_back() or after someone else changed the settings.
    void take();
    // Undoes take(); nothing when the terminal is not taken.
    void give_back();
    bool taken() const;

    // Writes all of `bytes` in as few system calls as the terminal takes.
    void write_all(std::string_view bytes);
    // What has been typed so far; empty when nothing has.
    std::string_view read_available();
    // Waits up to `milliseconds` for something to read; whether there is.
    bool wait_for_input(int milliseconds) const;
    TerminalSize size() const;

    // Bytes written first whenever the terminal is given back, a signal's
    // death included: what takes a front end's pictures out of the
    // terminal's memory. At most kMostGiveBackBytes; empty for none.
    static constexpr std::size_t kMostGiveBackBytes = 256;
    void set_give_back_first(std::string_view bytes);

    // For a signal that ends the process: gives the terminal back with
    // async-signal-safe calls only, never waiting on it.
    static void give_back_from_signal_handler();

  private:
    TerminalDevice(int input, int output, const termios& saved);

    int input_;
    int output_;
    std::string read_buffer_;
};

}  // namespace linetrail::host
