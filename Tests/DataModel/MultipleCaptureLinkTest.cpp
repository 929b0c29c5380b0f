/*
 * Tests for the multiple links between captured values. They cover the mux functions that fold a
 * list of numbers into one, the parameter link that combines its sources and writes every
 * destination, and the string and curve links that join text or fold functions. Each link is
 * configured and given sources and destinations. It is then enabled, paused, disconnected or
 * destroyed while the test watches the values and the change, set and capture events of its ends.
 * Fixtures make the same objects both sources and destinations, to check that one change settles
 * with each written once.
 */
#include "DataModel/MultipleCaptureCurveLink.h"
#include "DataModel/MultipleCaptureParamLink.h"
#include "DataModel/MultipleCaptureStringLink.h"

#include "Support/EventRecorders.h"

#include "Core/StdIterator.h"
#include "Core/Value.h"
#include "Math/Constant.h"
#include "Math/Function.h"
#include "Math/FunctionsOperation.h"

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using Zephal::TestSupport::CChangeCounter;
namespace Math = Zephal::Math;

// Used to check that MuxEqual treats a not-a-number entry as equal to the others.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The range is set before the value, so the value is taken against the new bounds rather than the
// parameter's defaults.
std::unique_ptr<CCaptureParam> MakeParam(float min, float max, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetParamInfo().SetMin(min);
    param->GetParamInfo().SetMax(max);
    param->Set(value);
    return param;
}

// Counts every notification of a parameter: real changes, assignments and gestures.
struct SParamProbe
{
    // Hooks one counter to each of the four events. The destructor removes them, so a probe must
    // go before its parameter.
    explicit SParamProbe(CCaptureParam& param) : m_Param(param)
    {
        param.GetValueChangedEvent().AddListener(&changed);
        param.GetValueSetEvent().AddListener(&set);
        param.GetBeginCaptureEvent().AddListener(&begun);
        param.GetEndCaptureEvent().AddListener(&ended);
    }
    ~SParamProbe()
    {
        m_Param.GetValueChangedEvent().RemoveListener(&changed);
        m_Param.GetValueSetEvent().RemoveListener(&set);
        m_Param.GetBeginCaptureEvent().RemoveListener(&begun);
        m_Param.GetEndCaptureEvent().RemoveListener(&ended);
    }

    CCaptureParam& m_Param;
    CChangeCounter changed;
    CChangeCounter set;
    CChangeCounter begun;
    CChangeCounter ended;
};

// ---- Mux functions ----

struct SMuxCase
{
    const char* keyword;
    MuxFunction function;
    std::vector<float> values;
    float expected;
};

class MuxFunctionTest : public testing::TestWithParam<SMuxCase>
{
};

TEST_P(MuxFunctionTest, CombinesTheValuesInListOrder)
{
    const SMuxCase& c = GetParam();
    // Each number is wrapped as a TValue in a list and handed to the mux function through a const
    // iterator over that list.
    std::list<Zephal::Core::TValue<float>> values;
    for (float value : c.values)
        values.emplace_back(value);
    Zephal::Containers::TStdConstIterator<Zephal::Core::TIConstValue<float>, decltype(values)> iterator(values);
    EXPECT_NEAR(c.function(iterator), c.expected, 1e-6f) << c.keyword;
}

// Mean: (0.2 + 0.7 + 0.5) / 3 = 1.4 / 3. The ordering functions give 1 only when every neighbour
// pair keeps the order, so this list, rising then falling, fails all of them.
const std::vector<float> kSpread = {0.2f, 0.7f, 0.5f};

