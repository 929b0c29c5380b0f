/*
 * Tests CParamTextEnumValueBuilderString, which turns a ';'-separated list into enumeration texts
 * on a target CParamInfo. Set installs the texts starting at the target's minimum rounded half up.
 * It announces the target's change before its own value change, and repeating the same string
 * announces nothing. The target keeps its own copy, so it still formats after the builder is
 * destroyed.
 */
#include "DataModel/ParamTextEnumValueBuilderString.h"

#include "Support/EventRecorders.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;

// ValueToText returns a new[] buffer; the string is copied out before unique_ptr frees it with
// delete[].
std::string TextOf(const IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, &text);
    std::unique_ptr<char[]> owned(text);
    return owned.get();
}

TEST(ParamTextEnumValueBuilderStringTest, InstallsTheTextsWithTheMinimumAsBase)
{
    CParamInfo target(kParamInteger, 1.0f, 3.0f, 1.0f, "Mode", "", "", nullptr, 1);
    // The target is created with no formatter and ownership flag 1, so the builder supplies the
    // texts.
    CParamTextEnumValueBuilderString builder(&target);
    std::vector<std::string> order;
    CChangeCounter targetChanged([&] { order.push_back("target"); });
    CChangeCounter stringChanged([&] { order.push_back("string"); });
    target.GetChangedEvent().AddListener(&targetChanged);
    builder.GetValueChangedEvent().AddListener(&stringChanged);

    // Minimum 1 is the base: value 1 maps to "A" and 3 maps to "C".
    builder.Set("A;B;C");
    EXPECT_EQ(TextOf(target, 1.0f), "A");
    EXPECT_EQ(TextOf(target, 3.0f), "C");
    // The target hears the new texts first, then the builder's own value-changed listeners.
    EXPECT_EQ(order, (std::vector<std::string>{"target", "string"}));

    // The same string again changes neither the target nor the builder's value, so no name is
    // recorded.
    builder.Set("A;B;C");
    EXPECT_EQ(order.size(), 2u);
}

TEST(ParamTextEnumValueBuilderStringTest, BaseIsTheMinimumRoundedHalfUp)
{
    struct SCase
    {
        float min;
        float firstValue;
    };
    // The base is the minimum rounded half up. Minimum 0.4 gives base 0, 1.6 gives 2 and 2.0 gives
    // 2, so that value names "first".
    for (const SCase c : {SCase{0.4f, 0.0f}, SCase{1.6f, 2.0f}, SCase{2.0f, 2.0f}}) {
        CParamInfo target(kParamInteger, c.min, 10.0f, 0.0f, "", "", "", nullptr, 1);
        CParamTextEnumValueBuilderString builder(&target);
        builder.Set("first;second");
        EXPECT_EQ(TextOf(target, c.firstValue), "first") << c.min;
    }
}

TEST(ParamTextEnumValueBuilderStringTest, TargetKeepsFormattingAfterTheBuilderIsGone)
{
    CParamInfo target(kParamInteger, 0.0f, 1.0f, 0.0f, "", "", "", nullptr, 1);
    {
        // The builder is destroyed at the end of this block while the target lives on.
        CParamTextEnumValueBuilderString builder(&target);
        builder.Set("Off;On");
    }
    // The description holds its own copy: formatting, cloning and copying it stay safe.
    EXPECT_EQ(TextOf(target, 1.0f), "On");
    // Copying the target clones its texts, so the copy still maps 0 to "Off".
    CParamInfo copy(target);
    EXPECT_EQ(TextOf(copy, 0.0f), "Off");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
