// Which step of a run a captured window or screen shows. A paced run holds
// each step on the screen for a while, but when a capture is taken cannot
// be fixed exactly: the picture must be, at every pixel centre, the screen of
// one step of the same machine run headless by the Linux build, among the
// steps the run can have reached by then.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "png_picture.h"
#include "scratch_directory.h"
#include "xwd_image.h"

namespace linetrail::test_support {

// Where the machine's picture stands in a capture.
struct PicturePlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Empty when every pixel of `place` in `shot` has the colour of the pixel
// of `screen` (drawn over the whole place) that holds the pixel's centre
// (either of two, for a centre on the edge between them); else how many
// differ, and the first.
std::string describe_centre_difference(const XwdImage& shot, const PicturePlace& place,
                                       const Picture& screen);

// The headless Linux run of one machine (its clock and such), recorded a
// frame a step, as long as the steps asked about need.
class HeadlessSteps {
  public:
    explicit HeadlessSteps(std::vector<std::string> machine) : machine_(std::move(machine)) {}

    // Every step from 1 to `last_step` whose screen, `width` x `height`,
    // `shot` shows in `place`, looked at in the middle of each screen pixel
    // (describe_centre_difference then looks at every pixel); empty, with
    // `problem` said, when the run cannot be made.
    std::vector<int> steps_shown(const XwdImage& shot, const PicturePlace& place, int last_step,
                                 std::string& problem);

    // The run's --snapshot after `step`.
    std::optional<Picture> snapshot(int step, std::string& problem);

  private:
    bool record(int steps, std::string& problem);

    std::vector<std::string> machine_;
    ScratchDirectory folder_;
    int recorded_ = 0;  // steps in the recording
};

}  // namespace linetrail::test_support
