/*
 * Drives a CRunLoop on the test thread against a manual clock, so timers fire at exact virtual
 * times as RunForMs advances it. The fixture wires one loop to a clock, a timer provider and an
 * invoker. Commands are CCall objects that count their destructions, so tests can check who
 * deletes them. Tests cover timer timing and interleaving, which modes run calls and which run
 * timers, the order of queued calls, restarting and stopping timers (also from inside a tick),
 * tearing down provider and loop, per-thread loops, and pass observers that run at the end of each
 * pass.
 */
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::Desktop::CManualClock;
using Zephal::Desktop::CRunLoop;
using Zephal::Desktop::CRunLoopInvoker;
using Zephal::Desktop::CRunLoopTimerProvider;
using Zephal::Desktop::ERunLoopMode;

// Nanoseconds per millisecond: Now() and AddTimer work in these units, so loop->Now() / kMs gives
// ms, e.g. 1100000000 / kMs = 1100.
constexpr std::uint64_t kMs = 1000000;

class CCall : public ICommand
{
public:
    explicit CCall(std::function<void()> body) : m_Body(std::move(body)) {}
    // Counts every destruction across all CCalls; SetUp resets it, so each test sees only its own
    // deletions.
    ~CCall() override { ++destroyed; }
    void Execute() override { m_Body(); }
    static inline int destroyed = 0;

private:
    std::function<void()> m_Body;
};

// A loop of this thread on a manual clock, with its timer provider and invoker.
class RunLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CCall::destroyed = 0;
        loop->SetClock(&clock);
    }
    // A command that records the loop's time (in ms) each time it runs.
    CCall* Recorder(std::vector<std::uint64_t>& times)
    {
        return new CCall([this, &times] { times.push_back(loop->Now() / kMs); });
    }

    // Starts at 1000 ms, and RunForMs advances it, so the recorded times read as 1000 plus the
    // elapsed ms.
    CManualClock clock{1000 * kMs};
    std::shared_ptr<CRunLoop> loop = std::make_shared<CRunLoop>();
    // Members initialise in declaration order, so loop exists before the provider and the invoker
    // that take it.
    CRunLoopTimerProvider timers{loop};
    CRunLoopInvoker invoker{loop};
};

TEST_F(RunLoopTest, ManualClockFiresTimersAtTheirExactTimes)
{
    std::vector<std::uint64_t> times;
    ICommand* tick = Recorder(times);
    timers.StartTimer(100, tick);
    // After 99 ms the timer due at 1100 has not fired; one more ms reaches that time exactly.
    loop->RunForMs(99);
    EXPECT_TRUE(times.empty());
    loop->RunForMs(1);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1100}));
    loop->RunForMs(350);
    // 350 ms more reaches 1450, passing 1200, 1300 and 1400, so the timer keeps a fixed rhythm
    // from its start instead of drifting.
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1100, 1200, 1300, 1400}));
    EXPECT_EQ(loop->Now(), 1450 * kMs);
    // With true the provider deletes the command and nulls the caller's pointer, and no tick
    // follows.
    timers.StopTimer(tick, true);
    EXPECT_EQ(tick, nullptr);
    loop->RunForMs(1000);
    EXPECT_EQ(times.size(), 4u);
}

TEST_F(RunLoopTest, TimersOfDifferentPeriodsInterleaveByTime)
{
    std::vector<std::string> order;
    CCall fast([&] { order.push_back("30@" + std::to_string(loop->Now() / kMs - 1000)); });
    CCall slow([&] { order.push_back("50@" + std::to_string(loop->Now() / kMs - 1000)); });
    timers.StartTimer(30, &fast);
    timers.StartTimer(50, &slow);
    loop->RunForMs(100);
    // The fast timer fires at 30, 60 and 90 and the slow one at 50 and 100; no two share a time,
    // so the order follows time alone.
    EXPECT_EQ(order, (std::vector<std::string>{"30@30", "50@50", "30@60", "30@90", "50@100"}));
    ICommand* a = &fast;
    ICommand* b = &slow;
    // These commands live on the stack, so they are stopped with false and not deleted.
    timers.StopTimer(a, false);
    timers.StopTimer(b, false);
}

