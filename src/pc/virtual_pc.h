// A small virtual PC: just enough of a colour graphics adapter, a monochrome
// adapter, the BIOS data area, the interrupt vector table, the BIOS keyboard
// buffer, a time-of-day clock and DOS's exit call for the program to run on.
//
// Two sides use it:
//  - the program, through the BIOS-level calls of src/platform/platform.h,
//    which platform_binding.cpp forwards to the machine that is running;
//  - a host (headless, terminal, window, tests), which powers the machine on,
//    types keys, looks at the monitor and powers it off. A host never reaches
//    into the program, only into the machine.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "pc/bios_data_area.h"
#include "pc/cga.h"
#include "pc/keyboard_buffer.h"
#include "pc/mda.h"
#include "pc/screen.h"
#include "pc/time_of_day.h"
#include "pc/vector_table.h"
#include "platform/platform.h"

namespace linetrail::pc {

using platform::FarPointer;
using platform::Registers;

// Which adapter the monitor is showing: the one the last mode set programmed.
enum class Adapter { colour, monochrome };

// Thrown by the exit to DOS to unwind the running program back to run().
struct PowerOff {
    int exit_code = 0;
};

class VirtualPc {
  public:
    struct Config {
        std::uint8_t start_mode = 3;  // BIOS video mode set at power-on, 0..7
        // Equipment word at power-on; by default bits 5-4 = 10 (colour, 80
        // columns), or 11 (monochrome) when the start mode is 7.
        std::optional<std::uint16_t> equipment;
        TimeOfDay start_time{};  // time of day at power-on
        // The machine keeps its own time, not the host's: every finished key
        // test is 1/steps_per_second of a second (0: 300, the pace a watched
        // run goes at), so a run reads the same clock at the same step
        // whether it is paced, headless or preempted, and a given start time
        // always gives the same run.
        std::uint32_t steps_per_second = 0;
        // When set, the machine's time since power-on in place of the key
        // tests' count, for tests that freeze or step the clock.
        std::function<std::chrono::nanoseconds()> elapsed;
    };

    struct RunResult {
        bool ended = false;   // false: the body returned and the machine is still on
        bool exited = false;  // true: the program ended through INT 21h/4Ch
        int exit_code = 0;    // the program's code
    };

    explicit VirtualPc(Config config);
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;
    ~VirtualPc();

    // --- running a program ---------------------------------------------
    // Binds the platform calls to this machine and calls `body(context)`: a
    // piece of a program's run (its start, some steps, its end). Returns when
    // the body returns or the program exits to DOS: the host gets control
    // back between pieces, and never sits inside one.
    RunResult run(void (*body)(void*), void* context);
    // A whole program, which ends only by exiting to DOS.
    RunResult run(void (*entry)());

    // One line per platform call, as `STEP WHAT ARGS` (see trace format in
    // the README). nullptr turns tracing off.
    void set_trace(std::ostream* trace);
    // Number of key tests that have finished.
    std::uint32_t completed_key_tests() const;

    // --- the BIOS-level calls (what platform.h forwards to) ---------------
    void int10(Registers& registers);
    void int16(Registers& registers);
    void int21(Registers& registers);
    [[noreturn]] void exit_to_dos(std::uint8_t exit_code);
    std::uint8_t bda_read8(std::uint16_t offset);
    std::uint16_t bda_read16(std::uint16_t offset);
    void bda_write8(std::uint16_t offset, std::uint8_t value);
    void bda_write16(std::uint16_t offset, std::uint16_t value);
    FarPointer get_vector(std::uint8_t number);
    void set_vector(std::uint8_t number, FarPointer handler);
    FarPointer break_handler_address();

    // --- the host's side ------------------------------------------------
    // The colour adapter's memory as the program sees it (offsets wrap at
    // 16 KiB), for tests that set up or read a screen by hand.
    std::uint8_t video_read(std::uint16_t offset) const;
    void video_write(std::uint16_t offset, std::uint8_t value);
    // Types one key word (scan code high, character low) into the BIOS
    // buffer. False when the buffer was full and the key was dropped.
    bool type_key(std::uint16_t key_word);
    // The BIOS Ctrl-Break path: empties the buffer, sets 0040:0071 bit 7,
    // calls INT 1Bh and stores a 0000h key word.
    void ctrl_break();

    Adapter monitor() const;
    std::uint8_t video_mode() const;  // 0040:0049
    void render(Screen& screen) const;
    CursorView cursor() const;
    TimeOfDay time_of_day() const;
    // The machine's own time since power-on (see Config::steps_per_second).
    std::chrono::nanoseconds emulated_time() const;

    // Direct views of the hardware, for snapshots, tests and front ends.
    const Cga& cga() const { return cga_; }
    const Mda& mda() const { return mda_; }
    const BiosDataArea& bios_data() const { return bda_; }
    const VectorTable& vectors() const { return vectors_; }

    // --- the machine as data -------------------------------------------
    // Everything a run leaves in the machine between two of its pieces:
    // memory, registers, the keyboard buffer, the Ctrl-Break flag, the clock
    // and the key-test count, in a fixed little-endian layout of
    // kStateBytes. Tracing and Config::elapsed are the host's, not saved.
    static const std::size_t kStateBytes;
    void save_state(std::vector<std::uint8_t>& out) const;
    // Puts a saved state back; false, changing nothing, when `bytes` is not
    // kStateBytes long or holds a value no machine can be in.
    bool restore_state(std::span<const std::uint8_t> bytes);

  private:
    // A routine of the machine's own, standing at a far address that vectors
    // can point to (the program has no machine code to run).
    struct NativeRoutine {
        FarPointer address;
        std::function<void()> body;
    };

    void begin_platform_access(bool is_key_read);
    void finish_key_test();
    void trace_line(const char* what, const char* args);
    void set_mode(std::uint8_t mode);
    void call_vector(std::uint8_t number);
    void register_routine(FarPointer address, std::function<void()> body);

    // INT 10h functions, one per AH value the BIOS answers.
    void video_set_mode(std::uint8_t requested);
    void video_set_cursor_shape(const Registers& registers);
    void video_set_cursor_position(const Registers& registers);
    void video_read_cursor(Registers& registers);
    void video_select_page(std::uint8_t page);
    void video_scroll_up(const Registers& registers);
    void video_write_character(const Registers& registers);
    void video_set_colours(const Registers& registers);
    void video_get_mode(Registers& registers);

    Config config_;
    std::ostream* trace_ = nullptr;
    BiosDataArea bda_;
    VectorTable vectors_;
    Cga cga_;
    Mda mda_;
    KeyboardBuffer keyboard_;
    Adapter monitor_ = Adapter::colour;
    std::uint32_t completed_key_tests_ = 0;
    bool key_test_open_ = false;
    bool running_ = false;
    bool exited_ = false;  // set by exit_to_dos() on its way out of run()
    std::vector<NativeRoutine> routines_;
};

}  // namespace linetrail::pc
