/*
 * Tests CMessageLoop and CMessageLoopThread. Commands posted or sent from any thread run one at a
 * time on a single worker, in queue order. Send blocks its caller until the command has run, and a
 * timer runs a command again and again, measuring its period from the start of each tick. A flag
 * passed with each command says whether the loop deletes it after use; CCall counts its
 * destructions in a static atomic so tests can watch that. CEvent gates hold the worker busy so
 * work can be queued behind it.
 */
#include "Core/AsyncCommand.h"
#include "Core/Event.h"
#include "Core/MessageLoop.h"
#include "Core/MessageLoopThread.h"
#include "Core/SingletonInstance.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Clock = std::chrono::steady_clock;
using Zephal::Core::ICommand;
using Zephal::System::CEvent;
using Zephal::System::CMessageLoop;
using Zephal::System::CMessageLoopThread;
using Zephal::System::TAsyncCommand;

// A command made of a function.
class CCall : public ICommand
{
public:
    explicit CCall(std::function<void()> body) : m_Body(std::move(body)) {}
    ~CCall() override { destroyed.fetch_add(1); }
    void Execute() override { m_Body(); }
    // The counter is shared by every test, so tests compare how much it changed, never its
    // absolute value.
    static inline std::atomic<int> destroyed{0};

private:
    std::function<void()> m_Body;
};

// A journal written by the worker and read by the test thread.
class CJournal
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Entries.push_back(entry);
    }
    // Returns a copy taken under the lock, so the test thread sees a consistent snapshot while the
    // worker keeps adding.
    std::vector<std::string> Get()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Entries;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

// Polls every millisecond and returns false once the deadline passes, so a hung condition fails
// the test after 5 s instead of blocking it.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

double MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

TEST(MessageLoopThreadsTest, PostedCommandsRunInOrderAndASendQueuesBehindThem)
{
    CMessageLoopThread loop;
    CJournal journal;
    CEvent gate;
    // This command blocks the worker on the gate until the test sets it, so everything after it is
    // queued before any of it runs.
    loop.Post(new CCall([&] { gate.Wait(-1); }), true);
    for (const char* name : {"a", "b", "c"})
        loop.Post(new CCall([&journal, name] { journal.Add(name); }), true);
    std::thread sender([&] {
        CCall sent([&] { journal.Add("sent"); });
        // Sent from another thread while a, b and c are still queued; the expected journal puts it
        // after them, and Send returns only after it ran, so "returned" comes after "sent".
        loop.Send(&sent, false);
        journal.Add("returned");
    });
    // Gives the sender time to queue its Send while the worker is still blocked, so the test
    // really exercises a send waiting behind posts.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.Set();
    sender.join();
    EXPECT_EQ(journal.Get(), (std::vector<std::string>{"a", "b", "c", "sent", "returned"}));
}

TEST(MessageLoopThreadsTest, SendReturnsOnlyAfterTheCommandRan)
{
    CMessageLoopThread loop;
    for (int i = 0; i < 200; ++i) {
        bool ran = false;  // plain: the Send must order the write before the read
        CCall command([&ran] {
            // The yield widens the window in which a Send that returned too early would leave ran
            // still false.
            std::this_thread::yield();
            ran = true;
        });
        EXPECT_TRUE(loop.Send(&command, false));
        ASSERT_TRUE(ran);
    }
    bool ownedRan = false;
    const int destroyedBefore = CCall::destroyed.load();
    // With ownership passed, Send still returns after the body ran, but the delete may happen
    // later on the worker, hence the wait for one more destruction.
    loop.Send(new CCall([&ownedRan] { ownedRan = true; }), true);
    EXPECT_TRUE(ownedRan);
    EXPECT_TRUE(WaitUntil([&] { return CCall::destroyed.load() == destroyedBefore + 1; }));
}

