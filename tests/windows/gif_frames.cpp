/*
 * Reads a whole GIF into memory and paints its images in turn onto one canvas, which the visitor
 * sees by reference after each image, so a caller that keeps a frame has to copy it, as gif_frames
 * does.
 */
#include "gif_frames.h"

#include <gif_lib.h>

namespace linetrail::test_support {

bool visit_gif_frames(const std::string& path,
                      const std::function<bool(int index, const GifFrame& frame)>& visit) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (gif == nullptr) return false;
    const bool read = DGifSlurp(gif) == GIF_OK;
    if (read) {
        GifFrame frame;
        frame.width = gif->SWidth;
        frame.height = gif->SHeight;
        frame.pixels.assign(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
        for (int f = 0; f < gif->ImageCount; ++f) {
            const SavedImage& image = gif->SavedImages[f];
            const ColorMapObject* table =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            // An image without a control block leaves this as set here. Zero would make colour 0
            // transparent; NO_TRANSPARENT_COLOR is -1, which no raster byte equals.
            GraphicsControlBlock control{};
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, f, &control);
            for (int y = 0; y < image.ImageDesc.Height; ++y) {
                for (int x = 0; x < image.ImageDesc.Width; ++x) {
                    const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                    if (index == control.TransparentColor) continue;
                    const GifColorType& c = table->Colors[index];
                    // The image may cover only part of the canvas: on one 10 wide, pixel (1, 1) of
                    // an image at left 3, top 1 lands at 2 * 10 + 3 + 1 = 24.
                    frame.pixels[static_cast<std::size_t>(image.ImageDesc.Top + y) * gif->SWidth +
                                 image.ImageDesc.Left + x] =
                        static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
                }
            }
            frame.delay = control.DelayTime;
            if (!visit(f, frame)) break;
        }
    }
    DGifCloseFile(gif, &error);
    // Still true when the visitor stopped early.
    return read;
}

std::vector<GifFrame> gif_frames(const std::string& path) {
    std::vector<GifFrame> frames;
    visit_gif_frames(path, [&](int, const GifFrame& frame) {
        frames.push_back(frame);
        return true;
    });
    return frames;
}

}  // namespace linetrail::test_support
