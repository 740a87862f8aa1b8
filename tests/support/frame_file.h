// Frames the libretro test front ends write for the tests to read: a line
// "WIDTH HEIGHT", then four bytes a pixel as the core gave them (XRGB8888,
// little-endian), read back as the RGB picture a PNG snapshot gives.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "linetrail_binary.h"
#include "png_picture.h"
#include "scratch_directory.h"

namespace linetrail::test_support {

// An empty picture when the file is missing or cut short.
inline Picture read_frame_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Picture shown;
    in >> shown.width >> shown.height;
    in.get();
    shown.bit_depth = 8;
    shown.colour_type = 2;
    shown.pixels.resize(static_cast<std::size_t>(std::max(0, shown.width * shown.height)));
    for (std::uint32_t& pixel : shown.pixels) {
        unsigned char bytes[4] = {};
        in.read(reinterpret_cast<char*>(bytes), 4);
        pixel = bytes[0] | bytes[1] << 8 | static_cast<std::uint32_t>(bytes[2]) << 16;
    }
    if (!in) return {};
    return shown;
}

// The program's own picture of a headless run: its --snapshot once it has
// stopped, at the mode's own resolution.
inline Picture snapshot_of_run(const std::vector<std::string>& run) {
    const ScratchDirectory folder;
    const std::string file = folder.file("snapshot.png");
    std::vector<std::string> arguments{"--display=none", "--snapshot=" + file};
    arguments.insert(arguments.end(), run.begin(), run.end());
    const RunResult result = run_linetrail(arguments);
    EXPECT_TRUE(result.finished && result.exit_status == 0) << result.err;
    std::string problem;
    const auto picture = read_png(file, &problem);
    EXPECT_TRUE(picture) << problem;
    return picture.value_or(Picture{});
}

}  // namespace linetrail::test_support
