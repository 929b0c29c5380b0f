/*
 * Exercises the link that carries a source parameter's value and capture gestures over to a
 * destination parameter. Table-driven cases call Map directly to check range scaling, clamping,
 * reversal and response curves. The other tests wire a link between two counting parameters, then
 * enable, pause, rebind, disconnect or destroy it, and read the destination's write, begin and end
 * counts. Change counters hooked to the link's events check how often, and in which state, changes
 * are announced. CPlusOne counts its live instances through a shared int, so tests can see which
 * function objects the link deletes.
 */
#include "DataModel/CaptureParamLink.h"
#include "DataModel/ScaleFunctionPair.h"

#include "Support/EventRecorders.h"
#include "support/LinkTestParams.h"

#include "Math/Function.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Testing::CCountingParam;
using Zephal::TestSupport::CChangeCounter;

// f(x) = x + 1, counting its live instances so that ownership can be checked.
class CPlusOne : public Zephal::Math::TFunction<&Zephal::Math::FunctionsLibrary::Identity>
{
public:
    // Each construction and destruction moves the shared counter, so it returns to zero only once
    // every instance, clones included, is gone; the counter must outlive all of them.
    explicit CPlusOne(int* alive) : m_Alive(alive) { ++*m_Alive; }
    ~CPlusOne() override { --*m_Alive; }
    float Evaluate(float x) const override { return x + 1.0f; }
    // The clone shares the same counter, so any copy the link makes through Clone is counted as
    // well.
    Zephal::Math::IFunction* Clone() const override { return new CPlusOne(m_Alive); }

private:
    int* m_Alive;
};

// One row of the Map table: source and destination ranges, the two mapping flags, a curve index,
// an input and the value Map must return.
struct SMapCase
{
    // Used as the generated test name, so it must be unique in the suite and made only of letters,
    // digits and underscores.
    const char* name;
    float sourceMin, sourceMax, destinationMin, destinationMax;
    bool normalized;
    bool reverse;
    int responseCurve;  // -1: identity
    float x;
    float expected;
};

class MapTest : public testing::TestWithParam<SMapCase>
{
};

TEST_P(MapTest, MapsThroughRangesFunctionAndReverse)
{
    const SMapCase& c = GetParam();
    // Both ends start at their minimum; only the ranges matter, because Map is called directly
    // rather than through a source notification.
    CCountingParam source(c.sourceMin, c.sourceMax, c.sourceMin);
    CCountingParam destination(c.destinationMin, c.destinationMax, c.destinationMin);
    CCaptureParamLink link(&source, &destination);
    // A negative index leaves the link on its default function, so those rows test the mapping
    // without a curve.
    if (c.responseCurve >= 0)
        link.SetResponseCurve(c.responseCurve);
    link.SetNormalized(c.normalized);
    link.SetReverse(c.reverse);
    // Reversal acts after the curve: in SquareCurvePlainReversed, 3 squares to 9, then reverses
    // within 0..10 to 0 + 10 - 9 = 1. With normalisation, NormalizedReversed turns 2.5 in 0..10
    // into 0.25, reverses it to 0.75, and scales that into 0..100 for 75.
    EXPECT_FLOAT_EQ(link.Map(c.x), c.expected);
}

