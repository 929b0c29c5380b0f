#pragma once

#include "Core/2DPoint.h"
#include "Core/2DSize.h"

namespace Zephal::Core {

// An integer rectangle covering [x, x + width) by [y, y + height): the right and bottom edges lie
// outside. Width and height may be 0 or negative; Normalize makes them non-negative. Edges are
// computed in 64 bits, so extreme coordinates never overflow; results are clamped to int.
class C2DRectangle
{
public:
    C2DRectangle() = default;
    C2DRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}

    C2DRectangle& InitFromPositionAndSize(const C2DPoint& position, const C2DPoint& size);
    C2DRectangle& InitFromPositionAndSize(const C2DPoint& position, const C2DSize& size);
    // Both corners lie inside the result when the second is right of and below the first.
    C2DRectangle& InitFromCorners(const C2DPoint& first, const C2DPoint& second);

    C2DRectangle& Offset(const C2DPoint& delta);
    // A negative extent becomes positive, with the origin moved by it.
    C2DRectangle& Normalize();

    // The common part; disjoint rectangles give an empty one placed at (larger x, larger y).
    C2DRectangle Intersection(const C2DRectangle& other) const;
    static C2DRectangle Intersection(const C2DRectangle& a, const C2DRectangle& b) { return a.Intersection(b); }
    // Removes other where what is left stays one rectangle: other must span this rectangle across
    // one axis and cover one of its ends along the other; in every other case nothing changes.
    C2DRectangle& Subtract(const C2DRectangle& other);

    bool operator==(const C2DRectangle& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const C2DRectangle& other) const { return !(*this == other); }

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

}  // namespace Zephal::Core
