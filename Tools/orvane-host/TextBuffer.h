#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace OrvaneHost {

// Text built for output with numbers in the C locale, formatted in place (no stream, no new string
// per number); the owner takes the text and clears it, keeping its storage.
class CTextBuffer
{
public:
    CTextBuffer& Append(std::string_view text)
    {
        m_Text.append(text);
        return *this;
    }
    CTextBuffer& Append(char character)
    {
        m_Text.push_back(character);
        return *this;
    }
    // The value with that many decimals; "nan", "inf" and "-inf" for values that are not finite.
    CTextBuffer& AppendFixed(double value, int decimals)
    {
        char digits[64];
        if (!std::isfinite(value))
            return Append(std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf"));
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (result.ec != std::errc())
            return AppendShortest(value);
        return Append(std::string_view(digits, size_t(result.ptr - digits)));
    }
    // The shortest text that reads back as the same value.
    CTextBuffer& AppendShortest(double value)
    {
        char digits[64];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        return Append(std::string_view(digits, size_t(result.ptr - digits)));
    }
    CTextBuffer& AppendInteger(long long value)
    {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        return Append(std::string_view(digits, size_t(result.ptr - digits)));
    }
    // The text padded with spaces to width, on the left (right-aligned) or on the right.
    CTextBuffer& AppendPadded(std::string_view text, size_t width, bool alignRight)
    {
        const size_t padding = text.size() < width ? width - text.size() : 0;
        if (alignRight)
            m_Text.append(padding, ' ');
        m_Text.append(text);
        if (!alignRight)
            m_Text.append(padding, ' ');
        return *this;
    }

    const std::string& GetText() const { return m_Text; }
    size_t GetSize() const { return m_Text.size(); }
    void Clear() { m_Text.clear(); }

private:
    std::string m_Text;
};

}  // namespace OrvaneHost
