/*
 * Tests the animator that stands in front of a target parameter. A write to the animator is
 * clamped to the target's range and held at once, while the target glides toward it in linear
 * steps on a timer, by default every 50 ms over 250 ms. A move of the target from elsewhere is
 * copied back into the animator and ends the glide. The tests also follow the animator through
 * changes of target, enabling, pausing, refresh and duration settings, and capture gestures. Each
 * test runs a manual loop, so every glide step lands at an exact RunMs.
 */
#include "DataModel/CaptureParamAnimation.h"

#include "support/TimedTestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::DataModel::Testing;
using namespace Zephal::TestSupport;

// A parameter on [0, 100], as a host parameter the animator drives.
class CTarget : public CCaptureParam
{
public:
    // Only the maximum is set; writes below the range in these tests clamp to 0.
    explicit CTarget(float value)
    {
        GetParamInfo().SetMax(100.0f);
        GetParamInfo().SetName("Mix");
        Set(value);
    }
};

// The glide's steps, one per 50 ms tick over the default 250 ms, with the animator's own value.
struct CGlideCase
{
    const char* name;
    float from;
    float write;
    float animatorReads;
    // Five steps for the five 50 ms ticks, each covering a fifth of the distance: from 10 to 90
    // the target moves by 16 per step.
    std::vector<float> steps;
};

TEST(CaptureParamAnimationTest, AWriteGlidesTheTargetInStepsWhileTheAnimatorShowsTheGoal)
{
    // 150 clamps to 100, so from 10 each step is 18; -20 clamps to 0, so from 50 each step is -10;
    // NaN also ends at the minimum.
    const CGlideCase cases[] = {
        {"from 10 to 90", 10.0f, 90.0f, 90.0f, {26.0f, 42.0f, 58.0f, 74.0f, 90.0f}},
        {"above the range: to the maximum", 10.0f, 150.0f, 100.0f, {28.0f, 46.0f, 64.0f, 82.0f, 100.0f}},
        {"below the range: to the minimum", 50.0f, -20.0f, 0.0f, {40.0f, 30.0f, 20.0f, 10.0f, 0.0f}},
        {"not a number: to the minimum",
         50.0f,
         std::numeric_limits<float>::quiet_NaN(),
         0.0f,
         {40.0f, 30.0f, 20.0f, 10.0f, 0.0f}},
    };
    for (const CGlideCase& test : cases) {
        SCOPED_TRACE(test.name);
        CManualLoop loop;
        CTarget target(test.from);
        CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
        EXPECT_EQ(animator.Get(), test.from) << "starts where the target stands";
        CChangeCounter animatorChanges;
        animator.GetValueChangedEvent().AddListener(&animatorChanges);

        // The write is announced once, with its clamped value, before any timer tick.
        animator.Set(test.write);
        EXPECT_EQ(animator.Get(), test.animatorReads);
        EXPECT_EQ(animatorChanges.GetCount(), 1);
        EXPECT_EQ(target.Get(), test.from) << "nothing moves before the first step";
        for (std::size_t step = 0; step < test.steps.size(); ++step) {
            loop.RunMs(50);
            EXPECT_FLOAT_EQ(target.Get(), test.steps[step]) << "step " << step + 1;
            EXPECT_EQ(animator.Get(), test.animatorReads) << "the target's steps do not come back";
        }
        // Ticks after the glide has ended leave the target at the goal and announce nothing more.
        loop.RunMs(200);
        EXPECT_FLOAT_EQ(target.Get(), test.animatorReads);
        EXPECT_EQ(animatorChanges.GetCount(), 1);
    }
}

