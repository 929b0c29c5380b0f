/*
 * Tests how CParamControl turns display positions in the range 0 to 1 into values of the
 * CCaptureParam it is connected to. They also cover how it pairs edit gestures with the
 * parameter's capture events, and how disabling, fine mode and the fine ratio change what it
 * writes and counts. The last tests cover what happens to an open gesture on reconnecting or
 * destroying the control. MakeParam builds each parameter from a CParamInfo and an initial value.
 * CEventSequence records event names in firing order, so most checks compare whole orderings.
 */
#include "DataModel/ParamControl.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/ParamInfo.h"

#include "Support/EventRecorders.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Controls::CParamControl;
using Zephal::TestSupport::CEventSequence;
using Zephal::TestSupport::Names;

// Returned through unique_ptr so the parameter keeps one address: the control is built from a
// reference to it and GetParam hands that same object back.
std::unique_ptr<CCaptureParam> MakeParam(int type, float min, float max, float defaultValue, float value)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetParamInfo().CopyFrom(CParamInfo(type, min, max, defaultValue, "Param", "", nullptr, nullptr, 0));
    param->Set(value);
    return param;
}

TEST(ParamControlTest, ADragBeginsWritesAndEndsInOrder)
{
    auto param = MakeParam(kParamReal, 0, 10, 0, 0);
    // Listening before the control exists puts the test's listeners on the parameter first.
    std::unique_ptr<CParamControl> controlHolder;
    CEventSequence events;
    events.Listen(param->GetBeginCaptureEvent(), "param begin");
    events.Listen(param->GetValueChangedEvent(), "param value");
    events.Listen(param->GetEndCaptureEvent(), "param end");
    controlHolder = std::make_unique<CParamControl>(*param);
    CParamControl& control = *controlHolder;
    events.Listen(control.GetBeginCaptureEvent(), "control begin");
    events.Listen(control.GetValueChangedEvent(), "control value");
    events.Listen(control.GetEndCaptureEvent(), "control end");
    // The control's parameter capture has its own begin and end events, recorded as "mirror".
    events.Listen(control.GetParamCapture().GetBeginCaptureEvent(), "mirror begin");
    events.Listen(control.GetParamCapture().GetEndCaptureEvent(), "mirror end");

    control.BeginEdit();
    EXPECT_TRUE(control.IsCaptured());
    EXPECT_TRUE(param->IsCaptured());
    // The position maps linearly onto 0..10, so 0.25 gives 2.5 and 0.75 gives 7.5.
    control.SetPosition(0.25f);
    EXPECT_FLOAT_EQ(param->Get(), 2.5f);
    control.SetPosition(0.75f);
    EXPECT_FLOAT_EQ(param->Get(), 7.5f);
    // GetValue reports the position, 0.75, not the parameter's value of 7.5.
    EXPECT_FLOAT_EQ(control.GetValue(), 0.75f);
    control.EndEdit();
    EXPECT_FALSE(control.IsCaptured());
    EXPECT_FALSE(param->IsCaptured());

    // Control events come before the parameter's on begin and end, and the mirror fires last; each
    // write fires the parameter's value event before the control's.
    EXPECT_EQ(events.GetNames(), (Names{"control begin", "param begin", "mirror begin", "param value", "control value",
                                        "param value", "control value", "control end", "param end", "mirror end"}));
}

TEST(ParamControlTest, GesturesArePairedNotCounted)
{
    auto param = MakeParam(kParamReal, 0, 1, 0, 0);
    CParamControl control(*param);
    CEventSequence events;
    events.Listen(param->GetBeginCaptureEvent(), "param begin");
    events.Listen(param->GetEndCaptureEvent(), "param end");

    // With no gesture open this ends nothing; BeginCapture below joins the open edit, and after
    // the first end EndCapture has nothing left to close, so exactly one begin and end pair
    // reaches the parameter.
    control.EndEdit();  // nothing open
    control.BeginEdit();
    control.BeginCapture();  // the capture face is the same gesture
    control.EndEdit();
    control.EndCapture();
    EXPECT_EQ(events.GetNames(), (Names{"param begin", "param end"}));
}

