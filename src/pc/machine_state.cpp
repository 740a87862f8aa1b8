// The machine as data: every part of it a run can change, written field by
// field in a fixed little-endian layout, so a state saved on one machine
// reads back the same on any other.
#include <algorithm>

#include "pc/virtual_pc.h"

namespace linetrail::pc {
namespace {

// Turns a virtual PC into a flat run of bytes and back. Writer appends to the caller's buffer and
// Reader walks a span with a moving index, both low byte first. No tags or lengths mark the
// fields, so save_state and restore_state must name them in the same order. The size sum is the
// one length restore_state accepts, and its range checks count back from it, so a new field has to
// go into both methods and into these byte counts.
constexpr std::size_t kTimeBytes = 4;
constexpr std::size_t kRegisterBytes = 1 + 1 + 2 + 1 + 2;  // CGA mode, colour select, start; MDA mode, start
constexpr std::size_t kRunBytes = 1 + 1 + 1 + 4 + 4;  // monitor, open key test, break flag, key tests, rate

class Writer {
  public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) {
        u8(static_cast<std::uint8_t>(value));
        u8(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    template <std::size_t N>
    void bytes(const std::array<std::uint8_t, N>& block) {
        out_.insert(out_.end(), block.begin(), block.end());
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// Does no bounds check of its own: the span must be as long as all the reads together, which
// restore_state settles first.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    std::uint8_t u8() { return in_[at_++]; }
    std::uint16_t u16() {
        // Read in its own statement because the operands of | may be evaluated in either order:
        // bytes 34h 12h must give 1234h, not 3412h.
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | u8() << 8);
    }
    std::uint32_t u32() {
        const std::uint32_t low = u16();
        // Widened before the shift: a 16-bit value promotes to signed int, where 8000h << 16 would
        // not fit.
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    template <std::size_t N>
    void bytes(std::array<std::uint8_t, N>& block) {
        std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(at_), N, block.begin());
        at_ += N;
    }

  private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

}  // namespace

const std::size_t VirtualPc::kStateBytes = BiosDataArea::kBytes + VectorTable::kVectors * 4 +
                                           Cga::kMemoryBytes + Mda::kMemoryBytes + kRegisterBytes +
                                           kTimeBytes + kRunBytes;

// Appends after whatever `out` already holds; restore_state must be given just the kStateBytes
// part.
void VirtualPc::save_state(std::vector<std::uint8_t>& out) const {
    out.reserve(out.size() + kStateBytes);
    Writer write(out);
    write.bytes(bda_.bytes());
    for (std::size_t number = 0; number < VectorTable::kVectors; ++number) {
        const FarPointer vector = vectors_.get(static_cast<std::uint8_t>(number));
        write.u16(vector.offset);
        write.u16(vector.segment);
    }
    write.bytes(cga_.memory());
    write.bytes(mda_.memory());
    write.u8(cga_.mode_control());
    write.u8(cga_.colour_select());
    write.u16(cga_.start_address());
    write.u8(mda_.mode_control());
    write.u16(mda_.start_address());
    write.u8(config_.start_time.hour);
    write.u8(config_.start_time.minute);
    write.u8(config_.start_time.second);
    write.u8(config_.start_time.hundredths);
    write.u8(monitor_ == Adapter::monochrome ? 1 : 0);
    write.u8(key_test_open_ ? 1 : 0);
    write.u8(linetrail::break_pending);
    // Count and rate travel together because emulated_time() divides one by the other: 600 tests
    // at 300 a second are 2 seconds.
    write.u32(completed_key_tests_);
    write.u32(config_.steps_per_second);
}

bool VirtualPc::restore_state(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kStateBytes) return false;
    // The few values with a range are checked before anything changes.
    constexpr std::size_t kTimeAt = kStateBytes - kRunBytes - kTimeBytes;
    // The run values are the last 11 bytes and the time the 4 before them, so the hour lies 15
    // bytes from the end.
    const std::uint8_t* const time = bytes.data() + kTimeAt;
    const std::uint8_t* const run = time + kTimeBytes;
    if (time[0] > 23 || time[1] > 59 || time[2] > 59 || time[3] > 99) return false;
    if (run[0] > 1 || run[1] > 1 || run[2] > 1) return false;

    Reader read(bytes);
    std::array<std::uint8_t, BiosDataArea::kBytes> bda{};
    read.bytes(bda);
    for (std::size_t offset = 0; offset < bda.size(); ++offset)
        bda_.write8(static_cast<std::uint16_t>(offset), bda[offset]);
    for (std::size_t number = 0; number < VectorTable::kVectors; ++number) {
        FarPointer vector;
        vector.offset = read.u16();
        vector.segment = read.u16();
        vectors_.set(static_cast<std::uint8_t>(number), vector);
    }
    // Overwrites the adapter's array in place, so the pointer to it that run() binds for the
    // program stays good.
    read.bytes(cga_.memory());
    read.bytes(mda_.memory());
    cga_.set_mode_control(read.u8());
    cga_.set_colour_select(read.u8());
    cga_.set_start_address(read.u16());
    mda_.set_mode_control(read.u8());
    mda_.set_start_address(read.u16());
    config_.start_time.hour = read.u8();
    config_.start_time.minute = read.u8();
    config_.start_time.second = read.u8();
    config_.start_time.hundredths = read.u8();
    monitor_ = read.u8() != 0 ? Adapter::monochrome : Adapter::colour;
    key_test_open_ = read.u8() != 0;
    // A global, not a member: restoring one machine sets the flag for the whole process.
    linetrail::break_pending = read.u8();
    completed_key_tests_ = read.u32();
    config_.steps_per_second = read.u32();
    return true;
}

}  // namespace linetrail::pc
