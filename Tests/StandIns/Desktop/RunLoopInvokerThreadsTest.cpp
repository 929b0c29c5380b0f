/*
 * Exercises the run-loop invoker across threads: worker threads hand commands to a CRunLoop owned
 * by the test thread, which pumps it with RunUntil or RunOnce while the workers block in Send or
 * stream with Post. Each test builds a fresh loop and invoker. State the commands touch is written
 * on the loop thread and read only once the loop has stopped or the worker has been joined. The
 * tests check that sends run on the loop thread even in modal mode, that posts from several
 * producers keep each producer's order, that cancelling frees a waiting Send without running it,
 * and that a threaded timer's ticks arrive through the loop.
 */
#include "Core/Event.h"
#include "Core/ThreadedTimer.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopInvoker.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::Desktop::CRunLoop;
using Zephal::Desktop::CRunLoopInvoker;
using Zephal::Desktop::ERunLoopMode;
using Zephal::System::CEvent;
using Zephal::System::CThreadedTimer;

// Wraps a callable as an ICommand so each test can write its command inline; Execute only calls
// the stored function.
class CCall : public ICommand
{
public:
    explicit CCall(std::function<void()> body) : m_Body(std::move(body)) {}
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

TEST(RunLoopInvokerThreadsTest, SendFromAnotherThreadRunsOnTheLoopThreadEvenInModalMode)
{
    auto loop = std::make_shared<CRunLoop>();
    CRunLoopInvoker invoker(loop);
    std::atomic<bool> returned{false};
    bool ranOnLoop = false;  // written on the loop thread, read after Send returned
    std::thread sender([&] {
        CCall command([&] { ranOnLoop = loop->IsLoopThread(); });
        // The test expects Send to return only after the loop thread has run the command, which is
        // why ranOnLoop is read right afterwards without a lock.
        invoker.Send(&command, false);
        EXPECT_TRUE(ranOnLoop);
        returned = true;
    });
    // The loop pumps in Modal mode and stops once the sender has returned; if the send were never
    // served, RunUntil would give up and report false.
    EXPECT_TRUE(loop->RunUntil([&] { return returned.load(); }, ERunLoopMode::Modal, 5000));
    sender.join();
}

TEST(RunLoopInvokerThreadsTest, ProducersPostWhileTheLoopThreadPumps)
{
    auto loop = std::make_shared<CRunLoop>();
    CRunLoopInvoker invoker(loop);
    constexpr int kProducers = 4;
    constexpr int kCalls = 1000;
    std::vector<int> lastSeen(kProducers, -1);  // touched on the loop thread only
    int total = 0;
    bool outOfOrder = false;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kCalls; ++i) {
                invoker.Post(new CCall([&, p, i] {
                                 // Each producer's i-th call must directly follow its (i-1)-th.
                                 // Any gap or swap, e.g. seeing i=5 right after i=3, sets
                                 // outOfOrder for good.
                                 outOfOrder = outOfOrder || lastSeen[p] != i - 1;
                                 lastSeen[p] = i;
                                 ++total;
                             }),
                             true);
                // Every 100th post a producer also sends synchronously, so blocking sends are
                // mixed into the stream of posts from all four threads.
                if (i % 100 == 0) {
                    CCall synchronous([] {});
                    invoker.Send(&synchronous, false);
                }
            }
        });
    }
    // Stops once all 4 × 1000 = 4000 posted calls have run; the producers are joined only
    // afterwards.
    EXPECT_TRUE(loop->RunUntil([&] { return total == kProducers * kCalls; }, ERunLoopMode::Default, 20000));
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_FALSE(outOfOrder);
}

TEST(RunLoopInvokerThreadsTest, CancellingReleasesASendThatWaits)
{
    auto loop = std::make_shared<CRunLoop>();
    CRunLoopInvoker invoker(loop);
    std::atomic<bool> queued{false};
    std::atomic<bool> returned{false};
    std::atomic<bool> ran{false};
    std::thread sender([&] {
        CCall command([&] { ran = true; });
        queued = true;
        invoker.Send(&command, false);
        returned = true;
    });
    // queued is set just before Send, but only a pending count above zero shows the command is
    // really in the queue, so cancelling waits for that.
    while (invoker.GetPendingCount() == 0)
        std::this_thread::yield();
    // Cancelling must wake the blocked sender, so join returns without the loop ever having run.
    // The RunOnce after it shows the command was dropped, not merely deferred.
    invoker.CancelPending();
    sender.join();
    EXPECT_TRUE(returned.load());
    loop->RunOnce();
    EXPECT_FALSE(ran.load());
}

// The threaded timer delivers its ticks through the main-thread invoker; destroying it with ticks
// still queued leaves them harmless.
TEST(RunLoopInvokerThreadsTest, ThreadedTimerTicksArriveThroughTheRunLoop)
{
    auto loop = std::make_shared<CRunLoop>();
    CRunLoopInvoker invoker(loop);
    int ticks = 0;  // the loop thread only
    CCall client([&] {
        EXPECT_TRUE(loop->IsLoopThread());
        ++ticks;
    });
    // The timer is given the invoker so its ticks cross over to the loop thread, where the client
    // checks IsLoopThread on each one.
    auto timer = std::make_unique<CThreadedTimer>(&invoker, true);
    timer->StartTimer(5, &client);
    EXPECT_TRUE(loop->RunUntil([&] { return ticks >= 5; }, ERunLoopMode::Default, 5000));
    // Let ticks pile up unrun, then destroy the timer before the loop runs them.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ICommand* pointer = &client;
    // StopTimer takes the pointer by reference, hence the named variable; client lives on the
    // stack, and false is passed with it.
    timer->StopTimer(pointer, false);
    timer.reset();
    // Ticks queued during the 30 ms sleep may still sit in the loop, but running it now must not
    // raise the count.
    const int before = ticks;
    loop->RunOnce();
    EXPECT_EQ(ticks, before);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
