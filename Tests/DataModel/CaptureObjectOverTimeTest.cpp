/*
 * Tests the objects that sample a capture object on a timer into a history over time: a curve of a
 * parameter's values, and a surface of a curve's copies. Each test drives a manual loop whose
 * timers and clock advance only through RunMs, so every sample time is exact. A history keeps its
 * samples in a ring sized from duration over refresh time. It puts the newest sample at time 0 and
 * older ones at negative times, interpolates between samples and falls back to a default before
 * the oldest one. The tests also pin which calls announce a change, how pausing and disconnecting
 * behave, and that destruction releases the timer.
 */
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CaptureSurfaceFromCurveOverTime.h"
#include "DataModel/CurveFromParamOverTime.h"

#include "support/TimedTestSupport.h"

#include "Math/Constant.h"

#include <climits>
#include <optional>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::DataModel::Testing;
using namespace Zephal::TestSupport;

// A parameter on [-100, 100] with its default and name, to sample.
class CSampledParam : public CCaptureParam
{
public:
    // The default of -7 lies inside the range, and the tests read it back wherever the history has
    // no sample.
    explicit CSampledParam(float defaultValue = -7.0f, const char* name = "Level")
    {
        GetParamInfo().SetMin(-100.0f);
        GetParamInfo().SetMax(100.0f);
        GetParamInfo().SetDefault(defaultValue);
        GetParamInfo().SetName(name);
    }
};

struct CCapacityCase
{
    const char* name;
    // An empty optional leaves the constructed value as it is; a set one calls the setter.
    std::optional<int> refreshMs;
    std::optional<int> durationMs;
    int refreshAfter;
    int ringSize;
    // The expected lower end of the time axis: minus the duration in seconds, or 0 for a duration
    // of 0 or less.
    float timeMin;
};

TEST(CurveFromParamOverTimeTest, TheHistoryIsSizedFromDurationAndRefreshTimeWithinSaneBounds)
{
    // Worked rows: 10000 ms / 50 ms = 200 samples rounds up to 256 and 5000/50 = 100 to 128. A
    // refresh of 0 or less becomes 1 ms, so 10000 samples round up to 16384. A duration of 0 or
    // less still gives 2. INT_MAX ms at 1 ms is capped at 65536 samples, while the time axis keeps
    // the whole span, -2147483.647 s, which as a float is -2147483.75.
    const CCapacityCase cases[] = {
        {"as constructed: 10 s of 50 ms samples", {}, {}, 50, 256, -10.0f},
        {"5 s of 50 ms samples", {}, 5000, 50, 128, -5.0f},
        {"a refresh time of 0 samples every millisecond", 0, {}, 1, 16384, -10.0f},
        {"a negative refresh time too", -30, {}, 1, 16384, -10.0f},
        {"a duration of 0 still holds two samples", {}, 0, 50, 2, 0.0f},
        {"a negative duration counts as none", {}, -500, 50, 2, 0.0f},
        {"a huge duration is capped", 1, INT_MAX, 1, 1 << 16, -2147483.75f},
    };
    for (const CCapacityCase& test : cases) {
        SCOPED_TRACE(test.name);
        CManualLoop loop;
        CSampledParam param;
        CCurveFromParamOverTime history(param, loop.Timers(), &loop.Clock());
        if (test.refreshMs)
            history.SetRefreshTime(*test.refreshMs);
        if (test.durationMs)
            history.SetDuration(*test.durationMs);
        EXPECT_EQ(history.GetRefreshTime(), test.refreshAfter);
        EXPECT_EQ(history.GetHistory().GetRing().GetSize(), test.ringSize);
        EXPECT_EQ(history.GetHistory().GetRing().GetCount(), 0) << "resizing empties the history";
        // The x axis is time in seconds, from minus the duration up to 0 at the newest sample.
        const IConstParamInfo& time = history.GetInfo().GetXInfo();
        EXPECT_FLOAT_EQ(time.GetMin(), test.timeMin);
        EXPECT_EQ(time.GetMax(), 0.0f);
        EXPECT_STREQ(time.GetName(), "time");
        EXPECT_STREQ(time.GetUnit(), "s");
    }
}

