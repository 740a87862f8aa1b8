/*
 * Codes an animated GIF through giflib, whose output callback appends each piece to the caller's
 * vector. A State on the heap holds the giflib handle and is also giflib's user data, which is how
 * the callback finds the vector. start() opens the handle and puts the screen and loop blocks;
 * start_frame() and finish() work on that handle, so start() must have succeeded before them. A
 * giflib failure becomes text in `problem` and a false return.
 */
#include <gif_lib.h>

#include "host/recording/gif_encoder.h"

namespace linetrail::host {
namespace {

// `colours` padded with black to 2^bits entries, as giflib takes a table;
// null when giflib has no memory for it.
ColorMapObject* make_table(std::span<const std::uint32_t> colours, int bits) {
    // giflib makes a table only of a power of two entries, so the size comes from `bits` and not
    // from colours.size(). Three colours at 2 bits fill entries 0 to 2 and leave entry 3 black.
    ColorMapObject* table = GifMakeMapObject(1 << bits, nullptr);
    if (table == nullptr) return nullptr;
    for (std::size_t i = 0; i < (std::size_t{1} << bits); ++i) {
        const std::uint32_t colour = i < colours.size() ? colours[i] : 0;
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

// GifErrorString() gives null for a code it does not know, hence the stock text. The result is
// false so that a caller can report and return in one statement.
bool failed(const char* what, std::string& problem) {
    problem = what != nullptr ? what : "the encoder failed";
    return false;
}

}  // namespace

// giflib keeps a raw pointer to this while `gif` is open, so it must stay at one address. The
// vector behind `out` is borrowed.
struct GifEncoder::State {
    std::vector<std::uint8_t>* out;
    GifFileType* gif = nullptr;
    int row_width = 0;

    // giflib takes a returned count other than `length` as a failed write.
    static int put_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
        auto* out = static_cast<State*>(gif->UserData)->out;
        out->insert(out->end(), bytes, bytes + length);
        return length;
    }
    bool fail(std::string& problem) const { return failed(GifErrorString(gif->Error), problem); }
};

GifEncoder::GifEncoder(std::vector<std::uint8_t>& out) : state_(std::make_unique<State>()) {
    state_->out = &out;
}

// Closing still writes through put_bytes(), so the vector must outlive the encoder, as it does in
// GifAnimation, where file_ is declared before encoder_.
GifEncoder::~GifEncoder() {
    int error = 0;
    if (state_->gif != nullptr) EGifCloseFile(state_->gif, &error);
}

bool GifEncoder::start(int width, int height, std::span<const std::uint32_t> colours, int bits,
                       std::string& problem) {
    int error = 0;
    GifFileType* gif = EGifOpen(state_.get(), &State::put_bytes, &error);
    if (gif == nullptr) return failed(GifErrorString(error), problem);
    // Kept before anything below can fail, so that the destructor closes the handle after an early
    // return.
    state_->gif = gif;
    // The version goes out with the screen descriptor, so it has to be set before that; the
    // extensions used here belong to GIF89a.
    EGifSetGifVersion(gif, true);
    // As many bits of colour resolution as the table has; the background is the first colour.
    const Table table(make_table(colours, bits));
    if (!table) return failed("out of memory", problem);
    if (EGifPutScreenDesc(gif, width, height, bits, 0, table.get()) != GIF_OK) return state_->fail(problem);
    // Loop forever: the application extension browsers know, a count of 0.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK) {
        return state_->fail(problem);
    }
    return true;
}

bool GifEncoder::start_frame(int left, int top, int width, int height, int delay, int transparent,
                             std::span<const std::uint32_t> table, int table_bits, std::string& problem) {
    GifFileType* gif = state_->gif;
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delay;
    control.TransparentColor = transparent < 0 ? NO_TRANSPARENT_COLOR : transparent;
    GifByteType extension[4];
    // A delay of 5 and transparent index 3 give the bytes 5, 5, 0, 3: disposal 1 shifted left by
    // two plus the transparency bit, the delay low byte first, then the index.
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
        return state_->fail(problem);
    Table local;
    if (!table.empty()) {
        local.reset(make_table(table, table_bits));
        if (!local) return failed("out of memory", problem);
    } else if (gif->Image.ColorMap != nullptr) {
        // giflib drops the last frame's own table without freeing it when
        // this one has none.
        GifFreeMapObject(gif->Image.ColorMap);
        gif->Image.ColorMap = nullptr;
    }
    // giflib copies the table it is given, so `local` may free its own on return. A null table
    // means the global one.
    if (EGifPutImageDesc(gif, left, top, width, height, false, local.get()) != GIF_OK)
        return state_->fail(problem);
    state_->row_width = width;
    return true;
}

bool GifEncoder::put_row(std::uint8_t* indexes, std::string& problem) {
    if (EGifPutLine(state_->gif, indexes, state_->row_width) != GIF_OK) return state_->fail(problem);
    return true;
}

bool GifEncoder::finish(std::string& problem) {
    // Closing puts the trailer.
    int error = 0;
    const int closed = EGifCloseFile(state_->gif, &error);
    // The handle is given up whether or not closing worked, so that the destructor does not close
    // it a second time.
    state_->gif = nullptr;
    if (closed != GIF_OK) return failed(GifErrorString(error), problem);
    return true;
}

}  // namespace linetrail::host
