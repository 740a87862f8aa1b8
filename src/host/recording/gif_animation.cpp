#include "host/recording/gif_animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <limits>

namespace linetrail::host {
namespace {

// The longest delay a frame can carry.
constexpr int kLongestDelay = 65535;

int append_to_file(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    file->insert(file->end(), bytes, bytes + length);
    return length;
}

// The smallest GIF table (2, 4, ... 256 entries) with room for `entries`.
int table_bits_for(std::size_t entries) {
    int bits = 1;
    while ((std::size_t{1} << bits) < entries) ++bits;
    return bits;
}

// `colours` and one entry more for transparency, padded with black.
ColorMapObject* make_table(std::span<const std::uint32_t> colours) {
    const int bits = table_bits_for(colours.size() + 1);
    ColorMapObject* table = GifMakeMapObject(1 << bits, nullptr);
    if (table == nullptr) return nullptr;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        table->Colors[i].Red = static_cast<GifByteType>(colours[i] >> 16);
        table->Colors[i].Green = static_cast<GifByteType>(colours[i] >> 8);
        table->Colors[i].Blue = static_cast<GifByteType>(colours[i]);
    }
    return table;
}

// The index of `colour` in `colours`, remembering the last one found: lines
// run in one colour for long stretches.
class ColourIndex {
  public:
    explicit ColourIndex(std::span<const std::uint32_t> colours) : colours_(colours) {}
    std::optional<std::uint8_t> of(std::uint32_t colour) {
        if (last_ < colours_.size() && colours_[last_] == colour) return static_cast<std::uint8_t>(last_);
        const auto found = std::find(colours_.begin(), colours_.end(), colour);
        if (found == colours_.end()) return std::nullopt;
        last_ = static_cast<std::size_t>(found - colours_.begin());
        return static_cast<std::uint8_t>(last_);
    }

  private:
    std::span<const std::uint32_t> colours_;
    std::size_t last_ = 0;
};

}  // namespace

struct GifAnimation::Encoder {
    std::vector<std::uint8_t> file;
    GifFileType* gif = nullptr;
    ~Encoder() {
        if (gif != nullptr) EGifCloseFile(gif, nullptr);
    }
};

GifAnimation::GifAnimation(int width, int height, std::span<const std::uint32_t> colours)
    : width_(width), height_(height), colours_(colours.begin(), colours.end()) {}

GifAnimation::~GifAnimation() = default;

bool GifAnimation::fail(const std::string& what, std::string& problem) {
    failed_ = true;
    problem = "cannot make the GIF: " + what;
    return false;
}

