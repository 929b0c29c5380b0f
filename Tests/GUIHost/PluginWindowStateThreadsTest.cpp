// The GUI state written from a worker thread (the host saving a chunk) while the main thread opens
// and closes the window: the write is carried to the main thread without the controller's lock
// held, so neither side waits for the other for good, and every write gives a whole state.
#include "Core/MemDataObject.h"
#include "GUIHost/support/SkinGUIHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Zephal::Audio::Plugin::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

TEST(PluginWindowStateThreadsTest, AWorkersWriteDuringOpenAndCloseEnds)
{
    CSkinGUIHarness h;
    h.Connect();
    std::atomic<bool> stop{false};
    std::atomic<int> writes{0};
    std::atomic<int> whole{0};
    std::thread worker([&] {
        while (!stop.load()) {
            Serialization::CMemDataObject state;
            h.gui->Serialize(state);
            bool useDefault = false;
            int version = 0;
            whole += state.ReadBool("useDefault", useDefault) && useDefault && state.ReadInt("version", version) &&
                             version == 2
                         ? 1
                         : 0;
            ++writes;
        }
    });
    for (int round = 0; round < 20 || writes.load() < 20; ++round) {
        ASSERT_TRUE(h.gui->Open(h.HostView()));
        h.host.loop->RunOnce(Desktop::ERunLoopMode::Default, 1);
        h.gui->Close();
        h.host.loop->RunOnce(Desktop::ERunLoopMode::Default, 1);
        ASSERT_LT(round, 100000);
    }
    stop = true;
    // A write may still wait for the main thread: the loop runs until the worker ended.
    std::atomic<bool> joined{false};
    std::thread joiner([&] {
        worker.join();
        joined = true;
    });
    while (!joined.load())
        h.host.loop->RunOnce(Desktop::ERunLoopMode::Default, 1);
    joiner.join();
    EXPECT_EQ(whole.load(), writes.load());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin::Testing