// ReversedIsMinPlusMaxMinusF gives 20 + 30 - 3 = 47, and ReversedIsNotClamped gives 0 + 10 + 5 =
// 15, outside the range. NormalizedClampsAbove clamps 20 to the source maximum first, so the
// result is 100. SourceMinEqualsMaxIsUnscaled has an empty source range, so the offset 0.5 is used
// undivided and scales to 50. The SquareCurve rows use curve 8: normalized 5 becomes 0.5 squared,
// which is 0.25, or 25. UnknownCurveIsIdentity shows that an unknown index maps 5 straight to 50.
INSTANTIATE_TEST_SUITE_P(ParamLink, MapTest,
                         testing::Values(SMapCase{"Identity", 0, 10, 0, 100, false, false, -1, 3, 3},
                                         SMapCase{"PlainIsNotClamped", 0, 10, 0, 100, false, false, -1, 300, 300},
                                         SMapCase{"ReversedIsMinPlusMaxMinusF", 0, 10, 20, 30, false, true, -1, 3, 47},
                                         SMapCase{"ReversedIsNotClamped", 0, 10, 0, 10, false, true, -1, -5, 15},
                                         SMapCase{"NormalizedScalesRanges", 0, 10, 100, 200, true, false, -1, 5, 150},
                                         SMapCase{"NormalizedClampsAbove", 0, 10, 0, 100, true, false, -1, 20, 100},
                                         SMapCase{"NormalizedClampsBelow", 0, 10, 0, 100, true, false, -1, -10, 0},
                                         SMapCase{"NormalizedReversed", 0, 10, 0, 100, true, true, -1, 2.5f, 75},
                                         SMapCase{"NormalizedReversedClamps", 0, 10, 0, 100, true, true, -1, 20, 0},
                                         SMapCase{"SourceMinEqualsMaxIsUnscaled", 5, 5, 0, 100, true, false, -1, 5.5f,
                                                  50},
                                         SMapCase{"SquareCurveNormalized", 0, 10, 0, 100, true, false, 8, 5, 25},
                                         SMapCase{"SquareCurvePlain", 0, 10, 0, 10, false, false, 8, 3, 9},
                                         SMapCase{"SquareCurvePlainReversed", 0, 10, 0, 10, false, true, 8, 3, 1},
                                         SMapCase{"UnknownCurveIsIdentity", 0, 10, 0, 100, true, false, 99, 5, 50}),
                         [](const testing::TestParamInfo<SMapCase>& info) { return std::string(info.param.name); });

TEST(ParamLinkTest, MissingEndsCountAsUnitRange)
{
    CCaptureParamLink link;
    link.SetNormalized(true);
    // With neither end bound, both ranges act as 0..1, so 0.25 maps to itself; reversed it becomes
    // 0 + 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(link.Map(0.25f), 0.25f);
    link.SetReverse(true);
    EXPECT_FLOAT_EQ(link.Map(0.25f), 0.75f);
}

// The state machine of the link template, seen through the parameter link.
struct SLinkFixture
{
    // The source starts at 30, so any transfer made on enabling writes a value derived from 30.
    CCountingParam source{0, 100, 30};
    CCountingParam destination{0, 100, 0};
};

TEST(ParamLinkTest, ConstructedLinkWritesNothingUntilEnabled)
{
    // A new link starts disabled, and neither a source change nor a started gesture may reach the
    // destination.
    SLinkFixture f;
    CCaptureParamLink link(&f.source, &f.destination);
    EXPECT_FALSE(link.IsEnabled());
    f.source.Set(40);
    f.source.BeginCapture();
    EXPECT_EQ(f.destination.Writes(), 0);
    EXPECT_EQ(f.destination.Begins(), 0);
}

// One way of enabling: whether the link transfers only on change, whether the destination is bound
// after enabling, and how many writes that must cause.
struct SEnableCase
{
    const char* name;
    bool onChangeOnly;
    bool destinationLast;  // the destination is set after enabling
    int expectedWrites;
};

class EnableTest : public testing::TestWithParam<SEnableCase>
{
};

TEST_P(EnableTest, EnablingOrTheLastEndTransfersUnlessOnChangeOnly)
{
    const SEnableCase& c = GetParam();
    SLinkFixture f;
    ICaptureParam* destination = &f.destination;
    // When destinationLast is set, the link is built without a destination, so the transfer must
    // come from SetDestination on a link that is already enabled.
    CCaptureParamLink link(&f.source, c.destinationLast ? nullptr : destination);
    link.SetOnChangeOnly(c.onChangeOnly);
    link.SetResponseCurve(8);
    link.SetNormalized(true);
    CChangeCounter enabledChanged;
    link.GetEnableChangedEventProvider().AddListener(&enabledChanged);
    // Counting from here leaves out any write made while the link was being configured.
    const int writesBefore = f.destination.Writes();

    link.SetEnabled(true);
    if (c.destinationLast)
        link.SetDestination(&f.destination);

    // Exactly one enabled-change event, whether or not the destination was bound at the time.
    EXPECT_EQ(enabledChanged.GetCount(), 1);
    EXPECT_EQ(f.destination.Writes() - writesBefore, c.expectedWrites);
    if (c.expectedWrites > 0) {
        // Curve 8 on the normalized value: 30 in 0..100 is 0.3, squared it is 0.09, and scaled
        // back into 0..100 it is 9.
        EXPECT_FLOAT_EQ(f.destination.Get(), 9.0f);  // Map(30) = 0.3^2 of 100
    }
    // Enabling an already enabled link must not announce the change again.
    link.SetEnabled(true);
    EXPECT_EQ(enabledChanged.GetCount(), 1);
    link.GetEnableChangedEventProvider().RemoveListener(&enabledChanged);
}

