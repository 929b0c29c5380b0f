// The settings shared between threads: the process-wide configuration built by several first
// callers at once, the last control change written on an audio thread while the window's thread
// reads it through a proxy, and MIDI settings edited on one thread while another maps with them.
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"
#include "Desktop/Services/PreferencesFolder.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/MIDICCMapping.h"
#include "Plugin/MIDICCMessage.h"

#include "Support/EventRecorders.h"
#include "support/TextFiles.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;

// Eight threads call GetStaticSettings together in each of five rounds, and every thread of a
// round must get the same object. Preferences point at a scratch folder during the test, and the
// override is cleared at the end.
TEST(SettingsThreadsTest, FirstCallsAtOnceBuildOneConfiguration)
{
    const Zephal::TestSupport::CScratchFolder preferences;
    Zephal::Desktop::SetPreferencesFolderOverride(preferences.GetPath().c_str());
    for (int round = 0; round < 5; ++round) {
        std::vector<std::shared_ptr<IStaticSettings>> seen(8);
        std::vector<std::thread> threads;
        std::atomic<bool> go{false};
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] {
                // Busy waiting rather than sleeping, so all eight calls begin as close together as
                // possible.
                while (!go.load()) {
                }
                seen[i] = GetStaticSettings();
            });
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        for (const auto& config : seen)
            EXPECT_EQ(config.get(), seen[0].get());
    }
    Zephal::Desktop::SetPreferencesFolderOverride(nullptr);
}

// The audio thread writes control changes as fast as it can while the run loop, driven by a manual
// clock, fires the proxy's timer; both the proxy's listener and the direct reads check that every
// message read is whole.
TEST(SettingsThreadsTest, TheLastControlChangeCrossesToTheWindowsThreadWhole)
{
    Zephal::Desktop::CManualClock clock;
    auto loop = std::make_shared<Zephal::Desktop::CRunLoop>();
    loop->SetClock(&clock);
    Zephal::Desktop::CRunLoopTimerProvider timers(loop);
    CMIDICCMessage message;
    CConstMIDICCMessageTimerProxy proxy(message, timers);
    std::atomic<int> mixed{0};
    // Writes set number = value = k % 128 and channel = 1 + number % 16, so a read mixing two
    // writes fails one of the equalities. For example, k = 130 writes number 2, value 2 and
    // channel 3.
    Zephal::TestSupport::CChangeCounter heard([&] {
        int channel = 0, number = 0, value = 0;
        proxy.GetMessage(channel, number, value);
        if (number != value || channel != 1 + number % 16)
            ++mixed;
    });
    proxy.GetChangedEvent().AddListener(&heard);

    std::atomic<bool> stop{false};
    std::atomic<long> written{0};
    std::thread audio([&] {
        for (int k = 0; !stop.load(); ++k) {
            message.Set(1 + (k % 128) % 16, k % 128, k % 128, true);
            ++written;
        }
    });
    for (int tick = 0; tick < 200; ++tick) {
        // Some messages arrive between two ticks.
        const long before = written.load();
        while (written.load() < before + 3)
            std::this_thread::yield();
        loop->RunForMs(50);
        int channel = 0, number = 0, value = 0;
        message.GetMessage(channel, number, value);
        if (number != value)
            ++mixed;
    }
    stop = true;
    audio.join();
    // One more run after the writer stops delivers whatever came after the last tick.
    loop->RunForMs(50);
    proxy.GetChangedEvent().RemoveListener(&heard);
    EXPECT_GE(heard.GetCount(), 200);  // one per tick, and one more for what came after the last
    EXPECT_LE(heard.GetCount(), 201);
    EXPECT_EQ(mixed.load(), 0);
}

// Its result rests on ThreadSanitizer: the count check cannot fail. Channel (0 to 16), curve (0 to
// 12) and minimum (0 to 4) change on this thread while the other thread maps input and output with
// the same setting.
TEST(SettingsThreadsTest, MappingOnTheAudioThreadWhileTheWindowEditsTheSetting)
{
    CMIDICCSetting setting;
    setting.SetEnabled(true);
    setting.SetNumber(7);
    setting.SetMax(10.0f);
    std::atomic<bool> stop{false};
    std::atomic<long> mapped{0};
    std::thread audio([&] {
        while (!stop.load()) {
            float value = 0.0f;
            unsigned char bytes[3];
            if (MapMIDIInput(setting, 1, 7, 127, value))
                ++mapped;
            MapMIDIOutput(setting, 5.0f, bytes);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        setting.SetChannel(i % 17);
        setting.SetCurve(i % 13);
        setting.SetMin(float(i % 5));
    }
    stop = true;
    audio.join();
    EXPECT_GE(mapped.load(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
