#include "host/recording/gif_animation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "host/recording/byte_runs.h"

namespace linetrail::host {
namespace {

// The longest delay a frame can carry.
constexpr int kLongestDelay = 65535;
// The most colours a table holds, one index of them kept for transparency.
constexpr std::size_t kLargestTable = 256;

// The smallest GIF table (2, 4, ... 256 entries) with room for `entries`.
int table_bits_for(std::size_t entries) {
    int bits = 1;
    while ((std::size_t{1} << bits) < entries) ++bits;
    return bits;
}

// A row of `count` pixels, numbered as the table has them, with those that
// did not change read `transparent`.
void read_changed(const std::uint8_t* now, const std::uint8_t* before, std::size_t count,
                  std::uint8_t transparent, std::uint8_t* reading) {
    const std::uint64_t transparent8 = transparent * kEveryByte;
    std::size_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const std::uint64_t a = load_eight(now + x);
        const std::uint64_t b = load_eight(before + x);
        // 0xFF in each byte that is the same in both, 0 in the others.
        const std::uint64_t same = ~((nonzero_bytes(a ^ b) >> 7) * 0xFF);
        const std::uint64_t read = (a & ~same) | (transparent8 & same);
        std::memcpy(reading + x, &read, 8);
    }
    for (; x < count; ++x) reading[x] = now[x] == before[x] ? transparent : now[x];
}

// How many of the first `most` pixels did not change (read `transparent`)
// and are `colour`.
std::size_t leading_unchanged(const std::uint8_t* reading, const std::uint8_t* own, std::size_t most,
                              std::uint8_t transparent, std::uint8_t colour) {
    const std::uint64_t transparent8 = transparent * kEveryByte;
    const std::uint64_t colour8 = colour * kEveryByte;
    std::size_t length = 0;
    for (; length + 8 <= most; length += 8) {
        const std::uint64_t off =
            (load_eight(reading + length) ^ transparent8) | (load_eight(own + length) ^ colour8);
        if (off != 0) return length + static_cast<std::size_t>(first_marked_byte(off));
    }
    while (length < most && reading[length] == transparent && own[length] == colour) ++length;
    return length;
}

}  // namespace

// A gap of unchanged pixels between two changed ones of one colour, all of
// that colour themselves, is read as that colour: the changed pixels and the
// gap make one run. Everywhere else an unchanged pixel stays transparent, so
// the rectangle is long runs of one value around the lines. (Reading more of
// them as their own colour, or choosing by what the code table holds, made
// larger files.)
void GifAnimation::bridge_gaps(const std::uint8_t* own, std::size_t at, std::size_t count,
                               std::uint8_t transparent) {
    std::uint8_t* reading = reading_.data();
    std::size_t x = 0;
    while (x < count) {
        if (!gap_open_) {
            x += leading_run(reading + at + x, count - x, transparent);
            if (x == count) break;
            gap_open_ = true;
            gap_colour_ = reading[at + x];
            gap_from_ = at + x + 1;
            ++x;
            continue;
        }
        x += leading_unchanged(reading + at + x, own + x, count - x, transparent, gap_colour_);
        if (x == count) break;
        const std::uint8_t value = reading[at + x];
        if (value == transparent) {
            gap_open_ = false;  // an unchanged pixel of another colour
        } else {
            if (value == gap_colour_) std::fill(reading + gap_from_, reading + at + x, value);
            gap_colour_ = value;
            gap_from_ = at + x + 1;
        }
        ++x;
    }
}

GifAnimation::GifAnimation(int width, int height, std::span<const std::uint32_t> colours)
    : width_(width),
      height_(height),
      colours_(colours.begin(), colours.end()),
      global_colours_(colours.size()) {}

GifAnimation::~GifAnimation() = default;

bool GifAnimation::fail(const std::string& what, std::string& problem) {
    failed_ = true;
    problem = "cannot make the GIF: " + what;
    return false;
}

int GifAnimation::colour_number(std::uint32_t colour) {
    // Lines run in one colour for long stretches.
    if (last_number_ >= 0 && colour == last_colour_) return last_number_;
    auto found = std::find(colours_.begin(), colours_.end(), colour);
    if (found == colours_.end()) {
        if (colours_.size() >= kLargestTable - 1) return -1;
        colours_.push_back(colour);
        found = colours_.end() - 1;
    }
    last_colour_ = colour;
    last_number_ = static_cast<int>(found - colours_.begin());
    return last_number_;
}