INSTANTIATE_TEST_SUITE_P(ParamLink, EnableTest,
                         testing::Values(SEnableCase{"Enabling", false, false, 1},
                                         SEnableCase{"DestinationSetLast", false, true, 1},
                                         SEnableCase{"EnablingOnChangeOnly", true, false, 0},
                                         SEnableCase{"DestinationSetLastOnChangeOnly", true, true, 0}),
                         [](const testing::TestParamInfo<SEnableCase>& info) { return std::string(info.param.name); });

TEST(ParamLinkTest, SourceNotificationsTransferWhileEnabledAndNotPaused)
{
    SLinkFixture f;
    CCaptureParamLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    f.source.Set(50);
    EXPECT_FLOAT_EQ(f.destination.Get(), 50);

    // While paused, the destination keeps 50, and the source's 60 is only carried over on resume.
    link.SetPaused(true);
    f.source.Set(60);
    EXPECT_FLOAT_EQ(f.destination.Get(), 50);
    link.SetPaused(false);  // resuming transfers again
    EXPECT_FLOAT_EQ(f.destination.Get(), 60);

    link.SetEnabled(false);
    f.source.Set(70);
    EXPECT_FLOAT_EQ(f.destination.Get(), 60);
    // The last value stays at 60 because the 70 that arrives while the link is disabled is not
    // recorded.
    EXPECT_FLOAT_EQ(link.GetLastValue(), 60);
}

TEST(ParamLinkTest, UnchangedNotificationWritesAgainUnlessOnChangeOnly)
{
    for (const bool onChangeOnly : {false, true}) {
        SCOPED_TRACE(onChangeOnly);
        SLinkFixture f;
        CCaptureParamLink link(&f.source, &f.destination);
        link.SetOnChangeOnly(onChangeOnly);
        link.SetEnabled(true);
        const int writes = f.destination.Writes();
        // NotifyUnchanged reports without altering the value. A plain link writes the same 30
        // again, while an on-change-only link skips it.
        f.source.NotifyUnchanged();
        EXPECT_EQ(f.destination.Writes() - writes, onChangeOnly ? 0 : 1);
        f.source.Set(31);  // the first real change after enabling always writes
        EXPECT_EQ(f.destination.Writes() - writes, onChangeOnly ? 1 : 2);
        EXPECT_FLOAT_EQ(f.destination.Get(), 31);
    }
}

// In diff mode the destination moves by the change in the mapped source value. A step lost to
// clamping is not restored later, so after 18 is cut to 15, the drop of 5 lands at 10 rather than
// 13.
TEST(ParamLinkTest, DiffModeMovesByMappedDifferencesAndLosesClampedPart)
{
    CCountingParam source(0, 100, 2);
    // The narrow 0..15 destination range lets a single diff step run past its maximum.
    CCountingParam destination(0, 15, 10);
    CCaptureParamLink link(&source, &destination);
    link.SetDiffMode(true);
    EXPECT_EQ(destination.Writes(), 0);  // switching diff mode on writes nothing
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(destination.Get(), 10);  // enabling writes the destination's own value back
    source.Set(5);
    EXPECT_FLOAT_EQ(destination.Get(), 13);  // 10 + 5 - 2
    source.Set(10);
    EXPECT_FLOAT_EQ(destination.Get(), 15);  // 18 clamped
    source.Set(5);
    EXPECT_FLOAT_EQ(destination.Get(), 10);  // the clamped 3 is lost
    link.SetDiffMode(false);                 // switching it off transfers plainly
    EXPECT_FLOAT_EQ(destination.Get(), 5);
}

TEST(ParamLinkTest, NoDestinationStillRecordsTheLastSourceValue)
{
    CCountingParam source(0, 100, 20);
    CCaptureParamLink link(&source, nullptr);
    link.SetEnabled(true);
    source.Set(25);
    // With no destination bound, an enabled link still records each incoming source value.
    EXPECT_FLOAT_EQ(link.GetLastValue(), 25);

    CCountingParam destination(0, 100, 40);
    link.SetDiffMode(true);
    link.SetDestination(&destination);
    // The first diff after binding is measured from 25, the value recorded while no destination
    // was bound: 40 + 30 - 25 = 45.
    source.Set(30);
    EXPECT_FLOAT_EQ(destination.Get(), 45);  // 40 + 30 - 25
}