// A single value counts as ordered and equal and gives 1. An empty list gives 0 for every
// function, including the means.
INSTANTIATE_TEST_SUITE_P(
    Table, MuxFunctionTest,
    testing::Values(SMuxCase{"max", MuxMax, kSpread, 0.7f}, SMuxCase{"min", MuxMin, kSpread, 0.2f},
                    SMuxCase{"mean", MuxMean, kSpread, 1.4f / 3.0f}, SMuxCase{"-max", MuxNegMax, kSpread, -0.7f},
                    SMuxCase{"-min", MuxNegMin, kSpread, -0.2f}, SMuxCase{"-mean", MuxNegMean, kSpread, -1.4f / 3.0f},
                    SMuxCase{"max of negatives", MuxMax, {-3.0f, -1.0f, -2.0f}, -1.0f},
                    SMuxCase{"min of negatives", MuxMin, {-3.0f, -1.0f, -2.0f}, -3.0f},
                    SMuxCase{"< spread", MuxIncreasing, kSpread, 0.0f},
                    SMuxCase{"< rising", MuxIncreasing, {1.0f, 2.0f, 3.0f}, 1.0f},
                    SMuxCase{"< with a tie", MuxIncreasing, {1.0f, 1.0f, 3.0f}, 0.0f},
                    SMuxCase{"<= with a tie", MuxNonDecreasing, {1.0f, 1.0f, 3.0f}, 1.0f},
                    SMuxCase{"<= falling at the end", MuxNonDecreasing, {1.0f, 2.0f, 1.5f}, 0.0f},
                    SMuxCase{"> falling", MuxDecreasing, {3.0f, 2.0f, 1.0f}, 1.0f},
                    SMuxCase{"> with a tie", MuxDecreasing, {3.0f, 3.0f, 1.0f}, 0.0f},
                    SMuxCase{">= with a tie", MuxNonIncreasing, {3.0f, 3.0f, 1.0f}, 1.0f},
                    SMuxCase{">= rising", MuxNonIncreasing, {1.0f, 2.0f}, 0.0f},
                    SMuxCase{"= all equal", MuxEqual, {2.0f, 2.0f, 2.0f}, 1.0f},
                    SMuxCase{"= one differs", MuxEqual, {2.0f, 2.0f, 2.5f}, 0.0f},
                    SMuxCase{"= not a number counts as equal", MuxEqual, {2.0f, kNaN, 2.0f}, 1.0f},
                    SMuxCase{"< single value", MuxIncreasing, {5.0f}, 1.0f},
                    SMuxCase{"> single value", MuxDecreasing, {5.0f}, 1.0f},
                    SMuxCase{"= single value", MuxEqual, {5.0f}, 1.0f}, SMuxCase{"max empty", MuxMax, {}, 0.0f},
                    SMuxCase{"min empty", MuxMin, {}, 0.0f}, SMuxCase{"mean empty", MuxMean, {}, 0.0f},
                    SMuxCase{"-mean empty", MuxNegMean, {}, 0.0f}, SMuxCase{"< empty", MuxIncreasing, {}, 0.0f},
                    SMuxCase{"= empty", MuxEqual, {}, 0.0f}));

// ---- Parameter multi-link: what a transfer writes ----

struct SParamLinkCase
{
    const char* name;
    MuxFunction mux;
    bool normalized;
    // normalized maps each source into 0 to 1 of its own range, and the result into each
    // destination's range. reverse turns a result r into 1 - r.
    bool reverse;
    std::vector<std::vector<float>> sources;  // min, max, value
    float destinationMin;
    float destinationMax;
    float expected;
};

class ParamMultiLinkMappingTest : public testing::TestWithParam<SParamLinkCase>
{
};