bool GifAnimation::put_header(std::string& problem) {
    const std::span<const std::uint32_t> global(colours_.data(), global_colours_);
    if (!encoder_.start(width_, height_, global, table_bits_for(global_colours_), problem))
        return fail(problem, problem);
    return true;
}

GifAnimation::Rectangle GifAnimation::changed_rectangle(std::span<const std::uint8_t> numbers, int first_row,
                                                        int end_row, bool* taken) const {
    const auto width = static_cast<std::size_t>(width_);
    if (frame_count_ == 0) {
        for (const std::uint8_t number : numbers) taken[number] = true;
        return {0, 0, width_, height_};
    }
    int top = height_;
    int bottom = -1;
    std::size_t left = width;
    std::size_t right = 0;
    for (int y = std::max(first_row, 0); y < std::min(end_row, height_); ++y) {
        const std::uint8_t* now = numbers.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* before = previous_.data() + static_cast<std::size_t>(y) * width;
        if (std::memcmp(now, before, width) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        // Eight pixels at a time, each changed one found from the bytes that differ.
        std::size_t x = 0;
        for (; x + 8 <= width; x += 8) {
            std::uint64_t differ = load_eight(now + x) ^ load_eight(before + x);
            if (differ == 0) continue;
            left = std::min(left, x + static_cast<std::size_t>(first_marked_byte(differ)));
            right = std::max(right, x + static_cast<std::size_t>(last_marked_byte(differ)));
            for (; differ != 0;) {
                const int byte = first_marked_byte(differ);
                taken[now[x + static_cast<std::size_t>(byte)]] = true;
                differ = without_byte(differ, byte);
            }
        }
        for (; x < width; ++x) {
            if (now[x] == before[x]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            taken[now[x]] = true;
        }
    }
    // Nothing changed: a frame still has to hold the time, so one transparent pixel.
    if (bottom < 0) return {0, 0, 1, 1};
    return {static_cast<int>(left), top, static_cast<int>(right - left + 1), bottom - top + 1};
}

bool GifAnimation::add_frame(const pc::Screen& picture, int delay, std::string& problem) {
    return add_frame(picture, RowSpan{0, height_}, delay, problem);
}

bool GifAnimation::add_frame(const pc::Screen& picture, RowSpan changed, int delay, std::string& problem) {
    if (failed_) return fail("an earlier frame could not be added", problem);
    if (picture.width != width_ || picture.height != height_ ||
        picture.pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        return fail("a frame is not " + std::to_string(width_) + "x" + std::to_string(height_), problem);
    }
    // The rows kept from the last frame are still numbered as it was, unless
    // it came some other way.
    if (!numbers_are_last_frame_ || numbers_.size() != picture.pixels.size()) {
        numbers_.resize(picture.pixels.size());
        changed = {0, height_};
    }
    changed = {std::clamp(changed.begin, 0, height_), std::clamp(changed.end, 0, height_)};
    const auto width = static_cast<std::size_t>(width_);
    const std::size_t end = static_cast<std::size_t>(std::max(changed.begin, changed.end)) * width;
    std::size_t i = static_cast<std::size_t>(changed.begin) * width;
    while (i < end) {
        const std::uint32_t colour = picture.pixels[i];
        const int number = colour_number(colour);
        if (number < 0) {
            numbers_are_last_frame_ = false;
            return fail("a frame has more than 255 colours", problem);
        }
        // A scaled picture is long runs of one colour: numbered a run at a time.
        std::size_t run_end = i + 1;
        while (run_end < end && picture.pixels[run_end] == colour) ++run_end;
        std::memset(numbers_.data() + i, number, run_end - i);
        i = run_end;
    }
    const bool added = add_numbered_frame(numbers_, changed.begin, changed.end, delay, problem);
    numbers_are_last_frame_ = added;
    return added;
}

bool GifAnimation::add_numbered_frame(std::span<const std::uint8_t> numbers, int first_row, int end_row,
                                      int delay, std::string& problem) {
    if (failed_) return fail("an earlier frame could not be added", problem);
    if (numbers.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        return fail("a frame is not " + std::to_string(width_) + "x" + std::to_string(height_), problem);
    if (colours_.empty() || global_colours_ > kLargestTable - 1)
        return fail("the colour table needs 1 to 255 colours", problem);
    numbers_are_last_frame_ = false;  // add_frame() says so again when it was its own
    const bool first = frame_count_ == 0;
    if (first) {
        if (!put_header(problem)) return false;
        previous_.assign(numbers.size(), 0);
    }
    // The rectangle, and which colours its changed pixels take.
    bool taken[kLargestTable] = {};
    const Rectangle changed = changed_rectangle(numbers, first_row, end_row, taken);
    const auto width = static_cast<std::size_t>(width_);
    bool needs_local = false;
    for (std::size_t number = global_colours_; number < colours_.size(); ++number)
        needs_local |= taken[number];

    // The transparent index: a free entry of the table when it has one, else
    // the first global colour no changed pixel takes (it shows the same
    // either way; the first is the background, which most pixels have), so
    // the table stays as small as the colours. Only when every entry is taken does the frame get a table
    // of its own with room for it.
    const int global_bits = table_bits_for(global_colours_);
    int transparent = -1;
    if (!needs_local && !first) {
        if (global_colours_ < (std::size_t{1} << global_bits)) {
            transparent = static_cast<int>(global_colours_);
        } else {
            for (std::size_t number = 0; number < global_colours_ && transparent < 0; ++number) {
                if (!taken[number]) transparent = static_cast<int>(number);
            }
        }
        needs_local = transparent < 0;
    }
    std::uint8_t local_of[kLargestTable];
    std::vector<std::uint32_t> local_colours;
    if (needs_local) {
        for (std::size_t number = 0; number < colours_.size(); ++number) {
            if (!taken[number]) continue;
            local_of[number] = static_cast<std::uint8_t>(local_colours.size());
            local_colours.push_back(colours_[number]);
        }
        transparent = static_cast<int>(local_colours.size());
    }
    const int table_bits = needs_local ? table_bits_for(local_colours.size() + 1) : global_bits;

    // Pixels that did not change since the last frame show the same whether
    // they are transparent or their own colour (where the frame's table has
    // it); bridge_gaps() chooses. The first frame has no last frame.
    std::uint8_t as_changed[kLargestTable];
    std::uint8_t as_unchanged[kLargestTable];
    const auto see_through = static_cast<std::uint8_t>(std::max(transparent, 0));
    for (std::size_t number = 0; number < colours_.size(); ++number) {
        as_changed[number] = needs_local ? local_of[number] : static_cast<std::uint8_t>(number);
        as_unchanged[number] = !needs_local    ? static_cast<std::uint8_t>(number)
                               : taken[number] ? local_of[number]
                                               : see_through;
    }
    // Left in place, transparency after the first frame.
    if (!encoder_.start_frame(changed.left, changed.top, changed.width, changed.height,
                              std::clamp(delay, 0, kLongestDelay), first ? -1 : transparent, local_colours,
                              table_bits, problem)) {
        return fail(problem, problem);
    }
    const auto rectangle_width = static_cast<std::size_t>(changed.width);
    reading_.resize(rectangle_width * static_cast<std::size_t>(changed.height));
    own_.resize(rectangle_width);
    gap_open_ = false;
    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(changed.left);
        const std::uint8_t* now = numbers.data() + row;
        const std::uint8_t* before = previous_.data() + row;
        const std::size_t at = static_cast<std::size_t>(y - changed.top) * rectangle_width;
        std::uint8_t* reading = reading_.data() + at;
        if (first) {
            for (std::size_t x = 0; x < rectangle_width; ++x) reading[x] = as_changed[now[x]];
        } else if (!needs_local) {
            // The numbers are the table's own.
            read_changed(now, before, rectangle_width, see_through, reading);
            bridge_gaps(now, at, rectangle_width, see_through);
        } else {
            for (std::size_t x = 0; x < rectangle_width; ++x) {
                const bool same = now[x] == before[x];
                reading[x] = same ? see_through : as_changed[now[x]];
                own_[x] = as_unchanged[now[x]];
            }
            bridge_gaps(own_.data(), at, rectangle_width, see_through);
        }
    }
    if (!encoder_.put_pixels(reading_.data(), problem)) return fail(problem, problem);

    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(changed.left);
        std::memcpy(previous_.data() + at, numbers.data() + at, static_cast<std::size_t>(changed.width));
    }
    ++frame_count_;
    return true;
}

std::vector<std::uint8_t> GifAnimation::take_bytes() {
    std::vector<std::uint8_t> bytes;
    bytes.swap(file_);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> GifAnimation::finish(std::string& problem) {
    if (failed_) {
        fail("an earlier frame could not be added", problem);
        return std::nullopt;
    }
    failed_ = true;  // no frames after the trailer
    if (frame_count_ == 0) {
        problem = "cannot make the GIF: it has no frames";
        return std::nullopt;
    }
    std::string why;
    if (!encoder_.finish(why)) {
        fail(why, problem);
        return std::nullopt;
    }
    return std::move(file_);
}

}  // namespace linetrail::host
