#include "Desktop/Loop/DescriptorWatcher.h"
#include "Desktop/Loop/RunLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Desktop::CDescriptorWatcher;
using Zephal::Desktop::CRunLoop;
using Zephal::Desktop::ERunLoopMode;

// A non-blocking pipe whose read end the loop drains at the end of each pass.
class CPipe
{
public:
    CPipe() { EXPECT_EQ(pipe2(m_Fds, O_NONBLOCK | O_CLOEXEC), 0); }
    ~CPipe()
    {
        close(m_Fds[0]);
        close(m_Fds[1]);
    }
    int ReadEnd() const { return m_Fds[0]; }
    void Write(char byte) { EXPECT_EQ(write(m_Fds[1], &byte, 1), 1); }
    // Reads what waits; how many bytes.
    int Drain()
    {
        int total = 0;
        char buffer[256];
        for (ssize_t got = 0; (got = read(m_Fds[0], buffer, sizeof buffer)) > 0;)
            total += static_cast<int>(got);
        return total;
    }

private:
    int m_Fds[2] = {-1, -1};
};

// Bytes written from another thread wake the loop in each mode; the loop reads them all, and a
// wake never comes before the loop has read what woke it.
TEST(DescriptorWatcherThreadsTest, WritesFromAnotherThreadWakeTheLoopInEveryMode)
{
    for (const ERunLoopMode mode : {ERunLoopMode::Default, ERunLoopMode::Modal, ERunLoopMode::Tracking}) {
        auto loop = std::make_shared<CRunLoop>();
        CPipe pipe;
        CDescriptorWatcher watcher(pipe.ReadEnd(), loop);
        int read = 0;
        const auto observer = loop->AddPassObserver([&] {
            const int got = pipe.Drain();
            read += got;
            watcher.Rearm();
        });
        constexpr int kBytes = 2000;
        std::thread writer([&] {
            for (int i = 0; i < kBytes; ++i) {
                pipe.Write('x');
                if (i % 100 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        // Waits of up to 10 ms each: only the wake makes the loop see the data in time.
        EXPECT_TRUE(loop->RunUntil([&] { return read == kBytes; }, mode, 20000));
        writer.join();
        // A pass that ended its wait without a wake may drain data too (how many do depends on the
        // scheduler), so only the wakes themselves are bounded: at least one, at most one per byte.
        EXPECT_GE(watcher.GetWakeCount(), 1);
        EXPECT_LE(watcher.GetWakeCount(), kBytes);
        loop->RemovePassObserver(observer);
    }
}

TEST(DescriptorWatcherThreadsTest, WakesOnceUntilRearmed)
{
    auto loop = std::make_shared<CRunLoop>();
    CPipe pipe;
    CDescriptorWatcher watcher(pipe.ReadEnd(), loop);
    pipe.Write('a');
    EXPECT_TRUE(loop->RunUntil([&] { return watcher.GetWakeCount() == 1; }));
    // Still readable, not rearmed: no second wake.
    loop->RunUntil([] { return false; }, ERunLoopMode::Default, 50);
    EXPECT_EQ(watcher.GetWakeCount(), 1);
    watcher.Rearm();
    EXPECT_TRUE(loop->RunUntil([&] { return watcher.GetWakeCount() == 2; }));
    EXPECT_EQ(pipe.Drain(), 1);
}

TEST(DescriptorWatcherThreadsTest, GoesCleanlyWhileWaitingOrAwaitingRearm)
{
    auto loop = std::make_shared<CRunLoop>();
    CPipe pipe;
    {
        CDescriptorWatcher idle(pipe.ReadEnd(), loop);
    }
    pipe.Write('a');
    {
        CDescriptorWatcher pending(pipe.ReadEnd(), loop);
        while (pending.GetWakeCount() == 0)
            std::this_thread::yield();
    }
    // The wake calls left behind run harmlessly.
    loop->RunOnce();
    EXPECT_EQ(loop->GetPendingCallCount(), 0u);
}

// A writer hanging up wakes the loop too (the reader sees the end).
TEST(DescriptorWatcherThreadsTest, HangUpWakesTheLoop)
{
    auto loop = std::make_shared<CRunLoop>();
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    {
        CDescriptorWatcher watcher(fds[0], loop);
        std::thread closer([&] { close(fds[1]); });
        EXPECT_TRUE(loop->RunUntil([&] { return watcher.GetWakeCount() == 1; }));
        closer.join();
    }
    close(fds[0]);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
