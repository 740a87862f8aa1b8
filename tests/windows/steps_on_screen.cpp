#include "steps_on_screen.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "gif_frames.h"
#include "linetrail_binary.h"

namespace linetrail::test_support {
namespace {

// The pixel of a line `source_size` long, drawn `size` long, under the
// centre of pixel `at` of the drawing.
int source_pixel(int at, int size, int source_size) {
    return static_cast<int>((2LL * at + 1) * source_size / (2LL * size));
}

// Whether that centre lies on the edge between the source pixel and the one
// before: then either is right, as scalers round that way or the other.
bool on_source_edge(int at, int size, int source_size) {
    return (2LL * at + 1) * source_size % (2LL * size) == 0 && source_pixel(at, size, source_size) > 0;
}

// The pixel of a drawing `size` long holding the centre of pixel `at` of
// the line `source_size` long it is drawn from.
int drawn_pixel(int at, int size, int source_size) {
    return static_cast<int>((2LL * at + 1) * size / (2LL * source_size));
}

}  // namespace

std::string describe_centre_difference(const XwdImage& shot, const PicturePlace& place,
                                       const Picture& screen) {
    if (place.x < 0 || place.y < 0 || place.width <= 0 || place.height <= 0 ||
        place.x + place.width > shot.width || place.y + place.height > shot.height)
        return "the picture's place is not inside the " + std::to_string(shot.width) + "x" +
               std::to_string(shot.height) + " capture";
    long long differing = 0;
    std::ostringstream first;
    for (int y = 0; y < place.height; ++y) {
        const int source_y = source_pixel(y, place.height, screen.height);
        for (int x = 0; x < place.width; ++x) {
            const int source_x = source_pixel(x, place.width, screen.width);
            const std::uint32_t shown = shot.at(place.x + x, place.y + y);
            const std::uint32_t expected = screen.at(source_x, source_y);
            if (shown == expected) continue;
            if (on_source_edge(x, place.width, screen.width) && shown == screen.at(source_x - 1, source_y))
                continue;
            if (on_source_edge(y, place.height, screen.height) && shown == screen.at(source_x, source_y - 1))
                continue;
            if (on_source_edge(x, place.width, screen.width) &&
                on_source_edge(y, place.height, screen.height) &&
                shown == screen.at(source_x - 1, source_y - 1))
                continue;
            if (differing++ == 0) {
                first << std::hex << std::uppercase << std::setfill('0') << "the first at " << std::dec
                      << place.x + x << "," << place.y + y << " is " << std::hex << std::setw(6) << shown
                      << ", not the screen's " << std::setw(6) << expected << " (its pixel " << std::dec
                      << source_x << "," << source_y << ")";
            }
        }
    }
    if (differing == 0) return {};
    return std::to_string(differing) + " of " + std::to_string(1LL * place.width * place.height) +
           " pixels differ; " + first.str();
}

bool HeadlessSteps::record(int steps, std::string& problem) {
    if (steps <= recorded_) return true;
    // Twice as long as before at least: the steps asked about grow with the
    // time a test waits, and each recording runs from the start.
    steps = std::max(steps, 2 * recorded_);
    std::vector<std::string> arguments{"--display=none", "--stop-after=" + std::to_string(steps),
                                       "--record-every=1", "--record=" + folder_.file("steps.gif")};
    arguments.insert(arguments.end(), machine_.begin(), machine_.end());
    const RunResult run = run_linetrail(arguments);
    if (!run.finished || run.exit_status != 0) {
        problem = "no recording of " + std::to_string(steps) + " steps: " + run.err;
        return false;
    }
    recorded_ = steps;
    return true;
}

std::vector<int> HeadlessSteps::steps_shown(const XwdImage& shot, const PicturePlace& place, int last_step,
                                            std::string& problem) {
    std::vector<int> steps;
    if (place.x < 0 || place.y < 0 || place.width <= 0 || place.height <= 0 ||
        place.x + place.width > shot.width || place.y + place.height > shot.height) {
        problem = "the picture's place is not inside the capture";
        return steps;
    }
    if (last_step < 1 || !record(last_step, problem)) return steps;
    std::vector<std::uint32_t> sampled;
    const bool read = visit_gif_frames(folder_.file("steps.gif"), [&](int index, const GifFrame& frame) {
        if (sampled.empty()) {
            // The capture at the middle of each screen pixel.
            sampled.resize(frame.pixels.size());
            for (int y = 0; y < frame.height; ++y) {
                const int shot_y = place.y + drawn_pixel(y, place.height, frame.height);
                for (int x = 0; x < frame.width; ++x) {
                    const int shot_x = place.x + drawn_pixel(x, place.width, frame.width);
                    sampled[static_cast<std::size_t>(y) * frame.width + x] = shot.at(shot_x, shot_y);
                }
            }
        }
        // Frame k holds the screen right after step k + 1.
        if (frame.pixels == sampled) steps.push_back(index + 1);
        return index + 1 < last_step;
    });
    if (!read) problem = "giflib cannot read the recording";
    return steps;
}

std::optional<Picture> HeadlessSteps::snapshot(int step, std::string& problem) {
    const std::string file = folder_.file("step" + std::to_string(step) + ".png");
    std::vector<std::string> arguments{"--display=none", "--stop-after=" + std::to_string(step),
                                       "--snapshot=" + file};
    arguments.insert(arguments.end(), machine_.begin(), machine_.end());
    const RunResult run = run_linetrail(arguments);
    if (!run.finished || run.exit_status != 0) {
        problem = "no snapshot of step " + std::to_string(step) + ": " + run.err;
        return std::nullopt;
    }
    return read_png(file, &problem);
}

}  // namespace linetrail::test_support
