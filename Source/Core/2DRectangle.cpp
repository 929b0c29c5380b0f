/*
 * Implements the point and rectangle geometry. The helpers compute right and bottom edges in 64
 * bits, and every result is clamped back to int range before it is stored, so arithmetic on
 * extreme coordinates saturates rather than wrapping.
 */
#include "Core/2DRectangle.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace Zephal::Core {

namespace {

// Saturates: INT_MAX + 1 becomes INT_MAX.
int ClampToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

int64_t Right(const C2DRectangle& r)
{
    return int64_t(r.x) + r.width;
}

int64_t Bottom(const C2DRectangle& r)
{
    return int64_t(r.y) + r.height;
}

}  // namespace

bool C2DPoint::IsInside(const C2DRectangle& r) const
{
    return r.x <= x && x < Right(r) && r.y <= y && y < Bottom(r);
}

C2DRectangle& C2DRectangle::InitFromPositionAndSize(const C2DPoint& position, const C2DPoint& size)
{
    *this = C2DRectangle(position.x, position.y, size.x, size.y);
    return *this;
}

C2DRectangle& C2DRectangle::InitFromPositionAndSize(const C2DPoint& position, const C2DSize& size)
{
    *this = C2DRectangle(position.x, position.y, size.width, size.height);
    return *this;
}

C2DRectangle& C2DRectangle::InitFromCorners(const C2DPoint& first, const C2DPoint& second)
{
    x = first.x;
    y = first.y;
    // Corners are inclusive: (2, 3) and (5, 7) give width 4 and height 5; a second corner to the
    // left gives zero or a negative width, (5, 0) and (2, 0) giving -2.
    width = ClampToInt(int64_t(second.x) - first.x + 1);
    height = ClampToInt(int64_t(second.y) - first.y + 1);
    return *this;
}

C2DRectangle& C2DRectangle::Offset(const C2DPoint& delta)
{
    x = ClampToInt(int64_t(x) + delta.x);
    y = ClampToInt(int64_t(y) + delta.y);
    return *this;
}

C2DRectangle& C2DRectangle::Normalize()
{
    if (width < 0) {
        // Example: x 10 and width -4 become x 6 and width 4; negating INT_MIN clamps to INT_MAX.
        x = ClampToInt(int64_t(x) + width);
        width = ClampToInt(-int64_t(width));
    }
    if (height < 0) {
        y = ClampToInt(int64_t(y) + height);
        height = ClampToInt(-int64_t(height));
    }
    return *this;
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& other) const
{
    // Example: (0, 0, 10, 10) and (20, 5, 5, 5) give (20, 5, 0, 5), since the right edge 10 lies
    // left of 20.
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const int64_t right = std::min(Right(*this), Right(other));
    const int64_t bottom = std::min(Bottom(*this), Bottom(other));
    return C2DRectangle(left, top, ClampToInt(std::max<int64_t>(0, right - left)),
                        ClampToInt(std::max<int64_t>(0, bottom - top)));
}

C2DRectangle& C2DRectangle::Subtract(const C2DRectangle& other)
{
    const int64_t right = Right(*this);
    const int64_t bottom = Bottom(*this);
    const int64_t otherRight = Right(other);
    const int64_t otherBottom = Bottom(other);
    // Other spans the full width. Example: this (0, 0, 10, 10) and other (-5, 6, 20, 10) keep the
    // top, height 6; other (0, -5, 10, 8) cuts the top, leaving y 3 and height 7.
    if (other.x <= x && otherRight >= right) {
        if (y < other.y) {
            if (otherBottom >= bottom && bottom - other.y > 0)
                height = ClampToInt(int64_t(other.y) - y);
        } else {
            const int64_t overlap = otherBottom - y;
            if (overlap > 0) {
                y = ClampToInt(otherBottom);
                height = ClampToInt(height - overlap);
            }
        }
    } else if (other.y <= y && otherBottom >= bottom) {
        if (x < other.x) {
            if (otherRight >= right && right - other.x > 0)
                width = ClampToInt(int64_t(other.x) - x);
        } else {
            const int64_t overlap = otherRight - x;
            if (overlap > 0) {
                x = ClampToInt(otherRight);
                width = ClampToInt(width - overlap);
            }
        }
    }
    return *this;
}

}  // namespace Zephal::Core
