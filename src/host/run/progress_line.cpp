/*
 * Keeps one line of progress up to date on a terminal. Calls to update() that come before the next
 * refresh time are dropped; the others build the text afresh and write it over the old line.
 * clear() erases it, also on destruction, and writes nothing when no line is up.
 */
#include "host/run/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace linetrail::host {
namespace {

constexpr int kBarWidth = 20;

// 1234567 as "1,234,567".
std::string grouped(std::uint64_t number) {
    const std::string digits = std::to_string(number);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where a multiple of three digits is still to come: in 1234567, before
        // the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// 45 gives "45 s", 125 gives "2:05" and 3725 gives "1:02:05".
std::string duration_text(std::uint64_t seconds) {
    if (seconds < 60) return std::to_string(seconds) + " s";
    const std::uint64_t minutes = seconds / 60;
    const auto two_digits = [](std::uint64_t value) {
        return std::string(value < 10 ? "0" : "") + std::to_string(value);
    };
    if (minutes < 60) return std::to_string(minutes) + ":" + two_digits(seconds % 60);
    return std::to_string(minutes / 60) + ":" + two_digits(minutes % 60) + ":" + two_digits(seconds % 60);
}

}  // namespace

std::string progress_text(std::uint32_t done, std::uint32_t total, std::chrono::nanoseconds elapsed) {
    // A total of 0 would divide by zero below, and a count past the total would make the dots'
    // length negative.
    total = std::max<std::uint32_t>(total, 1);
    done = std::min(done, total);
    // Widened to 64 bits because the product can pass 32. Division rounds down, so the bar is full
    // only at the last step.
    const int filled = static_cast<int>(static_cast<std::uint64_t>(done) * kBarWidth / total);
    const int percent = static_cast<int>(static_cast<std::uint64_t>(done) * 100 / total);
    std::string text = "linetrail: [" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                       std::to_string(percent) + "%  " + grouped(done) + " of " + grouped(total) + " steps";
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // At 1000 of 4000 steps after 2 s, the rate is 500 and 6 s are left. Either value at zero
    // would leave no rate to divide by.
    if (seconds > 0 && done > 0) {
        const double rate = done / seconds;
        const double left = (total - done) / rate;
        text += "  " + grouped(static_cast<std::uint64_t>(rate)) + " steps/s  " +
                duration_text(static_cast<std::uint64_t>(left + 0.5)) + " left";
    }
    return text;
}

ProgressLine::ProgressLine(std::uint32_t total, int fd, Clock::time_point start)
    : total_(total), fd_(fd), start_(start), next_refresh_(start + kQuietStart) {}

void ProgressLine::update(std::uint32_t done, Clock::time_point now) {
    if (now < next_refresh_) return;
    next_refresh_ = now + kRefreshPeriod;
    // Back to the start of the line, the text, and whatever was longer before erased.
    std::string line = "\r";
    line += progress_text(done, total_, now - start_);
    line += "\x1b[K";
    write_out(line);
    shown_ = true;
}

void ProgressLine::clear() {
    if (!shown_) return;
    shown_ = false;
    write_out("\r\x1b[K");
}

void ProgressLine::write_out(const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a terminal that takes nothing: the run goes on without its line
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace linetrail::host
