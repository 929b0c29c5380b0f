#include "Widgets/Curves/HSVColorRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Graphics::CColor;

CHSVColorRange Range(const CColor& low, const CColor& high)
{
    CHSVColorRange range;
    range.SetLowColor(low);
    range.SetHighColor(high);
    return range;
}

TEST(HSVColorRange, ConvertsColoursToHueSaturationAndValue)
{
    const struct
    {
        CColor colour;
        CHSVColor hsv;
    } cases[] = {
        {{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
        {{128, 128, 128}, {0.0f, 0.0f, 128.0f}},  // any grey: hue 0, saturation 0
        {{255, 0, 0}, {0.0f, 1.0f, 255.0f}},
        {{255, 255, 0}, {1.0f, 1.0f, 255.0f}},  // red wins the tie with green
        {{0, 255, 0}, {2.0f, 1.0f, 255.0f}},
        {{0, 255, 255}, {3.0f, 1.0f, 255.0f}},  // green wins the tie with blue
        {{0, 0, 255}, {4.0f, 1.0f, 255.0f}},
        {{255, 0, 255}, {5.0f, 1.0f, 255.0f}},  // (0 - 255) / 255 raised by 6
        {{255, 0, 128}, {6.0f - 128.0f / 255.0f, 1.0f, 255.0f}},
        {{100, 50, 0}, {0.5f, 1.0f, 100.0f}},
        {{200, 100, 100}, {0.0f, 0.5f, 200.0f}},
    };
    for (const auto& c : cases) {
        const CHSVColor hsv = CHSVColorRange::ToHSV(c.colour);
        EXPECT_FLOAT_EQ(hsv.hue, c.hsv.hue) << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
        EXPECT_FLOAT_EQ(hsv.saturation, c.hsv.saturation);
        EXPECT_FLOAT_EQ(hsv.value, c.hsv.value);
    }
}

TEST(HSVColorRange, InterpolatesInHueSaturationAndValue)
{
    const struct
    {
        CColor low, high;
        float t;
        CColor bytes;
    } cases[] = {
        {{0, 0, 0}, {255, 255, 255}, 0.5f, {127, 127, 127}},  // 127.5 truncated
        {{0, 0, 0}, {255, 255, 255}, 0.0f, {0, 0, 0}},       {{0, 0, 0}, {255, 255, 255}, 1.0f, {255, 255, 255}},
        {{255, 0, 0}, {0, 0, 255}, 0.5f, {0, 255, 0}},  // through green, not a dull mixture
        {{255, 0, 0}, {0, 0, 255}, 0.25f, {255, 255, 0}},    {{255, 0, 0}, {0, 0, 255}, 0.75f, {0, 255, 255}},
        {{128, 128, 128}, {0, 0, 255}, 0.5f, {95, 191, 95}},  // hue 2, saturation 0.5, value 191.5
        {{255, 0, 255}, {255, 0, 0}, 0.5f, {0, 255, 127}},    // hue 5 back to 0 passes 2.5, no wrap
    };
    for (const auto& c : cases) {
        const CHSVColorRange range = Range(c.low, c.high);
        CColor colour(1, 2, 3);
        range.GetColorRGB(c.t, colour);
        EXPECT_EQ(colour, c.bytes) << "t " << c.t << ": " << int(colour.r) << "," << int(colour.g) << ","
                                   << int(colour.b);
    }
}

TEST(HSVColorRange, DefaultRangeRunsFromBlackToWhiteInBothForms)
{
    const CHSVColorRange range;
    CColor colour;
    range.GetColorRGB(0.5f, colour);
    EXPECT_EQ(colour, CColor(127, 127, 127));
    float r = -1.0f, g = -1.0f, b = -1.0f;
    range.GetColorRGBFloat(0.5f, r, g, b);
    EXPECT_FLOAT_EQ(r, 0.5f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    range.GetColorRGBFloat(1.0f, r, g, b);
    EXPECT_NEAR(r, 1.0f, 1e-6f);
}

TEST(HSVColorRange, GreyToBlueHalfWayIsHueTwoHalfSaturated)
{
    const CHSVColorRange range = Range(CColor(128, 128, 128), CColor(0, 0, 255));
    const CHSVColor middle = range.GetColorHSV(0.5f);
    EXPECT_FLOAT_EQ(middle.hue, 2.0f);
    EXPECT_FLOAT_EQ(middle.saturation, 0.5f);
    EXPECT_FLOAT_EQ(middle.value, 191.5f);
    float r = 0.0f, g = 0.0f, b = 0.0f;
    range.GetColorRGBFloat(0.5f, r, g, b);
    EXPECT_NEAR(r, 191.5f * 0.5f / 255.0f, 1e-6f);
    EXPECT_NEAR(g, 191.5f / 255.0f, 1e-6f);
    EXPECT_NEAR(b, 191.5f * 0.5f / 255.0f, 1e-6f);
}

// Values of t far outside [0, 1] (a zoomed scale) and values that are not numbers must not make a
// conversion undefined: the hue's sector and the bytes are taken safely.
TEST(HSVColorRange, HostileValuesOfTLeaveTheColourOrGiveDefinedBytes)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CHSVColorRange hues = Range(CColor(255, 0, 0), CColor(0, 0, 255));
    for (const float t : {nan, inf, -inf, 1e30f, -1e30f, 2.0f}) {
        CColor colour(1, 2, 3);
        hues.GetColorRGB(t, colour);
        EXPECT_EQ(colour, CColor(1, 2, 3)) << t;  // no sector: untouched
        float r = 7.0f, g = 7.0f, b = 7.0f;
        hues.GetColorRGBFloat(t, r, g, b);
        EXPECT_EQ(r, 7.0f) << t;
    }
    // Greys: the value's low byte (510 keeps 254, -255 keeps 1, beyond the integers 0); an
    // infinite t makes the saturation 0 x inf, not a number, and leaves the colour.
    const CHSVColorRange greys;
    const struct
    {
        float t;
        CColor colour;
    } greyCases[] = {{2.0f, {254, 254, 254}}, {-1.0f, {1, 1, 1}}, {1e30f, {0, 0, 0}},
                     {nan, {1, 2, 3}},        {inf, {1, 2, 3}},   {-inf, {1, 2, 3}}};
    for (const auto& c : greyCases) {
        CColor colour(1, 2, 3);
        greys.GetColorRGB(c.t, colour);
        EXPECT_EQ(colour, c.colour) << c.t;
    }
}

TEST(HSVColorRange, OpaquePixelWordsHoldAlphaThenRedGreenBlue)
{
    EXPECT_EQ(OpaquePixelWord(CColor(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(OpaquePixelWord(CColor()), 0xFF000000u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
