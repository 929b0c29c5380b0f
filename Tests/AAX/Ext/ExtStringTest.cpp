/*
 * Checks number parsing from text, and the extended string's handling of null text, appending,
 * copying through the string interface, and its maximum length.
 */
#include "AAX/Ext/ExtString.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXPlugin;

// One input text, whether it should parse, and the value expected afterwards.
struct CNumberText
{
    const char* m_Text;
    bool m_Parsed;
    double m_Value;
};

class TextToDoubleTest : public ::testing::TestWithParam<CNumberText>
{
};

TEST_P(TextToDoubleTest, ReadsTheLeadingNumberInTheClassicLocale)
{
    // Preset to 99 so that a failed parse is seen to write 0.
    double value = 99.0;
    EXPECT_EQ(TextToDouble(AAXExtString(GetParam().m_Text), value), GetParam().m_Parsed);
    EXPECT_EQ(value, GetParam().m_Value);
}

// Leading spaces and trailing units are skipped. In the classic locale a comma ends the number, so
// "1,5" reads as 1.
INSTANTIATE_TEST_SUITE_P(Cases, TextToDoubleTest,
                         ::testing::Values(CNumberText{"  -3.5e2 dB", true, -350.0}, CNumberText{"dB", false, 0.0},
                                           CNumberText{"", false, 0.0}, CNumberText{"1,5", true, 1.0},
                                           CNumberText{"0.25", true, 0.25}, CNumberText{"+7", true, 7.0}));

TEST(ExtStringTest, NullTextAppendAndCopies)
{
    // The cast selects the const char* constructor; null gives empty text that Append can extend.
    AAXExtString empty(static_cast<const char*>(nullptr));
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_STREQ(empty.Get(), "");
    empty.Append("abcd");
    EXPECT_EQ(empty.Length(), 4u);
    AAXExtString copy(static_cast<const AAX_IString&>(empty));
    EXPECT_STREQ(copy.CStr(), "abcd");
    AAXExtString other;
    other.AssignString(copy);
    EXPECT_STREQ(other.Get(), "abcd");
    EXPECT_EQ(other.MaxLength(), 0xFFFFFFFEu);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