TEST(ParamControlTest, SetPositionClampsAndConvertsThroughTheConfiguration)
{
    struct Case
    {
        const char* name;
        int type;
        float min, max;
        float position;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Out-of-range positions clamp: NaN lands on the maximum, -infinity on 0. An integer parameter
    // snaps 0.34 of 0..10, that is 3.4, to 3, and a boolean splits at one half.
    const Case cases[] = {
        {"real middle", kParamReal, 0, 10, 0.5f, 5.0f},
        {"above the display", kParamReal, 0, 10, 1.5f, 10.0f},
        {"below the display", kParamReal, 0, 10, -0.2f, 0.0f},
        {"not a number", kParamReal, 0, 10, nan, 10.0f},
        {"infinite", kParamReal, 0, 10, -std::numeric_limits<float>::infinity(), 0.0f},
        {"integer snaps", kParamInteger, 0, 10, 0.34f, 3.0f},
        {"boolean upper half", kParamBoolean, 0, 1, 0.6f, 1.0f},
        {"boolean lower half", kParamBoolean, 0, 1, 0.4f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start value is the midpoint plus 0.25, 5.25 or 0.75, which matches no expected
        // result, so every case shows a real write.
        auto param = MakeParam(c.type, c.min, c.max, c.min, (c.min + c.max) / 2 + 0.25f);
        CParamControl control(*param);
        control.SetPosition(c.position);
        EXPECT_FLOAT_EQ(param->Get(), c.expected);
    }
}

// A display zoomed and offset to the ends of the float range maps positions to no number: the
// parameter keeps its value instead of taking its maximum.
TEST(ParamControlTest, APositionThatMapsToNoNumberWritesNothing)
{
    // Starting at 4 rather than at a range end makes an untouched value visible.
    auto param = MakeParam(kParamReal, 0, 10, 0, 4);
    CParamControl control(*param);
    control.SetZoom(std::numeric_limits<float>::max());
    control.SetOffset(std::numeric_limits<float>::max());
    // Guards the premise: if the mapping still gave a finite number, the test would prove nothing.
    ASSERT_FALSE(std::isfinite(control.PositionToValue(0.5f)));
    control.SetPosition(0.5f);
    EXPECT_FLOAT_EQ(param->Get(), 4.0f);
}

TEST(ParamControlTest, DisabledControlWritesNothingButKeepsGesturesPaired)
{
    auto param = MakeParam(kParamReal, 0, 10, 5, 2);
    CParamControl control(*param);
    CEventSequence events;
    events.Listen(control.GetEnableChangedEventProvider(), "enabled");
    events.Listen(param->GetBeginCaptureEvent(), "param begin");
    events.Listen(param->GetValueChangedEvent(), "param value");
    events.Listen(param->GetEndCaptureEvent(), "param end");

    // Disabling twice announces only once, as the single "enabled" name below shows.
    control.SetEnabled(false);
    control.SetEnabled(false);
    EXPECT_FALSE(control.IsEnabled());
    // While disabled, the gesture still reaches the parameter as a begin and end pair, but neither
    // SetPosition nor ResetToDefault writes, so the value stays 2.
    control.BeginEdit();
    control.SetPosition(0.9f);
    control.ResetToDefault();
    control.EndEdit();
    EXPECT_FLOAT_EQ(param->Get(), 2.0f);
    EXPECT_EQ(events.GetNames(), (Names{"enabled", "param begin", "param end"}));

    events.Clear();
    control.SetEnabled(true);
    // Once enabled again, the reset writes the default 5 and fires a single value event.
    control.ResetToDefault();
    EXPECT_FLOAT_EQ(param->Get(), 5.0f);
    // A reset opens no gesture of its own.
    EXPECT_EQ(events.GetNames(), (Names{"enabled", "param value"}));
}

TEST(ParamControlTest, FineModeRefinesTheStoredPositionsCount)
{
    struct Case
    {
        const char* name;
        int type;
        float min, max;
        std::function<void(CParamControl&)> setup;
        // False where the grid cannot be refined: continuous, already at the integer's natural
        // count, or boolean.
        bool fineAfterEntering;
        int stepsInFineMode, displayStepsInFineMode;
        int stepsAfterLeaving, displayStepsAfterLeaving;
        // How many changed events SetFineMode(true) fires: 1 when the count is refined, 0
        // otherwise.
        int changedOnEntering;
    };
    const auto elevenPositions = [](CParamControl& c) { c.SetSteps(11); };
    const auto zoomedGrid = [](CParamControl& c) {
        c.SetSteps(11);
        c.SetZoom(2);
    };
    // With a grid that keeps its density on screen, the displayed count includes the zoom; only
    // the stored count may be refined.
    const auto denseZoomedGrid = [](CParamControl& c) {
        c.SetSteps(11);
        c.SetZoom(2);
        c.SetZoomPositions(false);
    };
    const auto none = [](CParamControl&) {};
    // With the default fine ratio of 10, 11 stored positions become (11-1)*10+1 = 101. At zoom 2
    // the dense grid also displays (11-1)*2+1 = 21, or (101-1)*2+1 = 201 in fine mode. An integer
    // over 0..10 already has its natural 11 positions and gains none.
    const Case cases[] = {
        {"real, 11 positions", kParamReal, 0, 1, elevenPositions, true, 101, 101, 11, 11, 1},
        {"real, continuous", kParamReal, 0, 1, none, true, -1, -1, -1, -1, 0},
        {"integer at its natural count", kParamInteger, 0, 10, none, false, 11, 11, 11, 11, 0},
        {"integer below its natural count", kParamInteger, 0, 100, elevenPositions, true, 101, 101, 11, 11, 1},
        {"boolean", kParamBoolean, 0, 1, none, false, 2, 2, 2, 2, 0},
        {"real, zoomed grid", kParamReal, 0, 1, zoomedGrid, true, 101, 101, 11, 11, 1},
        {"real, dense zoomed grid", kParamReal, 0, 1, denseZoomedGrid, true, 101, 201, 11, 21, 1},
        {"integer, dense zoomed grid", kParamInteger, 0, 100, denseZoomedGrid, true, 101, 201, 11, 21, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto param = MakeParam(c.type, c.min, c.max, c.min, c.min);
        CParamControl control(*param);
        c.setup(control);
        CEventSequence events;
        events.Listen(control.GetChangedEvent(), "changed");

        control.SetFineMode(true);
        EXPECT_EQ(control.IsFineMode(), c.fineAfterEntering);
        EXPECT_EQ(control.GetSteps(), c.stepsInFineMode);
        EXPECT_EQ(control.GetDisplaySteps(), c.displayStepsInFineMode);
        EXPECT_EQ(events.Count("changed"), c.changedOnEntering);

        events.Clear();
        control.SetFineMode(false);
        EXPECT_FALSE(control.IsFineMode());
        EXPECT_EQ(control.GetSteps(), c.stepsAfterLeaving);
        EXPECT_EQ(control.GetDisplaySteps(), c.displayStepsAfterLeaving);
        // Leaving fine mode restores the original counts without a changed event.
        EXPECT_EQ(events.Count("changed"), 0);
    }
}

TEST(ParamControlTest, FinePositionIsKeptUntilTheNextChange)
{
    auto param = MakeParam(kParamReal, 0, 1, 0, 0);
    CParamControl control(*param);
    control.SetSteps(11);
    control.SetFineMode(true);
    // On the fine 101-position grid 0.43 is itself a position, so it is written unchanged.
    control.SetPosition(0.43f);
    EXPECT_FLOAT_EQ(param->Get(), 0.43f);
    EXPECT_FLOAT_EQ(control.GetValue(), 0.43f);
    control.SetFineMode(false);
    // Leaving fine mode keeps the fine position until the next write.
    EXPECT_FLOAT_EQ(control.GetValue(), 0.43f);
    control.SetPosition(0.43f);
    // The next write snaps to the 11-position grid, so 0.43 becomes 0.4.
    EXPECT_FLOAT_EQ(param->Get(), 0.4f);
    EXPECT_FLOAT_EQ(control.GetValue(), 0.4f);
}

TEST(ParamControlTest, FineRatio)
{
    auto param = MakeParam(kParamReal, 0, 1, 0, 0);
    CParamControl control(*param);
    // Defaults: a fine ratio of 10, with a step factor and page steps of 5.
    EXPECT_EQ(control.GetFineRatio(), 10);
    EXPECT_FLOAT_EQ(control.GetStepFactor(), 5.0f);
    EXPECT_FLOAT_EQ(control.GetPageSteps(), 5.0f);
    // Zero and negative ratios are raised to 1.
    control.SetFineRatio(0);
    EXPECT_EQ(control.GetFineRatio(), 1);
    control.SetFineRatio(-3);
    EXPECT_EQ(control.GetFineRatio(), 1);

    control.SetSteps(11);
    control.SetFineRatio(10);
    control.SetFineMode(true);
    control.SetFineRatio(4);  // re-applied to the live fine grid
    EXPECT_TRUE(control.IsFineMode());
    // (11-1)*4+1 = 41 positions.
    EXPECT_EQ(control.GetSteps(), 41);
    control.SetFineMode(false);
    EXPECT_EQ(control.GetSteps(), 11);

    // A grid too fine to count is refused rather than saturated, so that leaving fine mode
    // still gives the original count back.
    control.SetFineRatio(std::numeric_limits<int>::max());
    control.SetFineMode(true);
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetSteps(), 11);
}

// A gesture left open on a parameter would keep the host's parameter touched for good.
TEST(ParamControlTest, AnOpenGestureNeverOutlivesTheControlsHoldOnAParameter)
{
    auto first = MakeParam(kParamReal, 0, 10, 0, 0);
    auto second = MakeParam(kParamReal, 0, 10, 0, 0);
    CEventSequence events;
    events.Listen(first->GetBeginCaptureEvent(), "first begin");
    events.Listen(first->GetEndCaptureEvent(), "first end");
    events.Listen(second->GetBeginCaptureEvent(), "second begin");
    events.Listen(second->GetEndCaptureEvent(), "second end");
    auto control = std::make_unique<CParamControl>(*first);

    // Connecting while an edit is open ends the gesture on the first parameter, starts it on the
    // second, and keeps the control captured.
    control->BeginEdit();
    control->Connect(*second);
    EXPECT_TRUE(control->IsCaptured());
    EXPECT_FALSE(first->IsCaptured());
    EXPECT_TRUE(second->IsCaptured());
    control->EndEdit();
    EXPECT_EQ(events.GetNames(), (Names{"first begin", "first end", "second begin", "second end"}));

    events.Clear();
    control->BeginEdit();
    // Destroying the control with a gesture open ends that gesture on its parameter.
    control.reset();
    EXPECT_FALSE(second->IsCaptured());
    EXPECT_EQ(events.GetNames(), (Names{"second begin", "second end"}));
}

TEST(ParamControlTest, ConnectMovesWritesToTheNewParameter)
{
    auto first = MakeParam(kParamReal, 0, 10, 0, 0);
    auto second = MakeParam(kParamReal, 0, 100, 0, 0);
    auto control = std::make_unique<CParamControl>(*first);
    control->Connect(*second);
    EXPECT_EQ(&control->GetParam(), second.get());
    // Written before any gesture opens: 0.5 of 0..100 reaches the newly connected parameter as 50,
    // and the first keeps 0.
    control->SetPosition(0.5f);
    control->BeginEdit();
    EXPECT_FLOAT_EQ(second->Get(), 50.0f);
    EXPECT_TRUE(second->IsCaptured());
    EXPECT_FLOAT_EQ(first->Get(), 0.0f);
    EXPECT_FALSE(first->IsCaptured());
    control->EndEdit();
    // Under AddressSanitizer: the parameter the control left, and then the control, may go first.
    first.reset();
    control.reset();
    // Using the second parameter after the control is gone fires its events again, so
    // AddressSanitizer would flag any listener the control left behind.
    second->Set(1);
    second->BeginCapture();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