TEST_F(RunLoopTest, ModalModeRunsCallsButNoTimers)
{
    std::vector<std::uint64_t> times;
    ICommand* tick = Recorder(times);
    timers.StartTimer(100, tick);
    int calls = 0;
    invoker.Post(new CCall([&] { ++calls; }), true);
    // One call arrives through the invoker and one straight through PerformCall; Modal mode runs
    // both.
    loop->PerformCall(new CCall([&] { ++calls; }));

    loop->RunForMs(350, ERunLoopMode::Modal);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(times.empty());
    loop->RunForMs(100, ERunLoopMode::Tracking);
    EXPECT_TRUE(times.empty());

    // Back in the default mode the late timer fires once, and keeps its own rhythm afterwards.
    loop->RunOnce(ERunLoopMode::Default);
    // Due since 1100, the timer fires just once at 1450 instead of catching up on the missed
    // ticks, and its next tick at 1500 stays on the 100 ms grid counted from 1100.
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1450}));
    loop->RunForMs(50);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1450, 1500}));
    timers.StopTimer(tick, true);
}

TEST_F(RunLoopTest, CallsRunInOrderAndThoseAddedMeanwhileWaitForTheNextPass)
{
    std::vector<std::string> order;
    loop->PerformCall(new CCall([&] {
        order.push_back("a");
        loop->PerformCall(new CCall([&] { order.push_back("c"); }));
    }));
    loop->PerformCall(new CCall([&] { order.push_back("b"); }));
    // RunOnce returns how many calls it ran. c was queued while a ran, so this pass runs only a
    // and b.
    EXPECT_EQ(loop->RunOnce(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loop->RunOnce(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    // The loop deletes each call after running it: a, b and c make three.
    EXPECT_EQ(CCall::destroyed, 3);
}

TEST_F(RunLoopTest, NestedModalPassInsideACallKeepsTimersQuiet)
{
    std::vector<std::uint64_t> times;
    ICommand* tick = Recorder(times);
    timers.StartTimer(10, tick);
    ERunLoopMode seenInside = ERunLoopMode::Default;
    // Starts at 99, so the zero check fails if the outer call never runs.
    size_t firedDuringModal = 99;
    loop->PerformCall(new CCall([&] {
        // A modal dialog runs its own pass while the outer call is still running.
        loop->PerformCall(new CCall([&] { seenInside = loop->GetCurrentMode(); }));
        // RunForMs inside a call nests a modal pass that moves the clock 100 ms; the 10 ms timer
        // stays silent even though it is due.
        loop->RunForMs(100, ERunLoopMode::Modal);
        firedDuringModal = times.size();
    }));
    loop->RunOnce();
    EXPECT_EQ(seenInside, ERunLoopMode::Modal);
    EXPECT_EQ(firedDuringModal, 0u);
    // Once the dialog has ended, the outer default pass fires the late timer once.
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1100}));
    // The nested pass restores the outer mode when it returns.
    EXPECT_EQ(loop->GetCurrentMode(), ERunLoopMode::Default);
    timers.StopTimer(tick, true);
}

TEST_F(RunLoopTest, StartingAgainRestartsTheTimerWithTheNewPeriod)
{
    std::vector<std::uint64_t> times;
    ICommand* tick = Recorder(times);
    timers.StartTimer(100, tick);
    loop->RunForMs(50);
    // Starting a timer that already exists replaces its entry instead of adding a second one and
    // restarts it at 1050, so the next tick is at 1150, not 1100.
    timers.StartTimer(100, tick);
    EXPECT_EQ(loop->GetTimerCount(), 1u);
    loop->RunForMs(100);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1150}));
    // Restarting at 1150 with a 20 ms period gives ticks at 1170 and 1190 within the next 40 ms.
    timers.StartTimer(20, tick);
    loop->RunForMs(40);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1150, 1170, 1190}));
    timers.StopTimer(tick, true);
}

TEST_F(RunLoopTest, TickMayStopAndDeleteItsOwnTimer)
{
    int runs = 0;
    ICommand* tick = nullptr;
    // The lambda captures tick by reference, so StopTimer nulls the very pointer the test checks,
    // and the timer is deleted during its own tick.
    tick = new CCall([&] {
        ++runs;
        timers.StopTimer(tick, true);
    });
    timers.StartTimer(10, tick);
    loop->RunForMs(100);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(tick, nullptr);
    EXPECT_EQ(loop->GetTimerCount(), 0u);
}

TEST_F(RunLoopTest, ZeroPeriodFiresOnceAndKeepsItsEntry)
{
    std::vector<std::uint64_t> times;
    ICommand* tick = Recorder(times);
    // Period 0 fires once at the start time 1000 and never again, yet its entry stays until it is
    // stopped.
    timers.StartTimer(0, tick);
    loop->RunForMs(100);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{1000}));
    EXPECT_TRUE(timers.HasTimer(tick));
    timers.StopTimer(tick, true);
    EXPECT_FALSE(timers.HasTimer(tick));
}

