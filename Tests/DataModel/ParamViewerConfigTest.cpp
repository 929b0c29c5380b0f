/*
 * Unit tests for CParamViewerConfig, which maps parameter values to display positions and back,
 * under settings for reversal, zoom and offset, response curve, log scale and step count. Each
 * test builds a CParamInfo with MakeInfo and wraps it in a configuration that keeps following that
 * description. Table-driven tests run every case through a fresh configuration, so no setting
 * carries over from one case to the next. CEventLog and CChangeCounter record which events each
 * call fires and in what order, so the tests can check that only effective changes notify.
 */
#include "DataModel/ParamViewerConfig.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ScaleFunctionPair.h"

#include "Support/EventRecorders.h"

#include "Math/Function.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CParamViewerConfig;
using Zephal::TestSupport::CChangeCounter;

// Only the kind, range and default vary between tests, and every other constructor argument is
// fixed. The default value matters only in RangeEndsAndTheDefaultFollowTheReverseFlag.
CParamInfo MakeInfo(int type, float min, float max, float defaultValue = 0.0f)
{
    return CParamInfo(type, min, max, defaultValue, "Param", "", nullptr, nullptr, 0);
}

// Records the order in which the configuration's events arrive.
struct CEventLog
{
    // The body runs after all members are built, in declaration order. So the vector and every
    // counter already exist when the listeners are added.
    explicit CEventLog(CParamViewerConfig& config)
    {
        config.GetReverseChangedEvent().AddListener(&reverse);
        config.GetZoomChangedEvent().AddListener(&zoom);
        config.GetOffsetChangedEvent().AddListener(&offset);
        config.GetChangedEvent().AddListener(&changed);
        config.GetParamInfoReplacedEvent().AddListener(&replaced);
    }
    // Declared before the counters so that it is constructed before any lambda that pushes into it
    // can run.
    std::vector<std::string> events;
    // Each counter appends its event's name, so comparing the vector checks both which events
    // fired and their order, such as "zoom" before "changed".
    CChangeCounter reverse{[this] { events.push_back("reverse"); }};
    CChangeCounter zoom{[this] { events.push_back("zoom"); }};
    CChangeCounter offset{[this] { events.push_back("offset"); }};
    CChangeCounter changed{[this] { events.push_back("changed"); }};
    CChangeCounter replaced{[this] { events.push_back("replaced"); }};
};

using Events = std::vector<std::string>;