TEST(CaptureParamAnimationTest, OnlyWritesOfAnotherValueAreAnnounced)
{
    CManualLoop loop;
    CTarget target(40.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    CChangeCounter changes;
    animator.GetValueChangedEvent().AddListener(&changes);

    // Equal to the held value: no announcement and no glide.
    animator.Set(40.0f);
    EXPECT_EQ(changes.GetCount(), 0);
    loop.RunMs(300);
    EXPECT_EQ(target.Get(), 40.0f) << "no glide";

    animator.Set(150.0f);
    animator.Set(150.0f);
    EXPECT_EQ(changes.GetCount(), 2) << "150 differs from the held 100 each time";
    EXPECT_EQ(animator.Get(), 100.0f);
}

TEST(CaptureParamAnimationTest, AMoveOfTheTargetFromElsewhereStopsTheGlideThere)
{
    CManualLoop loop;
    CTarget target(10.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    animator.Set(90.0f);
    // Two of the five steps from 10 to 90: 10 + 2 * 16 = 42.
    loop.RunMs(100);
    EXPECT_FLOAT_EQ(target.Get(), 42.0f);

    target.Set(30.0f);  // host automation
    // The host's write reaches the animator at once.
    EXPECT_EQ(animator.Get(), 30.0f);
    loop.RunMs(300);
    EXPECT_EQ(target.Get(), 30.0f) << "the glide ended where the host put the target";
}

// An early return from a write must not leave the animator deaf to its target.
TEST(CaptureParamAnimationTest, AWriteOfTheCurrentValueLeavesTheAnimatorFollowingItsTarget)
{
    CManualLoop loop;
    CTarget target(20.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    // This write equals the held 20 and so takes the early return the test guards.
    animator.Set(20.0f);
    target.Set(65.0f);
    EXPECT_EQ(animator.Get(), 65.0f);
}

TEST(CaptureParamAnimationTest, DisabledTheTargetMovesInOneStepAndTheDurationWaitsForEnabling)
{
    CManualLoop loop;
    CTarget target(10.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    CChangeCounter enabledChanges;
    animator.GetEnableChangedEventProvider().AddListener(&enabledChanges);

    animator.SetEnabled(false);
    // Repeating the disabled state announces nothing, so the count stays at 1.
    animator.SetEnabled(false);
    EXPECT_EQ(enabledChanges.GetCount(), 1);
    EXPECT_FALSE(animator.IsEnabled());
    animator.Set(90.0f);
    EXPECT_EQ(target.Get(), 90.0f) << "one step, at once";
    EXPECT_EQ(animator.Get(), 90.0f);

    animator.SetDuration(500);
    animator.Set(30.0f);
    EXPECT_EQ(target.Get(), 30.0f) << "a duration set while disabled waits";

    animator.SetEnabled(true);
    EXPECT_EQ(enabledChanges.GetCount(), 2);
    animator.Set(80.0f);
    loop.RunMs(250);
    // From 30 to 80 over 500 ms, the value 250 ms in is 55.
    EXPECT_FLOAT_EQ(target.Get(), 55.0f) << "half way through 500 ms";
    loop.RunMs(250);
    EXPECT_FLOAT_EQ(target.Get(), 80.0f);
}

TEST(CaptureParamAnimationTest, TheRefreshTimeSetsTheStepPeriod)
{
    CManualLoop loop;
    CTarget target(0.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    EXPECT_EQ(animator.GetRefreshTime(), 50);
    // The duration stays 250 ms, so with 100 ms ticks each step is 40. The steps are 40 and 80,
    // and the third tick passes the end and lands on 100.
    animator.SetRefreshTime(100);
    EXPECT_EQ(animator.GetRefreshTime(), 100);
    animator.Set(100.0f);
    std::vector<float> steps;
    for (int tick = 0; tick < 3; ++tick) {
        loop.RunMs(100);
        steps.push_back(target.Get());
    }
    EXPECT_EQ(steps, (std::vector<float>{40.0f, 80.0f, 100.0f}));
}

TEST(CaptureParamAnimationTest, PausedWritesStayInTheAnimatorUntilResumed)
{
    CManualLoop loop;
    CTarget target(10.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    animator.SetPaused(true);
    EXPECT_TRUE(animator.IsPaused());
    animator.Set(90.0f);
    // While paused, no tick moves the target.
    loop.RunMs(300);
    EXPECT_EQ(target.Get(), 10.0f);

    target.Set(20.0f);
    EXPECT_EQ(animator.Get(), 20.0f) << "the target still reaches the animator";
    animator.Set(70.0f);
    animator.SetPaused(false);
    loop.RunMs(300);
    EXPECT_FLOAT_EQ(target.Get(), 70.0f) << "resuming glides to the animator's value";
}

TEST(CaptureParamAnimationTest, ItsCaptureIsForwardedToTheTarget)
{
    CManualLoop loop;
    CTarget target(0.0f);
    CCaptureParamAnimation animator(loop.Timers(), &target, &loop.Clock());
    CChangeCounter begins;
    animator.GetBeginCaptureEvent().AddListener(&begins);

    animator.BeginCapture();
    // A second BeginCapture while already captured announces nothing.
    animator.BeginCapture();
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_TRUE(animator.IsCaptured());
    EXPECT_TRUE(target.IsCaptured());
    animator.Set(50.0f);
    // The animator's gesture ends at once; the target's stays open until the glide finishes 250 ms
    // later.
    animator.EndCapture();
    EXPECT_FALSE(animator.IsCaptured());
    EXPECT_TRUE(target.IsCaptured()) << "the target's gesture ends with the glide";
    loop.RunMs(250);
    EXPECT_EQ(target.Get(), 50.0f);
    EXPECT_FALSE(target.IsCaptured());
}

TEST(CaptureParamAnimationTest, TheDescriptionIsTheTargetsAndFollowsIt)
{
    CManualLoop loop;
    CTarget target(25.0f);
    // With no target, min and max are both 0, so every write clamps to 0.
    CCaptureParamAnimation animator(loop.Timers(), nullptr, &loop.Clock());
    EXPECT_EQ(animator.GetInfo().GetMin(), 0.0f);
    EXPECT_EQ(animator.GetInfo().GetMax(), 0.0f);
    animator.Set(5.0f);
    EXPECT_EQ(animator.Get(), 0.0f) << "unconnected, every write yields 0";

    animator.Connect(target);
    EXPECT_STREQ(animator.GetInfo().GetName(), "Mix");
    EXPECT_EQ(animator.Get(), 25.0f);
    // A change to the target's range shows through the animator without reconnecting, and the next
    // write clamps to the new maximum.
    target.GetParamInfo().SetMax(200.0f);
    EXPECT_EQ(animator.GetInfo().GetMax(), 200.0f);
    animator.Set(150.0f);
    EXPECT_EQ(animator.Get(), 150.0f);
}

TEST(CaptureParamAnimationTest, ConnectingANewTargetReleasesTheOldOne)
{
    CManualLoop loop;
    CTarget first(10.0f);
    CTarget second(60.0f);
    {
        CCaptureParamAnimation animator(loop.Timers(), &first, &loop.Clock());
        animator.Connect(second);
        EXPECT_EQ(animator.GetTarget(), &second);
        EXPECT_EQ(animator.Get(), 60.0f);
        // After Connect, writes to the old target no longer reach the animator.
        first.Set(33.0f);
        EXPECT_EQ(animator.Get(), 60.0f) << "the old target is no longer heard";
        animator.Set(80.0f);
        loop.RunMs(250);
        EXPECT_FLOAT_EQ(second.Get(), 80.0f);
        EXPECT_EQ(first.Get(), 33.0f);
    }
    // A listener left behind would run on freed memory (AddressSanitizer).
    second.Set(5.0f);
    // A range change and further ticks must also find no listener or timer left by the destroyed
    // animator.
    second.GetParamInfo().SetMax(50.0f);
    loop.RunMs(100);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
