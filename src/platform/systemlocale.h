#pragma once

#include "../build/textlocale.h"

namespace dq::platform {

// The user's decimal separator (localeconv) and short date and long time formats
// (nl_langinfo D_FMT and T_FMT), read from the C library's locale. Calls setlocale(LC_ALL, "")
// once if the program has not done so.
TextLocale SystemTextLocale();

} // namespace dq::platform
