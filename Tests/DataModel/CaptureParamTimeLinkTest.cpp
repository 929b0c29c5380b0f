/*
 * Tests a link that moves a destination parameter toward its source's value, clamped to the
 * destination's range, over a duration, writing one step on each tick of a timer. The fixture runs
 * that timer on a run loop driven by a manual clock, so RunMs alone decides when steps happen, and
 * SWriteLog records every value the destination receives. The tests cover step values and the
 * exact final write, clamping, immediate moves at duration zero, restarting mid-move, stopping the
 * link and the refresh period. They also check that the end of a source gesture reaches the
 * destination only once the move is over, and that disconnecting or destroying the link leaves no
 * open capture, timer or listener.
 */
#include "DataModel/CaptureParamTimeLink.h"

#include "Support/EventRecorders.h"
#include "support/LinkTestParams.h"

#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel::Objects;
using Zephal::DataModel::Testing::CCountingParam;
using Zephal::Desktop::CManualClock;
using Zephal::Desktop::CRunLoop;
using Zephal::Desktop::CRunLoopTimerProvider;
using Zephal::TestSupport::CChangeCounter;

// The value a move from start to target writes after elapsedMs of 250: the step is computed in float.
float Glide(float start, float target, double elapsedMs)
{
    // Worked number used below: Glide(0, 100, 30) is 0 + 0.12f * 100 = 12, the first write of the
    // out-of-phase test.
    return start + static_cast<float>(elapsedMs / 250.0) * (target - start);
}

// A run loop on a manual clock: the test moves time, and the link's timer fires on the way.
class TimeLinkTest : public testing::Test
{
protected:
    // Pointing the loop at the manual clock makes timer firings depend only on how far the tests
    // advance time, not on wall time.
    TimeLinkTest() { m_Loop->SetClock(&m_Clock); }

    std::unique_ptr<CCaptureParamTimeLink> MakeLink(CCountingParam& source, CCountingParam& destination)
    {
        // The link gets the loop's timer provider for its steps and the same clock, so the elapsed
        // time it measures matches the ticks the loop delivers.
        auto link = std::make_unique<CCaptureParamTimeLink>(&m_Timers, &source, &destination, &m_Clock);
        link->SetEnabled(true);
        return link;
    }
    void RunMs(int ms) { m_Loop->RunForMs(static_cast<std::uint64_t>(ms)); }

    // Every value written to the parameter, in order.
    struct SWriteLog
    {
        explicit SWriteLog(CCountingParam& param) : m_Param(param)
        {
            m_Param.GetValueSetEvent().AddListener(&m_Listener);
        }
        ~SWriteLog() { m_Param.GetValueSetEvent().RemoveListener(&m_Listener); }

        CCountingParam& m_Param;
        std::vector<float> values;
        // Declared after m_Param and values so both exist when the lambda first runs; reading
        // Get() inside the set event logs the value as stored, including repeated equal values.
        CChangeCounter m_Listener{[this] { values.push_back(m_Param.Get()); }};
    };

    CManualClock m_Clock{1000000000u};
    std::shared_ptr<CRunLoop> m_Loop = std::make_shared<CRunLoop>();
    // Built from m_Loop, so m_Loop must be declared first: members initialise in declaration
    // order.
    CRunLoopTimerProvider m_Timers{m_Loop};
};

TEST_F(TimeLinkTest, MoveFollowsElapsedTimeAndEndsExactlyOnTarget)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    auto link = MakeLink(source, destination);
    EXPECT_EQ(link->GetRefreshTime(), 50);
    EXPECT_EQ(link->GetDuration(), 250.0);
    SWriteLog log(destination);

    source.Set(1);
    // Set only starts the move; with duration 250 nothing is written until a tick.
    EXPECT_TRUE(log.values.empty());  // the first step comes with the timer
    RunMs(400);
    // Ticks at 50, 100, 150, 200 and 250 ms give elapsed/250 = 0.2 to 1.0; the fifth write reaches
    // the target and ends the move, so the ticks up to 400 ms write nothing more.
    EXPECT_EQ(log.values, (std::vector<float>{0.2f, 0.4f, 0.6f, 0.8f, 1.0f}));
    EXPECT_FALSE(link->IsMoving());
}

