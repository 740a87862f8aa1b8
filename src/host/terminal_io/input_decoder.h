// Reads what a terminal sends for the keys typed at it and turns it into the
// BIOS key words a PC keyboard would have made: characters and control codes
// one by one, and the escape sequences of the cursor, editing and function
// keys. Sequences it does not know are dropped whole. A lone Esc cannot be
// told from the start of a sequence until the next bytes are late: after
// kEscapeWait with nothing more it is the Esc key. An application program
// command (ESC _ ... ESC \\), a graphics terminal's late reply, is no key and
// is dropped whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace linetrail::host {

class InputDecoder {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kEscapeWait{50};

    // Decodes `bytes`, read at `now`, appending key words to `keys`. A
    // sequence may be split across calls.
    void feed(std::string_view bytes, Clock::time_point now, std::vector<std::uint16_t>& keys);

    // Ends a wait that has lasted kEscapeWait by `now`: a lone Esc becomes the
    // Esc key, an unfinished sequence is dropped.
    void finish_waiting(Clock::time_point now, std::vector<std::uint16_t>& keys);

    // How many times F12, the front end's own key, was pressed since the last
    // call. It is never a key word for the machine.
    int take_screenshot_requests() {
        const int requests = screenshot_requests_;
        screenshot_requests_ = 0;
        return requests;
    }

    // How many times Shift+F12, the front end's key that starts and stops a
    // recording, was pressed since the last call.
    int take_record_requests() {
        const int requests = record_requests_;
        record_requests_ = 0;
        return requests;
    }

    // True while bytes seen so far may still be the start of a sequence.
    bool waiting() const { return state_ != State::ground && state_ != State::utf8; }

  private:
    enum class State { ground, escape, csi, ss3, linux_function, utf8, apc, apc_escape };
    void decode(std::uint8_t byte, Clock::time_point now, std::vector<std::uint16_t>& keys);
    void finish_csi(char final_byte, std::vector<std::uint16_t>& keys);
    void finish_ss3(char final_byte, std::vector<std::uint16_t>& keys);

    State state_ = State::ground;
    Clock::time_point escape_time_{};
    std::string parameters_;
    bool overlong_ = false;
    int utf8_left_ = 0;
    int screenshot_requests_ = 0;
    int record_requests_ = 0;
};

}  // namespace linetrail::host
