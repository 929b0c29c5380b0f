/*
 * Checks that IntToString writes the plain decimal form of an int into a CCharString, replacing
 * the text the string held, and that its output can be appended to build indexed keys. A last test
 * checks that CColor compares equal and copies by value.
 */
#include "Core/IntToString.h"
#include "Core/Color.h"

#include <climits>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CCharString;
using Zephal::CoreUtilities::IntToString;

TEST(IntToStringTest, WritesPlainDecimalText)
{
    struct Case
    {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"}, {7, "7"}, {-42, "-42"}, {1234567, "1234567"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        // Starting from "previous" shows the call replaces the old contents instead of appending
        // to them.
        CCharString out("previous");
        IntToString(c.value, out, true);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(IntToStringTest, BuildsIndexedKeys)
{
    CCharString key("item");
    CCharString index;
    IntToString(0, index, true);
    key.AppendString(index);
    EXPECT_STREQ(key, "item0");
}

TEST(ColorTest, ThreeBytesCopiedByValue)
{
    using Zephal::Graphics::CColor;
    const CColor orange(255, 128, 0);
    CColor copy = orange;
    EXPECT_EQ(copy, orange);
    // Changing only b must make the two unequal, so the copy holds its own bytes and equality
    // looks at b.
    copy.b = 1;
    EXPECT_NE(copy, orange);
    EXPECT_EQ(CColor(), CColor(0, 0, 0));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