TEST(ParamViewerConfigTest, MapsValuesAndPositionsThroughEverySetting)
{
    // Picks which mapping a case exercises, so a single table covers both directions and the
    // clamped variant.
    enum EDirection
    {
        kToPosition,         // ValueToPosition(input, false)
        kToClampedPosition,  // ValueToPosition(input, true)
        kToValue,            // PositionToValue(input)
    };
    struct Case
    {
        const char* name;
        int type;
        float min, max;
        std::function<void(CParamViewerConfig&)> setup;
        EDirection direction;
        float input;
        float expected;
        float tolerance;
    };
    // The setups build the settings a case needs on a fresh configuration. zoomed gives zoom 2
    // around offset 0.5, so value 0 maps to (0 - 0.5) * 2 + 0.5 = -0.5 and position 0 maps back to
    // 0.25.
    const auto none = [](CParamViewerConfig&) {};
    const auto reversed = [](CParamViewerConfig& c) { c.SetReverse(true); };
    const auto zoomed = [](CParamViewerConfig& c) {
        c.SetZoom(2.0f);
        c.SetOffset(0.5f);
    };
    // Curve 8 is expected to send position 0.5 to value 0.25 and value 0.25 back to position 0.5.
    const auto square = [](CParamViewerConfig& c) { c.SetResponseCurve(8); };
    const auto fastLog = [](CParamViewerConfig& c) { c.SetResponseCurve(0); };
    const auto log = [](CParamViewerConfig& c) { c.SetLogScale(true); };
    const auto threePositions = [](CParamViewerConfig& c) { c.SetSteps(3); };
    const auto onePosition = [](CParamViewerConfig& c) { c.SetSteps(0); };
    // Snapped and clamped results are compared with tolerance 0, since they must be exact.
    const float eps = 1e-6f;
    // Traced examples: integer 0..10 has 11 positions, so 3.4 snaps to position 0.3. With three
    // positions, -10..-5 at position 0.5 gives -7.5, which rounds away from zero to -8. Log scale
    // over 10..22000 puts position 0.5 at the geometric mean sqrt(10 * 22000), about 469.04. The
    // response-0 expectation is computed in double, so it gets the looser tolerance 1e-4.
    const Case cases[] = {
        {"linear real", kParamReal, 0, 1, none, kToClampedPosition, 0.25f, 0.25f, eps},
        {"linear real", kParamReal, 0, 1, none, kToValue, 0.25f, 0.25f, eps},
        {"linear real, wider range", kParamReal, -20, 20, none, kToPosition, 10.0f, 0.75f, eps},
        {"linear real, wider range", kParamReal, -20, 20, none, kToValue, 0.75f, 10.0f, eps},
        {"integer snaps the position", kParamInteger, 0, 10, none, kToPosition, 3.4f, 0.3f, eps},
        {"integer snaps the value", kParamInteger, 0, 10, none, kToValue, 0.34f, 3.0f, 0},
        {"integer rounds negative halves away from 0", kParamInteger, -10, -5, threePositions, kToValue, 0.5f, -8.0f,
         0},
        {"integer rounds positive halves away from 0", kParamInteger, 5, 10, threePositions, kToValue, 0.5f, 8.0f, 0},
        {"boolean upper half", kParamBoolean, 0, 1, none, kToValue, 0.6f, 1.0f, 0},
        {"boolean lower half", kParamBoolean, 0, 1, none, kToValue, 0.4f, 0.0f, 0},
        {"boolean 2..4 at 0", kParamBoolean, 2, 4, none, kToValue, 0.0f, 4.0f, 0},
        {"boolean 2..4 at 1", kParamBoolean, 2, 4, none, kToValue, 1.0f, 4.0f, 0},
        {"trigger snaps like a boolean", kParamTrigger, 0, 1, none, kToValue, 0.7f, 1.0f, 0},
        {"one position: every value at 0", kParamReal, 3, 5, onePosition, kToPosition, 4.7f, 0.0f, 0},
        {"one position: every position the minimum", kParamReal, 3, 5, onePosition, kToValue, 0.9f, 3.0f, 0},
        {"reversed minimum", kParamReal, 0, 10, reversed, kToPosition, 0.0f, 1.0f, eps},
        {"reversed maximum", kParamReal, 0, 10, reversed, kToPosition, 10.0f, 0.0f, eps},
        {"reversed back", kParamReal, 0, 10, reversed, kToValue, 0.2f, 8.0f, 1e-5f},
        {"zoom keeps the offset", kParamReal, 0, 1, zoomed, kToPosition, 0.5f, 0.5f, eps},
        {"zoom stretches below", kParamReal, 0, 1, zoomed, kToPosition, 0.0f, -0.5f, eps},
        {"zoom clamped below", kParamReal, 0, 1, zoomed, kToClampedPosition, 0.0f, 0.0f, 0},
        {"zoom stretches above", kParamReal, 0, 1, zoomed, kToPosition, 1.0f, 1.5f, eps},
        {"zoom clamped above", kParamReal, 0, 1, zoomed, kToClampedPosition, 1.0f, 1.0f, 0},
        {"zoom back", kParamReal, 0, 1, zoomed, kToValue, 0.0f, 0.25f, eps},
        {"response 8 forward", kParamReal, 0, 1, square, kToValue, 0.5f, 0.25f, eps},
        {"response 8 back", kParamReal, 0, 1, square, kToPosition, 0.25f, 0.5f, eps},
        {"response 0 bends fast", kParamReal, 0, 1, fastLog, kToValue, 0.1f,
         static_cast<float>(std::log(101.0) / std::log(1001.0)), 1e-4f},
        {"log minimum", kParamReal, 10, 22000, log, kToPosition, 10.0f, 0.0f, eps},
        {"log maximum", kParamReal, 10, 22000, log, kToPosition, 22000.0f, 1.0f, 1e-5f},
        {"log middle", kParamReal, 10, 22000, log, kToValue, 0.5f, 469.04f, 0.05f},
        {"log middle back", kParamReal, 10, 22000, log, kToPosition, 469.04f, 0.5f, 1e-4f},
        {"log of a negative quotient clamps to 0", kParamReal, 10, 22000, log, kToClampedPosition, -5.0f, 0.0f, 0},
        {"log with minimum 0: values at 0", kParamReal, 0, 100, log, kToPosition, 50.0f, 0.0f, 0},
        {"log with minimum 0: maximum at 0", kParamReal, 0, 100, log, kToPosition, 100.0f, 0.0f, 0},
        {"log with minimum 0: positions give 0", kParamReal, 0, 100, log, kToValue, 0.7f, 0.0f, 0},
        {"empty range maps to 0", kParamReal, 5, 5, none, kToPosition, 7.0f, 0.0f, 0},
    };
    // Each case gets its own description and configuration, so setups never accumulate.
    for (const Case& c : cases) {
        CParamInfo info = MakeInfo(c.type, c.min, c.max);
        CParamViewerConfig config(info);
        c.setup(config);
        float actual = 0.0f;
        switch (c.direction) {
        case kToPosition:
            actual = config.ValueToPosition(c.input, false);
            break;
        case kToClampedPosition:
            actual = config.ValueToPosition(c.input, true);
            break;
        case kToValue:
            actual = config.PositionToValue(c.input);
            break;
        }
        EXPECT_NEAR(actual, c.expected, c.tolerance) << c.name << " at " << c.input;
        // The mapping of many at once gives the same bits, in place too.
        float batch[2] = {c.input, c.input};
        const std::span<const float> in(batch, 1);
        const std::span<float> out(batch + 1, 1);
        switch (c.direction) {
        case kToPosition:
        case kToClampedPosition:
            config.ValuesToPositions(in, out, c.direction == kToClampedPosition);
            config.ValuesToPositions(std::span<const float>(batch), std::span<float>(batch, 1),
                                     c.direction == kToClampedPosition);
            break;
        case kToValue:
            config.PositionsToValues(in, out);
            config.PositionsToValues(std::span<const float>(batch), std::span<float>(batch, 1));
            break;
        }
        // bit_cast compares exact bits, so a -0 against a +0 counts as a mismatch here, although a
        // float comparison would pass it.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(batch[1]), std::bit_cast<std::uint32_t>(actual)) << c.name;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(batch[0]), std::bit_cast<std::uint32_t>(actual))
            << c.name << " in place";
    }
}

