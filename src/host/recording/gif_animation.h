// An animated GIF built one frame at a time, its bytes handed out as they are
// made so a long run never holds the whole file. The colour table is
// the handful of colours the picture can have, so every pixel keeps its exact
// colour and the codes stay a few bits wide; after the first frame each frame
// holds only the rectangle that changed, the pixels in it that did not
// change transparent but where they fill a gap of their own colour between
// changed pixels of that colour.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/picture/picture_scaler.h"
#include "host/recording/gif_encoder.h"
#include "pc/screen.h"

namespace linetrail::host {

class GifAnimation {
  public:
    // A `width` x `height` animation that loops forever, its global colour
    // table `colours` (0xRRGGBB, at most 255: one index stays free for
    // transparency).
    GifAnimation(int width, int height, std::span<const std::uint32_t> colours);
    GifAnimation(const GifAnimation&) = delete;
    GifAnimation& operator=(const GifAnimation&) = delete;
    ~GifAnimation();

    // Appends `picture` (the animation's size), shown for `delay` hundredths
    // of a second. A colour outside the global table gets the frame a table
    // of its own. False, with `problem` set, when it could not be added; the
    // animation takes no more frames after that.
    bool add_frame(const pc::Screen& picture, int delay, std::string& problem);
    // As add_frame(), when only the rows `changed` of `picture` may differ
    // from the last frame's picture: only those are numbered and compared.
    bool add_frame(const pc::Screen& picture, RowSpan changed, int delay, std::string& problem);

    // The number a frame of colour numbers gives `colour`: its place in the
    // global table, or a place after the table for a colour outside it; -1
    // once the animation has seen 255 colours and this would be one more.
    int colour_number(std::uint32_t colour);

    // As add_frame(), for a picture given as colour numbers (width x height,
    // row by row); the rows outside [first_row, end_row) are the last
    // frame's. The cheap way in for a picture that is made of a few colours
    // already: nothing is compared outside the rows that may have changed.
    bool add_numbered_frame(std::span<const std::uint8_t> numbers, int first_row, int end_row, int delay,
                            std::string& problem);

    int frame_count() const { return frame_count_; }

    // The bytes made since they were last taken: the file is all of them, in
    // the order taken, and then what finish() returns.
    std::size_t bytes_made() const { return file_.size(); }
    std::vector<std::uint8_t> take_bytes();

    // The rest of the file, up to its trailer; the animation takes no more
    // frames after it.
    std::optional<std::vector<std::uint8_t>> finish(std::string& problem);

  private:
    struct Rectangle {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // The rectangle round the pixels that differ from the last frame, and
    // (set in `taken`, by number) the colours those pixels take.
    Rectangle changed_rectangle(std::span<const std::uint8_t> numbers, int first_row, int end_row,
                                bool* taken) const;
    // Reads the unchanged pixels in a row of the rectangle (at `at` in
    // reading_, `own` their colours as coded) between changed ones as those.
    void bridge_gaps(const std::uint8_t* own, std::size_t at, std::size_t count, std::uint8_t transparent);
    bool put_header(std::string& problem);
    bool fail(const std::string& what, std::string& problem);

    int width_;
    int height_;
    std::vector<std::uint32_t> colours_;  // by number: the global table's, then any others seen
    std::size_t global_colours_;
    std::vector<std::uint8_t> file_;       // made and not yet taken
    std::vector<std::uint8_t> previous_;   // the last frame as shown, colour numbers
    std::vector<std::uint8_t> numbers_;    // add_frame()'s picture, numbered
    bool numbers_are_last_frame_ = false;  // whether numbers_ is the last frame added
    std::vector<std::uint8_t> reading_;    // the rectangle as coded, row by row
    std::vector<std::uint8_t> own_;        // a row's own colours in a frame's own table
    // A run of unchanged pixels after a changed one, not yet read: its colour and where it starts.
    bool gap_open_ = false;
    std::uint8_t gap_colour_ = 0;
    std::size_t gap_from_ = 0;
    GifEncoder encoder_{file_};
    std::uint32_t last_colour_ = 0;  // the last colour numbered, and its number
    int last_number_ = -1;
    int frame_count_ = 0;
    bool failed_ = false;
};

}  // namespace linetrail::host
