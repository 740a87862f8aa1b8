#include "host/recording/gif_animation.h"

#include <algorithm>
#include <cstring>
#include <limits>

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

void put_word(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// `colours` padded with black to 2^bits entries.
void put_table(std::vector<std::uint8_t>& out, const std::uint32_t* colours, std::size_t count, int bits) {
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::uint32_t colour = i < count ? colours[i] : 0;
        out.push_back(static_cast<std::uint8_t>(colour >> 16));
        out.push_back(static_cast<std::uint8_t>(colour >> 8));
        out.push_back(static_cast<std::uint8_t>(colour));
    }
}

}  // namespace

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

void GifAnimation::put_header() {
    static const char kSignature[] = "GIF89a";
    file_.insert(file_.end(), kSignature, kSignature + 6);
    put_word(file_, width_);
    put_word(file_, height_);
    const int bits = table_bits_for(global_colours_);
    // A global table of 2^bits entries, as many bits of colour resolution.
    file_.push_back(static_cast<std::uint8_t>(0x80 | (bits - 1) << 4 | (bits - 1)));
    file_.push_back(0);  // background: the first colour
    file_.push_back(0);  // square pixels, as far as the file says
    put_table(file_, colours_.data(), global_colours_, bits);
    // Loop forever: the application extension browsers know, a count of 0.
    static const std::uint8_t kLoopForever[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                                'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
    file_.insert(file_.end(), std::begin(kLoopForever), std::end(kLoopForever));
}

GifAnimation::Rectangle GifAnimation::changed_rectangle(std::span<const std::uint8_t> numbers, int first_row,
                                                        int end_row) const {
    if (frame_count_ == 0) return {0, 0, width_, height_};
    int top = height_;
    int bottom = -1;
    int left = width_;
    int right = -1;
    const auto width = static_cast<std::size_t>(width_);
    for (int y = std::max(first_row, 0); y < std::min(end_row, height_); ++y) {
        const std::uint8_t* now = numbers.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* before = previous_.data() + static_cast<std::size_t>(y) * width;
        if (std::memcmp(now, before, width) == 0) continue;
        top = std::min(top, y);
        bottom = y;
        int first = 0;
        while (now[first] == before[first]) ++first;
        int last = width_ - 1;
        while (now[last] == before[last]) --last;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    // Nothing changed: a frame still has to hold the time, so one transparent pixel.
    if (bottom < 0) return {0, 0, 1, 1};
    return {left, top, right - left + 1, bottom - top + 1};
}

bool GifAnimation::add_frame(const pc::Screen& picture, int delay, std::string& problem) {
    if (failed_) return fail("an earlier frame could not be added", problem);
    if (picture.width != width_ || picture.height != height_ ||
        picture.pixels.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        return fail("a frame is not " + std::to_string(width_) + "x" + std::to_string(height_), problem);
    }
    numbers_.resize(picture.pixels.size());
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const int number = colour_number(picture.pixels[i]);
        if (number < 0) return fail("a frame has more than 255 colours", problem);
        numbers_[i] = static_cast<std::uint8_t>(number);
    }
    return add_numbered_frame(numbers_, 0, height_, delay, problem);
}

bool GifAnimation::add_numbered_frame(std::span<const std::uint8_t> numbers, int first_row, int end_row,
                                      int delay, std::string& problem) {
    if (failed_) return fail("an earlier frame could not be added", problem);
    if (numbers.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_))
        return fail("a frame is not " + std::to_string(width_) + "x" + std::to_string(height_), problem);
    if (colours_.empty() || global_colours_ > kLargestTable - 1)
        return fail("the colour table needs 1 to 255 colours", problem);
    const bool first = frame_count_ == 0;
    if (first) {
        put_header();
        previous_.assign(numbers.size(), 0);
    }
    const Rectangle changed = changed_rectangle(numbers, first_row, end_row);
    const auto width = static_cast<std::size_t>(width_);

    // Which colours the changed pixels take.
    bool taken[kLargestTable] = {};
    bool needs_local = false;
    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(changed.left);
        const std::uint8_t* now = numbers.data() + row;
        const std::uint8_t* before = previous_.data() + row;
        if (first) {
            for (int x = 0; x < changed.width; ++x) taken[now[x]] = true;
            continue;
        }
        // Eight pixels at a time: most of them did not change.
        int x = 0;
        for (; x + 8 <= changed.width; x += 8) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, now + x, 8);
            std::memcpy(&b, before + x, 8);
            if (a == b) continue;
            for (int i = x; i < x + 8; ++i) taken[now[i]] |= now[i] != before[i];
        }
        for (; x < changed.width; ++x) taken[now[x]] |= now[x] != before[x];
    }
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

    // Pixels that did not change since the last frame show the same either
    // way: transparent, or (with the global table) their own colour, which
    // the compressor picks between. The first frame has no last frame.
    std::uint16_t as_changed[kLargestTable];
    std::uint16_t as_unchanged[kLargestTable];
    for (std::size_t number = 0; number < colours_.size(); ++number) {
        as_changed[number] = needs_local ? local_of[number] : static_cast<std::uint16_t>(number);
        const bool either =
            !needs_local && number < global_colours_ && static_cast<int>(number) != transparent;
        as_unchanged[number] = either ? static_cast<std::uint16_t>(GifLzw::kEither | number)
                                      : static_cast<std::uint16_t>(transparent);
    }
    // Graphic control: left in place (disposal 1), the delay, transparency after the first frame.
    const int shown_for = std::clamp(delay, 0, kLongestDelay);
    file_.insert(file_.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(1 << 2 | (first ? 0 : 1))});
    put_word(file_, shown_for);
    file_.push_back(first ? 0 : static_cast<std::uint8_t>(transparent));
    file_.push_back(0);
    file_.push_back(0x2C);
    put_word(file_, changed.left);
    put_word(file_, changed.top);
    put_word(file_, changed.width);
    put_word(file_, changed.height);
    if (needs_local) {
        file_.push_back(static_cast<std::uint8_t>(0x80 | (table_bits - 1)));
        put_table(file_, local_colours.data(), local_colours.size(), table_bits);
    } else {
        file_.push_back(0);
    }
    lzw_.start(std::max(table_bits, 2), std::max(transparent, 0), file_);
    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(changed.left);
        lzw_.add(numbers.data() + row, first ? nullptr : previous_.data() + row, changed.width, as_changed,
                 as_unchanged);
    }
    lzw_.finish();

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
    file_.push_back(0x3B);
    return std::move(file_);
}

}  // namespace linetrail::host