// Two configurations share a position mapping key exactly when every position maps to the same
// value through both; response functions a caller supplies give no key at all.
TEST(ParamViewerConfigTest, PositionMappingKeysDifferWithEverySettingThatMapsDifferently)
{
    using Zephal::DataModel::Controls::CPositionMappingKey;
    // Each case builds a second log-scale configuration over 10..22000, applies one change, and
    // states whether its key should still equal that of the unchanged first configuration.
    struct Case
    {
        const char* name;
        int type;
        float min, max;
        std::function<void(CParamViewerConfig&)> change;
        bool same;
    };
    const auto none = [](CParamViewerConfig&) {};
    // The first case checks that two untouched configurations agree. The second checks that the
    // key reflects only the current zoom and offset, not what they used to be. "kind" compares a
    // continuous real range with an integer one at its natural count of 21991 positions, which
    // maps differently.
    const Case cases[] = {
        {"alike", kParamReal, 10, 22000, none, true},
        {"zoom and offset back where they were", kParamReal, 10, 22000,
         [](CParamViewerConfig& c) {
             c.SetZoom(2.0f);
             c.SetOffset(0.3f);
             c.SetZoom(1.0f);
             c.SetOffset(0.0f);
         },
         true},
        {"zoom", kParamReal, 10, 22000, [](CParamViewerConfig& c) { c.SetZoom(2.0f); }, false},
        {"offset under a zoom", kParamReal, 10, 22000,
         [](CParamViewerConfig& c) {
             c.SetZoom(2.0f);
             c.SetOffset(0.25f);
         },
         false},
        {"linear scale", kParamReal, 10, 22000, [](CParamViewerConfig& c) { c.SetLogScale(false); }, false},
        {"reversed", kParamReal, 10, 22000, [](CParamViewerConfig& c) { c.SetReverse(true); }, false},
        {"response curve", kParamReal, 10, 22000, [](CParamViewerConfig& c) { c.SetResponseCurve(0); }, false},
        {"positions", kParamReal, 10, 22000, [](CParamViewerConfig& c) { c.SetSteps(5); }, false},
        {"range", kParamReal, 10, 20000, none, false},
        {"kind", kParamInteger, 10, 22000, [](CParamViewerConfig& c) { c.SetSteps(-1); }, false},
    };
    for (const Case& c : cases) {
        // Both configurations turn log scale on, so the "linear scale" case differs by turning it
        // off again.
        CParamInfo firstInfo = MakeInfo(kParamReal, 10, 22000);
        CParamViewerConfig first(firstInfo);
        first.SetLogScale(true);
        CParamInfo secondInfo = MakeInfo(c.type, c.min, c.max);
        CParamViewerConfig second(secondInfo);
        second.SetLogScale(true);
        c.change(second);
        CPositionMappingKey a, b;
        ASSERT_TRUE(first.GetPositionMappingKey(a)) << c.name;
        ASSERT_TRUE(second.GetPositionMappingKey(b)) << c.name;
        EXPECT_EQ(a == b, c.same) << c.name;
        // Equal keys must mean equal mappings, so the values are compared exactly at a spread of
        // positions, including both ends.
        if (c.same) {
            for (float p : {0.0f, 0.123f, 0.5f, 1.0f})
                EXPECT_EQ(first.PositionToValue(p), second.PositionToValue(p)) << c.name;
        }
    }
    // The range's description changing under the configuration changes the key.
    CParamInfo info = MakeInfo(kParamReal, 10, 22000);
    CParamViewerConfig followed(info);
    CPositionMappingKey before, after;
    ASSERT_TRUE(followed.GetPositionMappingKey(before));
    // The configuration follows its description, so changing the description's maximum alone must
    // change the key.
    info.SetMax(44000.0f);
    ASSERT_TRUE(followed.GetPositionMappingKey(after));
    EXPECT_FALSE(before == after);
    // Functions of the caller's may change or go; a built-in pair again gives a key.
    followed.SetResponseFunctions(Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction());
    // With caller-supplied functions no key exists, and GetPositionMappingKey reports this by
    // returning false.
    EXPECT_FALSE(followed.GetPositionMappingKey(after));
    followed.SetResponseCurve(3);
    EXPECT_TRUE(followed.GetPositionMappingKey(after));
}