TEST(CaptureSurfaceFromCurveOverTimeTest, IsConstructedForTenSecondsOfSamplesEveryHundredMilliseconds)
{
    CManualLoop loop;
    CCaptureCurve curve;
    CCaptureSurfaceFromCurveOverTime history(curve, loop.Timers(), &loop.Clock());
    EXPECT_EQ(history.GetRefreshTime(), 100);
    // 10000 ms / 100 ms = 100 samples, rounded up to 128.
    EXPECT_EQ(history.GetHistory().GetRing().GetSize(), 128);
    EXPECT_FLOAT_EQ(history.GetInfo().GetXInfo().GetMin(), -10.0f);
}

TEST(CurveFromParamOverTimeTest, TimeStampsFollowTheClockAlsoAcrossAPause)
{
    CManualLoop loop;
    CSampledParam param;
    CCurveFromParamOverTime history(param, loop.Timers(), &loop.Clock());
    CChangeCounter changes;
    history.GetValueChangedEvent().AddListener(&changes);

    // One sample per 50 ms tick, so the values 1, 2 and 3 land at -0.1, -0.05 and 0 s.
    for (float value : {1.0f, 2.0f, 3.0f}) {
        param.Set(value);
        loop.RunMs(50);
    }
    EXPECT_EQ(changes.GetCount(), 3);
    const Math::IFunction& curve = history.Get();
    EXPECT_EQ(&curve, &history.GetHistory()) << "the value is the history itself";
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 3.0f);
    // A time after the newest sample returns the newest value.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_NEAR(curve.Evaluate(-0.05f), 2.0f, 1e-4);
    // Halfway in time between 2 and 3 gives 2.5: the curve interpolates linearly.
    EXPECT_NEAR(curve.Evaluate(-0.025f), 2.5f, 1e-4);
    EXPECT_NEAR(curve.Evaluate(-0.1f), 1.0f, 1e-4);

    history.SetPaused(true);
    EXPECT_TRUE(history.IsPaused());
    param.Set(50.0f);
    // The clock keeps advancing by 3000 ms while paused, though no sample is taken.
    loop.RunMs(3000);
    EXPECT_EQ(changes.GetCount(), 3) << "paused ticks neither sample nor notify";
    history.SetPaused(false);
    param.Set(10.0f);
    loop.RunMs(50);
    EXPECT_EQ(changes.GetCount(), 4);
    // The sample after the pause lies 3.05 s after the one before it; the gap is interpolated.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 10.0f);
    // The sample 3 now lies at -3.05 s and 10 lies at 0, so the midpoint, -1.525 s, gives (3 + 10)
    // / 2 = 6.5.
    EXPECT_NEAR(curve.Evaluate(-3.05f), 3.0f, 1e-3);
    EXPECT_NEAR(curve.Evaluate(-1.525f), 6.5f, 1e-3);
    EXPECT_EQ(history.GetHistory().GetRing().GetCount(), 4);
}

TEST(CurveFromParamOverTimeTest, KeepsOnlyTheNewestSamplesItHasRoomFor)
{
    CManualLoop loop;
    CSampledParam param;
    CCurveFromParamOverTime history(param, loop.Timers(), &loop.Clock());
    // 300 ticks span 15 s, more than the ring holds; the last tick writes 300 % 100 = 0 and the
    // tick before it writes 99.
    for (int tick = 1; tick <= 300; ++tick) {
        param.Set(static_cast<float>(tick % 100));
        loop.RunMs(50);
    }
    // Bounds rather than an exact count: the oldest of the 300 samples have been dropped.
    EXPECT_GE(history.GetHistory().GetRing().GetCount(), 200);
    EXPECT_LT(history.GetHistory().GetRing().GetCount(), 300);
    EXPECT_FLOAT_EQ(history.Get().Evaluate(0.0f), 0.0f);
    EXPECT_NEAR(history.Get().Evaluate(-0.05f), 99.0f, 1e-3);
    // -14 s lies before the oldest sample still kept.
    EXPECT_FLOAT_EQ(history.Get().Evaluate(-14.0f), -7.0f) << "before the oldest sample: the default";
}