GifAnimation::Rectangle GifAnimation::changed_rectangle(const pc::Screen& picture) const {
    if (frame_count_ == 0) return {0, 0, width_, height_};
    int top = height_;
    int bottom = -1;
    int left = width_;
    int right = -1;
    for (int y = 0; y < height_; ++y) {
        const std::uint32_t* now = picture.pixels.data() + static_cast<std::size_t>(y) * width_;
        const std::uint32_t* before = previous_.data() + static_cast<std::size_t>(y) * width_;
        if (std::equal(now, now + width_, before)) continue;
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
    if (colours_.empty() || colours_.size() > 255)
        return fail("the colour table needs 1 to 255 colours", problem);
    if (!encoder_) {
        encoder_ = std::make_unique<Encoder>();
        int error = 0;
        encoder_->gif = EGifOpen(&encoder_->file, append_to_file, &error);
        if (encoder_->gif == nullptr) return fail(GifErrorString(error), problem);
        EGifSetGifVersion(encoder_->gif, true);
        ColorMapObject* table = make_table(colours_);
        if (table == nullptr) return fail("out of memory", problem);
        const int written = EGifPutScreenDesc(encoder_->gif, width_, height_, table->BitsPerPixel, 0, table);
        GifFreeMapObject(table);
        if (written != GIF_OK) return fail(GifErrorString(encoder_->gif->Error), problem);
        // Loop forever: the application extension browsers know, a count of 0.
        static const GifByteType kLoopForever[3] = {1, 0, 0};
        if (EGifPutExtensionLeader(encoder_->gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(encoder_->gif, 11, "NETSCAPE2.0") != GIF_OK ||
            EGifPutExtensionBlock(encoder_->gif, 3, kLoopForever) != GIF_OK ||
            EGifPutExtensionTrailer(encoder_->gif) != GIF_OK) {
            return fail(GifErrorString(encoder_->gif->Error), problem);
        }
        previous_.assign(picture.pixels.size(), 0);
    }
    const Rectangle changed = changed_rectangle(picture);

    // The global table when it holds every colour that changed; else one of
    // the rectangle's own colours.
    std::vector<std::uint32_t> local_colours;
    if (!index_rectangle(picture, changed, colours_)) {
        for (int y = changed.top; y < changed.top + changed.height; ++y) {
            for (int x = changed.left; x < changed.left + changed.width; ++x) {
                const std::uint32_t colour = picture.at(x, y);
                if (std::find(local_colours.begin(), local_colours.end(), colour) == local_colours.end()) {
                    if (local_colours.size() == 255)
                        return fail("a frame has more than 255 colours", problem);
                    local_colours.push_back(colour);
                }
            }
        }
        index_rectangle(picture, changed, local_colours);
    }
    const bool needs_local = !local_colours.empty();
    const auto transparent = static_cast<std::uint8_t>(needs_local ? local_colours.size() : colours_.size());

    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::clamp(delay, 0, kLongestDelay);
    control.TransparentColor = frame_count_ == 0 ? NO_TRANSPARENT_COLOR : transparent;
    GifByteType extension[4];
    const std::size_t extension_size = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(encoder_->gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extension_size),
                         extension) != GIF_OK) {
        return fail(GifErrorString(encoder_->gif->Error), problem);
    }
    ColorMapObject* local_table = needs_local ? make_table(local_colours) : nullptr;
    if (needs_local && local_table == nullptr) return fail("out of memory", problem);
    const int described = EGifPutImageDesc(encoder_->gif, changed.left, changed.top, changed.width,
                                           changed.height, false, local_table);
    if (local_table != nullptr) GifFreeMapObject(local_table);
    if (described != GIF_OK) return fail(GifErrorString(encoder_->gif->Error), problem);
    for (int row = 0; row < changed.height; ++row) {
        GifPixelType* const line = indices_.data() + static_cast<std::size_t>(row) * changed.width;
        if (EGifPutLine(encoder_->gif, line, changed.width) != GIF_OK) {
            return fail(GifErrorString(encoder_->gif->Error), problem);
        }
    }
    for (int y = changed.top; y < changed.top + changed.height; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * width_ + changed.left;
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(at), changed.width,
                    previous_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ++frame_count_;
    return true;
}

std::size_t GifAnimation::bytes_made() const {
    return encoder_ ? encoder_->file.size() : 0;
}

std::vector<std::uint8_t> GifAnimation::take_bytes() {
    std::vector<std::uint8_t> bytes;
    if (encoder_) bytes.swap(encoder_->file);
    return bytes;
}

bool GifAnimation::index_rectangle(const pc::Screen& picture, const Rectangle& area,
                                   std::span<const std::uint32_t> colours) {
    // Pixels that did not change since the last frame are transparent (the
    // first frame has no last frame).
    const auto transparent = static_cast<std::uint8_t>(colours.size());
    const bool first = frame_count_ == 0;
    ColourIndex index(colours);
    indices_.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    std::uint8_t* out = indices_.data();
    for (int y = area.top; y < area.top + area.height; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(area.left);
        const std::uint32_t* now = picture.pixels.data() + row;
        const std::uint32_t* before = previous_.data() + row;
        for (int x = 0; x < area.width; ++x) {
            if (!first && now[x] == before[x]) {
                *out++ = transparent;
                continue;
            }
            const auto found = index.of(now[x]);
            if (!found) return false;
            *out++ = *found;
        }
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> GifAnimation::finish(std::string& problem) {
    if (failed_) {
        fail("an earlier frame could not be added", problem);
        return std::nullopt;
    }
    failed_ = true;  // no frames after the trailer
    if (!encoder_) {
        problem = "cannot make the GIF: it has no frames";
        return std::nullopt;
    }
    int error = 0;
    GifFileType* const gif = encoder_->gif;
    encoder_->gif = nullptr;
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        problem = std::string("cannot make the GIF: ") + GifErrorString(error);
        return std::nullopt;
    }
    return std::move(encoder_->file);
}

}  // namespace linetrail::host
