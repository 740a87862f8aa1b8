#include "display/bios_calls.h"
#include "display/display_services.h"

namespace linetrail {

namespace {
constexpr std::uint8_t kCtrlBreakCode = 3;
}

KeyText DisplayServices::poll_key() {
    // Every poll makes exactly one status check, so it never waits.
    platform::Registers status;
    status.ax = bios::make_word(bios::kKeyStatus, 0);
    platform::int16(status);
    // A Ctrl-Break noted since the last poll comes before any waiting key.
    if (break_pending != 0) {
        break_pending = 0;
        return one_byte_text(kCtrlBreakCode);
    }
    if (status.zero_flag) return kEmptyKeyText;
    platform::Registers read;
    read.ax = bios::make_word(bios::kReadKey, 0);
    platform::int16(read);
    const std::uint8_t character = bios::low_byte(read.ax);
    if (character != 0) return one_byte_text(character);
    // Character 0 marks an extended key: the text is 0 and the scan code.
    return extended_key_text(bios::high_byte(read.ax));
}

}  // namespace linetrail
