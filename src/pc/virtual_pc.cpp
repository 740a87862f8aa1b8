// Power-on, running a program, the key-test count and tracing, and the
// simple platform calls (BIOS data area, vectors, video memory, keyboard,
// DOS).
#include "pc/virtual_pc.h"

#include <cstdio>

#include "pc/machine_binding.h"

namespace linetrail::pc {
namespace {

// The BIOS's do-nothing interrupt routine: every vector points here at power-on.
constexpr FarPointer kIretStub{0xF000, 0xFF53};
// The program is loaded at this segment; its Ctrl-Break routine stands just
// after the program segment prefix.
constexpr std::uint16_t kProgramSegment = 0x0D6E;
constexpr FarPointer kBreakHandler{kProgramSegment, 0x0103};
constexpr std::uint8_t kBreakVector = 0x1B;

std::uint16_t default_equipment(std::uint8_t start_mode) {
    return start_mode == 7 ? 0x0030 : 0x0020;
}

// Unbinds the machine however run() is left.
struct Binding {
    Binding(VirtualPc* machine, std::uint8_t* colour_video_memory) {
        bind_machine(machine, colour_video_memory);
    }
    ~Binding() { bind_machine(nullptr); }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
};

}  // namespace

VirtualPc::VirtualPc(Config config) : config_(std::move(config)), keyboard_(bda_) {
    bda_.clear();
    keyboard_.reset();
    bda_.write16(bda::kEquipment, config_.equipment.value_or(default_equipment(config_.start_mode)));
    vectors_.fill(kIretStub);
    register_routine(kBreakHandler, [] { linetrail::break_pending = 1; });
    // The start mode names its adapter; the equipment word has no say here.
    set_mode(static_cast<std::uint8_t>(config_.start_mode & 0x07));
}

VirtualPc::~VirtualPc() = default;

VirtualPc::RunResult VirtualPc::run(void (*body)(void*), void* context) {
    const Binding binding(this, cga_.memory().data());
    running_ = true;
    exited_ = false;
    RunResult result;
    try {
        body(context);
    } catch (const PowerOff& off) {
        result.ended = true;
        result.exited = exited_;
        result.exit_code = off.exit_code;
    } catch (...) {
        running_ = false;
        throw;
    }
    running_ = false;
    return result;
}

VirtualPc::RunResult VirtualPc::run(void (*entry)()) {
    RunResult result = run([](void* context) { (*static_cast<void (**)()>(context))(); }, &entry);
    // A program that returns has nowhere to go: its run is over.
    result.ended = true;
    return result;
}

void VirtualPc::set_trace(std::ostream* trace) {
    trace_ = trace;
}
std::uint32_t VirtualPc::completed_key_tests() const {
    return completed_key_tests_;
}

// --- key tests and tracing ---------------------------------------------

void VirtualPc::begin_platform_access(bool is_key_read) {
    if (key_test_open_ && !is_key_read) finish_key_test();
}

void VirtualPc::finish_key_test() {
    key_test_open_ = false;
    completed_key_tests_ += 1;
}

void VirtualPc::trace_line(const char* what, const char* args) {
    if (trace_ == nullptr) return;
    *trace_ << completed_key_tests_ << ' ' << what << ' ' << args << '\n';
}

// --- BIOS data area, vectors, video memory ----------------------------

std::uint8_t VirtualPc::bda_read8(std::uint16_t offset) {
    begin_platform_access(false);
    return bda_.read8(offset);
}

std::uint16_t VirtualPc::bda_read16(std::uint16_t offset) {
    begin_platform_access(false);
    return bda_.read16(offset);
}

void VirtualPc::bda_write8(std::uint16_t offset, std::uint8_t value) {
    begin_platform_access(false);
    if (trace_ != nullptr) {
        char args[24];
        std::snprintf(args, sizeof args, "%04X:%04X %02X", platform::kBiosDataSegment, offset, value);
        trace_line("poke", args);
    }
    bda_.write8(offset, value);
}

void VirtualPc::bda_write16(std::uint16_t offset, std::uint16_t value) {
    begin_platform_access(false);
    if (trace_ != nullptr) {
        char args[24];
        std::snprintf(args, sizeof args, "%04X:%04X %04X", platform::kBiosDataSegment, offset, value);
        trace_line("pokew", args);
    }
    bda_.write16(offset, value);
}

FarPointer VirtualPc::get_vector(std::uint8_t number) {
    begin_platform_access(false);
    return vectors_.get(number);
}

void VirtualPc::set_vector(std::uint8_t number, FarPointer handler) {
    begin_platform_access(false);
    if (trace_ != nullptr) {
        char args[24];
        std::snprintf(args, sizeof args, "%02X %04X:%04X", number, handler.segment, handler.offset);
        trace_line("setvec", args);
    }
    vectors_.set(number, handler);
}

FarPointer VirtualPc::break_handler_address() {
    begin_platform_access(false);
    return kBreakHandler;
}

// The program reaches this memory directly (see platform.h); these are the
// host's way in.
std::uint8_t VirtualPc::video_read(std::uint16_t offset) const {
    return cga_.memory()[offset & (Cga::kMemoryBytes - 1)];
}

void VirtualPc::video_write(std::uint16_t offset, std::uint8_t value) {
    cga_.memory()[offset & (Cga::kMemoryBytes - 1)] = value;
}

void VirtualPc::register_routine(FarPointer address, std::function<void()> body) {
    for (NativeRoutine& routine : routines_) {
        if (routine.address == address) {
            routine.body = std::move(body);
            return;
        }
    }
    routines_.push_back(NativeRoutine{address, std::move(body)});
}

void VirtualPc::call_vector(std::uint8_t number) {
    const FarPointer target = vectors_.get(number);
    for (const NativeRoutine& routine : routines_) {
        if (routine.address == target) {
            routine.body();
            return;
        }
    }
    // Nothing of ours stands there: the call returns at once, like an IRET.
}

// --- keyboard ------------------------------------------------------------

void VirtualPc::int16(Registers& registers) {
    const std::uint8_t function = static_cast<std::uint8_t>(registers.ax >> 8);
    if (function == 0x01) {
        if (key_test_open_) finish_key_test();
        const auto key = keyboard_.peek();
        registers.zero_flag = !key.has_value();
        if (key) registers.ax = *key;
        key_test_open_ = true;
        // A host that stops after a step must see the program's answer to
        // its key test, and nothing of the next step. The program's
        // drawing reaches video memory without the machine seeing it, so the
        // key test ends as soon as its answer is settled: here when there is
        // no key to read or a noted Ctrl-Break comes first (the program then
        // reads nothing), else once the key is read. Should the program do
        // anything else through the machine first, that ends it too.
        if (registers.zero_flag || linetrail::break_pending != 0) finish_key_test();
        return;
    }
    if (function == 0x00) {
        begin_platform_access(true);
        // The virtual BIOS never waits for a key: with none waiting the read
        // answers 0000h at once. The program only reads after a status check
        // said a key is there.
        const std::uint16_t key = keyboard_.pop().value_or(0);
        if (trace_ != nullptr) {
            char args[16];
            std::snprintf(args, sizeof args, "00 %04X", key);
            trace_line("int16", args);
        }
        registers.ax = key;
        if (key_test_open_) finish_key_test();
        return;
    }
    begin_platform_access(false);
}

bool VirtualPc::type_key(std::uint16_t key_word) {
    return keyboard_.push(key_word);
}

void VirtualPc::ctrl_break() {
    keyboard_.clear();
    bda_.write8(bda::kBreakFlag, static_cast<std::uint8_t>(bda_.read8(bda::kBreakFlag) | 0x80));
    call_vector(kBreakVector);
    keyboard_.push(0x0000);
}

// --- DOS -----------------------------------------------------------------

void VirtualPc::int21(Registers& registers) {
    begin_platform_access(false);
    if (trace_ != nullptr) {
        char args[8];
        std::snprintf(args, sizeof args, "%04X", registers.ax);
        trace_line("int21", args);
    }
    const std::uint8_t function = static_cast<std::uint8_t>(registers.ax >> 8);
    if (function == 0x2C) {
        const TimeOfDay now = time_of_day();
        registers.cx = static_cast<std::uint16_t>(now.hour << 8 | now.minute);
        registers.dx = static_cast<std::uint16_t>(now.second << 8 | now.hundredths);
    } else if (function == 0x4C) {
        exit_to_dos(static_cast<std::uint8_t>(registers.ax & 0xFF));
    }
}

void VirtualPc::exit_to_dos(std::uint8_t exit_code) {
    begin_platform_access(false);
    if (trace_ != nullptr) {
        char args[8];
        std::snprintf(args, sizeof args, "%u", static_cast<unsigned>(exit_code));
        trace_line("exit", args);
    }
    exited_ = true;
    throw PowerOff{exit_code};
}

TimeOfDay VirtualPc::time_of_day() const {
    return advanced(config_.start_time, config_.elapsed ? config_.elapsed() : emulated_time());
}

std::chrono::nanoseconds VirtualPc::emulated_time() const {
    constexpr std::uint32_t kDefaultStepsPerSecond = 300;
    const std::uint64_t rate =
        config_.steps_per_second != 0 ? config_.steps_per_second : kDefaultStepsPerSecond;
    // Whole steps and the remainder apart, so a day's worth of steps at any
    // rate stays far inside 64 bits.
    const std::uint64_t steps = completed_key_tests_;
    const std::uint64_t nanoseconds =
        steps / rate * 1'000'000'000ULL + steps % rate * 1'000'000'000ULL / rate;
    return std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
}

Adapter VirtualPc::monitor() const {
    return monitor_;
}
std::uint8_t VirtualPc::video_mode() const {
    return bda_.read8(bda::kVideoMode);
}

}  // namespace linetrail::pc
