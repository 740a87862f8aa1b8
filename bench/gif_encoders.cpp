// The GIF encoders a recording could use, on the same frames: each frame of
// a recording (read back and composed to whole pictures by giflib's decoder)
// encoded again by
//
//  - giflib, the changed rectangle with unchanged pixels transparent, row by
//    row through EGifPutLine;
//  - CGIF, whole frames, finding the changed window and the transparent
//    pixels itself;
//  - CGIF again, without its transparency (the changed window only);
//  - ours (GifAnimation), the frames as colour numbers.
//
// and then the compressors alone on the recording's own image data (each
// frame's rectangle of indexes as the file has them, so the same pixels):
// giflib's (EGifPutLine) and ours (GifLzw).
//
// Prints, for each, the time for all frames (best of the repetitions) and the
// size of the file (of the image data alone for the second part).
// Usage: gif_encoders RECORDING.gif [REPETITIONS]
#include <cgif.h>
#include <gif_lib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "host/recording/gif_animation.h"
#include "host/recording/gif_lzw.h"

namespace {

// What the encoders and compressors share, read once and then only read from. pictures, delays and
// images run in step: entry n of each belongs to frame n.
struct Frames {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> palette;  // RGB triples
    // Whole canvases of width times height colour numbers, row after row.
    std::vector<std::vector<std::uint8_t>> pictures;
    // In hundredths of a second, as GIF counts them.
    std::vector<int> delays;
    // Each frame's image data as the file has it: its rectangle of indexes.
    struct Image {
        int width;
        int height;
        // Bits to an index, at least 2; both compressors are given it, so they start from the same
        // code size.
        int bits;
        std::vector<std::uint8_t> indexes;
    };
    std::vector<Image> images;
};

// Fills both views of the recording in one pass: the canvas as it stands after each frame, for the
// encoders, and the frame's own rectangle, for the compressors. A file that cannot be opened or
// decoded ends the program with status 2.
Frames read_frames(const char* path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path, &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
        std::fprintf(stderr, "gif_encoders: cannot read %s\n", path);
        std::exit(2);
    }
    Frames frames;
    frames.width = gif->SWidth;
    frames.height = gif->SHeight;
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        frames.palette.push_back(gif->SColorMap->Colors[i].Red);
        frames.palette.push_back(gif->SColorMap->Colors[i].Green);
        frames.palette.push_back(gif->SColorMap->Colors[i].Blue);
    }
    // One canvas serves all the frames, so what a frame leaves out or marks transparent still
    // shows what earlier ones drew there.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(frames.width) * frames.height, 0);
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& image = gif->SavedImages[n];
        GraphicsControlBlock control{};
        // Set before the call below, which leaves control as it is when the frame has no graphics
        // control block. The value is -1, which no index equals, so every pixel of such a frame is
        // drawn.
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, n, &control);
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const std::uint8_t value = image.RasterBits[y * d.Width + x];
                if (value == control.TransparentColor) continue;
                // The rectangle's place on the canvas: in a picture 320 wide, x 3 and y 1 of a
                // rectangle at left 5, top 2 land at (2 + 1) * 320 + 5 + 3 = 968.
                canvas[static_cast<std::size_t>(d.Top + y) * frames.width + d.Left + x] = value;
            }
        }
        frames.pictures.push_back(canvas);
        // A frame's own colour table goes before the global one. Its size sets the bits, raised to
        // 2 for a two-colour table because GIF's LZW has no smaller code size.
        const ColorMapObject* table = d.ColorMap != nullptr ? d.ColorMap : gif->SColorMap;
        // The indexes are copied with the transparent ones left in, and copied because
        // DGifCloseFile frees the raster.
        frames.images.push_back(
            {d.Width, d.Height, std::max(table->BitsPerPixel, 2),
             std::vector<std::uint8_t>(image.RasterBits, image.RasterBits + d.Width * d.Height)});
        frames.delays.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return frames;
}

// giflib's output callback: UserData is the vector handed to EGifOpen. giflib compares the count
// returned with the count it asked for, so anything but length would read as a failed write.
int append(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    file->insert(file->end(), bytes, bytes + length);
    return length;
}

