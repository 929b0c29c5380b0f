#pragma once

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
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
        // Most numbers written (levels, frequencies, times) are small: scaled to whole units of the
        // last decimal, they are written as integers, several times faster than the general form.
        if (IsScaledForm(value, decimals))
            return AppendScaled(RoundHalfAway(value * kScales[decimals]), decimals);
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (result.ec != std::errc())
            return AppendShortest(value);
        return Append(std::string_view(digits, size_t(result.ptr - digits)));
    }
    // Each value as AppendFixed writes it, after a comma. The common numbers are written straight
    // into the text's storage, a row at a time, rather than appended one by one.
    CTextBuffer& AppendCommaFixed(const float* values, size_t count, int decimals)
    {
        for (size_t i = 0; i < count;) {
            const size_t start = m_Text.size();
            m_Text.resize(start + (count - i) * kMaxScaledCell);
            char* const first = m_Text.data();
            char* out = first + start;
            for (; i < count && IsScaledForm(values[i], decimals); ++i) {
                *out++ = ',';
                out = WriteScaled(out, RoundHalfAway(values[i] * kScales[decimals]), decimals);
            }
            m_Text.resize(size_t(out - first));
            if (i < count)
                Append(',').AppendFixed(values[i++], decimals);
        }
        return *this;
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
    static constexpr double kScales[] = {1.0, 10.0, 100.0, 1000.0};
    // A comma, a sign, 15 digits (the scaled values stay below 10^15), a point and a leading zero.
    static constexpr size_t kMaxScaledCell = 32;

    static bool IsScaledForm(double value, int decimals)
    {
        return decimals >= 0 && decimals <= 3 && std::abs(value) < 1e12;  // false for NaN and infinities
    }
    // std::llround without the library call, for |value| < 2^53: the fraction left by truncation is
    // exact, so the halfway cases round away from zero as llround does.
    static long long RoundHalfAway(double value)
    {
        long long whole = static_cast<long long>(value);
        const double fraction = value - static_cast<double>(whole);
        if (fraction >= 0.5)
            ++whole;
        else if (fraction <= -0.5)
            --whole;
        return whole;
    }
    // units / 10^decimals with all its decimals ("-0.05" for -5 and 2).
    CTextBuffer& AppendScaled(long long units, int decimals)
    {
        char digits[kMaxScaledCell];
        m_Text.append(digits, size_t(WriteScaled(digits, units, decimals) - digits));
        return *this;
    }
    // Writes AppendScaled's text at out; answers its end. The digits are counted first and written
    // in place, from the last.
    static char* WriteScaled(char* out, long long units, int decimals)
    {
        const bool negative = units < 0;
        unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(units) : units;
        if (negative)
            *out++ = '-';
        int digits = decimals + 1;  // at least one before the point
        while (digits < int(kPowersOfTen.size()) && magnitude >= kPowersOfTen[size_t(digits)])
            ++digits;
        char* const end = out + digits + (decimals > 0 ? 1 : 0);
        char* first = end;
        int written = 0;
        for (; written + 2 <= decimals; written += 2, magnitude /= 100)
            first = PutPair(first, unsigned(magnitude % 100));
        for (; written < decimals; ++written, magnitude /= 10)
            *--first = char('0' + magnitude % 10);
        if (decimals > 0)
            *--first = '.';
        for (; magnitude >= 100; magnitude /= 100)
            first = PutPair(first, unsigned(magnitude % 100));
        if (magnitude >= 10)
            PutPair(first, unsigned(magnitude));
        else
            *--first = char('0' + magnitude);
        return end;
    }

    // 10^0 to 10^19, the largest that an unsigned long long holds.
    static constexpr std::array<unsigned long long, 20> kPowersOfTen = [] {
        std::array<unsigned long long, 20> powers{};
        unsigned long long power = 1;
        for (auto& entry : powers) {
            entry = power;
            power *= 10;
        }
        return powers;
    }();
    // "00" to "99", one after the other.
    static constexpr std::array<char, 200> kPairs = [] {
        std::array<char, 200> pairs{};
        for (int i = 0; i < 100; ++i) {
            pairs[size_t(2 * i)] = char('0' + i / 10);
            pairs[size_t(2 * i + 1)] = char('0' + i % 10);
        }
        return pairs;
    }();
    // Writes value (below 100) as two digits before first; answers where they start.
    static char* PutPair(char* first, unsigned value)
    {
        first -= 2;
        std::memcpy(first, kPairs.data() + 2 * value, 2);
        return first;
    }

    std::string m_Text;
};

}  // namespace OrvaneHost
