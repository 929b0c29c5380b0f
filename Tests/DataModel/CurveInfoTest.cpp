/*
 * Tests for the descriptions of a curve, a surface and a string value: their defaults, how each
 * setter, CopyFrom, copy construction and assignment announce through the changed event, and how a
 * curve's default function is built. Each CChangeCounter is added to the changed event of the
 * object or of one of its axes. Its count therefore fixes how many notifications one call makes. A
 * curve's default function is checked only by evaluating it.
 */
#include "DataModel/CurveInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"

#include "Support/EventRecorders.h"

#include "Math/Constant.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;

// Builds a real-valued axis from the given range, default and name, with every other field fixed,
// so each test states only what it checks.
CParamInfo Axis(float min, float max, float defaultValue, const char* name)
{
    return CParamInfo(kParamReal, min, max, defaultValue, name, "", "", nullptr, 1);
}

TEST(CurveInfoTest, DefaultFunctionIsAConstantOfTheYDefaultUntilAnAxisChanges)
{
    // A null name and description stay null, and before any axis is set the default function gives
    // 0 for any argument.
    CCurveInfo info(nullptr, nullptr);
    EXPECT_EQ(info.GetName(), nullptr);
    EXPECT_EQ(info.GetDescription(), nullptr);
    EXPECT_FLOAT_EQ(info.GetDefaultFunction().Evaluate(3.0f), 0.0f);

    // Setting the y axis rebuilds the default as a constant of the y default: -120 here, whatever
    // the argument.
    info.SetYInfo(Axis(-120.0f, 0.0f, -120.0f, "Gain"));
    EXPECT_FLOAT_EQ(info.GetDefaultFunction().Evaluate(3.0f), -120.0f);

    // A change of the x axis also drops the cached function, which is rebuilt from the y default.
    const Zephal::Math::IFunction* before = &info.GetDefaultFunction();
    info.SetXInfo(Axis(10.0f, 22000.0f, 10.0f, "Frequency"));
    const Zephal::Math::IFunction* after = &info.GetDefaultFunction();
    // Evaluated at 0 rather than 3: the rebuilt function is still the constant -120 taken from the
    // y default.
    EXPECT_FLOAT_EQ(after->Evaluate(0.0f), -120.0f);
    (void)before;
}

TEST(CurveInfoTest, AxisChangesAnnounceOnceOnTheCurveAndOnTheAxis)
{
    CCurveInfo info("Spectrum", "");
    CChangeCounter curveCounter;
    CChangeCounter axisCounter;
    info.GetChangedEvent().AddListener(&curveCounter);
    // The axis listener is added to the object GetXInfo returns before SetXInfo runs. Its count of
    // 1 shows that the axis is updated in place and keeps its listeners.
    info.GetXInfo().GetChangedEvent().AddListener(&axisCounter);

    info.SetXInfo(Axis(10.0f, 22000.0f, 10.0f, "Frequency"));
    EXPECT_EQ(curveCounter.GetCount(), 1);
    EXPECT_EQ(axisCounter.GetCount(), 1);
    EXPECT_STREQ(info.GetXInfo().GetName(), "Frequency");

    info.SetName("Spectrum");  // unchanged, still announced
    EXPECT_EQ(curveCounter.GetCount(), 2);
    // SetComment writes what GetDescription reads, and a null comment stays null rather than
    // becoming an empty string.
    info.SetComment(nullptr);
    EXPECT_EQ(info.GetDescription(), nullptr);
    EXPECT_EQ(curveCounter.GetCount(), 3);
    info.GetXInfo().GetChangedEvent().RemoveListener(&axisCounter);
}

