/*
 * Checks how CRunLoopInvoker hands commands to a CRunLoop: Send runs a command at once on the
 * loop's thread, and Post queues it for the next RunOnce pass. The second argument of both says
 * whether the invoker deletes the command after running or dropping it. CCall counts its
 * destructions in a static counter that SetUp zeroes before each test, and that count is how the
 * tests tell owned commands from kept ones.
 */
#include "Desktop/Loop/RunLoopInvoker.h"
#include "Desktop/Loop/RunLoop.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::ICommand;
using Zephal::Desktop::CRunLoop;
using Zephal::Desktop::CRunLoopInvoker;

class CCall : public ICommand
{
public:
    explicit CCall(std::function<void()> body) : m_Body(std::move(body)) {}
    ~CCall() override { ++destroyed; }
    void Execute() override { m_Body(); }
    // Shared by every CCall, so it only means something per test because SetUp resets it.
    static inline int destroyed = 0;

private:
    std::function<void()> m_Body;
};

class RunLoopInvokerTest : public ::testing::Test
{
protected:
    void SetUp() override { CCall::destroyed = 0; }

    std::shared_ptr<CRunLoop> loop = std::make_shared<CRunLoop>();
    int runs = 0;
};

TEST_F(RunLoopInvokerTest, SendOnTheLoopThreadRunsAtOnce)
{
    CRunLoopInvoker invoker(loop);
    EXPECT_TRUE(invoker.Send(new CCall([this] { ++runs; }), true));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CCall::destroyed, 1);
    CCall kept([this] { ++runs; });
    EXPECT_TRUE(invoker.Send(&kept, false));
    EXPECT_EQ(runs, 2);
    // The kept command was passed without ownership, so it ran but was not deleted.
    EXPECT_EQ(CCall::destroyed, 1);
}

TEST_F(RunLoopInvokerTest, PostRunsOnALaterPassAndDeletesOwnedCommands)
{
    CRunLoopInvoker invoker(loop);
    EXPECT_TRUE(invoker.Post(new CCall([this] { ++runs; }), true));
    CCall kept([this] { ++runs; });
    EXPECT_TRUE(invoker.Post(&kept, false));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(invoker.GetPendingCount(), 2u);
    loop->RunOnce();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(CCall::destroyed, 1);
    EXPECT_EQ(invoker.GetPendingCount(), 0u);
}

TEST_F(RunLoopInvokerTest, CancelPendingDropsCallsAndLatePassesDoNothing)
{
    CRunLoopInvoker invoker(loop);
    invoker.Post(new CCall([this] { ++runs; }), true);
    CCall kept([this] { ++runs; });
    invoker.Post(&kept, false);
    invoker.CancelPending();
    EXPECT_EQ(CCall::destroyed, 1);  // the owned one, unrun
    loop->RunOnce();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(CCall::destroyed, 1);
}

TEST_F(RunLoopInvokerTest, DestroyingTheInvokerDropsItsPendingCalls)
{
    {
        CRunLoopInvoker invoker(loop);
        invoker.Post(new CCall([this] { ++runs; }), true);
    }
    EXPECT_EQ(CCall::destroyed, 1);
    loop->RunOnce();
    EXPECT_EQ(runs, 0);
}

TEST_F(RunLoopInvokerTest, WithoutALoopCallsFailAndOwnedCommandsAreDeleted)
{
    CRunLoopInvoker invoker(loop);
    // With no loop, Post and Send return false; the owned command is still deleted, and the
    // unowned one is left intact and can be posted once a loop is set again.
    invoker.SetRunLoop(nullptr);
    EXPECT_FALSE(invoker.Post(new CCall([this] { ++runs; }), true));
    EXPECT_EQ(CCall::destroyed, 1);
    CCall kept([this] { ++runs; });
    EXPECT_FALSE(invoker.Send(&kept, false));
    EXPECT_EQ(CCall::destroyed, 1);
    invoker.SetRunLoop(loop);
    EXPECT_TRUE(invoker.Post(&kept, false));
    loop->RunOnce();
    EXPECT_EQ(runs, 1);
}

TEST_F(RunLoopInvokerTest, CommandMayCancelOrPostFromInsideItsCall)
{
    CRunLoopInvoker invoker(loop);
    // Cancelling from inside the call drops both the call it has just posted and the one posted
    // before the pass, so only the first increment lands; all three owned commands are deleted,
    // which gives 3.
    invoker.Post(new CCall([&] {
                     ++runs;
                     invoker.Post(new CCall([this] { runs += 10; }), true);
                     invoker.CancelPending();
                 }),
                 true);
    invoker.Post(new CCall([this] { runs += 100; }), true);
    loop->RunOnce();
    loop->RunOnce();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CCall::destroyed, 3);
}

TEST_F(RunLoopInvokerTest, ThrowingCommandDoesNotStopTheLoop)
{
    CRunLoopInvoker invoker(loop);
    // The exception from the first command does not end the pass: the second command still runs,
    // and both are deleted.
    invoker.Post(new CCall([] { throw 1; }), true);
    invoker.Post(new CCall([this] { ++runs; }), true);
    loop->RunOnce();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CCall::destroyed, 2);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
