#include "host/recording/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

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

// `colours` padded with black to 2^bits entries, as giflib takes a table;
// null when giflib has no memory for it.
ColorMapObject* make_table(const std::uint32_t* colours, std::size_t count, int bits) {
    ColorMapObject* table = GifMakeMapObject(1 << bits, nullptr);
    if (table == nullptr) return nullptr;
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::uint32_t colour = i < count ? colours[i] : 0;
        table->Colors[i] =
            GifColorType{static_cast<GifByteType>(colour >> 16), static_cast<GifByteType>(colour >> 8),
                         static_cast<GifByteType>(colour)};
    }
    return table;
}

struct TableDeleter {
    void operator()(ColorMapObject* table) const { GifFreeMapObject(table); }
};
using Table = std::unique_ptr<ColorMapObject, TableDeleter>;

}  // namespace

GifAnimation::GifAnimation(int width, int height, std::span<const std::uint32_t> colours)
    : width_(width),
      height_(height),
      colours_(colours.begin(), colours.end()),
      global_colours_(colours.size()) {}

GifAnimation::~GifAnimation() {
    int error = 0;
    if (gif_ != nullptr) EGifCloseFile(gif_, &error);
}

bool GifAnimation::fail(const std::string& what, std::string& problem) {
    failed_ = true;
    problem = "cannot make the GIF: " + what;
    return false;
}

bool GifAnimation::fail_in_library(std::string& problem) {
    const char* what = GifErrorString(gif_->Error);
    return fail(what != nullptr ? what : "the encoder failed", problem);
}

int GifAnimation::put_bytes(GifFileType* gif, const unsigned char* bytes, int length) {
    auto* self = static_cast<GifAnimation*>(gif->UserData);
    self->file_.insert(self->file_.end(), bytes, bytes + length);
    return length;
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
    int error = 0;
    gif_ = EGifOpen(this, &GifAnimation::put_bytes, &error);
    if (gif_ == nullptr) {
        const char* what = GifErrorString(error);
        return fail(what != nullptr ? what : "the encoder could not start", problem);
    }
    EGifSetGifVersion(gif_, true);
    const int bits = table_bits_for(global_colours_);
    // A global table of 2^bits entries, as many bits of colour resolution;
    // the background is the first colour.
    const Table table(make_table(colours_.data(), global_colours_, bits));
    if (!table) return fail("out of memory", problem);
    if (EGifPutScreenDesc(gif_, width_, height_, bits, 0, table.get()) != GIF_OK)
        return fail_in_library(problem);
    // Loop forever: the application extension browsers know, a count of 0.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication) != GIF_OK ||
        EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) != GIF_OK ||
        EGifPutExtensionTrailer(gif_) != GIF_OK) {
        return fail_in_library(problem);
    }
    return true;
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
        if (!put_header(problem)) return false;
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

    // Pixels that did not change since the last frame are transparent, so
    // the rectangle is long runs of one value around the new pixels: giflib
    // makes a smaller file of that than of the old pixels' own colours
    // (kept where they carry on a run of a new pixel, it is larger too).
    // The first frame has no last frame.
    std::uint8_t as_changed[kLargestTable];
    for (std::size_t number = 0; number < colours_.size(); ++number)
        as_changed[number] = needs_local ? local_of[number] : static_cast<std::uint8_t>(number);
    // Graphic control: left in place, the delay, transparency after the first frame.
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::clamp(delay, 0, kLongestDelay);
    control.TransparentColor = first ? NO_TRANSPARENT_COLOR : transparent;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
        return fail_in_library(problem);
    Table local;
    if (needs_local) {
        local.reset(make_table(local_colours.data(), local_colours.size(), table_bits));
        if (!local) return fail("out of memory", problem);
    } else if (gif_->Image.ColorMap != nullptr) {
        // giflib drops the last frame's own table without freeing it when
        // this one has none.
        GifFreeMapObject(gif_->Image.ColorMap);
        gif_->Image.ColorMap = nullptr;
    }
    if (EGifPutImageDesc(gif_, changed.left, changed.top, changed.width, changed.height, false,
                         local.get()) != GIF_OK) {
        return fail_in_library(problem);
    }
    line_.resize(static_cast<std::size_t>(changed.width));
    const auto transparent_value = static_cast<std::uint8_t>(std::max(transparent, 0));
    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width + static_cast<std::size_t>(changed.left);
        const std::uint8_t* now = numbers.data() + row;
        const std::uint8_t* before = previous_.data() + row;
        std::uint8_t* line = line_.data();
        if (first) {
            for (int x = 0; x < changed.width; ++x) line[x] = as_changed[now[x]];
        } else {
            for (int x = 0; x < changed.width; ++x)
                line[x] = now[x] != before[x] ? as_changed[now[x]] : transparent_value;
        }
        if (EGifPutLine(gif_, line_.data(), changed.width) != GIF_OK) return fail_in_library(problem);
    }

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
    // Closing puts the trailer.
    int error = 0;
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (closed != GIF_OK) {
        const char* what = GifErrorString(error);
        problem = std::string("cannot make the GIF: ") + (what != nullptr ? what : "the encoder failed");
        return std::nullopt;
    }
    return std::move(file_);
}

int frame_delay(std::uint32_t n, std::uint32_t steps_per_frame, std::uint32_t steps_per_second) {
    if (n == 0 || steps_per_second == 0) return 0;
    // Hundredths of a second from the start to the end of frame `k`, rounded.
    const auto end_of = [&](std::uint64_t k) {
        const std::uint64_t twice = 2ull * steps_per_second;
        return (200ull * k * steps_per_frame + steps_per_second) / twice;
    };
    const std::uint64_t delay = end_of(n) - end_of(n - 1);
    return static_cast<int>(std::min<std::uint64_t>(delay, std::numeric_limits<int>::max()));
}

}  // namespace linetrail::host