// An integer that snaps to zero is +0, never -0 (whose "%.0f" text reads "-0"): at the start of a
// range from 0, in the middle of one around 0, with one position, and from just below zero.
TEST(ParamViewerConfigTest, IntegerPositionsNeverGiveANegativeZero)
{
    // A steps value of -1 leaves the natural count in place, as the loop below skips SetSteps for
    // it.
    struct Case
    {
        const char* name;
        float min, max;
        int steps;
        float position;
    };
    // For example, -10..10 at position 0.49 gives -0.2, which rounds to a zero that must come out
    // positive.
    const Case cases[] = {
        {"position 0 of 0..10", 0, 10, -1, 0.0f},
        {"middle of -1..1", -1, 1, -1, 0.5f},
        {"one position of 0..5", 0, 5, 0, 0.7f},
        {"just below zero in -10..10", -10, 10, -1, 0.49f},
    };
    for (const Case& c : cases) {
        CParamInfo info = MakeInfo(kParamInteger, c.min, c.max);
        CParamViewerConfig config(info);
        if (c.steps != -1)
            config.SetSteps(c.steps);
        const float value = config.PositionToValue(c.position);
        // EXPECT_EQ alone would accept -0, because -0 == 0, so the sign bit is checked separately.
        EXPECT_EQ(value, 0.0f) << c.name;
        EXPECT_FALSE(std::signbit(value)) << c.name;
    }
}

TEST(ParamViewerConfigTest, RangeEndsAndTheDefaultFollowTheReverseFlag)
{
    CParamInfo info = MakeInfo(kParamReal, 0, 10, 2.5f);
    CParamViewerConfig config(info);
    // Default 2.5 in 0..10 gives position 0.25, and reversal mirrors it to 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(config.GetDefaultPosition(false), 0.25f);
    EXPECT_FLOAT_EQ(config.GetRangeStartPosition(false), 0.0f);
    EXPECT_FLOAT_EQ(config.GetRangeEndPosition(false), 1.0f);
    config.SetReverse(true);
    EXPECT_FLOAT_EQ(config.GetDefaultPosition(false), 0.75f);
    EXPECT_FLOAT_EQ(config.GetRangeStartPosition(false), 0.0f);  // the position of 10
    EXPECT_FLOAT_EQ(config.GetRangeEndPosition(false), 1.0f);
    config.SetZoom(2.0f);
    // Zoom 2 around offset 0 puts the end of the range at 2 when unclamped, and the clamped call
    // brings it back to 1.
    EXPECT_FLOAT_EQ(config.GetRangeEndPosition(false), 2.0f);
    EXPECT_FLOAT_EQ(config.GetRangeEndPosition(true), 1.0f);
}

