// Other threads reach a window only through its thread invoker: what they post while the window
// closes either runs on the window's thread before the close, or is deleted unrun, once.
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Platform/WindowBase.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace Zephal::PlatformTest {
namespace {
namespace ZEPHAL_UNITY_ID {

// accepted and deleted are atomic because the posting thread and the window's thread both touch
// the commands; the other fields are read and written on the test thread only.
struct CTally
{
    std::atomic<int> accepted{0};
    std::atomic<int> deleted{0};
    int ran = 0;  // the window's thread only
    bool closed = false;
    bool ranAfterClose = false;
};

class CCountedCommand : public Core::ICommand
{
public:
    explicit CCountedCommand(CTally& tally) : m_Tally(tally) {}
    ~CCountedCommand() override { m_Tally.deleted.fetch_add(1); }
    void Execute() override
    {
        ++m_Tally.ran;
        // Once any run sees the close, the flag stays set.
        m_Tally.ranAfterClose = m_Tally.ranAfterClose || m_Tally.closed;
    }

private:
    CTally& m_Tally;
};

TEST(WindowThreadsTest, PostsRacingTheCloseRunBeforeItOrAreDeletedUnrun)
{
    // Each round runs the loop a different number of times (5 + round) before closing, so the
    // close falls at different points among the posts.
    for (int round = 0; round < 20; ++round) {
        auto loop = std::make_shared<Desktop::CRunLoop>();
        Desktop::CManualClock clock;
        loop->SetClock(&clock);
        Desktop::CDesktop desktop(loop);
        GUI::CFrameWindow window;
        window.SetSize({100, 100});
        ASSERT_TRUE(window.CreateInWindow(nullptr));
        System::IThreadInvoker* invoker = window.GetThreadInvoker();
        CTally tally;
        constexpr int kPosts = 400;
        std::atomic<bool> started{false};
        std::thread poster([&] {
            started.store(true);
            for (int i = 0; i < kPosts; ++i) {
                if (invoker->Post(new CCountedCommand(tally), true))
                    tally.accepted.fetch_add(1);
            }
        });
        // Waiting for the poster to start makes its posts overlap the loop and the close.
        while (!started.load())
            std::this_thread::yield();
        for (int pass = 0; pass < 5 + round; ++pass)
            loop->RunOnce();
        window.DestroyNativeView();
        // Set after DestroyNativeView returns, so any command that runs later records it.
        tally.closed = true;
        poster.join();
        for (int pass = 0; pass < 5; ++pass)
            loop->RunOnce();
        EXPECT_FALSE(tally.ranAfterClose);
        EXPECT_LE(tally.ran, tally.accepted.load());
        // Every one of the 400 commands, accepted or refused, run or not, is deleted exactly once.
        EXPECT_EQ(tally.deleted.load(), kPosts);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::PlatformTest