TEST(MessageLoopThreadsTest, SendFromTheWorkerRunsNestedAtOnce)
{
    CMessageLoopThread loop;
    CJournal journal;
    std::thread::id outerThread;
    std::thread::id innerThread;
    CCall outer([&] {
        outerThread = std::this_thread::get_id();
        journal.Add("outer begins");
        CCall inner([&] {
            innerThread = std::this_thread::get_id();
            journal.Add("inner");
        });
        // A Send from the worker runs the command right there; queuing it would make the worker
        // wait for itself.
        loop.Send(&inner, false);
        loop.Send(new CCall([&] { journal.Add("owned inner"); }), true);
        journal.Add("outer ends");
    });
    loop.Send(&outer, false);
    EXPECT_EQ(journal.Get(), (std::vector<std::string>{"outer begins", "inner", "owned inner", "outer ends"}));
    // Both commands ran on one thread, and that thread is the worker, not the test thread.
    EXPECT_EQ(outerThread, innerThread);
    EXPECT_NE(outerThread, std::this_thread::get_id());
}

TEST(MessageLoopThreadsTest, StopFromInsideACommandKeepsTheRestForTheNextStart)
{
    CMessageLoopThread loop;
    CJournal journal;
    loop.Post(new CCall([&] {
                  loop.Stop();  // returns at once on the worker
                  journal.Add("stopper");
              }),
              true);
    // Queued behind the stopper, this stays in the queue and does not run while the loop is
    // stopped.
    loop.Post(new CCall([&] { journal.Add("later"); }), true);
    // Stop returned at once inside the command, so the worker winds down afterwards; the test
    // waits until it has.
    ASSERT_TRUE(WaitUntil([&] { return !loop.IsActive(); }));
    EXPECT_EQ(journal.Get(), (std::vector<std::string>{"stopper"}));

    loop.Start();
    CCall marker([&] { journal.Add("marker"); });
    loop.Send(&marker, false);
    // After the restart the kept "later" runs first, and marker's Send returns only once both have
    // run.
    EXPECT_EQ(journal.Get(), (std::vector<std::string>{"stopper", "later", "marker"}));
}

TEST(MessageLoopThreadsTest, StartRightAfterAStopFromInsideACommandKeepsOneWorker)
{
    CMessageLoopThread loop;
    std::mutex mutex;
    std::vector<std::thread::id> workers;
    auto recordWorker = [&] {
        std::lock_guard<std::mutex> guard(mutex);
        workers.push_back(std::this_thread::get_id());
    };
    for (int round = 0; round < 200; ++round) {
        // Stopped from inside, restarted by the owner while the old worker may still be leaving.
        CEvent stopped;
        loop.Post(new CCall([&] {
                      loop.Stop();
                      stopped.Set();
                      // The yield keeps the old worker busy a little longer, so the owner's Start
                      // often lands while it is still leaving.
                      std::this_thread::yield();
                  }),
                  true);
        stopped.Wait(-1);
        loop.Start();
        // Stopped and restarted from inside the same command: the worker simply carries on.
        CCall both([&] {
            loop.Stop();
            loop.Start();
            recordWorker();
        });
        loop.Send(&both, false);
        CCall after([&] { recordWorker(); });
        loop.Send(&after, false);
        std::lock_guard<std::mutex> guard(mutex);
        // The last two ids come from inside "both" and from "after"; stopping and restarting
        // within one command must not hand the loop to a new worker.
        ASSERT_EQ(workers[workers.size() - 1], workers[workers.size() - 2]) << round;
    }
    EXPECT_TRUE(loop.IsActive());
}

TEST(MessageLoopThreadsTest, DestructionDeletesQueuedOwnedCommandsWithoutRunningThem)
{
    std::atomic<int> runs{0};
    const int destroyedBefore = CCall::destroyed.load();
    {
        CMessageLoop loop;  // never started
        for (int i = 0; i < 5; ++i)
            loop.Post(new CCall([&runs] { runs.fetch_add(1); }), true);
        CCall notOwned([&runs] { runs.fetch_add(1); });
        loop.Post(&notOwned, false);
        // A timer on a loop that was never started must not fire either.
        loop.StartTimer(10, &notOwned);
    }
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(CCall::destroyed.load() - destroyedBefore, 6);  // five owned plus the local one
}

