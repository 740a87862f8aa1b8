// Where the picture goes in the window: the monitor's 4:3 shape (320x200
// pixels, each 5:6), as large as fits or at a fixed whole multiple, with
// black bars around it.
#pragma once

namespace linetrail::host {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRect&) const = default;
};

// The picture at scale 1: 320 wide and, at 4:3, 240 high.
constexpr WindowSize kPictureUnit{320, 240};
constexpr int kDefaultScale = 3;

// The window's first size: `scale` times the unit when given (scale > 0),
// else 960x720, or the largest multiple of the unit that fits `usable`
// (an unknown usable area, 0x0, does not limit it).
WindowSize initial_window_size(int scale, WindowSize usable);

// The picture's place in a window of `window` pixels: `scale` times the unit
// when given and it fits, else the largest 4:3 rectangle that fits, centred.
PictureRect picture_rect(WindowSize window, int scale);

// As picture_rect(), or, when `stretch`, the whole window: the picture then
// gives up its 4:3 shape and leaves no bars.
PictureRect picture_place(WindowSize window, int scale, bool stretch);

// The largest whole multiple of the unit that fits in `window`, at least 1:
// the scale of the 4:3 picture a window of that size shows.
int whole_scale_of(WindowSize window);

}  // namespace linetrail::host
