// Laying a dialog out from its font, as Windows' own dialogs are: the
// message font at the window's DPI, dialog units from that font's average
// character, and each control as large as its text measures, so nothing is
// cut whatever the font, its size or the screen's scale.
#pragma once

#include <windows.h>

#include <string>

namespace linetrail::host {

struct TextSize {
    int width = 0;
    int height = 0;
};

class DialogFont {
  public:
    // The font Windows gives dialogs and message boxes, at `window`'s DPI.
    explicit DialogFont(HWND window);
    ~DialogFont();
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;

    HFONT handle() const { return font_; }
    // Dialog units in pixels: a quarter of the average character's width
    // across, an eighth of its height down.
    int across(int units) const { return MulDiv(units, average_width_, 4); }
    int down(int units) const { return MulDiv(units, height_, 8); }
    // `text` drawn as a static control draws it, wrapped at `width`
    // pixels (0: on one line).
    TextSize measure(const std::wstring& text, int width = 0) const;

  private:
    HFONT font_ = nullptr;
    bool own_ = false;
    int average_width_ = 8;
    int height_ = 16;
};

// The DPI `window` is shown at (96 on systems that cannot tell).
UINT dpi_of(HWND window);

// Sizes `window` so its client area is `width` x `height` pixels, its frame
// as Windows draws it at the window's DPI.
void size_client_area(HWND window, int width, int height);

}  // namespace linetrail::host
