#include "host/frontends/win32/windows_key_map.h"

namespace linetrail::host {
namespace {

constexpr std::uint8_t kPadFirst = 0x47;  // Home / pad 7 ...
constexpr std::uint8_t kPadLast = 0x53;   // ... Delete / pad decimal
constexpr std::uint8_t kPadMultiply = 0x37;
constexpr std::uint8_t kSlash = 0x35;
constexpr std::uint8_t kEnterScan = 0x1C;
constexpr std::uint8_t kNumLockOrPause = 0x45;
constexpr std::uint8_t kScrollLockOrBreak = 0x46;
constexpr std::uint8_t kF11Scan = 0x57;
constexpr std::uint8_t kF12Scan = 0x58;

std::uint16_t usage_by_scan(std::uint8_t scan, pc::KeyBlock block) {
    for (const PhysicalKey& key : physical_keys()) {
        if (key.pc_scan == scan && key.block == block) return key.usb_usage;
    }
    return 0;
}

}  // namespace

std::uint16_t usage_of_windows_key(std::uint32_t l_param) {
    const auto scan = static_cast<std::uint8_t>((l_param >> 16) & 0xFF);
    const bool extended = ((l_param >> 24) & 1) != 0;
    switch (scan) {
        case kF11Scan:
            return usage::kF11;
        case kF12Scan:
            return usage::kF12;
        // Pause comes as 45h alone (Num Lock is 45h extended); Ctrl with
        // Pause is Break, which Windows reports as 46h extended.
        case kNumLockOrPause:
            return extended ? 0 : usage::kPause;
        case kScrollLockOrBreak:
            return extended ? usage::kPause : usage::kScrollLock;
        case kEnterScan:
            return extended ? usage::kPadEnter : usage::kEnter;
        case kSlash:
            return usage_by_scan(scan, extended ? pc::KeyBlock::numeric_pad : pc::KeyBlock::main);
        case kPadMultiply:
            return usage_by_scan(scan, pc::KeyBlock::numeric_pad);
        default:
            break;
    }
    // The grey keys share their scan codes with the pad's and are told
    // apart by the extended flag; the rest of the extended keys (right Ctrl
    // and Alt, the Windows keys) are modifiers the table leaves out.
    if (scan >= kPadFirst && scan <= kPadLast)
        return usage_by_scan(scan, extended ? pc::KeyBlock::main : pc::KeyBlock::numeric_pad);
    if (extended) return 0;
    return usage_by_scan(scan, pc::KeyBlock::main);
}

PhysicalKeyAction translate_windows_key(std::uint32_t l_param, pc::ShiftState state) {
    const std::uint16_t usb_usage = usage_of_windows_key(l_param);
    if (usb_usage == 0) return {};
    return translate_physical_key(usb_usage, state);
}

}  // namespace linetrail::host