// Compares each picture with the one before to find the smallest rectangle holding every change,
// then writes that rectangle with the unchanged pixels inside it transparent.
std::size_t encode_giflib(const Frames& frames) {
    std::vector<std::uint8_t> file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, append, &error);
    // Graphics control blocks belong to GIF89a, and the version goes out with the screen
    // descriptor, so this has to come first.
    EGifSetGifVersion(gif, true);
    // The colours and one entry more, for transparency.
    const int colours = static_cast<int>(frames.palette.size() / 3);
    // A GIF colour table holds a power of two entries: 16 colours and the transparent one need 17,
    // so the table gets 32 and index 16 is the transparent one.
    int entries = 2;
    while (entries < colours + 1) entries *= 2;
    std::vector<std::uint8_t> palette = frames.palette;
    // GifMakeMapObject copies as many colours as there are entries, so the palette must be padded
    // to that length or it would read past the end.
    palette.resize(static_cast<std::size_t>(entries) * 3, 0);
    ColorMapObject* table = GifMakeMapObject(entries, reinterpret_cast<const GifColorType*>(palette.data()));
    EGifPutScreenDesc(gif, frames.width, frames.height, table->BitsPerPixel, 0, table);
    GifFreeMapObject(table);
    const int transparent = colours;
    std::vector<std::uint8_t> previous;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(frames.width));
    const int w = frames.width;
    for (std::size_t n = 0; n < frames.pictures.size(); ++n) {
        const auto& now = frames.pictures[n];
        int left = 0, top = 0, right = w - 1, bottom = frames.height - 1;
        if (n > 0) {
            // The box starts inside out so that the first differing row sets every side. If row 3
            // differs in columns 4 to 6 and row 5 in 2 to 5, it ends as columns 2 to 6, rows 3 to
            // 5.
            top = frames.height, bottom = -1, left = w, right = -1;
            for (int y = 0; y < frames.height; ++y) {
                const std::uint8_t* a = now.data() + y * w;
                const std::uint8_t* b = previous.data() + y * w;
                if (std::equal(a, a + w, b)) continue;
                top = std::min(top, y);
                bottom = y;
                // The row is known to differ somewhere, which is what stops this loop and the one
                // from the right without a bounds test.
                int first = 0;
                while (a[first] == b[first]) ++first;
                int last = w - 1;
                while (a[last] == b[last]) --last;
                left = std::min(left, first);
                right = std::max(right, last);
            }
            // No row differed. The frame still has to be written to keep its delay, so it becomes
            // the single pixel at the top left.
            if (bottom < 0) left = top = right = bottom = 0;
        }
        GraphicsControlBlock control{};
        control.DelayTime = frames.delays[n];
        // The first picture has nothing beneath it to show through, so it is written whole and
        // opaque.
        control.TransparentColor = n == 0 ? NO_TRANSPARENT_COLOR : transparent;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        // A graphics control block applies to the image that follows it, hence before the
        // descriptor.
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, left, top, right - left + 1, bottom - top + 1, false, nullptr);
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const std::uint8_t value = now[y * w + x];
                line[x - left] = n > 0 && value == previous[y * w + x] ? transparent : value;
            }
            EGifPutLine(gif, line.data(), right - left + 1);
        }
        previous = now;
    }
    // Closing writes the trailer byte, so the size is taken only afterwards.
    EGifCloseFile(gif, &error);
    return file.size();
}

// CGIF's write callback, the counterpart of append; this one reports a status, not a count.
int collect(void* context, const std::uint8_t* bytes, const size_t length) {
    auto* file = static_cast<std::vector<std::uint8_t>*>(context);
    file->insert(file->end(), bytes, bytes + length);
    return CGIF_OK;
}

// Hands CGIF whole pictures and lets frame_flags decide how much it saves on each. The file vector
// must outlive cgif_close, since CGIF writes through the pointer in pContext.
std::size_t encode_cgif(const Frames& frames, std::uint32_t frame_flags) {
    std::vector<std::uint8_t> file;
    std::vector<std::uint8_t> palette = frames.palette;
    CGIF_Config config{};
    config.pGlobalPalette = palette.data();
    config.attrFlags = CGIF_ATTR_IS_ANIMATED;
    config.width = static_cast<std::uint16_t>(frames.width);
    config.height = static_cast<std::uint16_t>(frames.height);
    config.numGlobalPaletteEntries = static_cast<std::uint16_t>(palette.size() / 3);
    config.numLoops = CGIF_INFINITE_LOOP;
    config.pWriteFn = collect;
    config.pContext = &file;
    CGIF* gif = cgif_newgif(&config);
    for (std::size_t n = 0; n < frames.pictures.size(); ++n) {
        // CGIF's image pointer is not const, so the cast spares a copy of each picture that would
        // be counted in the time.
        std::vector<std::uint8_t>& picture = const_cast<std::vector<std::uint8_t>&>(frames.pictures[n]);
        CGIF_FrameConfig frame{};
        frame.pImageData = picture.data();
        frame.delay = static_cast<std::uint16_t>(frames.delays[n]);
        frame.genFlags = frame_flags;
        cgif_addframe(gif, &frame);
    }
    cgif_close(gif);
    return file.size();
}

