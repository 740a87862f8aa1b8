// A libretro front end of its own process, for states put into a core that
// has just been loaded, and for the core built for another system (the
// Windows DLL, run under Wine): loads the core with run RUN, puts STATE back
// ("-": none), runs FRAMES frames and writes the last one to OUT as
// "WIDTH HEIGHT\n" and its pixels, four bytes each (0x00RRGGBB,
// little-endian); then, given SAVED, saves the core's state there.
//   libretro_fresh_core CORE RUN STATE FRAMES OUT [SAVED]
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "loaded_core.h"

int main(int argc, char** argv) {
    if (argc != 6 && argc != 7) {
        std::fprintf(stderr, "usage: libretro_fresh_core CORE RUN STATE FRAMES OUT [SAVED]\n");
        return 2;
    }
    try {
        linetrail::test_support::LoadedCore core(argv[1], {argv[2], "300"});
        if (std::string(argv[3]) != "-") {
            std::ifstream in(argv[3], std::ios::binary);
            const std::vector<std::uint8_t> state{std::istreambuf_iterator<char>(in),
                                                  std::istreambuf_iterator<char>()};
            if (!core.unserialize(state)) {
                std::fprintf(stderr, "libretro_fresh_core: the core refused the state\n");
                return 1;
            }
        }
        core.run_frames(std::stoi(argv[4]));
        const auto& frame = core.frame();
        std::ofstream out(argv[5], std::ios::binary);
        out << frame.width << ' ' << frame.height << '\n';
        for (const std::uint32_t pixel : frame.pixels) {
            for (int i = 0; i < 4; ++i) out.put(static_cast<char>(pixel >> (8 * i)));
        }
        if (!out) return 1;
        if (argc == 7) {
            const std::vector<std::uint8_t> state = core.serialize();
            std::ofstream saved(argv[6], std::ios::binary);
            saved.write(reinterpret_cast<const char*>(state.data()),
                        static_cast<std::streamsize>(state.size()));
            if (!saved) return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "libretro_fresh_core: %s\n", error.what());
        return 1;
    }
}