TEST_F(TimeLinkTest, MoveOutOfPhaseWithTheTimerReachesTargetAtFirstTickAfterDuration)
{
    CCountingParam source(0, 100, 0);
    CCountingParam destination(0, 100, 0);
    auto link = MakeLink(source, destination);
    SWriteLog log(destination);
    RunMs(20);
    source.Set(100);  // ticks now come 30, 80, ... 280 ms into the move
    RunMs(400);
    std::vector<float> expected;
    for (const double elapsed : {30.0, 80.0, 130.0, 180.0, 230.0})
        expected.push_back(Glide(0, 100, elapsed));
    // At 280 ms the elapsed time passes the 250 ms duration, so that step writes the target itself
    // rather than an overshooting Glide value.
    expected.push_back(100.0f);
    ASSERT_EQ(log.values, expected);
    EXPECT_FLOAT_EQ(log.values[0], 12.0f);
}

struct SImmediateCase
{
    const char* name;
    float sourceMax;
    float sourceValue;
    float expected;
};

class TimeLinkImmediateTest : public TimeLinkTest, public testing::WithParamInterface<SImmediateCase>
{
};

TEST_P(TimeLinkImmediateTest, DurationZeroWritesTheClampedValueInTheSameCall)
{
    const SImmediateCase& c = GetParam();
    // A source range down to -50 lets the BelowRange value -20 through, so the clamp to 0 is done
    // by the link against the destination's range 0..100.
    CCountingParam source(-50, c.sourceMax, 0);
    CCountingParam destination(0, 100, 10);
    auto link = MakeLink(source, destination);
    link->SetDuration(0);
    SWriteLog log(destination);
    source.Set(c.sourceValue);
    // Duration zero writes in the Set call itself, so exactly one entry, already clamped: 150
    // becomes 100 and -20 becomes 0.
    EXPECT_EQ(log.values, std::vector<float>{c.expected});
    EXPECT_FALSE(link->IsMoving());
    RunMs(100);
    // The timer that keeps ticking afterwards adds no write.
    EXPECT_EQ(log.values.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(TimeLink, TimeLinkImmediateTest,
                         testing::Values(SImmediateCase{"InRange", 100, 42, 42},
                                         SImmediateCase{"AboveRange", 200, 150, 100},
                                         SImmediateCase{"BelowRange", 100, -20, 0}),
                         [](const testing::TestParamInfo<SImmediateCase>& info) {
                             // The case name becomes the test-name suffix, so it must consist of
                             // letters, digits and underscores only.
                             return std::string(info.param.name);
                         });

TEST_F(TimeLinkTest, SourceOutsideTheRangeGlidesToTheNearestBound)
{
    CCountingParam source(0, 200, 0);
    CCountingParam destination(0, 100, 0);
    auto link = MakeLink(source, destination);
    SWriteLog log(destination);
    // 150 lies inside the source's 0..200 but the move targets 100, the destination's maximum.
    source.Set(150);
    RunMs(300);
    ASSERT_EQ(log.values, (std::vector<float>{Glide(0, 100, 50), Glide(0, 100, 100), Glide(0, 100, 150),
                                              Glide(0, 100, 200), 100.0f}));
    // Third tick, 150 ms in: 0.6 * 100 = 60.
    EXPECT_FLOAT_EQ(log.values[2], 60.0f);
}

TEST_F(TimeLinkTest, ChangeMidMoveRestartsFromTheCurrentValueOverAFullDuration)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    auto link = MakeLink(source, destination);
    SWriteLog log(destination);
    source.Set(1);
    RunMs(100);
    ASSERT_EQ(log.values, (std::vector<float>{0.2f, 0.4f}));
    // At 100 ms the destination stands at 0.4; the new move starts there and runs a fresh 250 ms
    // rather than the 150 ms the old one had left.
    source.Set(0);
    RunMs(300);
    std::vector<float> expected{0.2f, 0.4f};
    for (const double elapsed : {50.0, 100.0, 150.0, 200.0})
        expected.push_back(Glide(0.4f, 0.0f, elapsed));
    expected.push_back(0.0f);
    EXPECT_EQ(log.values, expected);
}

TEST_F(TimeLinkTest, NoMoveWhenTheDestinationIsAlreadyThere)
{
    CCountingParam source(0, 200, 100);
    CCountingParam destination(0, 100, 100);
    auto link = MakeLink(source, destination);
    source.Set(150);  // clamps to 100, where the destination stands
    EXPECT_FALSE(link->IsMoving());
    RunMs(300);
    // No tick during 300 ms writes anything, since no move was started.
    EXPECT_EQ(destination.Writes(), 0);
}

TEST_F(TimeLinkTest, SteppingIsSetOnlyWhileAStepWrites)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    auto link = MakeLink(source, destination);
    std::vector<bool> stepping;
    // The listener reads the flag from inside the destination's value-changed event, so it sees
    // the state while a step is writing.
    CChangeCounter listener([&] { stepping.push_back(link->IsStepping()); });
    destination.GetValueChangedEvent().AddListener(&listener);
    source.Set(1);
    RunMs(300);
    // Five steps, each seen with the flag set; after the move it reads false again.
    EXPECT_EQ(stepping, std::vector<bool>(5, true));
    EXPECT_FALSE(link->IsStepping());
    destination.GetValueChangedEvent().RemoveListener(&listener);
}

