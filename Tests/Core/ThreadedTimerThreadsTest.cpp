/*
 * Checks a timer whose own worker thread posts ticks to an invoker. CBlockedInvoker acts as a
 * thread that never drains its queue: posted ticks pile up so they can be counted, run later or
 * dropped. The tests show that while a tick is still pending only one tick in seventeen is posted,
 * that ticks through a message loop run on that loop's worker, that ticks still queued after the
 * timer is destroyed do nothing, and that disabling joins the worker while enabling starts a new
 * one. WaitUntil polls these conditions because the worker runs at its own pace.
 */
#include "Core/Event.h"
#include "Core/MessageLoopThread.h"
#include "Core/ThreadedTimer.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Clock = std::chrono::steady_clock;
using Zephal::Core::ICommand;
using Zephal::System::CEvent;
using Zephal::System::CMessageLoopThread;
using Zephal::System::CThreadedTimer;
using Zephal::System::IThreadInvoker;

// The invoker of a blocked thread: posted commands only pile up until the test runs them.
class CBlockedInvoker : public IThreadInvoker
{
public:
    // Owned commands that were posted but never run are deleted when the invoker is destroyed.
    ~CBlockedInvoker() override { Drop(); }
    // Send runs the command at once on the caller's thread; only Post queues it.
    bool Send(ICommand* command, bool deleteAfter) override
    {
        command->Execute();
        if (deleteAfter)
            delete command;
        return true;
    }
    bool Post(ICommand* command, bool deleteAfter) override
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        m_Posted.emplace_back(command, deleteAfter);
        return true;
    }
    int Count()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        return static_cast<int>(m_Posted.size());
    }
    void RunAll()
    {
        // The queue is swapped out under the lock and run after the lock is released, so a command
        // that posts again does not try to take the non-recursive mutex a second time.
        std::deque<std::pair<ICommand*, bool>> batch;
        {
            std::lock_guard<std::mutex> guard(m_Mutex);
            batch.swap(m_Posted);
        }
        for (auto& [command, owned] : batch) {
            command->Execute();
            if (owned)
                delete command;
        }
    }
    // Deletes the owned queued commands without running them.
    void Drop()
    {
        std::lock_guard<std::mutex> guard(m_Mutex);
        for (auto& [command, owned] : m_Posted) {
            if (owned)
                delete command;
        }
        m_Posted.clear();
    }

private:
    std::mutex m_Mutex;
    std::deque<std::pair<ICommand*, bool>> m_Posted;
};

class CCounter : public ICommand
{
public:
    void Execute() override { count.fetch_add(1); }
    std::atomic<int> count{0};
};

// Checks the condition about every millisecond and returns false once the deadline has passed; the
// default limit is 5000 ms.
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

TEST(ThreadedTimerThreadsTest, BlockedMainLoopGetsOneTickPerSeventeen)
{
    CBlockedInvoker invoker;
    CCounter client;
    {
        // The second argument true makes the timer start enabled, with its worker running.
        CThreadedTimer timer(&invoker, true);
        const auto started = Clock::now();
        timer.StartTimer(10, &client);
        // The first tick is posted at once because nothing is pending yet.
        ASSERT_TRUE(WaitUntil([&] { return invoker.Count() >= 1; }));
        // The second post comes only after sixteen more ticks have been dropped while the first
        // one is still queued.
        ASSERT_TRUE(WaitUntil([&] { return invoker.Count() >= 2; }));
        // Sixteen ticks of 10 ms were dropped in between: at least 170 ms since the start.
        const double elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // The check allows 5 ms less than the 170 ms computed above.
        EXPECT_GE(elapsedMs, 165);
        ICommand* pointer = &client;
        // With false the stack client is not deleted.
        timer.StopTimer(pointer, false);
    }
    // The ticks still queued belong to a destroyed timer: running them does nothing.
    invoker.RunAll();
    // The client never ran, neither while the ticks were queued nor when they were run after the
    // timer was gone.
    EXPECT_EQ(client.count.load(), 0);
}

TEST(ThreadedTimerThreadsTest, TicksAreDeliveredOnTheInvokersThread)
{
    CMessageLoopThread main;
    std::atomic<int> onMain{0};
    std::atomic<int> elsewhere{0};
    // Adds to one counter or the other depending on whether Execute runs on the loop's worker
    // thread.
    class CWhere : public ICommand
    {
    public:
        CWhere(CMessageLoopThread& loop, std::atomic<int>& on, std::atomic<int>& off)
            : m_Loop(loop), m_On(on), m_Off(off)
        {
        }
        void Execute() override { (m_Loop.IsWorkerThread() ? m_On : m_Off).fetch_add(1); }

    private:
        CMessageLoopThread& m_Loop;
        std::atomic<int>& m_On;
        std::atomic<int>& m_Off;
    } where(main, onMain, elsewhere);

    // Created, started, stopped and deleted only from inside the loop, so every use happens on the
    // invoker's thread.
    CThreadedTimer* timer = nullptr;
    // The timer is used on the invoker's thread, as its owner would.
    struct CStep : ICommand
    {
        std::function<void()> body;
        void Execute() override { body(); }
    } step;
    step.body = [&] {
        timer = new CThreadedTimer(&main, true);
        timer->StartTimer(10, &where);
    };
    // Send runs the step on the loop thread; false keeps the stack step alive so it can be reused
    // below.
    main.Send(&step, false);
    ASSERT_TRUE(WaitUntil([&] { return onMain.load() >= 5; }));
    // Stopping and deleting also happen on the loop thread, so no tick can reach a deleted timer
    // from another thread.
    step.body = [&] {
        ICommand* pointer = &where;
        timer->StopTimer(pointer, false);
        delete timer;
    };
    main.Send(&step, false);
    // None of the five or more ticks ran on any thread other than the loop's worker.
    EXPECT_EQ(elsewhere.load(), 0);
}

TEST(ThreadedTimerThreadsTest, DisablingJoinsTheWorkerAndEnablingStartsANewOne)
{
    CBlockedInvoker invoker;
    CCounter client;
    CCounter changes;
    // Built disabled, so no worker runs yet even after StartTimer.
    CThreadedTimer timer(&invoker, false);
    // Counts enable-changed notifications.
    timer.GetEnableChangedEventProvider().AddListener(&changes);
    timer.StartTimer(10, &client);
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(invoker.Count(), 0);  // created disabled: no worker, no tick

    timer.SetEnabled(true);
    // Enabling again while already enabled sends no second notification.
    timer.SetEnabled(true);
    EXPECT_EQ(changes.count.load(), 1);
    ASSERT_TRUE(WaitUntil([&] { return invoker.Count() >= 1; }));

    // Disabling joins the worker; a repeated call changes nothing and does not notify.
    timer.SetEnabled(false);
    timer.SetEnabled(false);
    EXPECT_EQ(changes.count.load(), 2);
    // Runs the ticks still pending, so the count compared below includes every tick already
    // posted.
    invoker.RunAll();
    const int delivered = client.count.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_EQ(invoker.Count(), 0);  // the worker is gone
    EXPECT_EQ(client.count.load(), delivered);

    timer.SetEnabled(true);
    ASSERT_TRUE(WaitUntil([&] { return invoker.Count() >= 1; }));
    // The listener is removed and the client stopped while the restarted worker is still running.
    timer.GetEnableChangedEventProvider().RemoveListener(&changes);
    ICommand* pointer = &client;
    timer.StopTimer(pointer, false);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
