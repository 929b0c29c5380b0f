/*
 * Reads typed values out of a set of named attributes and expands delimited variable references
 * inside attribute text. Each reader fetches the raw text with GetValue and falls back to the
 * caller's default when the text is null or unreadable. The path reader instead hands back a new
 * array that the caller must delete. ExpandVariables scans a copy of the text once, building the
 * result from unchanged runs and variable values. ExpandAttributeVariables runs it over every
 * value of a target, walking the names and values iterators in step.
 */
#include "Core/AttributeReaders.h"

#include "Core/CharString.h"
#include "Core/ClassicLocale.h"
#include "Core/FilePath.h"
#include "Core/TextHelpers.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace Zephal::Containers {

int GetIntAttribute(const IConstNamedAttributes& attributes, const char* name, int defaultValue)
{
    int value = 0;
    // Only a positive result from ParseInt selects the parsed value; any other result gives the
    // default.
    return CoreUtilities::ParseInt(attributes.GetValue(name), value, 10) > 0 ? value : defaultValue;
}

float GetFloatAttribute(const IConstNamedAttributes& attributes, const char* name, float defaultValue)
{
    double value = 0.0;
    if (CoreUtilities::ParseDouble(attributes.GetValue(name), value) == 0)
        return defaultValue;
    // Beyond the float range the value saturates to infinity, as the conversion does in hardware.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return value > 0 ? HUGE_VALF : -HUGE_VALF;
    // Values inside the float range convert directly; infinities and NaN, which isfinite kept out
    // of the branch above, also convert unchanged.
    return static_cast<float>(value);
}

Graphics::CColor GetColorAttribute(const IConstNamedAttributes& attributes, const char* name,
                                   const Graphics::CColor& defaultValue)
{
    const char* value = attributes.GetValue(name);
    // Parsing always starts at the second character, wherever the '#' was found; text that strtoul
    // cannot read there parses as 0, which is black.
    if (!value || !std::strchr(value, '#'))
        return defaultValue;
    // strtoul saturates beyond its own width; anything beyond 32 bits counts as all ones.
    const unsigned long parsed = strtoul_l(value + 1, nullptr, 16, CoreUtilities::ClassicLocale());
    const uint32_t rgb = parsed > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<uint32_t>(parsed);
    // Only the low 8 bits of each shift survive the casts, so "#1A2B3C" gives red 0x1A, green
    // 0x2B, blue 0x3C, and bits above the 24th are dropped.
    return Graphics::CColor(static_cast<unsigned char>(rgb >> 16), static_cast<unsigned char>(rgb >> 8),
                            static_cast<unsigned char>(rgb));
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
    // The copy includes the NUL, so it takes size + 1 chars from array new.
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool IsAttributeEqual(const IConstNamedAttributes& attributes, const char* name, const char* text)
{
    const char* value = attributes.GetValue(name);
    // A missing attribute or a null text is never equal.
    return value && text && std::strcmp(value, text) == 0;
}

bool ExpandVariables(const IConstNamedAttributes& variables, Core::CCharString& text, char delimiter)
{
    const std::string source = text.GetString();
    size_t open = source.find(delimiter);
    // Text without any delimiter is left untouched.
    if (open == std::string::npos)
        return false;
    std::string out;
    size_t copied = 0;
    bool replaced = false;
    for (;;) {
        const size_t close = source.find(delimiter, open + 1);
        if (close == std::string::npos)
            break;
        // The name is the text strictly between the two delimiters. With variable x = "1", "%q%x%"
        // first tries q, which is unknown, and then x, giving "%q1".
        const std::string name = source.substr(open + 1, close - open - 1);
        const char* value = variables.GetValue(name.c_str());
        if (!value) {
            // The closing delimiter of an unknown name may open the next reference.
            open = close;
            continue;
        }
        // The unchanged run from the end of the last replacement up to the opening delimiter goes
        // out first.
        out.append(source, copied, open - copied);
        out.append(value);
        copied = close + 1;
        replaced = true;
        // A replaced reference consumes both delimiters: the next one starts after them.
        open = source.find(delimiter, copied);
        if (open == std::string::npos)
            break;
    }
    // Delimiters that held only unknown names leave the text unchanged and give false.
    if (!replaced)
        return false;
    out.append(source, copied, std::string::npos);
    text.SetString(out.c_str());
    return true;
}

bool ExpandAttributeVariables(const IConstNamedAttributes& variables, INamedAttributes& target, char delimiter)
{
    // The unique_ptrs own the iterators handed out by the target and delete them on every return
    // path.
    const std::unique_ptr<IConstValueIterator<const char*>> names(target.GetNamesIterator());
    const std::unique_ptr<IConstValueIterator<const char*>> values(target.GetValuesIterator());
    if (!names || !values)
        return false;
    bool changed = false;
    // The loop relies on both iterators listing entries in the same order, and it stops as soon as
    // either one is done.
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
