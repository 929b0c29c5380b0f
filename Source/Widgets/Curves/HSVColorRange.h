#pragma once

#include "Core/Color.h"

#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

// A colour in hue (six sectors: 0 red, 1 yellow, 2 green, 3 cyan, 4 blue, 5 magenta), saturation
// (0 to 1) and value (0 to 255).
struct CHSVColor
{
    float hue = 0.0f;
    float saturation = 0.0f;
    float value = 0.0f;
};

// The colours of a normalised value t: a low and a high colour kept in hue, saturation and value and
// interpolated linearly in those components, so that a range between two hues passes through the
// hues between them rather than through dull mixtures. The hue does not wrap around. Black to white
// by default. A plain value; main thread.
class CHSVColorRange
{
public:
    void SetLowColor(const Graphics::CColor& colour) { m_Low = ToHSV(colour); }
    void SetHighColor(const Graphics::CColor& colour) { m_High = ToHSV(colour); }

    // The colour at t as bytes, each component truncated toward zero and kept to its low byte. A
    // hue outside the six sectors (or not a number) leaves the colour as it was.
    void GetColorRGB(float t, Graphics::CColor& colour) const;
    // The colour at t as components in 0 to 1 (for t in [0, 1]); untouched like GetColorRGB.
    void GetColorRGBFloat(float t, float& red, float& green, float& blue) const;
    // The interpolated components at t.
    CHSVColor GetColorHSV(float t) const;

    // Black and greys have hue 0 and saturation 0; ties between the largest components count for
    // red first, then green.
    static CHSVColor ToHSV(const Graphics::CColor& colour);

private:
    CHSVColor m_Low{0.0f, 0.0f, 0.0f};
    CHSVColor m_High{0.0f, 0.0f, 255.0f};
};

// The 32-bit word of an opaque pixel of a colour, as 32-bit bitmaps store it.
inline std::uint32_t OpaquePixelWord(const Graphics::CColor& colour)
{
    return 0xFF000000u | std::uint32_t(colour.r) << 16 | std::uint32_t(colour.g) << 8 | std::uint32_t(colour.b);
}

}  // namespace Zephal::DataModel::GUIWidgets