// Every mapping setter writes at once, whatever the enabled and paused state, unless the link
// transfers on change only.
struct SSetterCase
{
    const char* name;
    // Applies one mapping setting to the link under test; it runs once for each state in the loop
    // below.
    std::function<void(CCaptureParamLink&)> change;
    // Writes the change must cause in every state except on-change-only, which must cause none.
    int writesNormally;
};

class SetterTest : public testing::TestWithParam<SSetterCase>
{
};

TEST_P(SetterTest, WritesWhileDisabledOrPausedUnlessOnChangeOnly)
{
    enum EState
    {
        kDisabled,
        kPaused,
        kEnabled,
        kOnChangeOnly,
    };
    for (const EState state : {kDisabled, kPaused, kEnabled, kOnChangeOnly}) {
        SCOPED_TRACE(state);
        SLinkFixture f;
        CCaptureParamLink link(&f.source, &f.destination);
        // On-change-only is set before enabling, so enabling writes nothing in that state, and the
        // baseline taken below leaves out the enabling write in the other states.
        link.SetOnChangeOnly(state == kOnChangeOnly);
        link.SetEnabled(state != kDisabled);
        link.SetPaused(state == kPaused);
        const int writes = f.destination.Writes();
        GetParam().change(link);
        // Setters write even while the link is disabled or paused; only on-change-only suppresses
        // them.
        EXPECT_EQ(f.destination.Writes() - writes, state == kOnChangeOnly ? 0 : GetParam().writesNormally);
    }
}

// DiffModeOn writes nothing, while turning diff mode back off transfers plainly, hence one write.
// SameFunctionAgain writes even though the identity is already in place. The Unchanged rows set a
// flag to the false it already holds and write nothing.
INSTANTIATE_TEST_SUITE_P(
    ParamLink, SetterTest,
    testing::Values(SSetterCase{"Normalized", [](CCaptureParamLink& l) { l.SetNormalized(true); }, 1},
                    SSetterCase{"NormalizedUnchanged", [](CCaptureParamLink& l) { l.SetNormalized(false); }, 0},
                    SSetterCase{"Reverse", [](CCaptureParamLink& l) { l.SetReverse(true); }, 1},
                    SSetterCase{"ReverseUnchanged", [](CCaptureParamLink& l) { l.SetReverse(false); }, 0},
                    SSetterCase{"DiffModeOn", [](CCaptureParamLink& l) { l.SetDiffMode(true); }, 0},
                    SSetterCase{"DiffModeOnThenOff",
                                [](CCaptureParamLink& l) {
                                    l.SetDiffMode(true);
                                    l.SetDiffMode(false);
                                },
                                1},
                    SSetterCase{"ResponseCurve", [](CCaptureParamLink& l) { l.SetResponseCurve(8); }, 1},
                    SSetterCase{"SameFunctionAgain",
                                [](CCaptureParamLink& l) { l.SetFunction(Zephal::Math::GetIdentityFunction(), false); },
                                1}),
    [](const testing::TestParamInfo<SSetterCase>& info) { return std::string(info.param.name); });

TEST(ParamLinkTest, ReverseChangeIsAnnouncedAfterTheWrite)
{
    SLinkFixture f;
    CCaptureParamLink link(&f.source, &f.destination);
    float seen = -1;
    // The listener samples the destination when the event fires, which proves the write happened
    // first.
    CChangeCounter reverseChanged([&] { seen = f.destination.Get(); });
    link.GetReverseChangedEvent().AddListener(&reverseChanged);
    link.SetReverse(true);
    // Setting the same reverse flag again must neither write nor announce.
    link.SetReverse(true);
    EXPECT_EQ(reverseChanged.GetCount(), 1);
    EXPECT_FLOAT_EQ(seen, 70);  // 0 + 100 - 30
    EXPECT_TRUE(link.IsReverse());
    link.GetReverseChangedEvent().RemoveListener(&reverseChanged);
}

