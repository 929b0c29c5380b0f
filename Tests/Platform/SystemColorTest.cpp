/*
 * Checks that GetSystemColor answers white for indexes 1 and 2 and black for 0, 3 and every other
 * tested index, including negative values and both ends of the int range.
 */
#include "Platform/SystemColor.h"

#include <gtest/gtest.h>

#include <climits>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using Graphics::CColor;

TEST(SystemColor, TextIsBlackOnWhiteAndUnknownIndexesAreBlack)
{
    const struct
    {
        int index;
        CColor colour;
    } cases[] = {
        {0, CColor(0, 0, 0)}, {1, CColor(255, 255, 255)}, {2, CColor(255, 255, 255)}, {3, CColor(0, 0, 0)},
        {5, CColor(0, 0, 0)}, {-1, CColor(0, 0, 0)},      {INT_MIN, CColor(0, 0, 0)}, {INT_MAX, CColor(0, 0, 0)},
    };
    // Streaming the index names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(GetSystemColor(c.index), c.colour) << c.index;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
