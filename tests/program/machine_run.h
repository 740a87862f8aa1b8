// Runs the program on a fresh virtual PC through the hosts' scripted run:
// keys typed before the key test of given steps, power off after step N.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "pc/virtual_pc.h"

namespace linetrail::test_support {

// A key typed by the test: a BIOS key word, or Ctrl-Break.
struct TypedKey {
    std::uint16_t word = 0;
    bool ctrl_break = false;
};
inline TypedKey key(std::uint16_t word) {
    return TypedKey{word, false};
}
inline TypedKey ctrl_break() {
    return TypedKey{0, true};
}

constexpr std::uint16_t kEsc = 0x011B;

struct MachineSetup {
    std::uint8_t start_mode = 3;
    std::optional<std::uint16_t> equipment;
    pc::TimeOfDay clock{12, 0, 0, 0};
    std::map<std::uint32_t, std::vector<TypedKey>> keys;  // step -> keys
    std::uint32_t stop_after = 0;                         // 0: run until the program exits
    bool trace = false;
};

struct MachineRun {
    std::unique_ptr<pc::VirtualPc> pc;
    pc::VirtualPc::RunResult result;
    std::string trace;
    std::vector<std::string> trace_lines() const;
};

MachineRun run_machine(const MachineSetup& setup);

// The endpoints of the line recorded in a ring slot.
struct Line {
    std::int16_t x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};
Line recorded_line(const AnimationState& state, int slot);

// Colour index 0..3 of a pixel of the 320x200 four-colour screen.
int pixel_index(const pc::VirtualPc& pc, int x, int y);

}  // namespace linetrail::test_support
