// What a run has come to, as text a failed comparison shows line by line:
// where it stands, the state record, the random state and a digest of video
// memory and the BIOS data area.
#pragma once

#include <sstream>
#include <string>

#include "app/program.h"
#include "host/program_run/program_run.h"

namespace linetrail::test_support {

inline std::string run_description(const host::ProgramRun& run) {
    std::ostringstream out;
    const pc::VirtualPc& machine = run.machine();
    out << "steps " << run.steps_done() << (run.ended() ? " ended" : "") << " exited " << run.result().exited
        << " code " << run.result().exit_code << '\n';
    const AnimationState& s = animation_state();
    out << "ends " << s.x1 << ',' << s.y1 << ' ' << s.x2 << ',' << s.y2 << " moves " << s.dx1 << ',' << s.dy1
        << ' ' << s.dx2 << ',' << s.dy2 << '\n';
    out << "colour " << s.colour << " slot " << s.slot << " filled " << s.filled << " left " << s.steps_left
        << " key " << int{s.key_text.length} << ':' << int{s.key_text.bytes[0]} << ':'
        << int{s.key_text.bytes[1]} << " equipment " << s.equipment_copy << '\n';
    unsigned long ring = 0;
    for (int i = 0; i < kRingArrayLength; ++i)
        ring = ring * 31 + static_cast<unsigned long>(s.ring.hist_x1[i] + 7 * s.ring.hist_y1[i] +
                                                      13 * s.ring.hist_x2[i] + 17 * s.ring.hist_y2[i]);
    out << "ring " << ring << '\n';
    out << "random " << random_source().random_state << '\n';
    out << "mode " << int{machine.video_mode()} << '\n';
    // Every byte of video memory, sixteen lines of 1 KiB digests, so a
    // difference shows where it is.
    const auto& memory = machine.cga().memory();
    for (std::size_t block = 0; block < memory.size(); block += 1024) {
        unsigned long digest = 0;
        for (std::size_t i = block; i < block + 1024; ++i) digest = digest * 131 + memory[i];
        out << "video " << block << ' ' << digest << '\n';
    }
    unsigned long bios = 0;
    for (const std::uint8_t byte : machine.bios_data().bytes()) bios = bios * 131 + byte;
    out << "bios " << bios << '\n';
    return out.str();
}

}  // namespace linetrail::test_support