// Packs the palette into 0xRRGGBB values, so 255, 128, 0 becomes 0xFF8000, and adds up the bytes
// taken after each frame and those finish returns; an empty result from finish counts as 0.
std::size_t encode_ours(const Frames& frames) {
    std::vector<std::uint32_t> colours;
    for (std::size_t i = 0; i + 2 < frames.palette.size(); i += 3)
        colours.push_back(std::uint32_t{frames.palette[i]} << 16 | frames.palette[i + 1] << 8 |
                          frames.palette[i + 2]);
    // Only the colours the pictures use (the table is padded to a power of two).
    std::uint8_t used = 0;
    for (const auto& picture : frames.pictures)
        for (const std::uint8_t value : picture) used = std::max(used, value);
    // Cut after the highest number in use: if that is 11, 12 colours stay, unused ones below it
    // included.
    colours.resize(used + 1u);
    linetrail::host::GifAnimation animation(frames.width, frames.height, colours);
    std::string problem;
    std::size_t size = 0;
    for (std::size_t n = 0; n < frames.pictures.size(); ++n) {
        animation.add_numbered_frame(frames.pictures[n], 0, frames.height, frames.delays[n], problem);
        size += animation.take_bytes().size();
    }
    return size + animation.finish(problem).value_or(std::vector<std::uint8_t>{}).size();
}

// The image data alone, the sizes of the blocks giflib makes.
std::size_t compress_giflib(const Frames& frames) {
    // giflib cannot write image data by itself, so a complete file is made and everything around
    // the data is subtracted at the end.
    std::vector<std::uint8_t> file;
    int error = 0;
    GifFileType* gif = EGifOpen(&file, append, &error);
    ColorMapObject* table = GifMakeMapObject(256, nullptr);
    EGifPutScreenDesc(gif, frames.width, frames.height, 8, 0, table);
    GifFreeMapObject(table);
    const std::size_t header = file.size();
    for (const Frames::Image& image : frames.images) {
        // The local table is there for its size, from which giflib takes the code size; its
        // colours do not matter. With 4 bits it has 16 entries.
        ColorMapObject* local = GifMakeMapObject(1 << image.bits, nullptr);
        EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, local);
        GifFreeMapObject(local);
        std::vector<std::uint8_t> row(static_cast<std::size_t>(image.width));
        for (int y = 0; y < image.height; ++y) {
            // EGifPutLine takes a writable row, so it gets a copy and the shared indexes stay as
            // they were.
            std::copy_n(image.indexes.begin() + y * image.width, image.width, row.begin());
            EGifPutLine(gif, row.data(), image.width);
        }
    }
    // Each image descriptor is 10 bytes: the separator, four 16-bit numbers and a byte of flags.
    const std::size_t descriptors = frames.images.size() * 10;
    std::size_t tables = 0;
    // Three bytes a colour: 3 << 4 = 48 for a 4-bit image.
    for (const Frames::Image& image : frames.images) tables += 3u << image.bits;
    EGifCloseFile(gif, &error);
    // The last 1 is the file's trailer byte.
    return file.size() - header - descriptors - tables - 1;
}

// One GifLzw codes all the images in turn, with data growing from image to image, so its size is
// the total.
std::size_t compress_ours(const Frames& frames) {
    linetrail::host::GifLzw lzw;
    std::vector<std::uint8_t> data;
    for (const Frames::Image& image : frames.images)
        lzw.code_image(image.indexes.data(), image.indexes.size(), image.bits, data);
    return data.size();
}

// Keeps the shortest time, the one least disturbed by other work on the machine. The size is the
// last run's.
void measure(const char* name, int repetitions, const std::function<std::size_t()>& encode) {
    double best = 1e30;
    std::size_t size = 0;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        size = encode();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    std::printf("%-28s %8.1f ms %10zu bytes\n", name, best * 1000, size);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gif_encoders RECORDING.gif [REPETITIONS]\n");
        return 2;
    }
    const Frames frames = read_frames(argv[1]);
    // Five repetitions unless the second argument gives a number.
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
    std::printf("%zu frames of %dx%d\n", frames.pictures.size(), frames.width, frames.height);
    measure("giflib, rectangle", repetitions, [&] { return encode_giflib(frames); });
    measure("cgif, window+transparency", repetitions, [&] {
        return encode_cgif(frames, CGIF_FRAME_GEN_USE_TRANSPARENCY | CGIF_FRAME_GEN_USE_DIFF_WINDOW);
    });
    measure("cgif, window", repetitions, [&] { return encode_cgif(frames, CGIF_FRAME_GEN_USE_DIFF_WINDOW); });
    measure("ours, numbered frames", repetitions, [&] { return encode_ours(frames); });
    std::printf("the compressors alone, on the recording's image data:\n");
    measure("giflib, EGifPutLine", repetitions, [&] { return compress_giflib(frames); });
    measure("ours, GifLzw", repetitions, [&] { return compress_ours(frames); });
    return 0;
}
