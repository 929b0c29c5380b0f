#include "GUIHost/ValueHolders.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;

// Whether a new value counts as a change of the held one: a proxy posts an update, and notifies,
// only for a change. Two NaNs are the same value; otherwise a source that holds NaN would be
// announced again on every change event.
TEST(ValueHoldersTest, AFloatDiffersFromTheHeldOneUnlessBothAreEqualOrBothNaN)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct CCase
    {
        float held;
        float value;
        bool differs;
    } cases[] = {
        {1.0f, 1.0f, false}, {1.0f, 2.0f, true}, {0.0f, -0.0f, false}, {nan, nan, false},
        {nan, 0.0f, true},   {0.0f, nan, true},  {inf, inf, false},    {inf, -inf, true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.held << " then " << test.value);
        CParamFloatValueHolder holder;
        holder.Set(test.held);
        EXPECT_EQ(holder.Differs(test.value), test.differs);
        EXPECT_EQ(std::isnan(holder.Copy()), std::isnan(test.held));
    }
}

TEST(ValueHoldersTest, ATextHolderKeepsACopyAndHoldsNoTextAsEmpty)
{
    CStringValueHolder holder;
    EXPECT_STREQ(holder.Get(), "");
    EXPECT_FALSE(holder.Differs(nullptr));
    EXPECT_FALSE(holder.Differs(""));

    char text[] = "level";
    holder.Set(text);
    text[0] = 'b';
    EXPECT_STREQ(holder.Get(), "level") << "a copy, not the caller's text";
    EXPECT_TRUE(holder.Differs(text));
    EXPECT_FALSE(holder.Differs("level"));
    const CStringValueHolder::Snapshot copy = holder.Copy();
    holder.Set(nullptr);
    EXPECT_STREQ(CStringValueHolder::View(copy), "level") << "a snapshot outlives the next change";
    EXPECT_STREQ(holder.Get(), "");
    EXPECT_TRUE(holder.Differs("level"));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
