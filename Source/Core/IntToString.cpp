#include "Core/IntToString.h"

#include <charconv>

namespace Zephal::CoreUtilities {

void IntToString(const int& value, Core::CCharString& out, bool freeUnused)
{
    // std::to_chars never looks at the locale.
    char digits[16];
    const std::to_chars_result result = std::to_chars(digits, digits + sizeof digits - 1, value);
    *result.ptr = '\0';
    out.Assign(digits, freeUnused);
}

}  // namespace Zephal::CoreUtilities