TEST_F(TimeLinkTest, RunningMoveFinishesAfterDisablingOrPausing)
{
    // Disabling and pausing are checked alike: the move already running still reaches 1.0, but a
    // new source value starts nothing.
    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause);
        CCountingParam source(0, 1, 0);
        CCountingParam destination(0, 1, 0);
        auto link = MakeLink(source, destination);
        source.Set(1);
        RunMs(100);
        if (pause)
            link->SetPaused(true);
        else
            link->SetEnabled(false);
        RunMs(200);
        EXPECT_FLOAT_EQ(destination.Get(), 1.0f);
        source.Set(0);  // new moves need an active link
        RunMs(300);
        EXPECT_FLOAT_EQ(destination.Get(), 1.0f);
    }
}

TEST_F(TimeLinkTest, RefreshTimeSetsTheStepPeriod)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    auto link = MakeLink(source, destination);
    // With period 125 and duration 250 there are two ticks, at 125 and 250 ms, writing 0.5 and
    // 1.0.
    link->SetRefreshTime(125);
    SWriteLog log(destination);
    source.Set(1);
    RunMs(300);
    EXPECT_EQ(log.values, (std::vector<float>{0.5f, 1.0f}));

    link->SetRefreshTime(0);  // a period below 1 ms would stop the timer: taken as 1 ms
    EXPECT_EQ(link->GetRefreshTime(), 1);
    source.Set(0);
    RunMs(250);
    EXPECT_FLOAT_EQ(destination.Get(), 0.0f);
    // At 1 ms per step the move from 1 back to 0 takes 250 ticks, each writing, on top of the 2
    // earlier entries.
    EXPECT_EQ(log.values.size(), 2u + 250u);
}

TEST_F(TimeLinkTest, WithoutATimerOnlyImmediateMovesHappen)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    // A null timer provider leaves the link no way to step, so only duration-zero moves reach the
    // destination.
    CCaptureParamTimeLink link(nullptr, &source, &destination, &m_Clock);
    link.SetEnabled(true);
    link.SetDuration(0);
    source.Set(0.5f);
    EXPECT_FLOAT_EQ(destination.Get(), 0.5f);
}

// Gestures: the end of a source gesture reaches the destination once the move is over.
TEST_F(TimeLinkTest, CaptureEndWaitsForTheMoveToFinish)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    auto link = MakeLink(source, destination);
    float valueAtEnd = -1;
    CChangeCounter endListener([&] { valueAtEnd = destination.Get(); });
    destination.GetEndCaptureEvent().AddListener(&endListener);

    source.BeginCapture();
    // The begin of the source gesture is forwarded at once.
    EXPECT_TRUE(destination.IsCaptured());
    source.Set(1);
    source.EndCapture();
    // The source's end is held back while the move runs and recorded as pending.
    EXPECT_TRUE(destination.IsCaptured());
    EXPECT_TRUE(link->IsCaptureEndPending());
    RunMs(200);
    // At 200 ms the move is not yet done (0.8), so the destination stays captured.
    EXPECT_TRUE(destination.IsCaptured());
    RunMs(50);
    // The 250 ms tick writes the target and then delivers the held end.
    EXPECT_FALSE(destination.IsCaptured());
    EXPECT_FLOAT_EQ(valueAtEnd, 1.0f);  // ended at the step that wrote the target
    EXPECT_EQ(destination.Ends(), 1);
    destination.GetEndCaptureEvent().RemoveListener(&endListener);
}