TEST(ParamLinkTest, OwnedFunctionsAreDeletedOnReplacementAndDestruction)
{
    int alive = 0;
    {
        SLinkFixture f;
        CCaptureParamLink link(&f.source, &f.destination);
        // A stack function passed without ownership; it dies with this scope, so the link must
        // never delete it.
        CPlusOne kept(&alive);
        link.SetFunction(&kept, false);
        // Setting the function writes at once: Map(30) is 30 + 1.
        EXPECT_FLOAT_EQ(f.destination.Get(), 31);
        link.SetFunction(new CPlusOne(&alive), true);
        // The stack instance plus the newly owned one.
        EXPECT_EQ(alive, 2);
        auto* owned = new CPlusOne(&alive);
        link.SetFunction(owned, true);
        EXPECT_EQ(alive, 2);            // the previous owned one is gone
        link.SetFunction(owned, true);  // the held function again: kept, not freed
        // The same owned instance is still in use, and 1 + 1 = 2.
        EXPECT_FLOAT_EQ(link.Map(1), 2);
        link.SetFunction(nullptr, false);  // the identity
        // Falling back to the identity deleted the owned instance, leaving only the stack one.
        EXPECT_EQ(alive, 1);
        EXPECT_FLOAT_EQ(link.Map(1), 1);
        // Still owned at the end of the scope, so destroying the link must delete it for the count
        // to reach zero.
        link.SetFunction(new CPlusOne(&alive), true);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ParamLinkTest, RebindingTheSourceOfAnEnabledLinkAnnouncesTwiceAndTransfers)
{
    SLinkFixture f;
    CCountingParam other(0, 100, 80);
    CCaptureParamLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    std::string states;
    // Records the enabled state at each event, in order, to show how a rebind is announced.
    CChangeCounter enabledChanged([&] { states += link.IsEnabled() ? "on " : "off "; });
    link.GetEnableChangedEventProvider().AddListener(&enabledChanged);

    link.SetSource(&other);
    // Rebinding an enabled link announces a disable and then an enable, and the enable transfers
    // the new source's 80.
    EXPECT_EQ(states, "off on ");
    EXPECT_FLOAT_EQ(f.destination.Get(), 80);
    f.source.Set(10);  // the old source is no longer heard
    EXPECT_FLOAT_EQ(f.destination.Get(), 80);
    other.Set(90);
    EXPECT_FLOAT_EQ(f.destination.Get(), 90);

    link.Disconnect();
    EXPECT_TRUE(link.IsEnabled());  // Disconnect keeps the enabled state
    EXPECT_EQ(link.GetSource(), nullptr);
    EXPECT_EQ(link.GetDestination(), nullptr);
    other.Set(95);
    // After Disconnect, neither end is bound, so the former source's change reaches nothing.
    EXPECT_FLOAT_EQ(f.destination.Get(), 90);
    link.GetEnableChangedEventProvider().RemoveListener(&enabledChanged);
}

TEST(ParamLinkTest, CaptureIsForwardedOnlyWhileEnabledAndNotPaused)
{
    SLinkFixture f;
    CCaptureParamLink link(&f.source, &f.destination);
    // A gesture on the source before the link is enabled must not begin one on the destination.
    f.source.BeginCapture();
    f.source.EndCapture();
    EXPECT_EQ(f.destination.Begins(), 0);

    link.SetEnabled(true);
    f.source.BeginCapture();
    EXPECT_TRUE(f.destination.IsCaptured());
    EXPECT_TRUE(link.IsDestinationCaptured());
    f.source.EndCapture();
    EXPECT_FALSE(f.destination.IsCaptured());
    EXPECT_EQ(f.destination.Begins(), 1);
    EXPECT_EQ(f.destination.Ends(), 1);

    link.SetPaused(true);
    // A gesture started while paused is held back rather than opened on the destination.
    f.source.BeginCapture();
    EXPECT_FALSE(f.destination.IsCaptured());
    link.SetPaused(false);  // resuming forwards the running gesture
    EXPECT_TRUE(f.destination.IsCaptured());
    f.source.EndCapture();
    EXPECT_FALSE(f.destination.IsCaptured());
}

TEST(ParamLinkTest, EnablingDuringASourceGestureOpensItOnTheDestination)
{
    SLinkFixture f;
    CCaptureParamLink link(&f.source, &f.destination);
    f.source.BeginCapture();
    // Enabling during a gesture opens it on the destination, and the source's end later closes it.
    link.SetEnabled(true);
    EXPECT_TRUE(f.destination.IsCaptured());
    f.source.EndCapture();
    EXPECT_FALSE(f.destination.IsCaptured());
}

TEST(ParamLinkTest, PauseAndResumeMidGestureKeepTheDestinationCapture)
{
    SLinkFixture f;
    CCaptureParamLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    f.source.BeginCapture();
    link.SetPaused(true);
    link.SetPaused(false);
    EXPECT_TRUE(f.destination.IsCaptured());
    // A pause and resume during a gesture neither ends nor reopens the destination's capture.
    EXPECT_EQ(f.destination.Begins(), 1);
    EXPECT_EQ(f.destination.Ends(), 0);

    link.SetPaused(true);
    f.source.EndCapture();  // ignored while paused
    EXPECT_TRUE(f.destination.IsCaptured());
    link.SetPaused(false);  // the gesture is over: resuming ends it
    EXPECT_FALSE(f.destination.IsCaptured());
    EXPECT_EQ(f.destination.Ends(), 1);
}

// A link that holds its destination captured ends that capture whenever it lets go of it, so a host
// parameter is never left touched.
struct SLetGoCase
{
    const char* name;
    // Takes the owning pointer by reference so the Destroyed case can delete the link in the
    // middle of the test.
    std::function<void(std::unique_ptr<CCaptureParamLink>&, CCountingParam& other)> letGo;
};

class LetGoTest : public testing::TestWithParam<SLetGoCase>
{
};

TEST_P(LetGoTest, EndsTheDestinationCaptureItOpened)
{
    SLinkFixture f;
    CCountingParam other(0, 100, 0);
    // Held on the heap so that one case can destroy it while the gesture is still running.
    auto link = std::make_unique<CCaptureParamLink>(&f.source, &f.destination);
    link->SetEnabled(true);
    f.source.BeginCapture();
    ASSERT_TRUE(f.destination.IsCaptured());

    GetParam().letGo(link, other);

    EXPECT_FALSE(f.destination.IsCaptured());
    EXPECT_EQ(f.destination.Ends(), 1);
    // Replacing the destination does not carry the running gesture over to the new one.
    EXPECT_FALSE(other.IsCaptured());
    // Ending the gesture after the link has let go must not end the destination a second time, or
    // touch the other parameter.
    f.source.EndCapture();
    EXPECT_EQ(f.destination.Ends(), 1);
    EXPECT_EQ(other.Ends(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ParamLink, LetGoTest,
    testing::Values(
        SLetGoCase{"Disabled", [](auto& link, CCountingParam&) { link->SetEnabled(false); }},
        SLetGoCase{"DestinationReplaced", [](auto& link, CCountingParam& other) { link->SetDestination(&other); }},
        SLetGoCase{"DestinationDropped", [](auto& link, CCountingParam&) { link->SetDestination(nullptr); }},
        SLetGoCase{"SourceDropped", [](auto& link, CCountingParam&) { link->SetSource(nullptr); }},
        SLetGoCase{"Disconnected", [](auto& link, CCountingParam&) { link->Disconnect(); }},
        SLetGoCase{"Destroyed", [](auto& link, CCountingParam&) { link.reset(); }}),
    [](const testing::TestParamInfo<SLetGoCase>& info) { return std::string(info.param.name); });

TEST(ParamLinkTest, SourceGestureEndLeavesACaptureTheLinkDidNotOpen)
{
    SLinkFixture f;
    CCountingParam other(0, 100, 0);
    CCaptureParamLink link(&f.source, &f.destination);
    link.SetEnabled(true);
    f.source.BeginCapture();
    // The link ends the capture it opened on the old destination; the new one is not captured by
    // the link.
    link.SetDestination(&other);
    other.BeginCapture();  // the user holds the new destination
    f.source.EndCapture();
    // The user's own capture on the new destination survives the source gesture ending, since the
    // link did not open it.
    EXPECT_TRUE(other.IsCaptured());
}

TEST(ParamLinkTest, DestroyingEndsAfterDisconnectOrLinkDestructionIsSafe)
{
    // Run under AddressSanitizer: a listener left behind would be called or unhooked on freed memory.
    {
        auto source = std::make_unique<CCountingParam>(0, 100, 0);
        auto destination = std::make_unique<CCountingParam>(0, 100, 0);
        CCaptureParamLink link(source.get(), destination.get());
        link.SetEnabled(true);
        // Disconnect must unhook the link's listeners, so freeing both parameters afterwards
        // touches no freed listener.
        link.Disconnect();
        source.reset();
        destination.reset();
    }
    {
        CCountingParam source(0, 100, 0);
        CCountingParam destination(0, 100, 0);
        auto link = std::make_unique<CCaptureParamLink>(&source, &destination);
        link->SetEnabled(true);
        // Destroying the link first must unhook it, so later source notifications and gestures
        // leave the destination at 0.
        link.reset();
        source.Set(5);
        source.BeginCapture();
        source.EndCapture();
        EXPECT_FLOAT_EQ(destination.Get(), 0);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