TEST(MessageLoopThreadsTest, CommandsPostedBeforeStartRunAfterIt)
{
    CMessageLoop loop;
    std::atomic<int> runs{0};
    loop.Post(new CCall([&runs] { runs.fetch_add(1); }), true);
    loop.Start();
    EXPECT_TRUE(WaitUntil([&] { return runs.load() == 1; }));
    loop.Stop();
    // A second Stop on a stopped loop has no effect.
    loop.Stop();
    EXPECT_FALSE(loop.IsActive());
}

// Records the start time of each tick; the body lasts bodyMs.
class CTimedTick : public ICommand
{
public:
    // Records the start time under the lock before sleeping, so intervals measure from one tick's
    // start to the next.
    explicit CTimedTick(int bodyMs) : m_BodyMs(bodyMs) {}
    void Execute() override
    {
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            m_Starts.push_back(Clock::now());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m_BodyMs));
    }
    std::vector<Clock::time_point> Starts()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return m_Starts;
    }
    size_t Count() { return Starts().size(); }

private:
    int m_BodyMs;
    std::mutex m_Mutex;
    std::vector<Clock::time_point> m_Starts;
};

TEST(MessageLoopThreadsTest, TimerPeriodIsMeasuredFromTheStartOfTheTick)
{
    CMessageLoopThread loop;
    CTimedTick tick(30);
    const auto started = Clock::now();
    loop.StartTimer(100, &tick);
    ASSERT_TRUE(WaitUntil([&] { return tick.Count() >= 4; }));
    ICommand* pointer = &tick;
    loop.StopTimer(pointer, false);
    const auto starts = tick.Starts();
    // With a 100 ms period the first tick comes no sooner than 95 ms after the start; the upper
    // bound of 400 allows for scheduling delay.
    EXPECT_GE(MillisecondsBetween(started, starts[0]), 95);
    EXPECT_LT(MillisecondsBetween(started, starts[0]), 400);
    for (size_t i = 1; i < starts.size(); ++i) {
        const double interval = MillisecondsBetween(starts[i - 1], starts[i]);
        EXPECT_GE(interval, 95) << i;
        EXPECT_LT(interval, 400) << i;  // about 100: the 30 ms body does not add up
    }
}

TEST(MessageLoopThreadsTest, LongTickIsFollowedAtOnceAndNoTickIsMadeUp)
{
    CMessageLoopThread loop;
    CTimedTick tick(150);
    const auto started = Clock::now();
    loop.StartTimer(100, &tick);
    ASSERT_TRUE(WaitUntil([&] { return tick.Count() >= 4; }));
    ICommand* pointer = &tick;
    loop.StopTimer(pointer, false);
    const double total = MillisecondsBetween(started, Clock::now());
    const auto starts = tick.Starts();
    for (size_t i = 1; i < starts.size(); ++i) {
        const double interval = MillisecondsBetween(starts[i - 1], starts[i]);
        // The 150 ms body outlasts the 100 ms period, so each tick starts when the previous one
        // ends, at least 145 ms apart.
        EXPECT_GE(interval, 145) << i;
        EXPECT_LT(interval, 450) << i;
    }
    // Catching up would crowd ticks together: at most one tick per 150 ms body, plus the first wait.
    EXPECT_LE(static_cast<double>(starts.size()), (total - 95) / 145 + 1);
}

TEST(MessageLoopThreadsTest, StartingATimerAgainRetimesIt)
{
    CMessageLoopThread loop;
    CTimedTick tick(0);
    loop.StartTimer(30, &tick);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto restarted = Clock::now();
    const size_t before = tick.Count();  // ticks of the first period may have come already
    // Restarting with 200 ms must discard the pending 30 ms schedule.
    loop.StartTimer(200, &tick);
    ASSERT_TRUE(WaitUntil([&] { return tick.Count() >= before + 2; }));
    const auto starts = tick.Starts();
    size_t first = 0;
    while (first < starts.size() && starts[first] < restarted)
        ++first;
    ASSERT_LT(first + 1, starts.size());
    // At most one tick of the old period could slip in while the restart was under way.
    if (MillisecondsBetween(restarted, starts[first]) < 5)
        ++first;
    // Apart from one possible old-period tick, the first tick after the restart waits the whole
    // new period.
    EXPECT_GE(MillisecondsBetween(restarted, starts[first]), 195);
    ICommand* pointer = &tick;
    loop.StopTimer(pointer, false);
}

