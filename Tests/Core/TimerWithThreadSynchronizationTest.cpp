/*
 * Checks a timer that turns ticks from a provider into posts to an invoker's queue. While an
 * earlier post is still undelivered, further ticks are dropped, except that every seventeenth goes
 * out anyway; a delivered tick lets the next one through straight away. After the client is
 * stopped or the timer is destroyed, posts that are still queued run without reaching the client.
 * StartTimer keeps a single provider timer per client and replaces its period on restart.
 */
#include "Core/TimerWithThreadSynchronization.h"

#include "Support/FakeThreading.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::System::CTimerWithThreadSynchronization;
using Zephal::TestSupport::CCountingCommand;
using Zephal::TestSupport::CManualTimerProvider;
using Zephal::TestSupport::CQueueInvoker;

// A manual provider ticks on demand, and the queue invoker holds posts until RunPosted runs them.
class TimerWithThreadSynchronizationTest : public ::testing::Test
{
protected:
    CManualTimerProvider provider;
    CQueueInvoker invoker;
};

TEST_F(TimerWithThreadSynchronizationTest, BlockedInvokerGetsOneTickThenSixteenAreDropped)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    CCountingCommand client;
    timer.StartTimer(10, &client);
    ASSERT_EQ(provider.timers.size(), 1u);
    EXPECT_EQ(provider.timers[0].period, 10);

    // The first tick is posted. With it still pending, ticks 2 to 17 are dropped and tick 18 is
    // posted; the same pattern gives the third post on tick 35.
    provider.TickAll();
    EXPECT_EQ(invoker.posts, 1);
    for (int i = 0; i < 16; ++i)
        provider.TickAll();
    EXPECT_EQ(invoker.posts, 1);  // sixteen dropped while the first is pending
    provider.TickAll();
    EXPECT_EQ(invoker.posts, 2);  // the seventeenth goes out anyway
    for (int i = 0; i < 16; ++i)
        provider.TickAll();
    EXPECT_EQ(invoker.posts, 2);
    provider.TickAll();
    EXPECT_EQ(invoker.posts, 3);

    // All three queued posts run now, each one reaching the client.
    EXPECT_EQ(invoker.RunPosted(), 3);
    EXPECT_EQ(client.runs, 3);
}

TEST_F(TimerWithThreadSynchronizationTest, DeliveredTickLetsTheNextOneThrough)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    CCountingCommand client;
    timer.StartTimer(10, &client);
    for (int i = 0; i < 5; ++i) {
        provider.TickAll();
        // Draining the queue after every tick means no post is ever pending, so each of the five
        // ticks is posted and delivered.
        invoker.RunPosted();
    }
    EXPECT_EQ(invoker.posts, 5);
    EXPECT_EQ(client.runs, 5);
}

TEST_F(TimerWithThreadSynchronizationTest, TickPostedBeforeStopRunsNothing)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    CCountingCommand client;
    timer.StartTimer(10, &client);
    provider.TickAll();
    ICommand* pointer = &client;
    // With false the stop leaves the pointer unchanged and removes the provider timer; the post
    // already queued still runs but does not reach the client.
    timer.StopTimer(pointer, false);
    EXPECT_TRUE(provider.timers.empty());
    EXPECT_EQ(pointer, &client);
    invoker.RunPosted();
    EXPECT_EQ(client.runs, 0);
}

TEST_F(TimerWithThreadSynchronizationTest, RestartReusesTheAdapterAndNullIsIgnored)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    CCountingCommand client;
    timer.StartTimer(10, &client);
    // Starting the same client again keeps one provider timer and only changes its period to 30.
    timer.StartTimer(30, &client);
    ASSERT_EQ(provider.timers.size(), 1u);
    EXPECT_EQ(provider.timers[0].period, 30);
    // A null client is ignored and adds no timer.
    timer.StartTimer(10, nullptr);
    EXPECT_EQ(provider.timers.size(), 1u);
}

TEST_F(TimerWithThreadSynchronizationTest, StopWithDeletionDeletesTheClient)
{
    CTimerWithThreadSynchronization timer(&provider, &invoker);
    ICommand* client = new CCountingCommand;
    timer.StartTimer(10, client);
    // With true the command is deleted and the pointer set to null, and this also happens for a
    // command that was never registered.
    timer.StopTimer(client, true);
    EXPECT_EQ(client, nullptr);
    ICommand* stranger = new CCountingCommand;
    timer.StopTimer(stranger, true);
    EXPECT_EQ(stranger, nullptr);
}

TEST_F(TimerWithThreadSynchronizationTest, TicksPendingAfterDestructionDoNothing)
{
    CCountingCommand client;
    {
        CTimerWithThreadSynchronization timer(&provider, &invoker);
        timer.StartTimer(10, &client);
        provider.TickAll();
        provider.timers.clear();  // the owner ends the underlying ticks first
    }
    EXPECT_EQ(invoker.RunPosted(), 1);  // ASan reports a use after free if the tick reached the timer
    // The post that was still queued ran without reaching the client.
    EXPECT_EQ(client.runs, 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
