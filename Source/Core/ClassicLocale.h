#pragma once

#include <clocale>

namespace Zephal::CoreUtilities {

// The "C" locale as a locale object, made once for the whole process. Numbers are read and written
// through it (strtod_l, uselocale) so that a host that switches the process locale changes nothing.
locale_t ClassicLocale();

}  // namespace Zephal::CoreUtilities
