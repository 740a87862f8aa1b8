// A small model of a terminal that understands the escape sequences the
// terminal front end sends, to check that what it sends draws what it meant.
// Anything else it is sent counts as a mistake.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/frontends/terminal/cell_frame.h"
#include "host/terminal_io/terminal_colours.h"

namespace linetrail::test_support {

using host::CellFrame;
using host::ColourDepth;
using host::kDefaultColour;
using host::TerminalColour;

class TerminalModel {
  public:
    TerminalModel(int columns, int rows, ColourDepth depth);

    // Runs `bytes` through the model. Returns false, with `problem` set, on
    // anything it does not understand or that leaves the screen.
    bool run(std::string_view bytes);

    const CellFrame& screen() const { return screen_; }
    const std::string& problem() const { return problem_; }
    int frames_begun() const { return frames_begun_; }
    int frames_ended() const { return frames_ended_; }

  private:
    bool control_sequence(std::string_view parameters, char final_byte);
    bool rendition(std::string_view parameters);
    bool fail(std::string text);
    void put(char32_t glyph);

    ColourDepth depth_;
    CellFrame screen_;
    int column_ = 0;
    int row_ = 0;
    TerminalColour foreground_ = kDefaultColour;
    TerminalColour background_ = kDefaultColour;
    int frames_begun_ = 0;
    int frames_ended_ = 0;
    std::string problem_;
};

// True when every cell of `model` looks like the same cell of `frame`.
bool shows(const CellFrame& model, const CellFrame& frame, std::string& difference);

}  // namespace linetrail::test_support
