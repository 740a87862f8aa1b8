#include "host/terminal_io/input_decoder.h"

#include <optional>

#include "pc/keyboard_bios.h"

namespace linetrail::host {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Longer parameter strings than this are nothing a key sends.
constexpr std::size_t kLongestParameters = 16;

bool is_parameter_or_intermediate(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x3F;
}
bool is_final(std::uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7E;
}
// Whether '$' after `parameters` ends an rxvt key's sequence: one number
// before it, as rxvt sends for its shifted keys, and nothing else.
bool ends_rxvt_key(std::string_view parameters) {
    return !parameters.empty() && parameters.size() <= 4 &&
           parameters.find_first_not_of("0123456789") == std::string_view::npos;
}

// Numbers separated by ';'; nothing if anything else is in there (private
// markers, sub-parameters: reports we never asked for, not keys).
std::optional<std::vector<int>> numbers_of(std::string_view parameters) {
    std::vector<int> numbers{0};
    for (const char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = numbers.back() * 10 + (c - '0');
            if (numbers.back() > 9999) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
pc::ShiftState shift_state_of(int modifier) {
    const int bits = modifier >= 2 ? modifier - 1 : 0;
    return pc::ShiftState{.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

std::optional<std::uint8_t> scan_of_letter_key(char final_byte) {
    switch (final_byte) {
        case 'A':
            return pc::scan::kUp;
        case 'B':
            return pc::scan::kDown;
        case 'C':
            return pc::scan::kRight;
        case 'D':
            return pc::scan::kLeft;
        case 'H':
            return pc::scan::kHome;
        case 'F':
            return pc::scan::kEnd;
        case 'P':
            return pc::scan::kF1;
        case 'Q':
            return static_cast<std::uint8_t>(pc::scan::kF1 + 1);
        case 'R':
            return static_cast<std::uint8_t>(pc::scan::kF1 + 2);
        case 'S':
            return static_cast<std::uint8_t>(pc::scan::kF1 + 3);
        default:
            return std::nullopt;
    }
}

// F12 sends CSI 24 ~ (with any modifiers).
constexpr int kF12Number = 24;

// CSI n ~ (and the rxvt forms ending in ^, $ or @).
std::optional<std::uint8_t> scan_of_numbered_key(int number) {
    switch (number) {
        case 1:
        case 7:
            return pc::scan::kHome;
        case 2:
            return pc::scan::kInsert;
        case 3:
            return pc::scan::kDelete;
        case 4:
        case 8:
            return pc::scan::kEnd;
        case 5:
            return pc::scan::kPageUp;
        case 6:
            return pc::scan::kPageDown;
        default:
            break;
    }
    if (number >= 11 && number <= 15) return static_cast<std::uint8_t>(pc::scan::kF1 + number - 11);
    if (number >= 17 && number <= 21) return static_cast<std::uint8_t>(pc::scan::kF1 + 5 + number - 17);
    return std::nullopt;  // F11, F12 and beyond: the BIOS's ordinary read has no word for them
}

void emit(std::optional<std::uint8_t> scan_code, pc::ShiftState state, std::vector<std::uint16_t>& keys) {
    if (!scan_code) return;
    if (const auto word = pc::bios_key_word(*scan_code, state)) keys.push_back(*word);
}

}  // namespace

void InputDecoder::feed(std::string_view bytes, Clock::time_point now, std::vector<std::uint16_t>& keys) {
    finish_waiting(now, keys);
    for (const char c : bytes) decode(static_cast<std::uint8_t>(c), now, keys);
}

void InputDecoder::finish_waiting(Clock::time_point now, std::vector<std::uint16_t>& keys) {
    if (!waiting() || now - escape_time_ < kEscapeWait) return;
    if (state_ == State::escape) {
        keys.push_back(*pc::key_word_for_byte(kEsc));
    } else if (state_ == State::apc && parameters_.empty()) {
        // Esc _ and then nothing: that was Alt with the key.
        if (const auto word = pc::alt_key_word_for_character('_')) keys.push_back(*word);
    } else if (state_ == State::ss3 && parameters_.empty()) {
        // Esc O and then nothing: that was Alt-O.
        if (const auto word = pc::alt_key_word_for_character('O')) keys.push_back(*word);
    }
    state_ = State::ground;
}

void InputDecoder::decode(std::uint8_t byte, Clock::time_point now, std::vector<std::uint16_t>& keys) {
    switch (state_) {
        case State::ground:
            if (byte == kEsc) {
                state_ = State::escape;
                escape_time_ = now;
            } else if (byte >= 0xC0 && byte <= 0xF7) {
                // A character beyond ASCII has no key on the PC's keyboard.
                state_ = State::utf8;
                utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
            } else if (const auto word = pc::key_word_for_byte(byte)) {
                keys.push_back(*word);
            }
            return;
        case State::utf8:
            if ((byte & 0xC0) == 0x80) {
                if (--utf8_left_ == 0) state_ = State::ground;
                return;
            }
            state_ = State::ground;
            return decode(byte, now, keys);
        case State::escape:
            parameters_.clear();
            overlong_ = false;
            if (byte == '[') {
                state_ = State::csi;
            } else if (byte == 'O') {
                state_ = State::ss3;
            } else if (byte == '_') {
                state_ = State::apc;
            } else if (byte == kEsc) {
                keys.push_back(*pc::key_word_for_byte(kEsc));
                escape_time_ = now;
            } else if (byte >= 0x20 && byte <= 0x7F) {
                // Alt with a key, as terminals send it.
                if (const auto word = pc::alt_key_word_for_character(byte)) keys.push_back(*word);
                state_ = State::ground;
            } else {
                keys.push_back(*pc::key_word_for_byte(kEsc));
                state_ = State::ground;
                decode(byte, now, keys);
            }
            return;
        case State::csi:
            if (byte == '[' && parameters_.empty()) {
                state_ = State::linux_function;
            } else if (byte == '$' && ends_rxvt_key(parameters_)) {
                // rxvt ends a shifted key's sequence in '$', which is
                // otherwise an intermediate byte: "CSI 24 $" is Shift+F12.
                state_ = State::ground;
                finish_csi('$', keys);
            } else if (is_parameter_or_intermediate(byte)) {
                if (parameters_.size() < kLongestParameters) {
                    parameters_ += static_cast<char>(byte);
                } else {
                    overlong_ = true;
                }
            } else if (is_final(byte)) {
                state_ = State::ground;
                finish_csi(static_cast<char>(byte), keys);
            } else {
                state_ = State::ground;  // broken off: drop it, and see what came instead
                decode(byte, now, keys);
            }
            return;
        case State::ss3:
            if (byte >= '0' && byte <= '9') {
                if (parameters_.size() < 2) {
                    parameters_ += static_cast<char>(byte);
                } else {
                    overlong_ = true;
                }
            } else if (is_final(byte)) {
                state_ = State::ground;
                finish_ss3(static_cast<char>(byte), keys);
            } else {
                state_ = State::ground;
                decode(byte, now, keys);
            }
            return;
        case State::apc:
        case State::apc_escape:
            // Up to the string terminator, ESC \ (or BEL); its bytes only
            // say the string goes on.
            if (byte == 0x07 || (state_ == State::apc_escape && byte == '\\')) {
                state_ = State::ground;
            } else {
                state_ = byte == kEsc ? State::apc_escape : State::apc;
                if (parameters_.empty()) parameters_ += '_';
            }
            return;
        case State::linux_function:
            // The Linux console's F1..F5: CSI [ A .. CSI [ E.
            state_ = State::ground;
            if (byte >= 'A' && byte <= 'E') {
                emit(static_cast<std::uint8_t>(pc::scan::kF1 + byte - 'A'), {}, keys);
            } else if (!is_final(byte)) {
                decode(byte, now, keys);
            }
            return;
    }
}

void InputDecoder::finish_csi(char final_byte, std::vector<std::uint16_t>& keys) {
    const auto numbers = numbers_of(parameters_);
    if (!numbers || overlong_) return;
    const int first = (*numbers)[0];
    const int modifier = numbers->size() >= 2 ? (*numbers)[1] : 1;
    pc::ShiftState state = shift_state_of(modifier);
    switch (final_byte) {
        case 'Z':
            keys.push_back(*pc::bios_key_word(pc::scan::kTab, pc::ShiftState{.shift = true}));
            return;
        case '~':
        case '^':
        case '$':
        case '@':
            if (final_byte == '^' || final_byte == '@') state.ctrl = true;
            if (final_byte == '$' || final_byte == '@') state.shift = true;
            // CSI 24;2~ (xterm) or CSI 24$ (rxvt): Shift+F12.
            if (first == kF12Number) {
                ++(state.shift ? record_requests_ : screenshot_requests_);
                return;
            }
            return emit(scan_of_numbered_key(first), state, keys);
        default:
            // CSI A, CSI 1;5A: the key's number is 1 or left out.
            if (first > 1) return;
            return emit(scan_of_letter_key(final_byte), state, keys);
    }
}

void InputDecoder::finish_ss3(char final_byte, std::vector<std::uint16_t>& keys) {
    if (overlong_) return;
    int modifier = 1;
    if (!parameters_.empty()) {
        modifier = 0;
        for (const char c : parameters_) modifier = modifier * 10 + (c - '0');
    }
    if (final_byte == 'M') {
        keys.push_back(*pc::key_word_for_byte('\r'));  // the numeric pad's Enter
        return;
    }
    emit(scan_of_letter_key(final_byte), shift_state_of(modifier), keys);
}

}  // namespace linetrail::host
