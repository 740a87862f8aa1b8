/*
 * Turns a run into one block of bytes and back. save_run writes a header, the run's position, the
 * machine's state, the program's storage and a CRC-32 of all of that, and restore_run reads the
 * same parts in the same order. Restoring refuses a bad block before it changes the run: the
 * checks here come first, then the machine's own, and only then are the program's storage and the
 * position set. A change to the order or content of the parts has to be made in both functions,
 * with a new kSavedRunVersion so that older blocks are refused.
 */
#include "host/saved_run/saved_run.h"

#include <zlib.h>

#include <cstring>
#include <type_traits>

#include "animation/trail_animation.h"
#include "app/program.h"

namespace linetrail::host {
namespace {

constexpr char kMark[4] = {'L', 'T', 'R', 'N'};
// Mark, version, the lengths of the three parts of the program's storage.
constexpr std::size_t kHeaderBytes = 4 + 2 + 2 + 2 + 2;
constexpr std::size_t kPositionBytes = 2;
constexpr std::size_t kCheckBytes = 4;

// The program's storage is plain data, copied as it lies: it only ever goes
// back into the program it came from, and the lengths in the header say so.
static_assert(std::is_trivially_copyable_v<AnimationState>);
static_assert(std::is_trivially_copyable_v<RandomSource>);
static_assert(std::is_trivially_copyable_v<DisplayServices>);

// These sizes include padding, since put_raw copies each structure whole.
constexpr std::size_t kProgramBytes = sizeof(AnimationState) + sizeof(RandomSource) + sizeof(DisplayServices);

// The one length a block of this build can have. It relies on the machine's save_state appending
// exactly kStateBytes; any other amount would make restore_run refuse the block.
std::size_t saved_size() {
    return kHeaderBytes + kPositionBytes + pc::VirtualPc::kStateBytes + kProgramBytes + kCheckBytes;
}

// Low byte first: 300 (0x012C) becomes 2C 01. Only 16 bits are kept, so a value must be below
// 65536 to be read back whole.
void put16(std::vector<std::uint8_t>& out, std::size_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The inverse of put16. The caller must already know that two bytes are there.
std::uint16_t get16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// The inner call, given no data, returns zlib's starting value for the sum.
std::uint32_t check_of(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(
        ::crc32(::crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// Appends the bytes of `value` as they lie in memory, which is right only for trivially copyable
// types; the assertions above cover the three used here.
template <typename T>
void put_raw(std::vector<std::uint8_t>& out, const T& value) {
    const std::size_t at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

bool within(std::int16_t value, int low, int high) {
    return value >= low && value <= high;
}

// A state record the program could have reached: each value in the range
// the animation keeps it in, so a forged state cannot send a step outside
// its ring or the screen.
bool plausible(const AnimationState& s, const RandomSource& random) {
    // random_integer(11) - 6: the velocities the animation draws.
    constexpr int kFastest = 5;
    if (random.random_state >= RANDOM_MODULUS) return false;
    if (s.key_text.length > 2) return false;
    // `slot` is an index and stops one short of the ring's size; `filled` is a count and may equal
    // it.
    if (!within(s.slot, 0, RING_SLOTS - 1) || !within(s.filled, 0, RING_SLOTS)) return false;
    if (!within(s.x1, 0, kXBound) || !within(s.x2, 0, kXBound) || !within(s.y1, 0, kYBound) ||
        !within(s.y2, 0, kYBound))
        return false;
    for (std::int16_t v : {s.dx1, s.dy1, s.dx2, s.dy2})
        if (!within(v, -kFastest, kFastest)) return false;
    if (!within(s.colour, 0, 3) || !within(s.steps_left, 0, PHASE_MAX_STEPS)) return false;
    // Every slot is checked, not just the first `filled` ones, so unused slots must hold
    // coordinates in range too.
    for (int i = 0; i < RING_SLOTS; ++i) {
        if (!within(s.ring.hist_x1[i], 0, kXBound) || !within(s.ring.hist_x2[i], 0, kXBound) ||
            !within(s.ring.hist_y1[i], 0, kYBound) || !within(s.ring.hist_y2[i], 0, kYBound))
            return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint8_t> save_run(const ProgramRun& run) {
    std::vector<std::uint8_t> out;
    out.reserve(saved_size());
    for (const char mark : kMark) out.push_back(static_cast<std::uint8_t>(mark));
    put16(out, kSavedRunVersion);
    put16(out, sizeof(AnimationState));
    put16(out, sizeof(RandomSource));
    put16(out, sizeof(DisplayServices));
    const ProgramRun::Position position = run.position();
    // Written as exactly 0 or 1; restore_run refuses any other value.
    out.push_back(position.started ? 1 : 0);
    out.push_back(position.shut_down_due ? 1 : 0);
    run.machine().save_state(out);
    const ProgramStorage storage = program_storage();
    put_raw(out, storage.state);
    put_raw(out, storage.random);
    put_raw(out, storage.services);
    // Taken before its own four bytes are added, so it covers everything ahead of them. They
    // follow low byte first: 0x11223344 is stored as 44 33 22 11.
    const std::uint32_t check = check_of(out);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(check >> shift));
    return out;
}

// Returns an empty string on success, otherwise the reason for refusing. The header is judged
// before the total length, so a block of another version or build is named as such and not as cut
// short.
std::string restore_run(std::span<const std::uint8_t> bytes, ProgramRun& run) {
    // The length is tested first: the mark and the header fields at offsets 4, 6, 8 and 10 can be
    // read only once 12 bytes are known to be there.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0)
        return "not a saved run";
    const std::uint16_t version = get16(bytes.data() + 4);
    if (version != kSavedRunVersion)
        return "a saved run of another version (" + std::to_string(version) + "; this program reads " +
               std::to_string(kSavedRunVersion) + ")";
    if (get16(bytes.data() + 6) != sizeof(AnimationState) ||
        get16(bytes.data() + 8) != sizeof(RandomSource) ||
        get16(bytes.data() + 10) != sizeof(DisplayServices))
        return "a saved run of another build of the program";
    if (bytes.size() < saved_size()) return "the saved run is cut short";
    if (bytes.size() > saved_size()) return "the saved run has bytes after its end";
    const auto body = bytes.first(bytes.size() - kCheckBytes);
    const std::uint8_t* check_at = bytes.data() + body.size();
    // The top byte is widened before its shift, because a byte of 128 or more moved up 24 bits
    // would not fit a signed int.
    const std::uint32_t check = static_cast<std::uint32_t>(check_at[0]) | check_at[1] << 8 |
                                check_at[2] << 16 | static_cast<std::uint32_t>(check_at[3]) << 24;
    if (check != check_of(body)) return "the saved run is damaged (its check does not match)";

    // From here `at` walks through the parts without further bounds checks, which the exact length
    // tested above makes possible.
    const std::uint8_t* at = bytes.data() + kHeaderBytes;
    ProgramRun::Position position;
    if (at[0] > 1 || at[1] > 1) return "the saved run is damaged (where it stands)";
    position.started = at[0] != 0;
    position.shut_down_due = at[1] != 0;
    at += kPositionBytes;
    const auto machine = std::span(at, pc::VirtualPc::kStateBytes);
    at += machine.size();
    AnimationState state;
    RandomSource random;
    DisplayServices services;
    // The parts are copied into locals so they can be judged before the program's storage is
    // touched, and by memcpy because they may lie unaligned in the block.
    std::memcpy(&state, at, sizeof state);
    at += sizeof state;
    std::memcpy(&random, at, sizeof random);
    at += sizeof random;
    std::memcpy(&services, at, sizeof services);
    if (!plausible(state, random)) return "the saved run holds a program state no run reaches";
    // The machine checks its own part before it changes anything.
    if (!run.machine().restore_state(machine)) return "the saved run holds a machine state no run reaches";
    // Nothing below can refuse any more. The members of `storage` refer to the program's own
    // storage, so these assignments change the program itself.
    const ProgramStorage storage = program_storage();
    storage.state = state;
    storage.random = random;
    storage.services = services;
    run.resume_at(position);
    return {};
}

}  // namespace linetrail::host
