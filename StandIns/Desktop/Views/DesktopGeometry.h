#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Zephal::Desktop {

// Point sums and differences clamped to int: scripted input may come at any coordinate.
inline int ClampedSum(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline Core::C2DPoint AddPoints(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    return {ClampedSum(a.x, b.x), ClampedSum(a.y, b.y)};
}

inline Core::C2DPoint SubtractPoints(const Core::C2DPoint& a, const Core::C2DPoint& b)
{
    return {ClampedSum(a.x, -std::int64_t(b.x)), ClampedSum(a.y, -std::int64_t(b.y))};
}

// Rectangles of views and windows: no negative size, and nothing inside an empty one.
inline Core::C2DRectangle WithoutNegativeSize(Core::C2DRectangle rect)
{
    rect.width = std::max(rect.width, 0);
    rect.height = std::max(rect.height, 0);
    return rect;
}

inline bool IsEmpty(const Core::C2DRectangle& rect)
{
    return rect.width <= 0 || rect.height <= 0;
}

// left <= x < left + width, the same for y (without overflow at the end of int).
inline bool ContainsPoint(const Core::C2DRectangle& rect, const Core::C2DPoint& point)
{
    return point.x >= rect.x && point.y >= rect.y && std::int64_t(point.x) < std::int64_t(rect.x) + rect.width &&
           std::int64_t(point.y) < std::int64_t(rect.y) + rect.height;
}

}  // namespace Zephal::Desktop