TEST_P(ParamMultiLinkMappingTest, WritesTheCombinedValueToEveryDestination)
{
    const SParamLinkCase& c = GetParam();
    std::vector<std::unique_ptr<CCaptureParam>> sources;
    for (const std::vector<float>& s : c.sources)
        sources.push_back(MakeParam(s[0], s[1], s[2]));
    // The two destinations start at different values, and both must end at the expected value.
    auto first = MakeParam(c.destinationMin, c.destinationMax, c.destinationMin);
    auto second = MakeParam(c.destinationMin, c.destinationMax, c.destinationMax);

    CMultipleCaptureParamLink link;
    link.SetMuxFunction(c.mux);
    link.SetNormalized(c.normalized);
    link.SetReverse(c.reverse);
    // The link is enabled before any end is added. Adding the destinations then writes the
    // combined value, with no source change needed.
    link.SetEnabled(true);
    for (auto& source : sources)
        link.AddSource(source.get());
    link.AddDestination(first.get());
    link.AddDestination(second.get());

    EXPECT_NEAR(first->Get(), c.expected, 1e-5f) << c.name;
    EXPECT_NEAR(second->Get(), c.expected, 1e-5f) << c.name;
    // The sources are left alone.
    for (size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ(sources[i]->Get(), c.sources[i][2]) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParamMultiLinkMappingTest,
    testing::Values(
        SParamLinkCase{"max", MuxMax, false, false, {{0, 1, 0.2f}, {0, 1, 0.7f}, {0, 1, 0.5f}}, -1, 1, 0.7f},
        SParamLinkCase{"mean", MuxMean, false, false, {{0, 1, 0.2f}, {0, 1, 0.7f}, {0, 1, 0.5f}}, -1, 1, 1.4f / 3},
        SParamLinkCase{"increasing", MuxIncreasing, false, false, {{0, 1, 0.2f}, {0, 1, 0.7f}, {0, 1, 0.5f}}, -1, 1, 0},
        SParamLinkCase{"-min", MuxNegMin, false, false, {{0, 1, 0.2f}, {0, 1, 0.7f}, {0, 1, 0.5f}}, -1, 1, -0.2f},
        SParamLinkCase{"one source increasing", MuxIncreasing, false, false, {{0, 1, 0.9f}}, -1, 1, 1},
        // Not normalized: the raw values, unclamped (the destination clamps on its own).
        SParamLinkCase{"raw values", MuxMax, false, false, {{0, 10, 5}, {0, 100, 25}}, 0, 100, 25},
        SParamLinkCase{"raw reversed", MuxMean, false, true, {{0, 10, 2}, {0, 10, 4}}, -10, 10, -2},
        // Normalized: each source in its own range, the result in each destination's range.
        SParamLinkCase{"normalized max", MuxMax, true, false, {{0, 10, 5}, {0, 100, 25}}, -1, 1, 0},
        SParamLinkCase{"normalized reversed", MuxMax, true, true, {{0, 10, 5}, {0, 100, 80}}, -1, 1, -0.6f},
        SParamLinkCase{"normalized mean", MuxMean, true, false, {{-1, 1, 0}, {10, 20, 20}}, 0, 8, 6},
        SParamLinkCase{"normalized clamps below 0", MuxNegMax, true, false, {{0, 10, 5}}, -1, 1, -1},
        SParamLinkCase{"normalized empty range", MuxMax, true, false, {{3, 3, 3}}, 0, 10, 0}),
    [](const testing::TestParamInfo<SParamLinkCase>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so every other
        // character becomes an underscore. The unsigned char cast keeps isalnum defined for any
        // byte.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// ---- Trigger window ----

struct STriggerCase
{
    // Which ends of the window 0.2 to 0.8 are enforced, the value the changed source takes, and
    // whether the destination should receive it.
    bool minOn;
    bool maxOn;
    float changedValue;
    bool written;
};

class ParamMultiLinkTriggerTest : public testing::TestWithParam<STriggerCase>
{
};

TEST_P(ParamMultiLinkTriggerTest, ChangedSourceOutsideTheWindowWritesNothing)
{
    const STriggerCase& c = GetParam();
    auto changed = MakeParam(0, 1, 0.0f);
    auto other = MakeParam(0, 1, 0.0f);
    auto destination = MakeParam(-10, 10, 0.0f);

    CMultipleCaptureParamLink link;
    link.SetTriggerMin(0.2f);
    link.SetTriggerMax(0.8f);
    link.SetTriggerMinEnabled(c.minOn);
    link.SetTriggerMaxEnabled(c.maxOn);
    link.SetEnabled(true);
    link.AddSource(changed.get());
    link.AddSource(other.get());
    link.AddDestination(destination.get());
    link.AddDestination(changed.get());  // also a destination: never written by its own change
    // A marker written after the ends are attached. The destination is not a source, so this write
    // starts no transfer, and a remaining -5 means nothing was written.
    destination->Set(-5);

    // The other source stays at 0, so with the link's default combination the test expects the
    // changed value itself to reach the destination.
    changed->Set(c.changedValue);

    EXPECT_EQ(destination->Get(), c.written ? c.changedValue : -5.0f) << c.changedValue;
    EXPECT_EQ(changed->Get(), c.changedValue);
}

// Both window ends are inclusive, so 0.2 and 0.8 pass. With only the lower end on, 0.9 passes and
// 0.1 does not; with only the upper end on, 0.1 passes and 0.81 does not.
INSTANTIATE_TEST_SUITE_P(Table, ParamMultiLinkTriggerTest,
                         testing::Values(STriggerCase{true, true, 0.9f, false}, STriggerCase{true, true, 0.1f, false},
                                         STriggerCase{true, true, 0.5f, true}, STriggerCase{true, true, 0.2f, true},
                                         STriggerCase{true, true, 0.8f, true}, STriggerCase{true, false, 0.9f, true},
                                         STriggerCase{true, false, 0.1f, false}, STriggerCase{false, true, 0.1f, true},
                                         STriggerCase{false, true, 0.81f, false}));

TEST(ParamMultiLinkTest, TriggerWindowIsReadInTheSourcesOwnNormalizedRange)
{
    auto source = MakeParam(0, 100, 0);
    auto destination = MakeParam(0, 100, 0);
    CMultipleCaptureParamLink link;
    link.SetNormalized(true);
    link.SetTriggerMin(0.2f);
    link.SetTriggerMax(0.8f);
    link.SetTriggerMinEnabled(true);
    link.SetTriggerMaxEnabled(true);
    link.AddSource(source.get());
    link.AddDestination(destination.get());
    link.SetEnabled(true);
    // A marker that shows whether the out-of-window change below writes anything.
    destination->Set(1);

    source->Set(90);  // 0.9: outside
    EXPECT_EQ(destination->Get(), 1);
    source->Set(50);  // 0.5: inside
    // Inside the window, the normalized 0.5 maps into the destination's 0 to 100 as 50.
    EXPECT_EQ(destination->Get(), 50);
}

TEST(ParamMultiLinkTest, EnablingWithATriggerWindowWritesOnlyDestinationsOutsideIt)
{
    auto source = MakeParam(0, 1, 0.6f);
    auto inside = MakeParam(0, 1, 0.5f);
    auto outside = MakeParam(0, 1, 0.9f);
    CMultipleCaptureParamLink link;
    link.SetTriggerMin(0.2f);
    link.SetTriggerMax(0.8f);
    link.SetTriggerMinEnabled(true);
    link.SetTriggerMaxEnabled(true);
    link.AddSource(source.get());
    link.AddDestination(inside.get());
    link.AddDestination(outside.get());

    // On enabling, 0.5 lies inside the window and is kept, while 0.9 lies outside and takes the
    // source's 0.6.
    link.SetEnabled(true);

    EXPECT_EQ(inside->Get(), 0.5f);
    EXPECT_EQ(outside->Get(), 0.6f);
}

// ---- Groups: objects that are sources and destinations of one link ----

// Three parameters, each a source and a destination of one link, as the settings dialog builds them.
class ParamMultiLinkGroupTest : public testing::Test
{
protected:
    // Probes are attached before linking, then replaced by ResetProbes, so the counts start at
    // zero after the writes that enabling makes.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            m_Params.push_back(MakeParam(0, 1, 0.1f));
            m_Probes.push_back(std::make_unique<SParamProbe>(*m_Params.back()));
        }
        m_Link.SetMuxFunction(MuxMax);
        for (auto& param : m_Params) {
            m_Link.AddSource(param.get());
            m_Link.AddDestination(param.get());
        }
        m_Link.SetEnabled(true);
        ResetProbes();
    }
    // Probes are released while the parameters and the link still exist, so each removes its
    // listeners from a live parameter.
    void TearDown() override { m_Probes.clear(); }

    // Each new probe hooks its counters before the old one at that index is destroyed and unhooks,
    // so counts restart from zero with no gap.
    void ResetProbes()
    {
        for (size_t i = 0; i < m_Params.size(); ++i)
            m_Probes[i] = std::make_unique<SParamProbe>(*m_Params[i]);
    }
    // Takes a pointer to one of the probe's counters, so one helper reports the changed, set,
    // begun or ended counts in parameter order.
    std::vector<int> Counts(CChangeCounter SParamProbe::*counter) const
    {
        std::vector<int> counts;
        for (const auto& probe : m_Probes)
            counts.push_back(((*probe).*counter).GetCount());
        return counts;
    }
    std::vector<float> Values() const
    {
        std::vector<float> values;
        for (const auto& param : m_Params)
            values.push_back(param->Get());
        return values;
    }

    std::vector<std::unique_ptr<CCaptureParam>> m_Params;
    std::vector<std::unique_ptr<SParamProbe>> m_Probes;
    CMultipleCaptureParamLink m_Link;
};

TEST_F(ParamMultiLinkGroupTest, ChangeSettlesWithEveryParameterWrittenOnce)
{
    // The max becomes 0.9 and is written to the other two. Their own changes start no further
    // transfer, so each parameter is changed and set exactly once, the first one's own Set
    // included.
    m_Params[0]->Set(0.9f);

    EXPECT_EQ(Values(), (std::vector<float>{0.9f, 0.9f, 0.9f}));
    EXPECT_EQ(Counts(&SParamProbe::changed), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Counts(&SParamProbe::set), (std::vector<int>{1, 1, 1}));
}

TEST_F(ParamMultiLinkGroupTest, GestureOnOneParameterOpensAndClosesTheOthersOnce)
{
    // Beginning a capture on one member opens a gesture on every other member once; the member
    // itself counts its own begin.
    m_Params[1]->BeginCapture();
    EXPECT_EQ(Counts(&SParamProbe::begun), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(m_Params[0]->IsCaptured() && m_Params[2]->IsCaptured());

    m_Params[1]->EndCapture();
    EXPECT_EQ(Counts(&SParamProbe::ended), (std::vector<int>{1, 1, 1}));
    EXPECT_FALSE(m_Params[0]->IsCaptured() || m_Params[1]->IsCaptured() || m_Params[2]->IsCaptured());
}

// A setter's transfer writes a member of the group; its change must not start a second transfer.
TEST_F(ParamMultiLinkGroupTest, SetterTransferWritesEachParameterOnce)
{
    m_Params[0]->Set(0.9f);  // all at 0.9
    // Parameter 1 now ranges from 0 to 2, so its 0.9 is normalized to 0.45, and the max of the
    // normalized values stays 0.9.
    m_Params[1]->GetParamInfo().SetMax(2);
    ResetProbes();

    m_Link.SetNormalized(true);  // max of normalized values: 0.9 -> each 0.9 of its own range

    // The transfer sets each parameter once, and parameter 1 receives 0.9 of its range 0 to 2,
    // which is 1.8.
    EXPECT_EQ(Counts(&SParamProbe::set), (std::vector<int>{1, 1, 1}));
    EXPECT_NEAR(m_Params[1]->Get(), 1.8f, 1e-6f);
}

// ---- Link state: enabling, pausing, on-change-only, gestures ----

class ParamMultiLinkStateTest : public testing::Test
{
protected:
    void Connect()
    {
        m_Link.AddSource(m_Source.get());
        m_Link.AddDestination(m_Destination.get());
    }

    // The source starts at 0.4 and the destination at 0.0, so the destination alone shows whether
    // a transfer happened.
    std::unique_ptr<CCaptureParam> m_Source = MakeParam(0, 1, 0.4f);
    std::unique_ptr<CCaptureParam> m_Destination = MakeParam(0, 1, 0.0f);
    CMultipleCaptureParamLink m_Link;
};

TEST_F(ParamMultiLinkStateTest, DisabledLinkWritesNothingUntilEnabled)
{
    Connect();
    // The link is still disabled, so the source change reaches nothing.
    m_Source->Set(0.6f);
    EXPECT_EQ(m_Destination->Get(), 0.0f);

    CChangeCounter enabledChanged;
    m_Link.GetEnableChangedEventProvider().AddListener(&enabledChanged);
    // Enabling transfers the current source value at once. The repeated call changes nothing and
    // fires no second enable-changed event.
    m_Link.SetEnabled(true);
    m_Link.SetEnabled(true);
    EXPECT_EQ(m_Destination->Get(), 0.6f);
    EXPECT_EQ(enabledChanged.GetCount(), 1);
}

TEST_F(ParamMultiLinkStateTest, OnChangeOnlyWritesOnlyOnSourceChanges)
{
    // Enabled and connected before any source change. With on-change-only set, neither enabling,
    // adding ends nor changing the mux or reverse writes the destination.
    m_Link.SetOnChangeOnly(true);
    m_Link.SetEnabled(true);
    Connect();
    m_Link.SetMuxFunction(MuxMin);
    m_Link.SetReverse(true);
    EXPECT_EQ(m_Destination->Get(), 0.0f);

    // The first source change transfers: the min is 0.3, reversed to 1 - 0.3 = 0.7.
    m_Source->Set(0.3f);
    EXPECT_FLOAT_EQ(m_Destination->Get(), 0.7f);
}

TEST_F(ParamMultiLinkStateTest, PausedLinkIgnoresSourcesAndResumingTransfers)
{
    Connect();
    m_Link.SetEnabled(true);
    CChangeCounter enabledChanged;
    m_Link.GetEnableChangedEventProvider().AddListener(&enabledChanged);

    IDisconnectAndPause& pausable = m_Link;  // as the model's owner pauses it
    // While paused, the source's value change and gesture are not forwarded.
    pausable.SetPaused(true);
    m_Source->Set(0.8f);
    m_Source->BeginCapture();
    EXPECT_EQ(m_Destination->Get(), 0.4f);
    EXPECT_FALSE(m_Destination->IsCaptured());

    // Resuming transfers the source's current 0.8 and opens the gesture the source still holds.
    // Pausing and resuming each fire the enable-changed event, two in all.
    m_Link.SetPaused(false);
    EXPECT_EQ(m_Destination->Get(), 0.8f);
    EXPECT_TRUE(m_Destination->IsCaptured());  // the running gesture is forwarded again
    EXPECT_EQ(enabledChanged.GetCount(), 2);
}

TEST_F(ParamMultiLinkStateTest, GesturesFollowTheSource)
{
    Connect();
    m_Link.SetEnabled(true);
    m_Source->BeginCapture();
    EXPECT_TRUE(m_Destination->IsCaptured());
    m_Source->EndCapture();
    EXPECT_FALSE(m_Destination->IsCaptured());
}

// A link let go of in the middle of a drag must not leave its destination held: the host would
// keep the parameter touched for good.
TEST_F(ParamMultiLinkStateTest, LettingGoMidGestureEndsTheGesturesTheLinkOpened)
{
    struct SCase
    {
        const char* name;
        // Each case lets go of the link a different way, through the owning pointer.
        void (*letGo)(std::unique_ptr<CMultipleCaptureParamLink>&);
    };
    const SCase cases[] = {
        {"disabled", [](std::unique_ptr<CMultipleCaptureParamLink>& link) { link->SetEnabled(false); }},
        {"disconnected", [](std::unique_ptr<CMultipleCaptureParamLink>& link) { link->Disconnect(); }},
        {"destroyed", [](std::unique_ptr<CMultipleCaptureParamLink>& link) { link.reset(); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = MakeParam(0, 1, 0.4f);
        auto destination = MakeParam(0, 1, 0.0f);
        CChangeCounter ended;
        destination->GetEndCaptureEvent().AddListener(&ended);
        auto link = std::make_unique<CMultipleCaptureParamLink>();
        link->AddSource(source.get());
        link->AddDestination(destination.get());
        link->SetEnabled(true);
        source->BeginCapture();
        ASSERT_TRUE(destination->IsCaptured());

        // However the link is let go of, it ends the gesture it opened on the destination once.
        // The source's later EndCapture adds no second end.
        c.letGo(link);
        EXPECT_FALSE(destination->IsCaptured());
        EXPECT_EQ(ended.GetCount(), 1);
        source->EndCapture();
        EXPECT_EQ(ended.GetCount(), 1);
        // Releases the link in the cases that only disabled or disconnected it, before the counter
        // is unhooked; in the destroyed case the pointer is already empty.
        link.reset();
        destination->GetEndCaptureEvent().RemoveListener(&ended);
    }
}

// A gesture the user holds on the destination is not the link's to end.
TEST_F(ParamMultiLinkStateTest, DisablingLeavesAGestureTheLinkDidNotOpen)
{
    Connect();
    m_Link.SetEnabled(true);
    m_Destination->BeginCapture();
    // The destination's gesture was begun on it directly, not through the link, so disabling
    // leaves it open.
    m_Link.SetEnabled(false);
    EXPECT_TRUE(m_Destination->IsCaptured());
}

TEST_F(ParamMultiLinkStateTest, ResumingKeepsARunningGestureAndEndsOneThatEndedDuringThePause)
{
    Connect();
    m_Link.SetEnabled(true);
    CChangeCounter begun;
    CChangeCounter ended;
    m_Destination->GetBeginCaptureEvent().AddListener(&begun);
    m_Destination->GetEndCaptureEvent().AddListener(&ended);
    m_Source->BeginCapture();

    // A pause and resume while the source is still captured neither ends nor begins the
    // destination's gesture again.
    m_Link.SetPaused(true);
    m_Link.SetPaused(false);
    EXPECT_TRUE(m_Destination->IsCaptured());
    EXPECT_EQ(begun.GetCount(), 1);
    EXPECT_EQ(ended.GetCount(), 0);

    m_Link.SetPaused(true);
    // The source's end during the pause is held back until the resume, which then ends the
    // destination's gesture once.
    m_Source->EndCapture();
    EXPECT_TRUE(m_Destination->IsCaptured());
    m_Link.SetPaused(false);
    EXPECT_FALSE(m_Destination->IsCaptured());
    EXPECT_EQ(ended.GetCount(), 1);
    m_Destination->GetBeginCaptureEvent().RemoveListener(&begun);
    m_Destination->GetEndCaptureEvent().RemoveListener(&ended);
}

TEST_F(ParamMultiLinkStateTest, EnablingOpensGesturesForACapturedSourceButAddingDoesNot)
{
    // The source is captured before the link is enabled and before the ends are added. Adding them
    // opens no gesture on the destination.
    m_Source->BeginCapture();
    m_Link.SetEnabled(true);
    Connect();
    EXPECT_FALSE(m_Destination->IsCaptured());

    // Re-enabling takes up the source's running capture and opens the gesture on the destination.
    m_Link.SetEnabled(false);
    m_Link.SetEnabled(true);
    EXPECT_TRUE(m_Destination->IsCaptured());
}

TEST_F(ParamMultiLinkStateTest, NullEndsAreIgnoredAndDisconnectKeepsTheFlags)
{
    m_Link.SetEnabled(true);
    // Null ends are not added, so both counts stay at zero.
    m_Link.AddSource(nullptr);
    m_Link.AddDestination(nullptr);
    EXPECT_EQ(m_Link.GetSourceCount(), 0);
    EXPECT_EQ(m_Link.GetDestinationCount(), 0);

    Connect();
    // Disconnect drops every source and destination but leaves the link enabled. The ends then
    // change and capture without reaching each other.
    m_Link.Disconnect();
    EXPECT_EQ(m_Link.GetSourceCount(), 0);
    EXPECT_EQ(m_Link.GetDestinationCount(), 0);
    EXPECT_TRUE(m_Link.IsEnabled());
    m_Source->Set(0.9f);
    m_Source->BeginCapture();
    EXPECT_EQ(m_Destination->Get(), 0.4f);
    EXPECT_FALSE(m_Destination->IsCaptured());
}

// ---- Listener hygiene (run under AddressSanitizer) ----

TEST(ParamMultiLinkLifetimeTest, EndsOutliveADestroyedLink)
{
    auto source = MakeParam(0, 1, 0);
    auto destination = MakeParam(0, 1, 0);
    {
        CMultipleCaptureParamLink link;
        link.SetEnabled(true);
        link.AddSource(source.get());
        link.AddSource(source.get());  // twice: two items, each with its own listeners
        link.AddDestination(destination.get());
    }
    // Once the link is destroyed, the source's value change and gesture leave the destination at
    // 0.
    source->Set(1);
    source->BeginCapture();
    source->EndCapture();
    EXPECT_EQ(destination->Get(), 0);
}

// A link never touches its destinations after a transfer: one may go before the link does.
TEST(ParamMultiLinkLifetimeTest, DestinationMayGoBeforeTheLink)
{
    auto source = MakeParam(0, 1, 0);
    CMultipleCaptureParamLink link;
    link.SetEnabled(true);
    link.AddSource(source.get());
    {
        auto destination = MakeParam(0, 1, 0);
        link.AddDestination(destination.get());
        source->Set(0.5f);
        EXPECT_EQ(destination->Get(), 0.5f);
        // Disabled before the destination goes out of scope. The link is destroyed later with that
        // destination still among its ends.
        link.SetEnabled(false);
    }
}

TEST(ParamMultiLinkLifetimeTest, DestructionAnnouncesNothing)
{
    CChangeCounter enabledChanged;
    auto source = MakeParam(0, 1, 0);
    auto destination = MakeParam(0, 1, 0);
    {
        CMultipleCaptureParamLink link;
        link.SetEnabled(true);
        link.AddSource(source.get());
        link.AddDestination(destination.get());
        source->BeginCapture();
        // The listener is added after the gesture was forwarded, so any count could only come from
        // the link's destruction.
        link.GetEnableChangedEventProvider().AddListener(&enabledChanged);
    }
    EXPECT_EQ(enabledChanged.GetCount(), 0);
    EXPECT_FALSE(destination->IsCaptured());  // the gesture it forwarded is ended, quietly for the link's listeners
}

TEST(ParamMultiLinkLifetimeTest, DisconnectedLinkOutlivesItsEnds)
{
    CMultipleCaptureParamLink link;
    link.SetEnabled(true);
    {
        auto source = MakeParam(0, 1, 0);
        auto destination = MakeParam(0, 1, 0);
        link.AddSource(source.get());
        link.AddDestination(destination.get());
        // After Disconnect the link has no ends left, so the setters below run after both ends are
        // destroyed.
        link.Disconnect();
    }
    link.SetReverse(true);
    link.SetPaused(true);
    link.SetPaused(false);
}

// A destination's listener that disconnects the link in the middle of a transfer.
TEST(ParamMultiLinkLifetimeTest, DisconnectDuringATransferIsSafe)
{
    auto source = MakeParam(0, 1, 0);
    auto first = MakeParam(0, 1, 0);
    auto second = MakeParam(0, 1, 0);
    CMultipleCaptureParamLink link;
    bool armed = false;
    // Disconnects the link from inside first's value-changed notification once armed. Arming only
    // after the ends are attached keeps the setup from disconnecting.
    CChangeCounter disconnect([&] {
        if (armed)
            link.Disconnect();
    });
    first->GetValueChangedEvent().AddListener(&disconnect);
    link.SetEnabled(true);
    link.AddSource(source.get());
    link.AddDestination(first.get());
    link.AddDestination(second.get());
    armed = true;

    // Destinations are written in the order added. first receives 1, its listener disconnects, and
    // the transfer stops before second.
    source->Set(1);

    EXPECT_EQ(first->Get(), 1);
    EXPECT_EQ(second->Get(), 0);
    EXPECT_EQ(link.GetSourceCount(), 0);
    first->GetValueChangedEvent().RemoveListener(&disconnect);
}

// ---- String multi-link ----

struct SStringCase
{
    // A null separator joins the sources with nothing between them.
    const char* separator;
    std::vector<const char*> sources;
    const char* expected;
};

class StringMultiLinkTest : public testing::TestWithParam<SStringCase>
{
};

TEST_P(StringMultiLinkTest, JoinsTheSourcesWithTheSeparator)
{
    const SStringCase& c = GetParam();
    std::vector<std::unique_ptr<CCaptureString>> sources;
    CCaptureString destination;
    // The destination starts at old, so even an empty result shows that it was written.
    destination.Set("old");
    CMultipleCaptureStringLink link;
    link.SetSeparator(c.separator);
    link.SetEnabled(true);
    for (const char* text : c.sources) {
        sources.push_back(std::make_unique<CCaptureString>());
        sources.back()->Set(text);
        link.AddSource(sources.back().get());
    }
    link.AddDestination(&destination);

    EXPECT_STREQ(destination.Get(), c.expected);
}

// Empty source texts still get their separators, so two empty strings and c give ;;c. No sources
// give an empty string.
INSTANTIATE_TEST_SUITE_P(Table, StringMultiLinkTest,
                         testing::Values(SStringCase{", ", {"x", "y", "z"}, "x, y, z"},
                                         SStringCase{nullptr, {"x", "y", "z"}, "xyz"}, SStringCase{";", {"one"}, "one"},
                                         SStringCase{";", {"", "", "c"}, ";;c"}, SStringCase{", ", {}, ""}));

TEST(StringMultiLinkBehaviourTest, SourceAndSeparatorChangesRewriteEveryDestination)
{
    CCaptureString a;
    CCaptureString b;
    CCaptureString out;
    a.Set("a");
    b.Set("b");
    CMultipleCaptureStringLink link;
    link.SetEnabled(true);
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddDestination(&out);
    link.AddDestination(&b);  // b is also written, its own change included
    // Adding the destinations wrote the join of a and b, ab, to out and to b.
    EXPECT_STREQ(out.Get(), "ab");

    CChangeCounter outChanged;
    out.GetValueChangedEvent().AddListener(&outChanged);
    link.SetSeparator("-");
    EXPECT_STREQ(out.Get(), "a-ab");  // b was "ab" after the first transfer
    EXPECT_STREQ(b.Get(), "a-ab");
    link.SetSeparator("-");  // equal: nothing
    EXPECT_EQ(outChanged.GetCount(), 1);

    // a's change joins x with b's current a-ab and writes the result to out and to b.
    a.Set("x");
    EXPECT_STREQ(out.Get(), "x-a-ab");
    EXPECT_STREQ(b.Get(), "x-a-ab");
    EXPECT_EQ(outChanged.GetCount(), 2);
    out.GetValueChangedEvent().RemoveListener(&outChanged);
}

// ---- Curve multi-link ----

struct SCurveCase
{
    const char* name;
    const IFunctionsOperation* operation;  // null: the link's own sum
    float expectedAt2;                     // f(x) = x, g(x) = 4, at x = 2
};

class CurveMultiLinkTest : public testing::TestWithParam<SCurveCase>
{
};

TEST_P(CurveMultiLinkTest, FoldsTheSourceCurvesWithTheOperation)
{
    const SCurveCase& c = GetParam();
    CCaptureCurve f;  // the identity
    CCaptureCurve g;
    g.Set(Math::CConstantFunction(4));
    CCaptureCurve out;
    CMultipleCaptureCurveLink link;
    if (c.operation != nullptr)
        link.SetOperation(*c.operation);
    link.SetEnabled(true);
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddDestination(&out);

    EXPECT_FLOAT_EQ(out.Get().Evaluate(2), c.expectedAt2) << c.name;
    EXPECT_EQ(link.GetOperation().GetCount(), 0);  // the clones are gone between transfers
}

// Operations built on the library's difference, division and product. At x = 2: 2 - 4 = -2, 2 / 4
// = 0.5 and 2 * 4 = 8. With no operation, the sum gives 6.
const Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference> kDifference;
const Math::TFunctionsOperation<&Math::FunctionsLibrary::Division> kDivision;
const Math::TFunctionsOperation<&Math::FunctionsLibrary::Product> kProduct;

INSTANTIATE_TEST_SUITE_P(Table, CurveMultiLinkTest,
                         testing::Values(SCurveCase{"sum by default", nullptr, 6},
                                         SCurveCase{"difference", &kDifference, -2},
                                         SCurveCase{"division", &kDivision, 0.5f},
                                         SCurveCase{"product", &kProduct, 8}));

TEST(CurveMultiLinkBehaviourTest, DifferenceFollowsLaterSourceChanges)
{
    CCaptureCurve f;
    CCaptureCurve g;
    f.Set(Math::CConstantFunction(10));
    g.Set(Math::CConstantFunction(3));
    CCaptureCurve out;
    CMultipleCaptureCurveLink link;
    link.SetOperation(kDifference);
    link.SetEnabled(true);
    link.AddSource(&f);
    link.AddSource(&g);
    link.AddDestination(&out);
    link.AddDestination(&g);  // g is also a destination
    // 10 - 3 = 7, written to both destinations when g was added.
    EXPECT_FLOAT_EQ(out.Get().Evaluate(0), 7);
    EXPECT_FLOAT_EQ(g.Get().Evaluate(0), 7);  // a transfer without a changed source writes it too

    CChangeCounter outChanged;
    out.GetValueChangedEvent().AddListener(&outChanged);
    // f becomes the identity and g holds 7, so out becomes x - 7: at 5, 5 - 7 = -2.
    f.Set(*Math::GetIdentityFunction());
    EXPECT_FLOAT_EQ(out.Get().Evaluate(5), 5 - 7);
    EXPECT_FLOAT_EQ(g.Get().Evaluate(5), 5 - 7);  // its echo started no second transfer
    EXPECT_EQ(outChanged.GetCount(), 1);

    g.Set(Math::CConstantFunction(1));
    // With g set to 1, out becomes x - 1, which is 4 at 5.
    EXPECT_FLOAT_EQ(out.Get().Evaluate(5), 4);
    EXPECT_FLOAT_EQ(g.Get().Evaluate(5), 1);  // the changed source itself is skipped
    EXPECT_EQ(outChanged.GetCount(), 2);
    out.GetValueChangedEvent().RemoveListener(&outChanged);
}

TEST(CurveMultiLinkBehaviourTest, NoSourceWritesZeroEverywhere)
{
    CCaptureCurve out;
    CMultipleCaptureCurveLink link;
    link.SetEnabled(true);
    link.AddDestination(&out);
    // With no sources, every destination is written with the constant 0.
    EXPECT_EQ(out.Get().Evaluate(-3), 0);
    EXPECT_EQ(out.Get().Evaluate(7), 0);
}

TEST(CurveMultiLinkBehaviourTest, OperationIsCopiedAndTheCallersFunctionsStayItsOwn)
{
    // A product built with one preset factor, the constant 100.
    Math::TFunctionsOperation<&Math::FunctionsLibrary::Product> product(1, true);
    product.SetAt(0, new Math::CConstantFunction(100));
    CCaptureCurve f;
    f.Set(Math::CConstantFunction(2));
    CCaptureCurve out;
    CMultipleCaptureCurveLink link;
    link.AddSource(&f);
    link.AddDestination(&out);
    link.SetEnabled(true);
    // SetOperation copies the operation without the caller's preset factor. The transfer folds
    // only f, so out is 2, and the caller's product still holds its one factor.
    link.SetOperation(product);

    EXPECT_FLOAT_EQ(out.Get().Evaluate(0), 2);  // the copy holds only the sources
    EXPECT_EQ(product.GetCount(), 1);
    EXPECT_FLOAT_EQ(product.Evaluate(0), 100);

    link.SetOperation(link.GetOperation());  // its own operation: copied before it is replaced
    f.Set(Math::CConstantFunction(3));
    // After the operation is replaced by a copy of itself, the link still transfers: f's change to
    // 3 reaches out as 3.
    EXPECT_FLOAT_EQ(out.Get().Evaluate(0), 3);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