TEST_F(TimeLinkTest, NewGestureBeforeTheMoveEndsCancelsThePendingEnd)
{
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    auto link = MakeLink(source, destination);
    source.BeginCapture();
    source.Set(1);
    source.EndCapture();
    RunMs(100);
    // A second gesture starting at 100 ms cancels the pending end, so the destination stays
    // captured through the rest of the move.
    source.BeginCapture();
    RunMs(300);
    EXPECT_TRUE(destination.IsCaptured());
    EXPECT_EQ(destination.Ends(), 0);
    // The destination was never released between the gestures, so its begin count stays 1.
    EXPECT_EQ(destination.Begins(), 1);
    source.EndCapture();  // no move running: delivered at once
    EXPECT_FALSE(destination.IsCaptured());
}

TEST_F(TimeLinkTest, GestureWithoutAMoveEndsAtOnce)
{
    // A click without a drag, or a drag that leaves the destination where it stands, must not
    // leave the destination held.
    CCountingParam source(0, 200, 100);
    // Source and destination both stand at 100, so neither the plain click nor Set(150), which
    // clamps to 100, starts a move.
    CCountingParam destination(0, 100, 100);
    auto link = MakeLink(source, destination);
    source.BeginCapture();
    source.EndCapture();
    EXPECT_FALSE(destination.IsCaptured());
    source.BeginCapture();
    source.Set(150);
    source.EndCapture();
    EXPECT_FALSE(destination.IsCaptured());
    // Both gestures deliver their end at once: two ends, none left pending.
    EXPECT_EQ(destination.Ends(), 2);
}

TEST_F(TimeLinkTest, LettingGoOfTheDestinationNeverLeavesItsCaptureOpen)
{
    enum ELetGo
    {
        kDisable,
        kDisconnect,
        kDestroy,
    };
    // Three ways to let go in the middle of a captured move, with the destination at 0.4 after 100
    // ms.
    for (const ELetGo letGo : {kDisable, kDisconnect, kDestroy}) {
        SCOPED_TRACE(letGo);
        CCountingParam source(0, 1, 0);
        CCountingParam destination(0, 1, 0);
        auto link = MakeLink(source, destination);
        source.BeginCapture();
        source.Set(1);
        RunMs(100);
        if (letGo == kDisable) {
            link->SetEnabled(false);
            EXPECT_TRUE(destination.IsCaptured());  // the running move still belongs to the gesture
        } else if (letGo == kDisconnect) {
            link->Disconnect();
            EXPECT_FALSE(destination.IsCaptured());  // the destination is gone from the link at once
        } else {
            link.reset();
            EXPECT_FALSE(destination.IsCaptured());
        }
        RunMs(300);
        EXPECT_FALSE(destination.IsCaptured());
        EXPECT_EQ(destination.Ends(), 1);
        // The disabled link finishes the move to 1.0; disconnecting or destroying stops it where
        // it stood, at 0.4.
        EXPECT_FLOAT_EQ(destination.Get(), letGo == kDisable ? 1.0f : 0.4f);
        source.EndCapture();
        // The source's own end arrives after the destination was released and adds no second end.
        EXPECT_EQ(destination.Ends(), 1);
    }
}

TEST_F(TimeLinkTest, DestroyedLinkLeavesNoTimerAndNoListener)
{
    // Under AddressSanitizer: a timer or listener left behind would run on freed memory.
    CCountingParam source(0, 1, 0);
    CCountingParam destination(0, 1, 0);
    // Counted relative to the starting number because the loop may already hold other timers.
    const std::size_t timersBefore = m_Loop->GetTimerCount();
    auto link = MakeLink(source, destination);
    // Each link adds one timer to the loop as it is built.
    EXPECT_EQ(m_Loop->GetTimerCount(), timersBefore + 1);
    source.Set(1);
    // Destroyed while a move is started but before any tick.
    link.reset();
    EXPECT_EQ(m_Loop->GetTimerCount(), timersBefore);
    RunMs(300);
    source.Set(0);
    source.BeginCapture();
    source.EndCapture();
    // Neither the started move nor the later value and gesture reach the destination.
    EXPECT_EQ(destination.Writes(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
