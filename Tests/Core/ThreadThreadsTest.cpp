/*
 * Checks a pthread-based thread wrapper and a thread that runs a single command. A gate event
 * keeps the worker blocked, which shows that timed joins return early, that only Join(-1) waits
 * for the body to finish, and that IsCurrentThread is true only inside the body. The static
 * helpers are also run on handles of threads created directly with pthread_create. CCounted uses
 * atomic counters because its Execute runs on the worker thread.
 */
#include "Core/Command.h"
#include "Core/Event.h"
#include "Core/Thread.h"

#include <atomic>
#include <chrono>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::System::CCommandThread;
using Zephal::System::CEvent;
using Zephal::System::CThread;

// Shared by the test and the worker: the test sets the gate to release the body, and the body
// reports back through the atomics.
struct CBody
{
    CEvent gate;
    std::atomic<bool> finished{false};
    std::atomic<bool> sawItself{false};
    // Filled in after the thread is built but before Start, so the body can ask the wrapper
    // whether it is running on it.
    CThread* thread = nullptr;
};

int RunBody(void* argument)
{
    auto* body = static_cast<CBody*>(argument);
    body->sawItself = body->thread->IsCurrentThread();
    body->gate.Wait(-1);
    body->finished = true;
    return 7;
}

TEST(ThreadThreadsTest, JoinWaitsOnlyWithMinusOne)
{
    CBody body;
    // With false the thread does not run until Start is called.
    CThread thread(&RunBody, &body, false);
    body.thread = &thread;
    EXPECT_FALSE(thread.IsCurrentThread());
    ASSERT_EQ(thread.Start(), 0);
    EXPECT_FALSE(thread.IsCurrentThread());
    const auto before = std::chrono::steady_clock::now();
    // Both timed joins return while the body is still blocked on the gate; the elapsed-time check
    // below bounds them under two seconds.
    thread.Join(0);
    thread.Join(5000);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
    EXPECT_FALSE(body.finished.load());
    body.gate.Set();
    // Join(-1) returns 0 after the body has finished, which is not the body's own return value of
    // 7.
    EXPECT_EQ(thread.Join(-1), 0);
    EXPECT_TRUE(body.finished.load());
    EXPECT_TRUE(body.sawItself.load());
}

int RecordHandle(void* argument)
{
    *static_cast<pthread_t*>(argument) = CThread::GetCurrentThreadHandle();
    return 0;
}

TEST(ThreadThreadsTest, StaticHelpersWorkOnRawHandles)
{
    pthread_t seen{};
    // With true the body runs without an explicit Start, as the command-thread case below also
    // relies on.
    CThread thread(&RecordHandle, &seen, true);
    thread.Join(-1);
    EXPECT_FALSE(CThread::IsSameThread(seen, CThread::GetCurrentThreadHandle()));
    EXPECT_TRUE(CThread::IsSameThread(CThread::GetCurrentThreadHandle(), pthread_self()));

    pthread_t raw;
    // The capture-less lambda fits the pthread start signature and uses the comma operator to run
    // RecordHandle and then return nullptr.
    ASSERT_EQ(pthread_create(
                  &raw, nullptr, [](void* argument) -> void* { return RecordHandle(argument), nullptr; }, &seen),
              0);
    // JoinThread works on a raw handle that no wrapper owns; the handle the thread recorded for
    // itself then matches it.
    EXPECT_EQ(CThread::JoinThread(raw), 0);
    EXPECT_TRUE(CThread::IsSameThread(seen, raw));
}

class CCounted : public ICommand
{
public:
    // The counters are static atomics because Execute and deletion may happen on the worker
    // thread.
    ~CCounted() override { destroyed.fetch_add(1); }
    void Execute() override { runs.fetch_add(1); }
    static inline std::atomic<int> runs{0};
    static inline std::atomic<int> destroyed{0};
};

TEST(ThreadThreadsTest, CommandThreadRunsItsCommandAndDeletesItOnlyWhenOwned)
{
    CCounted::runs = 0;
    CCounted::destroyed = 0;
    CCounted kept;
    {
        // The third argument false leaves the stack command undeleted, and nothing runs until
        // Start.
        CCommandThread thread(&kept, 0, false);
        EXPECT_EQ(CCounted::runs.load(), 0);  // nothing before Start
        ASSERT_EQ(thread.Start(), 0);
        thread.Join(-1);
    }
    EXPECT_EQ(CCounted::runs.load(), 1);
    EXPECT_EQ(CCounted::destroyed.load(), 0);
    {
        // An owned command on a thread built with true runs once and is deleted by the time the
        // thread has been joined and destroyed.
        CCommandThread thread(new CCounted, 1, true);
        thread.Join(-1);
    }
    EXPECT_EQ(CCounted::runs.load(), 2);
    EXPECT_EQ(CCounted::destroyed.load(), 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