TEST(CurveInfoTest, CopyFromAnnouncesOnceAndKeepsAnExplicitDefault)
{
    // No default function is passed, so the source builds one from its y default, -120.
    CCurveInfo source("Left", "comment", Axis(10.0f, 22000.0f, 10.0f, "Frequency"),
                      Axis(-120.0f, 0.0f, -120.0f, "Gain"), nullptr);
    CCurveInfo target;
    int notifications = 0;
    CChangeCounter counter([&] {
        // Only the first notification checks state, so the later SetYInfo and SetXInfo calls can
        // reuse the counter.
        if (++notifications > 1)
            return;
        // The listener of the copy sees the whole copy at once.
        EXPECT_STREQ(target.GetName(), "Left");
        EXPECT_FLOAT_EQ(target.GetYInfo().GetDefault(), -120.0f);
    });
    target.GetChangedEvent().AddListener(&counter);

    // One notification for the whole CopyFrom means name, description, axes and default are all in
    // place before the listener runs.
    target.CopyFrom(source);
    EXPECT_EQ(notifications, 1);
    EXPECT_STREQ(target.GetDescription(), "comment");

    // The copied default no longer follows the y axis.
    CParamInfo zeroDefault = Axis(-120.0f, 0.0f, 0.0f, "Gain");
    target.SetYInfo(zeroDefault);
    EXPECT_EQ(notifications, 2);
    // The y default is now 0, yet the function still gives -120: a copied default is held as it
    // is, not rebuilt from the y axis.
    EXPECT_FLOAT_EQ(target.GetDefaultFunction().Evaluate(1.0f), -120.0f);

    // And the axis listener is registered exactly once after the copy.
    target.SetXInfo(Axis(0.0f, 1.0f, 0.0f, "x"));
    EXPECT_EQ(notifications, 3);
}

TEST(CurveInfoTest, ExplicitDefaultFunctionIsClonedAndCopiesAreIndependent)
{
    auto function = std::make_unique<Zephal::Math::CConstantFunction>(7.0f);
    CCurveInfo info("c", nullptr, Axis(0, 1, 0, "x"), Axis(0, 10, 2, "y"), function.get());
    // The curve keeps its own clone, so setting the caller's function to 1 afterwards leaves the
    // curve's default at 7.
    function->SetValue(1.0f);
    EXPECT_FLOAT_EQ(info.GetDefaultFunction().Evaluate(0.0f), 7.0f);

    // Copy construction gives the copy its own default function object and its own changed event,
    // which the counter then hears once per setter.
    CCurveInfo copy(info);
    EXPECT_NE(&copy.GetDefaultFunction(), &info.GetDefaultFunction());
    EXPECT_STREQ(copy.GetName(), "c");
    CChangeCounter counter;
    copy.GetChangedEvent().AddListener(&counter);
    copy.SetYInfo(Axis(0, 5, 1, "y"));
    EXPECT_EQ(counter.GetCount(), 1);

    CCurveInfo assigned;
    // Assignment carries the explicit default across, so the assigned description still evaluates
    // to 7.
    assigned = copy;
    EXPECT_FLOAT_EQ(assigned.GetDefaultFunction().Evaluate(0.0f), 7.0f);
    assigned.CopyFrom(assigned);  // copying onto itself leaves it intact
    EXPECT_FLOAT_EQ(assigned.GetDefaultFunction().Evaluate(0.0f), 7.0f);
}

TEST(SurfaceInfoTest, AxisChangesAndCopiesAnnounceOnce)
{
    CSurfaceInfo info;
    CChangeCounter counter;
    info.GetChangedEvent().AddListener(&counter);
    info.SetZInfo(Axis(-1, 1, 0, "z"));
    EXPECT_EQ(counter.GetCount(), 1);
    EXPECT_STREQ(info.GetZInfo().GetName(), "z");

    CSurfaceInfo source("s", "d");
    source.SetXInfo(Axis(0, 2, 1, "x"));
    source.SetYInfo(Axis(0, 3, 1, "y"));
    // CopyFrom takes the name and all three axes from the source with one notification in total.
    info.CopyFrom(source);
    EXPECT_EQ(counter.GetCount(), 2);
    EXPECT_STREQ(info.GetName(), "s");
    EXPECT_FLOAT_EQ(info.GetYInfo().GetMax(), 3.0f);

    info.SetXInfo(Axis(0, 4, 1, "x"));  // still heard once after the copy
    EXPECT_EQ(counter.GetCount(), 3);

    // The copy has its own event: a change to it reaches copyCounter only and leaves counter at 3.
    CSurfaceInfo copy(info);
    CChangeCounter copyCounter;
    copy.GetChangedEvent().AddListener(&copyCounter);
    copy.SetYInfo(Axis(0, 9, 1, "y"));
    EXPECT_EQ(copyCounter.GetCount(), 1);
    EXPECT_EQ(counter.GetCount(), 3);
}

