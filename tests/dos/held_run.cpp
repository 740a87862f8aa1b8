// The test variant of the keyboard, the clock and the entry. It runs the
// program unchanged, but as one chosen run of the sixty, and holds the
// screen still after chosen steps so that a screenshot of the emulator can be
// compared with the same run on the virtual PC.
//
//   HELDRUN S N1 [N2 ...]
//
// S (0 to 59) is the seconds the clock gives (the time of day is 00:00:S.00);
// N1 < N2 < ... are step numbers below ten million. After the key test of
// step N the variant writes HN.TXT (H150.TXT for step 150: a DOS name has
// at most eight characters) into the current directory, holding the BIOS timer ticks
// the run has spent so far (holds left out), and waits for a key. Space is
// taken away, invisible to the program, and the run goes on; Esc is left for
// the program's next key test, which ends it the normal way. Any other key is
// taken away and the hold goes on: the emulator's screenshot key, pressed
// while the screen is held, can reach the machine when the emulator misses
// its modifier, and must not move the run on before the picture is taken;
// the last such key word is written to IGNORED.TXT.
//
// While held, the key b raises INT 1Bh the way the keyboard interrupt does
// on Ctrl-Break and writes BREAK.TXT with the value of `break_pending` just
// after it; the hold goes on. The next key test then reports the break.
#include "app/program.h"
#include "display/bios_calls.h"
#include "dos/bios_interrupt.h"

// The command tail in the program segment prefix (offset 80h): a length
// byte, the text, a carriage return. Placed by the linker script.
extern "C" const volatile std::uint8_t linetrail_command_tail[128];

namespace linetrail {
namespace {

constexpr std::uint8_t kMaxHolds = 8;
constexpr std::uint16_t kTimerTicks = 0x006C;  // low word of the BIOS tick count
constexpr std::uint8_t kEscape = 27;
constexpr std::uint8_t kBreakKey = 'b';
constexpr std::uint8_t kGoOnKey = ' ';

struct HeldRun {
    std::uint8_t seconds = 0;
    std::uint32_t holds[kMaxHolds] = {};
    std::uint8_t hold_count = 0;
    std::uint8_t next_hold = 0;
    std::uint32_t key_tests = 0;
    std::uint16_t start_ticks = 0;
    std::uint16_t held_ticks = 0;
};

HeldRun run;

void dos_call(platform::Registers& r) {
    dos::bios_interrupt<0x21>(r);
}

std::uint16_t offset_of(const void* data) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(data));
}

void write_to(std::uint16_t handle, const char* text, std::uint16_t length) {
    platform::Registers r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = length;
    r.dx = offset_of(text);
    dos_call(r);
}

const char kUsage[] = "usage: HELDRUN seconds step [step ...] (seconds 0-59, steps rising)\r\n";

[[noreturn]] void usage_error() {
    write_to(2, kUsage, sizeof kUsage - 1);
    platform::exit_to_dos(2);
}

// Decimal digits of `value` at `out`, no terminator; returns how many.
std::uint8_t put_decimal(char* out, std::uint32_t value) {
    char reversed[10];
    std::uint8_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::uint8_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
    return n;
}

void parse_command_tail() {
    const std::uint8_t length = linetrail_command_tail[0];
    std::uint32_t numbers[kMaxHolds + 1];
    std::uint8_t count = 0;
    std::uint8_t i = 1;
    while (i <= length) {
        const std::uint8_t c = linetrail_command_tail[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c < '0' || c > '9' || count == kMaxHolds + 1) usage_error();
        std::uint32_t value = 0;
        while (i <= length && linetrail_command_tail[i] >= '0' && linetrail_command_tail[i] <= '9') {
            value = value * 10 + (linetrail_command_tail[i] - '0');
            if (value > 9999999) usage_error();
            ++i;
        }
        numbers[count++] = value;
    }
    if (count < 2 || numbers[0] > 59) usage_error();
    run.seconds = static_cast<std::uint8_t>(numbers[0]);
    for (std::uint8_t k = 1; k < count; ++k) {
        if (numbers[k] == 0 || (k > 1 && numbers[k] <= numbers[k - 1])) usage_error();
        run.holds[run.hold_count++] = numbers[k];
    }
}

std::uint16_t timer_ticks() {
    return platform::bda_read16(kTimerTicks);
}

// A file holding one number and a line end.
void write_number_file(const char* name, std::uint32_t value) {
    platform::Registers create;
    create.ax = 0x3C00;
    create.dx = offset_of(name);
    dos_call(create);
    const std::uint16_t handle = create.ax;

    char text[12];
    std::uint8_t length = put_decimal(text, value);
    text[length++] = '\r';
    text[length++] = '\n';
    write_to(handle, text, length);

    platform::Registers close;
    close.ax = 0x3E00;
    close.bx = handle;
    dos_call(close);
}

void write_hold_file(std::uint32_t step, std::uint16_t ticks) {
    char name[13] = "H";
    const std::uint8_t digits = put_decimal(name + 1, step);
    name[1 + digits] = '.';
    name[2 + digits] = 'T';
    name[3 + digits] = 'X';
    name[4 + digits] = 'T';
    name[5 + digits] = '\0';
    write_number_file(name, ticks);
}

std::uint8_t waiting_character() {
    platform::Registers status;
    do {
        status.ax = bios::make_word(bios::kKeyStatus, 0);
        dos::bios_interrupt<0x16>(status);
    } while (status.zero_flag);
    return bios::low_byte(status.ax);
}

std::uint16_t take_key() {
    platform::Registers read;
    read.ax = bios::make_word(bios::kReadKey, 0);
    dos::bios_interrupt<0x16>(read);
    return read.ax;
}

void hold(std::uint32_t step) {
    const std::uint16_t now = timer_ticks();
    write_hold_file(step, static_cast<std::uint16_t>(now - run.start_ticks - run.held_ticks));
    for (;;) {
        const std::uint8_t character = waiting_character();
        if (character == kEscape) break;
        const std::uint16_t key = take_key();
        if (character == kGoOnKey) break;
        if (character != kBreakKey) {
            write_number_file("IGNORED.TXT", key);
            continue;
        }
        asm volatile("int $0x1b" : : : "memory");
        write_number_file("BREAK.TXT", break_pending);
    }
    run.held_ticks = static_cast<std::uint16_t>(run.held_ticks + (timer_ticks() - now));
}

}  // namespace

namespace platform {

void int16(Registers& registers) {
    const bool status_check = bios::high_byte(registers.ax) == bios::kKeyStatus;
    dos::bios_interrupt<0x16>(registers);
    if (!status_check) return;
    ++run.key_tests;
    if (run.next_hold < run.hold_count && run.key_tests == run.holds[run.next_hold]) {
        ++run.next_hold;
        // The answer already given stands: the key that ends the hold is
        // seen, if at all, by the next key test.
        hold(run.key_tests);
    }
}

void int21(Registers& registers) {
    if (bios::high_byte(registers.ax) != bios::kGetTime) {
        dos_call(registers);
        return;
    }
    registers.cx = 0;  // 00:00
    registers.dx = bios::make_word(run.seconds, 0);
}

}  // namespace platform
}  // namespace linetrail

extern "C" [[noreturn]] void com_main() {
    linetrail::parse_command_tail();
    linetrail::run.start_ticks = linetrail::timer_ticks();
    linetrail::program_entry();
}
