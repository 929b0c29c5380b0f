/*
 * Formats a float into display text. The value is rounded to significant digits, optionally scaled
 * to an SI prefix, printed with a checked printf format and placed into a template wherever
 * "{value}" appears. Each setter validates or compares its setting and announces only a real
 * change. ValueToText expands the template into a string and hands its buffer to the caller, who
 * frees it with delete[].
 */
#include "DataModel/ParamValueToText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Zephal::DataModel::Objects {
namespace {

const char* ValidFormatOrDefault(const char* format)
{
    // Used by the constructor, where a refused format falls back to "%.2f"; SetFormat instead
    // keeps the format already in force.
    return CParamValueToText::IsValidFormat(format) ? format : CParamValueToText::kDefaultFormat;
}

// Skips at most two decimal digits; false when a third follows (too wide for the number buffer).
bool SkipDigits(const char*& p)
{
    for (int i = 0; i < 2 && *p >= '0' && *p <= '9'; ++i)
        ++p;
    return !(*p >= '0' && *p <= '9');
}

float RoundToSignificantDigits(float value, int digits)
{
    if (digits <= 0 || value == 0.0f || !std::isfinite(value))
        return value;
    const double magnitude = value > 0 ? double(value) : -double(value);
    // For 1234.5 and 2 digits: m is 4, factor is 0.01, and floor(12.345 + 0.5) / 0.01 gives 1200.
    const int m = int(std::log10(magnitude) + 1.0);  // truncated toward zero, not floored
    const double factor = std::pow(10.0, digits - m);
    const double rounded = std::floor(magnitude * factor + 0.5) / factor;
    return float(value > 0 ? rounded : -rounded);
}

// The SI prefix for value and the power of a thousand it stands for; null when none applies.
const char* SIPrefix(float value, int& thousands)
{
    static const char* const kPrefixes[] = {"n", "\xB5", "m", nullptr, "k", "M", "G", "T"};
    const float logarithm = std::log10(value);
    if (!std::isfinite(logarithm))
        return nullptr;
    // 1500 has a logarithm of 3.18, giving thousands 1 and "k", so it is shown as 1.5k. 0.5 gives
    // thousands 0, whose slot is null. Negative values have a NaN logarithm and get no prefix.
    thousands = int(logarithm) / 3;
    if (thousands < -3 || thousands > 4)
        return nullptr;
    return kPrefixes[thousands + 3];
}

}  // namespace

char* DetachText(Core::CCharString& text)
{
    char* detached = text.Detach();
    // An empty text still yields a one-byte buffer, so the caller always gets a non-null text it
    // can free with delete[].
    if (detached == nullptr) {
        detached = new char[1];
        detached[0] = '\0';
    }
    return detached;
}

bool CParamValueToText::IsValidFormat(const char* format)
{
    if (format == nullptr)
        return false;
    int conversions = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        ++p;
        // "%%" is a literal percent and is not counted; the loop's ++p then steps past its second
        // sign.
        if (*p == '%')
            continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        if (!SkipDigits(p))
            return false;
        if (*p == '.') {
            ++p;
            if (!SkipDigits(p))
                return false;
        }
        if (*p == '\0' || std::strchr("fFeEgG", *p) == nullptr)
            return false;
        ++conversions;
    }
    // So "%5.2f dB" passes, while "%d", "%.1f/%.1f" and "%123f" are refused.
    return conversions == 1;
}

CParamValueToText::CParamValueToText(const char* format, bool siPrefix, const char* textTemplate)
    : m_Template(textTemplate), m_Format(ValidFormatOrDefault(format)), m_SIPrefix(siPrefix)
{
}

// The change event is not copied, so a clone starts with no listeners.
CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), m_Template(other.m_Template), m_Format(other.m_Format), m_SIPrefix(other.m_SIPrefix),
      m_SignificantDigits(other.m_SignificantDigits)
{
}

void CParamValueToText::SetFormat(const char* format)
{
    // A refused format keeps the one in force: the default would change what a display shows.
    if (!IsValidFormat(format) || m_Format.Equals(format))
        return;
    m_Format.SetString(format);
    m_ChangedEvent.Notify();
}

