#include "Core/AttributeReaders.h"

#include "Core/CharString.h"
#include "Core/FilePath.h"
#include "Core/ClassicLocale.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Zephal::Containers {

namespace {

// strtol in base 10, clamped to the int range; false when no digit could be read.
bool ParseDecimalInt(const char* text, int& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
    return true;
}

// strtod in the C locale, whatever the process locale; false when nothing could be read.
bool ParseNumber(const char* text, double& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    const double parsed = strtod_l(text, &end, CoreUtilities::ClassicLocale());
    if (end == text)
        return false;
    value = parsed;
    return true;
}

}  // namespace

int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    int value = defaultValue;
    return ParseDecimalInt(attributes.GetValue(name), value) ? value : defaultValue;
}

float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue)
{
    double value = 0.0;
    if (!ParseNumber(attributes.GetValue(name), value))
        return defaultValue;
    // Beyond the float range the value saturates to infinity, as the conversion does in hardware.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    return static_cast<float>(value);
}

char* GetPathAttribute(const IConstNamedAttributes& attributes, const char* name, const char* basePath)
{
    const char* value = attributes.GetValue(name);
    if (!value)
        return nullptr;
    Core::CFilePath path(basePath);
    path.Append(value);
    path.Normalize();
    const std::string text = path.GetString();
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text)
{
    const char* value = attributes.GetValue(name);
    return value && text && std::strcmp(value, text) == 0;
}

bool ExpandVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter)
{
    const std::string source = text.GetString();
    size_t open = source.find(delimiter);
    if (open == std::string::npos)
        return false;
    std::string out;
    size_t copied = 0;
    bool replaced = false;
    for (;;) {
        const size_t close = source.find(delimiter, open + 1);
        if (close == std::string::npos)
            break;
        const std::string name = source.substr(open + 1, close - open - 1);
        const char* value = variables.GetValue(name.c_str());
        if (!value) {
            // The closing delimiter of an unknown name may open the next reference.
            open = close;
            continue;
        }
        out.append(source, copied, open - copied);
        out.append(value);
        copied = close + 1;
        replaced = true;
        // A replaced reference consumes both delimiters: the next one starts after them.
        open = source.find(delimiter, copied);
        if (open == std::string::npos)
            break;
    }
    if (!replaced)
        return false;
    out.append(source, copied, std::string::npos);
    text.SetString(out.c_str());
    return true;
}

bool ExpandAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& target, char delimiter)
{
    const std::unique_ptr<IConstValueIterator<const char*>> names(target.GetNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(target.GetValuesIterator());
    if (!names || !values)
        return false;
    bool changed = false;
    for (names->First(), values->First(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
        Core::CCharString value(values->GetValue());
        if (ExpandVariables(variables, value, delimiter)) {
            target.SetValue(names->GetValue(), value.GetString());
            changed = true;
        }
    }
    return changed;
}

}  // namespace Zephal::Containers
