// Workers reach the main thread only through its invoker: a Send runs on the main loop (also while
// it runs modally) and returns after the run; Posts racing a cancellation run once or are deleted
// unrun, once.
#include "Desktop/Loop/RunLoop.h"
#include "Platform/OSXThreadInvoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

class CCall : public Core::ICommand
{
public:
    CCall(std::function<void()> body, std::atomic<int>* deleted = nullptr) : m_Body(std::move(body)), m_Deleted(deleted)
    {
    }
    ~CCall() override
    {
        if (m_Deleted != nullptr)
            m_Deleted->fetch_add(1);
    }
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
    std::atomic<int>* m_Deleted;
};

TEST(OSXThreadInvokerThreadsTest, AWorkersSendRunsOnTheMainLoopEvenInModalMode)
{
    auto loop = std::make_shared<Desktop::CRunLoop>();
    COSXThreadInvoker invoker(loop);
    const std::thread::id mainThread = std::this_thread::get_id();
    constexpr int kWorkers = 4, kSends = 50;
    std::atomic<int> done{0};
    int ranOnMain = 0;  // written on the main thread only, read after the joins
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&] {
            for (int i = 0; i < kSends; ++i) {
                int seen = -1;
                CCall call([&] { seen = std::this_thread::get_id() == mainThread ? ++ranOnMain : -1; });
                EXPECT_TRUE(invoker.Send(&call, false));
                // The Send returned after the run: its result is there.
                EXPECT_GT(seen, 0);
            }
            done.fetch_add(1);
        });
    }
    const bool finished = loop->RunUntil([&] { return done.load() == kWorkers; }, Desktop::ERunLoopMode::Modal, 20000);
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(finished);
    EXPECT_EQ(ranOnMain, kWorkers * kSends);
}

TEST(OSXThreadInvokerThreadsTest, PostsRacingACancellationRunOnceOrAreDeletedUnrun)
{
    for (int round = 0; round < 20; ++round) {
        auto loop = std::make_shared<Desktop::CRunLoop>();
        COSXThreadInvoker invoker(loop);
        std::atomic<int> accepted{0}, deleted{0};
        int ran = 0;  // main thread only
        constexpr int kPosts = 300;
        std::atomic<bool> posting{true};
        std::thread poster([&] {
            for (int i = 0; i < kPosts; ++i) {
                if (invoker.Post(new CCall([&] { ++ran; }, &deleted), true))
                    accepted.fetch_add(1);
            }
            posting.store(false);
        });
        for (int pass = 0; posting.load() || pass < 2; ++pass) {
            loop->RunOnce(Desktop::ERunLoopMode::Default, 1);
            if (pass % 3 == 0)
                invoker.CancelPending();
        }
        poster.join();
        invoker.SetThread(nullptr);
        invoker.CancelPending();
        loop->RunOnce();
        EXPECT_EQ(accepted.load(), kPosts);
        EXPECT_EQ(deleted.load(), kPosts);
        EXPECT_LE(ran, kPosts);
        EXPECT_EQ(invoker.GetPendingCount(), 0u);
    }
}

// A Send waiting on a worker is released when the main thread cancels it.
TEST(OSXThreadInvokerThreadsTest, CancellingReleasesAWaitingSend)
{
    auto loop = std::make_shared<Desktop::CRunLoop>();
    COSXThreadInvoker invoker(loop);
    std::atomic<int> deleted{0};
    std::atomic<bool> returned{false};
    bool ran = false;
    std::thread worker([&] {
        EXPECT_TRUE(invoker.Send(new CCall([&] { ran = true; }, &deleted), true));
        returned.store(true);
    });
    while (invoker.GetPendingCount() == 0)
        std::this_thread::yield();
    invoker.CancelPending();
    worker.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(deleted.load(), 1);
    loop->RunOnce();
    EXPECT_FALSE(ran);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