TEST(MessageLoopThreadsTest, StopTimerWithoutATimerStillDeletesWhenAsked)
{
    CMessageLoopThread loop;
    ICommand* command = new CCall([] {});
    // With false, StopTimer leaves the caller's pointer alone even though no timer was running.
    loop.StopTimer(command, false);
    EXPECT_NE(command, nullptr);
    loop.StopTimer(command, true);
    // With true, the command is deleted and the caller's pointer, passed by reference, is set to
    // null.
    EXPECT_EQ(command, nullptr);
}

TEST(MessageLoopThreadsTest, TickMayStopAndDeleteItsOwnTimer)
{
    CMessageLoopThread loop;
    constexpr int kTimers = 500;
    std::atomic<int> ticks{0};
    for (int i = 0; i < kTimers; ++i) {
        // A heap slot lets the lambda reach its own command, which does not exist until after the
        // lambda is built; the tick frees the slot after stopping.
        ICommand** self = new ICommand*;
        *self = new CCall([&loop, &ticks, self] {
            ticks.fetch_add(1);
            ICommand** slot = self;
            loop.StopTimer(*slot, true);  // deletes this very command; the worker must not touch it
            delete slot;
        });
        // i % 3 spreads the periods over 0, 1 and 2 ms.
        loop.StartTimer(i % 3, *self);
    }
    ASSERT_TRUE(WaitUntil([&] { return ticks.load() == kTimers; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // No extra ticks appear after 20 more ms, so each self-stopped timer ticked exactly once.
    EXPECT_EQ(ticks.load(), kTimers);
}

TEST(MessageLoopThreadsTest, TickMayRestartItsOwnTimerAndStartOthers)
{
    CMessageLoopThread loop;
    std::atomic<int> selfTicks{0};
    std::atomic<int> otherTicks{0};
    CCall other([&] { otherTicks.fetch_add(1); });
    ICommand* selfPointer = nullptr;
    CCall self([&] {
        // Only on the first tick does it stop and restart its own timer and start another timer
        // from inside the tick; after that both must keep ticking.
        if (selfTicks.fetch_add(1) == 0) {
            loop.StopTimer(selfPointer, false);
            loop.StartTimer(1, selfPointer);
            loop.StartTimer(1, &other);
        }
    });
    selfPointer = &self;
    loop.StartTimer(1, &self);
    ASSERT_TRUE(WaitUntil([&] { return selfTicks.load() >= 3 && otherTicks.load() >= 3; }));
    ICommand* otherPointer = &other;
    loop.StopTimer(selfPointer, false);
    loop.StopTimer(otherPointer, false);
}

TEST(MessageLoopThreadsTest, StoppingATimerFromAnotherThreadWaitsForItsTick)
{
    CMessageLoopThread loop;
    std::atomic<int> ticks{0};
    for (int i = 0; i < 10000; ++i) {
        // The command is deleted by StopTimer: a tick still running afterwards would use it freed.
        ICommand* command = new CCall([&ticks] { ticks.fetch_add(1); });
        loop.StartTimer(0, command);
        // Yielding on every 16th round lets some ticks begin before StopTimer, so the race with a
        // running tick is actually hit.
        if (i % 16 == 0)
            std::this_thread::yield();
        loop.StopTimer(command, true);
        ASSERT_EQ(command, nullptr);
    }
    // At least one tick ran, so some rounds stopped a timer that had already fired.
    EXPECT_GT(ticks.load(), 0);
}

TEST(MessageLoopThreadsTest, AsyncCommandReturnsBeforeTheMemberRuns)
{
    struct CTarget
    {
        std::atomic<bool> ran{false};
        std::atomic<bool> onWorker{false};
        CMessageLoop* loop = nullptr;
        void Run()
        {
            onWorker = loop->IsWorkerThread();
            ran = true;
        }
    } target;
    CMessageLoopThread loop;
    target.loop = &loop;
    CEvent gate;
    // Keeps the worker blocked, so Execute can only queue the member call, not run it.
    loop.Post(new CCall([&] { gate.Wait(-1); }), true);
    TAsyncCommand<CTarget> async(&target, &CTarget::Run, &loop);
    async.Execute();
    EXPECT_FALSE(target.ran.load());
    gate.Set();
    CCall marker([] {});
    // The empty marker's Send returns after everything queued earlier, including the async call.
    loop.Send(&marker, false);
    EXPECT_TRUE(target.ran.load());
    EXPECT_TRUE(target.onWorker.load());
}

TEST(MessageLoopThreadsTest, ManyProducersAgainstOneLoop)
{
    CMessageLoopThread loop;
    constexpr int kProducers = 4;
    constexpr int kCommands = 2000;
    std::vector<int> lastSeen(kProducers, -1);  // written on the worker only
    std::atomic<bool> outOfOrder{false};
    std::atomic<int> total{0};
    std::atomic<int> sent{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kCommands; ++i) {
                loop.Post(new CCall([&, p, i] {
                              // Each producer's commands must run in the order that producer
                              // posted them, however they interleave with other producers.
                              if (lastSeen[p] != i - 1)
                                  outOfOrder = true;
                              lastSeen[p] = i;
                              total.fetch_add(1);
                          }),
                          true);
            }
        });
    }
    // Two extra threads mix Sends and timer starts and stops in with the posts.
    producers.emplace_back([&] {
        for (int i = 0; i < 300; ++i) {
            CCall command([&] { sent.fetch_add(1); });
            loop.Send(&command, false);
        }
    });
    producers.emplace_back([&] {
        for (int i = 0; i < 300; ++i) {
            ICommand* tick = new CCall([] {});
            loop.StartTimer(i % 2, tick);
            loop.StopTimer(tick, true);
        }
    });
    for (std::thread& producer : producers)
        producer.join();
    CCall marker([] {});
    // All producers have finished posting, so once this Send returns every one of the 8000 posted
    // commands has run.
    loop.Send(&marker, false);
    EXPECT_EQ(total.load(), kProducers * kCommands);
    EXPECT_EQ(sent.load(), 300);
    EXPECT_FALSE(outOfOrder.load());
}