TEST(CurveFromParamOverTimeTest, ConnectAndDisconnectKeepTheSamplesAndChangeTheDefaults)
{
    CManualLoop loop;
    CSampledParam first(-7.0f, "First");
    CSampledParam second(-120.0f, "Second");
    CCurveFromParamOverTime history(first, loop.Timers(), &loop.Clock());
    CChangeCounter changes;
    history.GetValueChangedEvent().AddListener(&changes);
    EXPECT_STREQ(history.GetInfo().GetYInfo().GetName(), "First");
    EXPECT_FLOAT_EQ(history.Get().Evaluate(0.0f), -7.0f) << "no sample: the parameter's default";

    first.Set(5.0f);
    // Two ticks at 5 give two samples and two notifications, both counted before Connect.
    loop.RunMs(100);
    history.Connect(second);
    EXPECT_STREQ(history.GetInfo().GetYInfo().GetName(), "Second");
    // Before the oldest sample the default now comes from the new source, -120, even though that
    // lies outside the range CSampledParam sets.
    EXPECT_FLOAT_EQ(history.Get().Evaluate(-5.0f), -120.0f);
    EXPECT_FLOAT_EQ(history.Get().Evaluate(0.0f), 5.0f) << "the old samples stay";
    EXPECT_EQ(changes.GetCount(), 2) << "connecting announces nothing";

    history.Disconnect();
    EXPECT_EQ(history.GetSource(), nullptr);
    // With no source, the value before the oldest sample is 0.
    EXPECT_FLOAT_EQ(history.Get().Evaluate(-5.0f), 0.0f);
    loop.RunMs(500);
    EXPECT_EQ(changes.GetCount(), 2) << "a disconnected history neither samples nor notifies";
    // Both samples taken from the first parameter are still kept.
    EXPECT_EQ(history.GetHistory().GetRing().GetCount(), 2);
}

TEST(CaptureSurfaceFromCurveOverTimeTest, RecordsCopiesOfTheCurveWithItsAxes)
{
    CManualLoop loop;
    CCaptureCurve curve;
    CCurveInfo axes;
    CParamInfo x(kParamReal, 10.0f, 22000.0f, 1000.0f, "Frequency", "Hz", "", nullptr, 1);
    CParamInfo y(kParamReal, -120.0f, 0.0f, -120.0f, "Level", "dB", "", nullptr, 1);
    curve.GetCurveInfo().SetXInfo(x);
    curve.GetCurveInfo().SetYInfo(y);
    CCaptureSurfaceFromCurveOverTime history(curve, loop.Timers(), &loop.Clock());
    // The surface puts time on x, the curve's x axis on y and the curve's y axis on z.
    EXPECT_STREQ(history.GetInfo().GetYInfo().GetName(), "Frequency");
    EXPECT_STREQ(history.GetInfo().GetZInfo().GetName(), "Level");
    // Evaluate takes the time first, then the curve's x.
    EXPECT_FLOAT_EQ(history.Get().Evaluate(0.0f, 500.0f), -120.0f) << "no sample: the y default";

    curve.Set(Math::CConstantFunction(-60.0f));
    loop.RunMs(100);
    curve.Set(Math::CConstantFunction(-20.0f));
    loop.RunMs(100);
    const Math::IBinaryFunction& surface = history.Get();
    EXPECT_FLOAT_EQ(surface.Evaluate(0.0f, 500.0f), -20.0f);
    // Linear between -60 at -0.1 s and -20 at 0 s: -0.05 s gives -40 and -0.075 s gives -50.
    EXPECT_NEAR(surface.Evaluate(-0.05f, 500.0f), -40.0f, 1e-3);
    EXPECT_NEAR(surface.Evaluate(-0.075f, 500.0f), -50.0f, 1e-3);
    EXPECT_FLOAT_EQ(surface.Evaluate(-0.1f, 500.0f), -120.0f) << "at the oldest sample: the default";
    // Recording does not put the history into a capture gesture.
    EXPECT_FALSE(history.IsCaptured());
}

