/*
 * Pins the exact text of the progress line and the moments at which it is written. The text is
 * checked as a plain function of steps done, total steps and elapsed time. The writing is checked
 * by pointing a ProgressLine at a pipe and handing it made-up clock times, so no test sleeps. The
 * line must be destroyed before the pipe is read, because its last bytes are written as it goes.
 */
#include "host/run/progress_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace linetrail::host {
namespace {

using namespace std::chrono_literals;

struct ProgressCase {
    const char* name;
    std::uint32_t done;
    std::uint32_t total;
    std::chrono::nanoseconds elapsed;
    const char* text;
};

class ProgressText : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressText, SaysStepsRateAndTimeLeft) {
    const ProgressCase& c = GetParam();
    EXPECT_EQ(progress_text(c.done, c.total, c.elapsed), c.text);
}

// Time left is the remaining steps over the rate so far: 99,000 steps at 1,000 a second are 99 s,
// written 1:39, and 3,999,000 steps are 3,999 s, written 1:06:39. A cell of the bar stands for 5%,
// so 1% fills none. With no time elapsed there is no rate, and both rate and time left are
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgressText,
    testing::Values(
        ProgressCase{"AQuarterAfterOneSecond", 1'250'000, 5'000'000, 1s,
                     "linetrail: [#####...............] 25%  1,250,000 of 5,000,000 steps  1,250,000 steps/s "
                     " 3 s left"},
        ProgressCase{
            "MinutesLeft", 1'000, 100'000, 1s,
            "linetrail: [....................] 1%  1,000 of 100,000 steps  1,000 steps/s  1:39 left"},
        ProgressCase{
            "HoursLeft", 1'000, 4'000'000, 1s,
            "linetrail: [....................] 0%  1,000 of 4,000,000 steps  1,000 steps/s  1:06:39 left"},
        ProgressCase{"Done", 700, 700, 2s,
                     "linetrail: [####################] 100%  700 of 700 steps  350 steps/s  0 s left"},
        ProgressCase{"NoTimeYet", 0, 10, 0s, "linetrail: [....................] 0%  0 of 10 steps"}),
    [](const testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

// What the line writes, read from the other end of a pipe.
class Pipe {
  public:
    Pipe() { EXPECT_EQ(::pipe(ends_), 0); }
    ~Pipe() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    int writer() const { return ends_[1]; }
    // Closes the write end first, because read() reports the end of a pipe only once no writer is
    // left.
    std::string written() {
        std::string text;
        char buffer[4096];
        ::close(ends_[1]);
        // Keeps the destructor from closing a descriptor number that may have been reused since.
        ends_[1] = -1;
        ssize_t n;
        while ((n = ::read(ends_[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }

  private:
    int ends_[2] = {-1, -1};
};

TEST(ProgressLine, StaysQuietForAShortRun) {
    Pipe pipe;
    const ProgressLine::Clock::time_point start{};
    {
        ProgressLine line(1000, pipe.writer(), start);
        line.update(500, start + 100ms);
        line.update(999, start + 499ms);
        EXPECT_FALSE(line.shown());
    }
    EXPECT_EQ(pipe.written(), "");
}

TEST(ProgressLine, ShowsAfterHalfASecondRefreshesAtMostTenTimesASecondAndClearsAtTheEnd) {
    Pipe pipe;
    const ProgressLine::Clock::time_point start{};
    {
        ProgressLine line(1000, pipe.writer(), start);
        line.update(500, start + 500ms);
        line.update(510, start + 550ms);  // too soon to write again
        line.update(600, start + 600ms);
        EXPECT_TRUE(line.shown());
    }
    std::string expected = "\r";
    expected.append(progress_text(500, 1000, 500ms)).append("\x1b[K\r");
    expected.append(progress_text(600, 1000, 600ms)).append("\x1b[K\r\x1b[K");
    EXPECT_EQ(pipe.written(), expected);
}

}  // namespace
}  // namespace linetrail::host
