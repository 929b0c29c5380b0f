// The skin window's threads: commands posted to the model thread from other threads run on the main
// loop at the next flush and never after Unload; the threaded timer drives the ticks of a skin of
// refresh priority 1 and stops at Unload.
#include "SkinUI/support/SkinHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Records the thread it ran on; counts its deletions.
class CThreadProbe : public Core::ICommand
{
public:
    CThreadProbe(std::atomic<int>& runs, std::atomic<int>& deletions, std::thread::id& ranOn)
        : m_Runs(runs), m_Deletions(deletions), m_RanOn(ranOn)
    {
    }
    ~CThreadProbe() override { ++m_Deletions; }
    void Execute() override
    {
        m_RanOn = std::this_thread::get_id();
        ++m_Runs;
    }

private:
    std::atomic<int>& m_Runs;
    std::atomic<int>& m_Deletions;
    std::thread::id& m_RanOn;
};

class CModelThreadFixture : public testing::Test
{
protected:
    System::IThreadInvoker& ModelThread() { return *window.GetSkinData().GetSkinModel().GetModelThreadInvoker(); }
    // Posts probes from several threads at once and waits for them.
    void PostFromThreads(int threads, int perThread)
    {
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t)
            posters.emplace_back([this, perThread] {
                for (int i = 0; i < perThread; ++i)
                    ModelThread().Post(new CThreadProbe(runs, deletions, ranOn), true);
            });
        for (std::thread& poster : posters)
            poster.join();
    }

    CSkinHost host;
    std::atomic<int> runs{0};
    std::atomic<int> deletions{0};
    std::thread::id ranOn;
    CGUISkinWindow window;
};

TEST_F(CModelThreadFixture, PostedCommandsRunOnTheMainLoopWithinOneFlush)
{
    CSkinHost::InstallTestRoot(window);
    ASSERT_TRUE(host.Open(window, host.Write("skin.xml", "<SKIN/>")));
    PostFromThreads(4, 25);
    host.loop->RunOnce();
    EXPECT_EQ(runs.load(), 0);  // nothing before the flush
    host.loop->RunForMs(CGUISkinWindow::kModelThreadPeriodMs);
    EXPECT_EQ(runs.load(), 100);
    EXPECT_EQ(deletions.load(), 100);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(CModelThreadFixture, CommandsPendingAtUnloadNeverRun)
{
    CSkinHost::InstallTestRoot(window);
    ASSERT_TRUE(host.Open(window, host.Write("skin.xml", "<SKIN/>")));
    PostFromThreads(4, 25);
    window.DestroyNativeView();
    host.loop->RunForMs(10 * CGUISkinWindow::kModelThreadPeriodMs);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_EQ(deletions.load(), 100);
}

TEST_F(CModelThreadFixture, PriorityOneTicksFromTheThreadedTimerUntilUnload)
{
    CSkinHost::InstallTestRoot(window);
    ASSERT_TRUE(host.Open(window, host.Write("skin.xml", "<SKIN refresh_priority='normal'/>")));
    EXPECT_TRUE(window.GetThreadedTimer().IsEnabled());
    // The manual clock stands still: only the threaded timer's own thread can bring the flush.
    PostFromThreads(2, 10);
    EXPECT_TRUE(host.loop->RunUntil([this] { return runs.load() == 20; }, Desktop::ERunLoopMode::Default, 20000));
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    window.DestroyNativeView();
    EXPECT_FALSE(window.GetThreadedTimer().IsEnabled());
    PostFromThreads(1, 5);
    host.loop->RunForMs(10 * CGUISkinWindow::kModelThreadPeriodMs);
    EXPECT_EQ(runs.load(), 20);
    EXPECT_EQ(deletions.load(), 20);  // the five posted after Unload wait, unrun, for the next load or the end
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
