/*
 * Reads a leading number from an extension string in the C locale.
 */
#include "AAX/Ext/ExtString.h"

#include <locale>
#include <sstream>

namespace ZephalExt::AAXPlugin {

bool TextToDouble(const AAXExtString& text, double& value)
{
    std::istringstream stream(text.CStr());
    // With the classic locale a dot is the decimal point whatever the global locale is.
    stream.imbue(std::locale::classic());
    double parsed = 0.0;
    if (!(stream >> parsed)) {
        value = 0.0;
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace ZephalExt::AAXPlugin
