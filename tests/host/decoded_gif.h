// A GIF as giflib, a decoder that is not ours, reads it back: what the
// recordings' tests check their files against.
#pragma once

#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace linetrail::host {

// The file as giflib reads it, freed at the end of the test.
class DecodedGif {
  public:
    explicit DecodedGif(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {
        int error = 0;
        gif_ = DGifOpen(this, &DecodedGif::read, &error);
        if (gif_ != nullptr && DGifSlurp(gif_) != GIF_OK) {
            DGifCloseFile(gif_, &error);
            gif_ = nullptr;
        }
    }
    DecodedGif(const DecodedGif&) = delete;
    DecodedGif& operator=(const DecodedGif&) = delete;
    ~DecodedGif() {
        int error = 0;
        if (gif_ != nullptr) DGifCloseFile(gif_, &error);
    }
    const GifFileType* operator->() const { return gif_; }
    bool ok() const { return gif_ != nullptr; }

    GraphicsControlBlock control(int frame) const {
        GraphicsControlBlock block{};
        DGifSavedExtensionToGCB(gif_, frame, &block);
        return block;
    }
    // The loop count from the NETSCAPE2.0 block, or -1 without one. giflib
    // files the blocks before the first image under that image.
    int loop_count() const {
        if (gif_->ImageCount == 0) return -1;
        const SavedImage& first = gif_->SavedImages[0];
        for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
            const ExtensionBlock& block = first.ExtensionBlocks[i];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
                const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
                if (data.ByteCount == 3 && data.Bytes[0] == 1) return data.Bytes[1] | data.Bytes[2] << 8;
            }
        }
        return -1;
    }
    // Frames 0..frame composed as a viewer shows them (no disposal, transparency).
    std::vector<std::uint32_t> composed(int frame) const {
        std::vector<std::uint32_t> canvas(static_cast<std::size_t>(gif_->SWidth) * gif_->SHeight, 0xFFFFFFFF);
        for (int f = 0; f <= frame; ++f) {
            const SavedImage& image = gif_->SavedImages[f];
            const ColorMapObject* table =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif_->SColorMap;
            const int transparent = control(f).TransparentColor;
            for (int y = 0; y < image.ImageDesc.Height; ++y) {
                for (int x = 0; x < image.ImageDesc.Width; ++x) {
                    const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                    if (index == transparent) continue;
                    const GifColorType& c = table->Colors[index];
                    canvas[static_cast<std::size_t>(image.ImageDesc.Top + y) * gif_->SWidth +
                           image.ImageDesc.Left + x] =
                        static_cast<std::uint32_t>(c.Red << 16 | c.Green << 8 | c.Blue);
                }
            }
        }
        return canvas;
    }

  private:
    static int read(GifFileType* gif, GifByteType* into, int length) {
        auto* self = static_cast<DecodedGif*>(gif->UserData);
        const int left = static_cast<int>(self->bytes_.size() - self->offset_);
        const int n = std::min(left, length);
        std::memcpy(into, self->bytes_.data() + self->offset_, static_cast<std::size_t>(n));
        self->offset_ += static_cast<std::size_t>(n);
        return n;
    }
    std::vector<std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    GifFileType* gif_ = nullptr;
};

}  // namespace linetrail::host
