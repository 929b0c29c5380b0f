/*
 * Builds the "C" locale once, on the first call, and returns that same object afterwards.
 */
#include "Core/ClassicLocale.h"

#include <locale.h>

namespace Zephal::CoreUtilities {

locale_t ClassicLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

}  // namespace Zephal::CoreUtilities