TEST(ParamViewerConfigTest, TheKindConstrainsThePositionsCount)
{
    struct Case
    {
        const char* name;
        int type;
        float min, max;
        int request;
        int expected;
        bool notifies;
    };
    // An integer 0..10 range has 11 natural positions, and a boolean or trigger has at most 2. A
    // request that is capped to the count already stored fires no "changed", while any request
    // that stores a new count fires it once.
    const Case cases[] = {
        {"integer above its span", kParamInteger, 0, 10, 50, 11, false},
        {"integer negative selects its span", kParamInteger, 0, 10, -1, 11, false},
        {"integer within its span", kParamInteger, 0, 10, 5, 5, true},
        {"integer 0 stores 1", kParamInteger, 0, 10, 0, 1, true},
        {"boolean at most 2", kParamBoolean, 0, 1, 5, 2, false},
        {"boolean 1", kParamBoolean, 0, 1, 1, 1, true},
        {"trigger at most 2", kParamTrigger, 0, 1, 3, 2, false},
        {"real any count", kParamReal, 0, 1, 1000, 1000, true},
        {"real 0 stores 1", kParamReal, 0, 1, 0, 1, true},
        {"real negative is continuous", kParamReal, 0, 1, -7, -1, false},
    };
    for (const Case& c : cases) {
        CParamInfo info = MakeInfo(c.type, c.min, c.max);
        CParamViewerConfig config(info);
        // A fresh counter per case, so each count covers just the one SetSteps call.
        CChangeCounter changed;
        config.GetChangedEvent().AddListener(&changed);
        config.SetSteps(c.request);
        EXPECT_EQ(config.GetDisplaySteps(), c.expected) << c.name;
        EXPECT_EQ(changed.GetCount(), c.notifies ? 1 : 0) << c.name;
    }
}

TEST(ParamViewerConfigTest, ResetStepsReturnsToTheNaturalCount)
{
    CParamInfo info = MakeInfo(kParamInteger, 0, 10);
    CParamViewerConfig config(info);
    // An integer range counts both of its ends: 10 - 0 + 1 = 11.
    EXPECT_EQ(config.GetNaturalSteps(), 11);
    config.SetSteps(3);
    config.ResetSteps();
    EXPECT_EQ(config.GetDisplaySteps(), 11);
    // A toggle switch asks for 2 positions on an integer parameter.
    config.SetSteps(2);
    // With 2 positions the value snaps to one end of the range, so 0.4 falls to 0 and 0.6 rises to
    // 10.
    EXPECT_FLOAT_EQ(config.PositionToValue(0.4f), 0.0f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.6f), 10.0f);
}

TEST(ParamViewerConfigTest, DisplayAndVisibleStepsFollowTheZoom)
{
    CParamInfo real = MakeInfo(kParamReal, 0, 1);
    CParamViewerConfig continuous(real);
    // -1 marks a continuous mapping, for both the display count and the visible count.
    EXPECT_EQ(continuous.GetDisplaySteps(), -1);
    EXPECT_FLOAT_EQ(continuous.GetVisibleSteps(), -1.0f);

    CParamInfo integer = MakeInfo(kParamInteger, 0, 10);
    CParamViewerConfig config(integer);
    config.SetZoom(2.0f);
    EXPECT_EQ(config.GetDisplaySteps(), 11);
    // With zoom positions kept, 11 positions span the whole range and zoom 2 shows half of them:
    // (11 - 1) / 2 + 1 = 6.
    EXPECT_FLOAT_EQ(config.GetVisibleSteps(), 6.0f);
    config.SetZoomPositions(false);
    // Without zoom positions, the grid refines by the zoom: (11 - 1) * 2 + 1 = 21 positions, of
    // which (21 - 1) / 2 + 1 = 11 are visible.
    EXPECT_EQ(config.GetDisplaySteps(), 21);
    EXPECT_FLOAT_EQ(config.GetVisibleSteps(), 11.0f);
    // The finer grid shows in the mapping: 21 positions over the 0..10 range snap to halves,
    // and the integer kind rounds the value.
    EXPECT_FLOAT_EQ(config.ValueToPosition(5.0f, false), 1.0f - 0.0f);  // zoom 2, offset 0
    // Position 0.5 under zoom 2 is normalized 0.25, which is value 2.5 on the half-step grid and
    // rounds to 3 for the integer kind.
    EXPECT_FLOAT_EQ(config.PositionToValue(0.5f), 3.0f);                // 2.5 rounds away from 0
}

