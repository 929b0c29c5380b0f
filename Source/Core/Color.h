#pragma once

namespace Zephal::Graphics {

// An opaque colour: three bytes R, G, B (0 to 255 each), copied by value. Black by default.
class CColor
{
public:
    CColor() = default;
    CColor(unsigned char r, unsigned char g, unsigned char b) : r(r), g(g), b(b) {}

    bool operator==(const CColor& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const CColor& other) const { return !(*this == other); }

    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
};

}  // namespace Zephal::Graphics
