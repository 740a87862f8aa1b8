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

// Thrown by power_off() to unwind the running program back to run().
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
        bool exited = false;  // true: the program ended through INT 21h/4Ch
        int exit_code = 0;    // the program's code, or the one power_off() got
    };

    // Host callbacks. Both run on the program's thread, inside a BIOS call.
    // Each runs only from a chosen key test on (by default from the first);
    // a host that needs none until a later one moves it on with
    // call_status_check_from() and call_key_test_done_from(), so a step that
    // concerns no host costs a comparison, not a call.
    struct Hooks {
        // Just before INT 16h function 01h answers: the key test `number`
        // (1 for the first) is being made. The host types keys, paces and
        // presents frames here.
        std::function<void(VirtualPc&, std::uint32_t number)> status_check;
        // Key test `number` has finished: its answer is settled and the
        // program has drawn nothing since. A host that stops after N steps
        // powers off here.
        std::function<void(VirtualPc&, std::uint32_t number)> key_test_done;
    };

    explicit VirtualPc(Config config);
    VirtualPc(const VirtualPc&) = delete;
    VirtualPc& operator=(const VirtualPc&) = delete;
    ~VirtualPc();

    // --- running a program ---------------------------------------------
    // Binds the platform calls to this machine and calls `entry`. Returns when
    // the program exits to DOS or the host powers the machine off.
    RunResult run(void (*entry)());
    // Ends the run at once (from a hook, or from a BIOS call the program made).
    [[noreturn]] void power_off(int exit_code);

    // Installs the hooks, each due again from the first key test to come.
    void set_hooks(Hooks hooks);
    // The next key test at which each hook runs; later ones run it too.
    void call_status_check_from(std::uint32_t number) { status_check_due_ = number; }
    void call_key_test_done_from(std::uint32_t number) { key_test_done_due_ = number; }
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
    Hooks hooks_;
    std::ostream* trace_ = nullptr;
    BiosDataArea bda_;
    VectorTable vectors_;
    Cga cga_;
    Mda mda_;
    KeyboardBuffer keyboard_;
    Adapter monitor_ = Adapter::colour;
    std::uint32_t completed_key_tests_ = 0;
    std::uint32_t status_check_due_ = 0;
    std::uint32_t key_test_done_due_ = 0;
    bool key_test_open_ = false;
    bool running_ = false;
    bool exited_ = false;  // set by exit_to_dos() on its way out of run()
    std::vector<NativeRoutine> routines_;
};

}  // namespace linetrail::pc