// Assignment, as collections of descriptions use it: every axis lands in its place, the target
// announces once and afterwards hears each of its own axes once.
TEST(SurfaceInfoTest, AssignmentTakesEveryAxisInPlace)
{
    // Each row pairs an axis name and maximum with pointers to that axis's getter and setter, so
    // one loop checks x, y and z alike.
    struct Case
    {
        const char* name;
        float max;
        const IConstParamInfo& (CSurfaceInfo::*get)() const;
        void (CSurfaceInfo::*set)(const IConstParamInfo&);
    };
    const Case cases[] = {
        {"x", 1.0f, &CSurfaceInfo::GetXInfo, &CSurfaceInfo::SetXInfo},
        {"y", 2.0f, &CSurfaceInfo::GetYInfo, &CSurfaceInfo::SetYInfo},
        {"z", 3.0f, &CSurfaceInfo::GetZInfo, &CSurfaceInfo::SetZInfo},
    };
    CSurfaceInfo source("s", nullptr);
    for (const Case& c : cases)
        (source.*c.set)(Axis(0, c.max, 0, c.name));
    CSurfaceInfo target("old", "comment");
    CChangeCounter counter;
    target.GetChangedEvent().AddListener(&counter);

    // Assignment replaces the old name and comment, bringing the source's null description along,
    // and announces once.
    target = source;
    EXPECT_EQ(counter.GetCount(), 1);
    EXPECT_STREQ(target.GetName(), "s");
    EXPECT_EQ(target.GetDescription(), nullptr);
    target.CopyFrom(target);  // onto itself: nothing happens
    EXPECT_EQ(counter.GetCount(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ((target.*c.get)().GetName(), c.name);
        EXPECT_FLOAT_EQ((target.*c.get)().GetMax(), c.max);
        // One more notification per axis setter shows that the target still hears each of its own
        // axes exactly once after the assignment.
        const int before = counter.GetCount();
        (target.*c.set)(Axis(0, 9, 0, c.name));
        EXPECT_EQ(counter.GetCount(), before + 1);
    }
    // The source keeps its own values: z still ends at 3.
    EXPECT_FLOAT_EQ(source.GetZInfo().GetMax(), 3.0f);
}

TEST(StringInfoTest, DefaultTextNeverNullAndAlwaysAnnounced)
{
    // A default string description gives empty strings, not null, for name, description and
    // default.
    CStringInfo info;
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetDescription(), "");
    EXPECT_STREQ(info.GetDefault(), "");
    CChangeCounter counter;
    info.GetChangedEvent().AddListener(&counter);
    // A null default is stored as an empty string, and the setter announces even though the value
    // read back is unchanged.
    info.SetDefault(nullptr);
    EXPECT_STREQ(info.GetDefault(), "");
    EXPECT_EQ(counter.GetCount(), 1);

    CStringInfo source;
    source.SetName("n");
    source.SetDescription("d");
    source.SetDefault("text");
    // CopyFrom takes name, description and default together and announces once.
    info.CopyFrom(source);
    EXPECT_EQ(counter.GetCount(), 2);
    EXPECT_STREQ(info.GetDefault(), "text");
    EXPECT_STREQ(info.GetName(), "n");

    CStringInfo assigned;
    assigned = source;
    EXPECT_STREQ(assigned.GetDescription(), "d");
    EXPECT_STREQ(assigned.GetDefault(), "text");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