TEST(ParamViewerConfigTest, ZoomAndOffsetNotifyOnlyEffectiveChanges)
{
    CParamInfo info = MakeInfo(kParamReal, 0, 1);
    CParamViewerConfig config(info);
    CEventLog log(config);

    // A zoom below 1 is raised to 1, and notifies only because the requested value differed from
    // the stored one.
    config.SetZoom(0.5f);  // below 1: stores 1, but the request differed from 1
    EXPECT_FLOAT_EQ(config.GetZoom(), 1.0f);
    EXPECT_EQ(log.events, (Events{"zoom", "changed"}));

    log.events.clear();
    config.SetZoom(1.0f);
    // NaN and infinite zoom and NaN offset are ignored, as are requests equal to the stored
    // values, so none of these calls fires an event.
    config.SetZoom(std::numeric_limits<float>::quiet_NaN());
    config.SetZoom(std::numeric_limits<float>::infinity());
    config.SetOffset(0.0f);
    config.SetOffset(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.events.empty());
    EXPECT_FLOAT_EQ(config.GetZoom(), 1.0f);
    // Unchanged settings still map linearly, so 0.25 stays at 0.25.
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.25f, false), 0.25f);

    config.SetZoom(4.0f);
    config.SetOffset(0.25f);
    EXPECT_EQ(log.events, (Events{"zoom", "changed", "offset", "changed"}));
    EXPECT_FLOAT_EQ(config.GetOffset(), 0.25f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.25f, false), 0.25f);
    // Zoom 4 around offset 0.25 gives (0.5 - 0.25) * 4 + 0.25 = 1.25, and back from position 1
    // gives (1 - 0.25) / 4 + 0.25 = 0.4375.
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.5f, false), 1.25f);
    EXPECT_FLOAT_EQ(config.PositionToValue(1.0f), 0.4375f);
}

TEST(ParamViewerConfigTest, SettersNotifyAsDescribed)
{
    CParamInfo info = MakeInfo(kParamReal, 1, 100);
    CParamViewerConfig config(info);
    CEventLog log(config);

    // Reversal has its own event, which fires before the general "changed". A repeated call fires
    // nothing.
    config.SetReverse(true);
    config.SetReverse(true);
    EXPECT_TRUE(config.IsReverse());
    EXPECT_EQ(log.events, (Events{"reverse", "changed"}));

    log.events.clear();
    // Log scale and zoom positions have no event of their own, so each effective change shows up
    // as a single "changed".
    config.SetLogScale(true);
    config.SetLogScale(true);
    config.SetZoomPositions(false);
    config.SetZoomPositions(false);
    EXPECT_FALSE(config.GetZoomPositions());
    EXPECT_EQ(log.events, (Events{"changed", "changed"}));

    // The response pair is announced on every call, the same pair or not.
    log.events.clear();
    // Both identical SetResponseCurve calls notify, unlike the other setters.
    config.SetResponseCurve(6);
    config.SetResponseCurve(6);
    const Zephal::Math::IFunction* function = nullptr;
    const Zephal::Math::IFunction* inverse = nullptr;
    // Fetches the pair for curve 8 through the out parameters, so SetResponseFunctions receives a
    // built-in pair rather than one the caller made.
    Zephal::DataModel::GetScaleFunctionPair(8, function, inverse);
    config.SetResponseFunctions(function, inverse);
    EXPECT_EQ(log.events, (Events{"changed", "changed", "changed"}));
}

TEST(ParamViewerConfigTest, MissingResponseFunctionsActAsTheIdentity)
{
    CParamInfo info = MakeInfo(kParamReal, 0, 1);
    CParamViewerConfig config(info);
    config.SetResponseCurve(8);
    // A null pair replaces the squaring curve 8, and the mapping falls back to the identity.
    config.SetResponseFunctions(nullptr, nullptr);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.5f, false), 0.5f);
}

