// The screensaver's look, kept beside its speed (HKEY_CURRENT_USER\Software
// \Linetrail, value Look: sharp, whole or crt) and chosen in its dialog.
#pragma once

#include <string>

#include "host/picture/look.h"

namespace linetrail::host {

// The look saved, or sharp when none (or an unknown one) is.
Look saved_saver_look();

// Saves `look`; false with the reason when it could not be.
bool save_saver_look(Look look, std::string& problem);

}  // namespace linetrail::host
