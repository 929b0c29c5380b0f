/*
 * A plain integer width and height pair that is compared member by member, with no normalising or
 * clamping.
 */
#pragma once

namespace Zephal::Core {

// An integer extent in pixels.
class C2DSize
{
public:
    C2DSize() = default;
    C2DSize(int width, int height) : width(width), height(height) {}

    bool operator==(const C2DSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const C2DSize& other) const { return !(*this == other); }

    int width = 0;
    int height = 0;
};

}  // namespace Zephal::Core
