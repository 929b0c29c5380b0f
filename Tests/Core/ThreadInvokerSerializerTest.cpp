/*
 * Exercises a serializer that collects posted commands in a queue and runs them as one batch on
 * each tick of a timer, which it takes from a manual provider only between Start and Stop. Send
 * skips the queue and goes straight to the target invoker. CStep writes its name into a shared
 * journal and counts its destructions, so each test can see the run order and tell owned commands,
 * deleted after use, from borrowed ones that are left alone.
 */
#include "Core/ThreadInvokerSerializer.h"

#include "Support/FakeThreading.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::System::CThreadInvokerSerializer;
using Zephal::TestSupport::CManualTimerProvider;
using Zephal::TestSupport::CQueueInvoker;

// Each Execute appends the step's name to the journal first and then runs the optional extra
// action, which lets a step act on the serializer in the middle of a flush.
class CStep : public ICommand
{
public:
    CStep(std::vector<std::string>& journal, std::string name, std::function<void()> extra = {})
        : m_Journal(journal), m_Name(std::move(name)), m_Extra(std::move(extra))
    {
    }
    ~CStep() override { ++destroyed; }
    void Execute() override
    {
        m_Journal.push_back(m_Name);
        if (m_Extra)
            m_Extra();
    }
    // Shared by every CStep, stack ones included, so it counts all destructions; SetUp resets it
    // before each test.
    static inline int destroyed = 0;

private:
    // Held by reference, so the journal must outlive every step that writes to it.
    std::vector<std::string>& m_Journal;
    std::string m_Name;
    std::function<void()> m_Extra;
};

class ThreadInvokerSerializerTest : public ::testing::Test
{
protected:
    void SetUp() override { CStep::destroyed = 0; }

    std::vector<std::string> journal;
    CQueueInvoker target;
    CManualTimerProvider provider;
};

TEST_F(ThreadInvokerSerializerTest, PostedCommandsWaitForTheFirstFlushAfterStart)
{
    CThreadInvokerSerializer serializer(&target, &provider, 40);
    serializer.Post(new CStep(journal, "a"), true);
    CStep kept(journal, "b");
    serializer.Post(&kept, false);
    // Before Start the provider holds no timer for the serializer, so ticking it flushes nothing.
    provider.TickAll();
    EXPECT_TRUE(journal.empty());

    // Start registers exactly one timer, at the period given to the constructor.
    serializer.Start();
    EXPECT_EQ(provider.timers.size(), 1u);
    EXPECT_EQ(provider.timers[0].period, 40);
    provider.TickAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    // Two steps ran but only the owned one was deleted; the stack step "b" stays alive.
    EXPECT_EQ(CStep::destroyed, 1);  // the owned one only
    // Stop takes the registered timer back off the provider.
    serializer.Stop();
    EXPECT_TRUE(provider.timers.empty());
}

TEST_F(ThreadInvokerSerializerTest, SendBypassesTheQueue)
{
    CThreadInvokerSerializer serializer(&target, &provider, 40);
    serializer.Post(new CStep(journal, "posted"), true);
    // Send returns true and runs "sent" at once, while the posted step stays queued because
    // nothing flushes it here.
    EXPECT_TRUE(serializer.Send(new CStep(journal, "sent"), true));
    EXPECT_EQ(target.sends, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"sent"}));
}

TEST_F(ThreadInvokerSerializerTest, StopInsideAFlushLeavesTheRestForLater)
{
    CThreadInvokerSerializer serializer(&target, &provider, 10);
    // Step "a" stops the serializer from inside the flush, so the flush ends after "a" and "b"
    // stays queued.
    serializer.Post(new CStep(journal, "a", [&serializer] { serializer.Stop(); }), true);
    serializer.Post(new CStep(journal, "b"), true);
    serializer.Start();
    serializer.Flush();
    EXPECT_EQ(journal, (std::vector<std::string>{"a"}));
    // A second Start registers a timer again, and its tick runs the leftover "b".
    serializer.Start();
    provider.TickAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    serializer.Stop();
}

TEST_F(ThreadInvokerSerializerTest, CommandsPostedDuringAFlushRunInIt)
{
    CThreadInvokerSerializer serializer(&target, &provider, 10);
    // "c" is posted while "a" runs and joins the end of the same batch, giving the order a, b, c.
    serializer.Post(new CStep(journal, "a", [&] { serializer.Post(new CStep(journal, "c"), true); }), true);
    serializer.Post(new CStep(journal, "b"), true);
    serializer.Start();
    provider.TickAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c"}));
    serializer.Stop();
}

TEST_F(ThreadInvokerSerializerTest, ClearQueueAndDestructionDeleteOwnedCommandsUnrun)
{
    // Declared outside the inner scope so the borrowed step outlives the serializer.
    CStep kept(journal, "kept");
    {
        CThreadInvokerSerializer serializer(&target, &provider, 10);
        serializer.Post(new CStep(journal, "a"), true);
        serializer.Post(&kept, false);
        // Only the owned "a" is deleted; the borrowed step is dropped from the queue but stays
        // alive.
        serializer.ClearQueue();
        EXPECT_EQ(CStep::destroyed, 1);
        serializer.Post(new CStep(journal, "b"), true);
        serializer.ClearQueue();
        serializer.Post(new CStep(journal, "c"), true);
    }
    // "a", "b" and "c" were deleted (one by the first ClearQueue, one by the second, one when the
    // serializer was destroyed), and none of them ever ran.
    EXPECT_EQ(CStep::destroyed, 3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(ThreadInvokerSerializerTest, RefreshTimeReregistersOnlyWhileActive)
{
    CThreadInvokerSerializer serializer(&target, &provider, 10);
    // While the serializer is stopped, a new refresh time is only stored and registers no timer.
    serializer.SetRefreshTime(20);
    EXPECT_EQ(serializer.GetRefreshTime(), 20);
    EXPECT_TRUE(provider.timers.empty());
    serializer.Start();
    const int startsBefore = provider.starts;
    // Setting the same period again starts no new timer, as the unchanged start count shows.
    serializer.SetRefreshTime(20);
    EXPECT_EQ(provider.starts, startsBefore);
    // A different period while active swaps the registration, leaving one timer at 50.
    serializer.SetRefreshTime(50);
    ASSERT_EQ(provider.timers.size(), 1u);
    EXPECT_EQ(provider.timers[0].period, 50);
    serializer.Stop();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
