#include "DataModel/ConstCaptureObjectTimerProxy.h"

#include "TimedTestSupport.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::DataModel::Testing;

constexpr int kAnnouncements = 20000;

// A producer thread stands for the audio thread publishing outputs: it replaces the values and
// announces them, with captures now and then, while the test's thread runs the loop that ticks the
// proxies. However the two interleave, the last value announced must be the one the proxies end on.
TEST(TimerProxyThreadsTest, AProducerThreadAnnouncingWhileTheLoopTicksLosesNoFinalValue)
{
    CManualLoop loop;
    CFakeStringSource textSource;
    CFakeCurveSource curveSource;
    textSource.SetText("start");
    CConstCaptureStringTimerProxy textProxy(textSource, loop.Timers());
    CConstCaptureCurveTimerProxy curveProxy(curveSource, loop.Timers());
    CChangeCounter textChanges;
    CChangeCounter curveChanges;
    textProxy.GetValueChangedEvent().AddListener(&textChanges);
    curveProxy.GetValueChangedEvent().AddListener(&curveChanges);

    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 1; i <= kAnnouncements; ++i) {
            if (i % 97 == 0)
                textSource.BeginCapture();
            textSource.SetText(std::to_string(i).c_str());
            curveSource.SetLevel(static_cast<float>(i));
            if (i % 97 == 0)
                textSource.EndCapture();
        }
        done = true;
    });
    int ticks = 0;
    while (!done.load()) {
        loop.RunMs(50);
        ++ticks;
        EXPECT_NE(textProxy.GetValue(), nullptr);
    }
    producer.join();
    loop.RunMs(50);
    ++ticks;

    EXPECT_STREQ(textProxy.GetValue(), std::to_string(kAnnouncements).c_str());
    EXPECT_EQ(curveProxy.GetValue().Evaluate(0.0f), static_cast<float>(kAnnouncements));
    EXPECT_FALSE(textProxy.IsCaptured());
    EXPECT_GE(textChanges.GetCount(), 1);
    EXPECT_LE(textChanges.GetCount(), ticks) << "at most one publication per tick";
    EXPECT_LE(curveChanges.GetCount(), ticks);
}

}  // namespace