TEST(ParamViewerConfigTest, FollowsChangesOfItsDescription)
{
    CParamInfo info = MakeInfo(kParamInteger, 0, 10);
    CParamViewerConfig config(info);
    CChangeCounter changed;
    config.GetChangedEvent().AddListener(&changed);

    // Shrinking 0..10 to 0..4 lowers the natural count to 5, and the stored 11 follows it down.
    // Value 1 then sits at 1 / 4 = 0.25.
    info.SetMax(4);  // the natural count falls below the stored one
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(config.GetDisplaySteps(), 5);
    EXPECT_FLOAT_EQ(config.ValueToPosition(1.0f, false), 0.25f);

    config.SetSteps(3);
    info.SetMax(20);  // a wider span keeps a smaller count
    EXPECT_EQ(config.GetDisplaySteps(), 3);
    // Three positions over 0..20 are 0, 10 and 20, so position 1 is 20.
    EXPECT_FLOAT_EQ(config.PositionToValue(1.0f), 20.0f);

    info.SetType(kParamReal);  // a count is kept when the kind turns real
    EXPECT_EQ(config.GetDisplaySteps(), 3);
}

TEST(ParamViewerConfigTest, ReplacingTheDescriptionMovesTheListener)
{
    CParamInfo real = MakeInfo(kParamReal, 0, 1);
    CParamInfo boolean = MakeInfo(kParamBoolean, 0, 1);
    CParamViewerConfig config(real);
    CEventLog log(config);

    // Replacing the description fires "changed" before "replaced", and the step count adapts to
    // the new boolean kind.
    config.SetParamInfo(boolean);
    EXPECT_EQ(&config.GetParamInfo(), &boolean);
    EXPECT_EQ(config.GetDisplaySteps(), 2);
    EXPECT_EQ(log.events, (Events{"changed", "replaced"}));

    log.events.clear();
    real.SetMax(50);  // the former description is no longer followed
    EXPECT_TRUE(log.events.empty());
    // Only the new description's changes reach the configuration now.
    boolean.SetMax(2);
    EXPECT_EQ(log.events, (Events{"changed"}));
}

TEST(ParamViewerConfigTest, DestructionStopsListeningToTheDescription)
{
    CParamInfo info = MakeInfo(kParamReal, 0, 1);
    {
        CParamViewerConfig config(info);
    }
    // The test passes simply by not crashing or tripping a memory checker.
    info.SetMax(3);  // would reach the destroyed configuration if it still listened
    SUCCEED();
}

TEST(ParamViewerConfigTest, UnusableIntegerRangesGiveSafeCounts)
{
    struct Case
    {
        const char* name;
        float min, max;
        int natural;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The reversed range 10..0 gives a natural count of 0 - 10 + 1 = -9. Any negative natural
    // count displays as continuous, that is -1.
    const Case cases[] = {
        {"huge span saturates", 0, 1e20f, std::numeric_limits<int>::max()},
        {"infinite span saturates", 0, inf, std::numeric_limits<int>::max()},
        {"NaN maximum is continuous", 0, nan, -1},
        {"NaN minimum is continuous", nan, 10, -1},
        {"reversed range is continuous", 10, 0, -9},
    };
    for (const Case& c : cases) {
        CParamInfo info = MakeInfo(kParamInteger, c.min, c.max);
        CParamViewerConfig config(info);
        EXPECT_EQ(config.GetNaturalSteps(), c.natural) << c.name;
        const int expectedCount = c.natural < 0 ? -1 : c.natural;
        EXPECT_EQ(config.GetDisplaySteps(), expectedCount) << c.name;
        // The results are not checked here, and the calls only have to complete on these ranges.
        config.ValueToPosition(3.0f, true);
        config.PositionToValue(0.5f);
    }
}

TEST(ParamViewerConfigTest, AHugeZoomKeepsTheDisplayCountInRange)
{
    CParamInfo info = MakeInfo(kParamInteger, 0, 10);
    CParamViewerConfig config(info);
    config.SetZoomPositions(false);
    // With zoom positions off, the grid would be 10 * 1e30 + 1 positions, which must saturate to
    // the largest int.
    config.SetZoom(1e30f);
    EXPECT_EQ(config.GetDisplaySteps(), std::numeric_limits<int>::max());
    // Even at this zoom, a clamped position must still be a number.
    EXPECT_FALSE(std::isnan(config.ValueToPosition(5.0f, true)));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
