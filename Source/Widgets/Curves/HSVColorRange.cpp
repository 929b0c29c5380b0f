#include "Widgets/Curves/HSVColorRange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Zephal::DataModel::GUIWidgets {

using Graphics::CColor;

namespace {

constexpr float kByteToUnit = 0.003921569f;

// The low byte of x truncated toward zero; values beyond the range of a 64-bit integer saturate
// there first and a NaN gives 0, so that no conversion is undefined.
unsigned char LowByteOf(float x)
{
    if (std::isnan(x))
        return 0;
    const float limit = 9.0e18f;
    const auto whole = static_cast<std::int64_t>(std::clamp(x, -limit, limit));
    return static_cast<unsigned char>(static_cast<std::uint64_t>(whole) & 0xFFu);
}

// The red, green and blue components of a colour, in the unit of its value; false when its hue
// lies in no sector.
bool ToComponents(const CHSVColor& hsv, float components[3])
{
    const float v = hsv.value;
    if (hsv.saturation == 0.0f) {
        components[0] = components[1] = components[2] = v;
        return true;
    }
    // The sector is the hue truncated toward zero; a hue outside the six (or not a number) has none.
    const float h = hsv.hue;
    if (!(h > -1.0f && h < 6.0f))
        return false;
    const float m = (1.0f - hsv.saturation) * v;
    const float q = v - m;
    float& r = components[0];
    float& g = components[1];
    float& b = components[2];
    switch (int(h)) {
    case 0:
        r = v, g = q * h + m, b = m;
        break;
    case 1:
        r = q * (2.0f - h) + m, g = v, b = m;
        break;
    case 2:
        r = m, g = v, b = q * (h - 2.0f) + m;
        break;
    case 3:
        r = m, g = q * (4.0f - h) + m, b = v;
        break;
    case 4:
        r = q * (h - 4.0f) + m, g = m, b = v;
        break;
    case 5:
        r = v, g = m, b = q * (6.0f - h) + m;
        break;
    default:
        return false;
    }
    return true;
}

}  // namespace

CHSVColor CHSVColorRange::ToHSV(const CColor& colour)
{
    const int r = colour.r;
    const int g = colour.g;
    const int b = colour.b;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    if (max == min)
        return CHSVColor{0.0f, 0.0f, float(max)};
    const auto d = float(max - min);
    float hue = 0.0f;
    if (r == max)
        hue = float(g - b) / d;
    else if (g == max)
        hue = float(b - r) / d + 2.0f;
    else
        hue = float(r - g) / d + 4.0f;
    if (hue < 0.0f)
        hue += 6.0f;
    return CHSVColor{hue, d / float(max), float(max)};
}

CHSVColor CHSVColorRange::GetColorHSV(float t) const
{
    return CHSVColor{(m_High.hue - m_Low.hue) * t + m_Low.hue,
                     (m_High.saturation - m_Low.saturation) * t + m_Low.saturation,
                     (m_High.value - m_Low.value) * t + m_Low.value};
}

void CHSVColorRange::GetColorRGB(float t, CColor& colour) const
{
    float components[3];
    if (!ToComponents(GetColorHSV(t), components))
        return;
    colour = CColor(LowByteOf(components[0]), LowByteOf(components[1]), LowByteOf(components[2]));
}

void CHSVColorRange::GetColorRGBFloat(float t, float& red, float& green, float& blue) const
{
    CHSVColor hsv = GetColorHSV(t);
    hsv.value *= kByteToUnit;
    float components[3];
    if (!ToComponents(hsv, components))
        return;
    red = components[0];
    green = components[1];
    blue = components[2];
}

}  // namespace Zephal::DataModel::GUIWidgets
