#pragma once

#include <algorithm>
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
            return AppendScaled(value, decimals);
        const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
        if (result.ec != std::errc())
            return AppendShortest(value);
        return Append(std::string_view(digits, size_t(result.ptr - digits)));
    }
    // Each value as AppendFixed writes it, after a comma. The common numbers are formatted into a
    // block on the stack, many cells at a time, and appended together.
    CTextBuffer& AppendCommaFixed(const float* values, size_t count, int decimals)
    {
        switch (decimals) {
        case 0:
            return AppendCells<0>(values, count);
        case 1:
            return AppendCells<1>(values, count);
        case 2:
            return AppendCells<2>(values, count);
        case 3:
            return AppendCells<3>(values, count);
        default:
            for (size_t i = 0; i < count; ++i)
                Append(',').AppendFixed(values[i], decimals);
            return *this;
        }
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
    static constexpr size_t kCellsPerBlock = 32;

    static bool IsScaledForm(double value, int decimals)
    {
        return decimals >= 0 && decimals <= 3 && std::abs(value) < 1e12;  // false for NaN and infinities
    }
    // std::llround without the library call, for |value| < 2^53: the fraction left by truncation is
    // exact, so the halfway cases round away from zero as llround does. No branch: the fraction's
    // side is as likely one way as the other.
    static long long RoundHalfAway(double value)
    {
        const auto whole = static_cast<long long>(value);
        const double fraction = value - static_cast<double>(whole);
        return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
    }

    // RoundHalfAway of a float times 10^decimals, below 10^15: the product (at most 31 significant
    // bits) and it plus a half are exact, so truncation rounds it as RoundHalfAway does.
    static long long RoundFloatHalfAway(double scaled)
    {
        return static_cast<long long>(scaled + std::copysign(0.5, scaled));
    }

    template <int kDecimals>
    CTextBuffer& AppendCells(const float* values, size_t count)
    {
        char block[kCellsPerBlock * kMaxScaledCell];
        for (size_t i = 0; i < count;) {
            const size_t blockEnd = std::min(count, i + kCellsPerBlock);
            char* out = block;
            for (; i < blockEnd && IsScaledForm(values[i], kDecimals); ++i) {
                *out++ = ',';
                out = WriteScaled<kDecimals>(out, RoundFloatHalfAway(values[i] * kScales[kDecimals]));
            }
            m_Text.append(block, size_t(out - block));
            if (i < blockEnd)
                Append(',').AppendFixed(values[i++], kDecimals);
        }
        return *this;
    }

    // The value (IsScaledForm) with that many decimals.
    CTextBuffer& AppendScaled(double value, int decimals)
    {
        char digits[kMaxScaledCell];
        char* end = digits;
        switch (decimals) {
        case 0:
            end = WriteScaled<0>(digits, RoundHalfAway(value));
            break;
        case 1:
            end = WriteScaled<1>(digits, RoundHalfAway(value * kScales[1]));
            break;
        case 2:
            end = WriteScaled<2>(digits, RoundHalfAway(value * kScales[2]));
            break;
        default:
            end = WriteScaled<3>(digits, RoundHalfAway(value * kScales[3]));
            break;
        }
        m_Text.append(digits, size_t(end - digits));
        return *this;
    }

    // Writes units / 10^kDecimals with all its decimals ("-0.05" for -5 and 2) at out, which has
    // room for kMaxScaledCell characters; answers its end.
    template <int kDecimals>
    static char* WriteScaled(char* out, long long units)
    {
        constexpr unsigned long long kScale = kPowersOfTen[kDecimals];
        // Branches rather than arithmetic on where the text goes (here and in WriteWhole): each
        // cell's place would otherwise wait for the one before it to be computed.
        unsigned long long magnitude = static_cast<unsigned long long>(units);
        if (units < 0) {
            *out++ = '-';
            magnitude = 0ULL - magnitude;
        }
        const unsigned long long whole = magnitude / kScale;
        out = WriteWhole(out, whole);
        if constexpr (kDecimals > 0) {
            *out++ = '.';
            out = WriteDigits<kDecimals>(out, unsigned(magnitude - whole * kScale));
        }
        return out;
    }

    // The whole number's digits; those below 1000 (nearly every level, time and frequency) by their
    // count, which is mostly the count of the cells before.
    static char* WriteWhole(char* out, unsigned long long whole)
    {
        if (whole < 10) {
            *out = char('0' + whole);
            return out + 1;
        }
        if (whole < 100)
            return WriteDigits<2>(out, unsigned(whole));
        if (whole < 1000)
            return WriteDigits<3>(out, unsigned(whole));
        int digits = 4;
        while (digits < int(kPowersOfTen.size()) && whole >= kPowersOfTen[size_t(digits)])
            ++digits;
        char* const end = out + digits;
        char* first = end;
        for (; whole >= 100; whole /= 100)
            first = PutPair(first, unsigned(whole % 100));
        if (whole >= 10)
            PutPair(first, unsigned(whole));
        else
            *--first = char('0' + whole);
        return end;
    }

    // Exactly kCount digits of value (below 10^kCount), leading zeros included.
    template <int kCount>
    static char* WriteDigits(char* out, unsigned value)
    {
        if constexpr (kCount >= 2) {
            out = WriteDigits<kCount - 2>(out, value / 100);
            std::memcpy(out, kPairs.data() + 2 * (value % 100), 2);
            return out + 2;
        } else if constexpr (kCount == 1) {
            *out = char('0' + value);
            return out + 1;
        } else {
            return out;
        }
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