TEST(MessageLoopThreadsTest, TimerSerializerRunsItsClientsOnTheWorker)
{
    CMessageLoopThread loop;
    std::atomic<int> onWorker{0};
    std::atomic<int> offWorker{0};
    CCall client([&] { (loop.IsWorkerThread() ? onWorker : offWorker).fetch_add(1); });
    // The serializer is only used from commands sent to the worker, and every client tick is
    // counted by the thread it ran on.
    CCall start([&] { loop.GetTimerSerializer().StartTimer(10, &client); });
    loop.Send(&start, false);
    ASSERT_TRUE(WaitUntil([&] { return onWorker.load() >= 3; }));
    ICommand* pointer = &client;
    CCall stop([&] { loop.GetTimerSerializer().StopTimer(pointer, false); });
    loop.Send(&stop, false);
    EXPECT_EQ(offWorker.load(), 0);
    // The test expects -1 once the only client has been stopped.
    EXPECT_EQ(loop.GetTimerSerializer().GetCommonPeriod(), -1);
}

TEST(MessageLoopThreadsTest, SharedLoopThreadIsCreatedByTheFirstUserAndJoinedByTheLast)
{
    using CSharedLoop = Zephal::Core::TSingletonInstance<CMessageLoopThread>;
    std::vector<std::thread> users;
    std::atomic<int> ran{0};
    for (int t = 0; t < 4; ++t) {
        users.emplace_back([&ran] {
            for (int i = 0; i < 20; ++i) {
                CSharedLoop user;
                // Each user acquires the shared loop for one Send; the expectations require the
                // instance to be gone once the last user has ended.
                user.Acquire();
                CCall command([&ran] { ran.fetch_add(1); });
                user.GetInstance()->Send(&command, false);
            }
        });
    }
    for (std::thread& user : users)
        user.join();
    // 4 threads × 20 iterations gives 80 commands.
    EXPECT_EQ(ran.load(), 80);
    EXPECT_EQ(CSharedLoop::GetInstance(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
