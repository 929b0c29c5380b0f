#pragma once

namespace Zephal::Graphics {

// A point of two floats, taken by the float variants of the drawing operations.
class C2DFloatPoint
{
public:
    C2DFloatPoint() = default;
    C2DFloatPoint(float x, float y) : x(x), y(y) {}

    float x = 0;
    float y = 0;
};

}  // namespace Zephal::Graphics
