// The screensaver's speed, kept where Windows programs keep a user's
// settings (HKEY_CURRENT_USER\Software\Linetrail, value Speed), and the
// small dialog Windows opens from the Screen Saver Settings, which also
// chooses the look (saver_look_setting.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace linetrail::host {

constexpr std::uint32_t kSlowestSaverSpeed = 30;
constexpr std::uint32_t kFastestSaverSpeed = 3000;
constexpr std::uint32_t kDefaultSaverSpeed = 300;

// The speed saved, or the default when none (or one out of range) is.
std::uint32_t saved_saver_speed();

// Saves `speed`; false with the reason when it could not be.
bool save_saver_speed(std::uint32_t speed, std::string& problem);

// A speed as typed in the dialog: a whole number in range, or nothing.
std::optional<std::uint32_t> saver_speed_from_text(const std::wstring& text);

// Shows the dialog (owned by `owner`, which may be null) until it is
// closed; saves the speed when the user says OK. The process's exit status.
int run_saver_settings(HWND owner);

}  // namespace linetrail::host