// The surface history announces the reshaping calls that the curve history keeps quiet about.
TEST(CaptureObjectOverTimeTest, WhichCallsAnnounceAChangeDiffersBetweenTheTwoHistories)
{
    CManualLoop loop;
    CSampledParam param;
    CCaptureCurve curve;
    CCurveFromParamOverTime curveHistory(param, loop.Timers(), &loop.Clock());
    CCaptureSurfaceFromCurveOverTime surfaceHistory(curve, loop.Timers(), &loop.Clock());
    CChangeCounter curveChanges;
    CChangeCounter surfaceChanges;
    CChangeCounter captures;
    curveHistory.GetValueChangedEvent().AddListener(&curveChanges);
    surfaceHistory.GetValueChangedEvent().AddListener(&surfaceChanges);
    // One counter collects the begin and end capture events of both histories, so the final zero
    // shows that no step opens or closes a gesture.
    for (Core::IConstCapture* capture :
         {static_cast<Core::IConstCapture*>(&curveHistory), static_cast<Core::IConstCapture*>(&surfaceHistory)}) {
        capture->GetBeginCaptureEvent().AddListener(&captures);
        capture->GetEndCaptureEvent().AddListener(&captures);
    }

    struct CStep
    {
        const char* name;
        std::function<void()> curveCall;
        std::function<void()> surfaceCall;
        int surfaceNotifications;
    };
    // The steps run in order on the same objects, so Disconnect follows a Connect and the later
    // setters change histories that are already running.
    const CStep steps[] = {
        {"Connect", [&] { curveHistory.Connect(param); }, [&] { surfaceHistory.Connect(curve); }, 1},
        {"Disconnect", [&] { curveHistory.Disconnect(); }, [&] { surfaceHistory.Disconnect(); }, 1},
        {"SetDuration", [&] { curveHistory.SetDuration(2000); }, [&] { surfaceHistory.SetDuration(2000); }, 1},
        {"SetRefreshTime", [&] { curveHistory.SetRefreshTime(20); }, [&] { surfaceHistory.SetRefreshTime(20); }, 0},
    };
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.name);
        const int curveBefore = curveChanges.GetCount();
        const int surfaceBefore = surfaceChanges.GetCount();
        step.curveCall();
        step.surfaceCall();
        // The curve history announces none of the four calls.
        EXPECT_EQ(curveChanges.GetCount(), curveBefore);
        EXPECT_EQ(surfaceChanges.GetCount(), surfaceBefore + step.surfaceNotifications);
    }
    EXPECT_EQ(captures.GetCount(), 0);
}

TEST(CaptureObjectOverTimeTest, ARefusedSampleIsStillAnnounced)
{
    // A clock that stands still stamps every tick with the same time: the history keeps the first.
    CManualLoop loop;
    // A clock apart from the loop: the loop's timers still fire every 50 ms, but they read this
    // clock, which moves only through AdvanceMs.
    Desktop::CManualClock frozen;
    CSampledParam param;
    CCurveFromParamOverTime history(param, loop.Timers(), &frozen);
    CChangeCounter changes;
    history.GetValueChangedEvent().AddListener(&changes);
    frozen.AdvanceMs(1);
    param.Set(1.0f);
    loop.RunMs(50);
    param.Set(2.0f);
    loop.RunMs(50);
    // Both ticks notify, though the second sample carries the same time stamp and is not stored.
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(history.GetHistory().GetRing().GetCount(), 1);
    EXPECT_FLOAT_EQ(history.Get().Evaluate(0.0f), 1.0f);
}

TEST(CaptureObjectOverTimeTest, DestructionStopsTheTimer)
{
    CManualLoop loop;
    CSampledParam param;
    CCaptureCurve curve;
    {
        CCurveFromParamOverTime curveHistory(param, loop.Timers(), &loop.Clock());
        CCaptureSurfaceFromCurveOverTime surfaceHistory(curve, loop.Timers(), &loop.Clock());
        // Each history registers one timer with the loop.
        EXPECT_EQ(loop.TimerCount(), 2u);
    }
    EXPECT_EQ(loop.TimerCount(), 0u);
    // Running the loop after destruction must not reach the destroyed histories.
    loop.RunMs(200);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
