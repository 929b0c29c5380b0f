#pragma once

namespace Zephal::Core {

class C2DRectangle;

// An integer point in pixels: x grows to the right, y downwards.
class C2DPoint
{
public:
    C2DPoint() = default;
    C2DPoint(int x, int y) : x(x), y(y) {}

    // Stores both coordinates.
    void Init(int newX, int newY) { x = newX, y = newY; }

    bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DPoint& other) const { return !(*this == other); }
    bool IsDifferent(const C2DPoint& other) const { return *this != other; }

    C2DPoint& operator+=(const C2DPoint& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    C2DPoint& Negate()
    {
        x = -x;
        y = -y;
        return *this;
    }

    // Inside the half-open area of r: its left and top edges belong to it, its right and bottom not.
    bool IsInside(const C2DRectangle& r) const;

    int x = 0;
    int y = 0;
};

}  // namespace Zephal::Core