void CParamValueToText::SetTemplate(const char* textTemplate)
{
    // A null template compares as empty, so setting null over an empty template announces nothing.
    if (m_Template.Equals(textTemplate == nullptr ? "" : textTemplate))
        return;
    m_Template.SetString(textTemplate);
    m_ChangedEvent.Notify();
}

void CParamValueToText::SetSIPrefix(bool siPrefix)
{
    if (m_SIPrefix == siPrefix)
        return;
    m_SIPrefix = siPrefix;
    m_ChangedEvent.Notify();
}

void CParamValueToText::SetSignificantDigits(int digits)
{
    if (m_SignificantDigits == digits)
        return;
    m_SignificantDigits = digits;
    m_ChangedEvent.Notify();
}

void CParamValueToText::ValueToText(float value, char** text)
{
    Core::CCharString expanded = ExpandTemplate(value);
    *text = DetachText(expanded);
}

Core::CCharString CParamValueToText::ExpandTemplate(float value)
{
    // Copied: a tag's replacement may reach code that changes the template.
    const Core::CCharString source(m_Template);
    const char* t = source.GetString();
    const int length = int(std::strlen(t));
    Core::CCharString out("");
    // pending is the first template character not yet copied to out; search is where the next scan
    // for '{' starts.
    int pending = 0;
    int search = 0;
    for (;;) {
        const char* open = search < length ? std::strchr(t + search, '{') : nullptr;
        if (open == nullptr)
            break;
        const int i = int(open - t);
        if (pending < i)
            out.AppendBuffer(t + pending, i - pending);
        // "{{" is an escaped brace: "a{{b" becomes "a{b".
        if (t[i + 1] == '{') {
            out.Append("{");
            pending = pending > i + 2 ? pending : i + 2;
            search = i + 2;
            continue;
        }
        const char* close = std::strchr(t + i, '}');
        // A '{' with no later '}' is left for the final copy, which emits it as it stands.
        if (close == nullptr) {
            pending = pending > i ? pending : i;
            search = i + 1;
            continue;
        }
        const int j = int(close - t);
        // In "{value} dB" the tag spans 0 to 6. The number replaces it and pending moves to 7, so
        // " dB" is copied after the loop.
        if (!AppendTag(t + i, j - i + 1, value, out))
            out.AppendBuffer(t + i, j - i + 1);
        pending = j + 1;
        search = i + 1;
    }
    if (pending < length)
        out.AppendBuffer(t + pending, length - pending);
    return out;
}

bool CParamValueToText::AppendTag(const char* tag, int length, float value, Core::CCharString& out)
{
    // Only the exact seven characters "{value}" are replaced here; a derived class can recognise
    // more tags by overriding this method.
    if (length != 7 || std::strncmp(tag, "{value}", 7) != 0)
        return false;
    AppendNumber(value, out);
    return true;
}

void CParamValueToText::AppendNumber(float value, Core::CCharString& out) const
{
    float v = RoundToSignificantDigits(value, m_SignificantDigits);
    const char* prefix = nullptr;
    if (m_SIPrefix) {
        int thousands = 0;
        prefix = SIPrefix(v, thousands);
        if (prefix != nullptr)
            v *= std::pow(10.0f, float(-3 * thousands));
    }
    char number[512];
    // The format was checked when it was stored: one floating conversion, bounded width.
    std::snprintf(number, sizeof number, m_Format.GetString(), double(v));
    // A negative value that rounds to zero at the format's precision ("-0.00") is shown as zero.
    if (std::signbit(v) && std::isfinite(v)) {
        // With "%.2f", -0.001 prints "-0.00", but its magnitude and zero both print "0.00", so the
        // zero text replaces it.
        char magnitude[sizeof number];
        char zero[sizeof number];
        std::snprintf(magnitude, sizeof magnitude, m_Format.GetString(), -double(v));
        std::snprintf(zero, sizeof zero, m_Format.GetString(), 0.0);
        if (std::strcmp(magnitude, zero) == 0)
            std::memcpy(number, zero, sizeof zero);
    }
    out.Append(number);
    if (prefix != nullptr)
        out.Append(prefix);
}

}  // namespace Zephal::DataModel::Objects
