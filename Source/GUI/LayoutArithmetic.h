#pragma once

#include <climits>
#include <cmath>
#include <cstdint>

// Layout formulas take margins, spacings, positions, sizes and fractions straight from skins. They
// run in 64 bits and every result saturates to the int range, so that no sum of hostile numbers
// and no float-to-int conversion is undefined: a huge or infinite value gives the largest int of
// its sign, NaN gives 0.
namespace Zephal::Layout::Arithmetic {

inline int Saturate(std::int64_t value)
{
    return value > INT_MAX ? INT_MAX : (value < INT_MIN ? INT_MIN : static_cast<int>(value));
}

// Truncation toward zero.
inline int Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// The fraction of an extent, in single precision, truncated toward zero.
inline int Scale(std::int64_t extent, float fraction)
{
    return Truncate(static_cast<double>(static_cast<float>(extent) * fraction));
}

// Rounds half away from zero (the 0.5 added in double precision).
inline int RoundAwayFromZero(float value)
{
    return value >= 0.0f ? Truncate(static_cast<double>(value) + 0.5) : Truncate(static_cast<double>(value) - 0.5);
}

// Where a child of the given size starts in a slot by its alignment (Core::Align): the start plus
// the margin, the centre (which ignores margins, halves truncating toward zero), or the end minus
// the margin. Unknown values align to the start.
inline std::int64_t AlignChild(int align, std::int64_t start, std::int64_t extent, std::int64_t size,
                               std::int64_t margin)
{
    switch (align) {
    case 1:
        return start + (extent - size) / 2;
    case 2:
        return start + extent - size - margin;
    default:
        return start + margin;
    }
}

// How far a container's internal alignment moves its block of content when the container's extent
// differs from the content's.
inline std::int64_t InternalOffset(int align, std::int64_t extent, std::int64_t content)
{
    if (content == extent)
        return 0;
    return align == 1 ? (extent - content) / 2 : (align == 2 ? extent - content : 0);
}

}  // namespace Zephal::Layout::Arithmetic
