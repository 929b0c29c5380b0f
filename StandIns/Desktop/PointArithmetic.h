#pragma once

#include "Core/2DPoint.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zephal::Desktop {

// Point sums and differences clamped to int: scripted input may come at any coordinate.
inline int ClampedSum(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(std::clamp<std::int64_t>(a + b, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

inline Core::C2DPoint AddPoints(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    return {ClampedSum(a.x, b.x), ClampedSum(a.y, b.y)};
}

inline Core::C2DPoint SubtractPoints(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    return {ClampedSum(a.x, -std::int64_t(b.x)), ClampedSum(a.y, -std::int64_t(b.y))};
}

}  // namespace Zephal::Desktop