TEST_F(RunLoopTest, StopTimerWithoutATimerDeletesOnlyWhenAsked)
{
    ICommand* command = new CCall([] {});
    // With no timer registered, false leaves both command and pointer alone, while true still
    // deletes it and nulls the pointer.
    timers.StopTimer(command, false);
    EXPECT_NE(command, nullptr);
    EXPECT_EQ(CCall::destroyed, 0);
    timers.StopTimer(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(CCall::destroyed, 1);
    // A null command is ignored, and no timer gets added.
    timers.StartTimer(10, nullptr);
    EXPECT_EQ(loop->GetTimerCount(), 0u);
}

TEST_F(RunLoopTest, DestroyingTheProviderStopsItsTimersWithoutDeletingCommands)
{
    int runs = 0;
    CCall tick([&] { ++runs; });
    {
        // The local provider's destructor removes its timers, so tick fires once at 1010 and not
        // in the next 100 ms; it deletes no command.
        CRunLoopTimerProvider local(loop);
        local.StartTimer(10, &tick);
        loop->RunForMs(10);
    }
    loop->RunForMs(100);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CCall::destroyed, 0);

    // A provider built on no loop accepts StartTimer but records no timer.
    CRunLoopTimerProvider inert(nullptr);
    inert.StartTimer(10, &tick);
    EXPECT_FALSE(inert.HasTimer(&tick));
}

TEST_F(RunLoopTest, TimerAddedForAllModesFiresInModalMode)
{
    int runs = 0;
    CCall tick([&] { ++runs; });
    // AddTimer takes an absolute first time and a period, both in ns, plus a mode mask. With
    // kAllModesMask the timer fires at 1010, 1020 and 1030 even in Modal mode.
    loop->AddTimer(loop->Now() + 10 * kMs, 10 * kMs, &tick, Zephal::Desktop::kAllModesMask);
    loop->RunForMs(30, ERunLoopMode::Modal);
    EXPECT_EQ(runs, 3);
}

TEST_F(RunLoopTest, DestroyingTheLoopDeletesItsPendingCalls)
{
    auto other = std::make_shared<CRunLoop>();
    int runs = 0;
    other->PerformCall(new CCall([&] { ++runs; }));
    other->PerformCall(new CCall([&] { ++runs; }));
    EXPECT_EQ(other->GetPendingCallCount(), 2u);
    // Dropping the last reference destroys the loop, which deletes both queued calls without
    // running them.
    other.reset();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(CCall::destroyed, 2);
}

TEST(RunLoopCurrentTest, EachThreadHasItsOwnLoop)
{
    // Repeated calls from one thread return the same loop, and that loop counts this thread as its
    // own.
    auto first = CRunLoop::GetCurrent();
    EXPECT_EQ(first, CRunLoop::GetCurrent());
    EXPECT_TRUE(first->IsLoopThread());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace

namespace {
namespace ZEPHAL_UNITY_ID {

TEST_F(RunLoopTest, PassObserversRunAfterTheCallsAndTimersOfEveryPass)
{
    std::vector<std::string> order;
    // The returned id is what RemovePassObserver takes later.
    const auto observer = loop->AddPassObserver([&] { order.push_back("end"); });
    loop->PerformCall(new CCall([&] { order.push_back("call"); }));
    loop->RunOnce();
    EXPECT_EQ(order, (std::vector<std::string>{"call", "end"}));
    order.clear();
    loop->RunOnce(ERunLoopMode::Modal);  // every mode, also when nothing ran
    EXPECT_EQ(order, (std::vector<std::string>{"end"}));
    order.clear();
    CCall tick([&] { order.push_back("tick"); });
    timers.StartTimer(10, &tick);
    loop->RunForMs(25);
    // Over 25 ms the passes at 1010 and 1020 each run a tick and then end, and one more pass with
    // nothing due still ends with end.
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "end", "tick", "end", "end"}));
    ICommand* stopped = &tick;
    timers.StopTimer(stopped, false);
    loop->RemovePassObserver(observer);
    order.clear();
    loop->RunOnce();
    EXPECT_TRUE(order.empty());
}

TEST_F(RunLoopTest, APassObserverMayRemoveItselfAndAddAnother)
{
    int first = 0;
    int second = 0;
    CRunLoop::ObserverId id = 0;
    id = loop->AddPassObserver([&] {
        ++first;
        // An observer may remove itself while it runs, so it runs just this once.
        loop->RemovePassObserver(id);
        loop->AddPassObserver([&] { ++second; });
    });
    loop->RunOnce();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);  // added during the pass: from the next one on
    loop->RunOnce();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
