#include "DataModel/CaptureParamTimerProxy.h"
#include "DataModel/ConstCaptureObjectTimerProxy.h"

#include "support/TimedTestSupport.h"

#include <atomic>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::DataModel;
using namespace Zephal::DataModel::Objects;
using namespace Zephal::DataModel::Testing;
using namespace Zephal::TestSupport;

constexpr int kAnnouncements = 20000;

// A read-only parameter that another thread sets, like the plug-in's output parameters: the value
// is atomic and the events are thread-safe providers.
class CProducedParam : public virtual IConstCaptureParam
{
public:
    const IConstParamInfo& GetInfo() override { return m_Info; }
    const IConstParamInfo& GetInfo() const override { return m_Info; }
    float Get() const override { return m_Value.load(); }
    Zephal::Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChanged; }
    Zephal::Core::IEventProvider& GetBeginCaptureEvent() override { return m_BeginCapture; }
    Zephal::Core::IEventProvider& GetEndCaptureEvent() override { return m_EndCapture; }
    bool IsCaptured() const override { return m_Captured.load(); }

    void Produce(float value)
    {
        m_Value = value;
        m_ValueChanged.Notify();
    }
    void Capture(bool captured)
    {
        m_Captured = captured;
        (captured ? m_BeginCapture : m_EndCapture).Notify();
    }

private:
    CParamInfo m_Info;
    std::atomic<float> m_Value{0.0f};
    std::atomic<bool> m_Captured{false};
    Zephal::System::CMTEventProvider m_ValueChanged;
    Zephal::System::CMTEventProvider m_BeginCapture;
    Zephal::System::CMTEventProvider m_EndCapture;
};

// A producer thread stands for the audio thread publishing outputs: it replaces the values and
// announces them, with captures now and then, while the test's thread runs the loop that ticks the
// proxies. However the two interleave, the last value announced must be the one the proxies end on.
TEST(TimerProxyThreadsTest, AProducerThreadAnnouncingWhileTheLoopTicksLosesNoFinalValue)
{
    CManualLoop loop;
    CFakeStringSource textSource;
    CFakeCurveSource curveSource;
    CProducedParam paramSource;
    textSource.SetText("start");
    CConstCaptureStringTimerProxy textProxy(textSource, loop.Timers());
    CConstCaptureParamTimerProxy paramProxy(paramSource, loop.Timers());
    CConstCaptureCurveTimerProxy curveProxy(curveSource, loop.Timers());
    CChangeCounter textChanges;
    CChangeCounter curveChanges;
    // What readers of the parameter proxy saw at its last notification.
    float lastNotified = -1.0f;
    CChangeCounter paramChanges([&] { lastNotified = paramProxy.Get(); });
    CChangeCounter paramEnds;
    paramProxy.GetValueChangedEvent().AddListener(&paramChanges);
    paramProxy.GetEndCaptureEvent().AddListener(&paramEnds);
    textProxy.GetValueChangedEvent().AddListener(&textChanges);
    curveProxy.GetValueChangedEvent().AddListener(&curveChanges);

    std::atomic<bool> done{false};
    std::thread producer([&] {
        for (int i = 1; i <= kAnnouncements; ++i) {
            if (i % 97 == 0) {
                textSource.BeginCapture();
                paramSource.Capture(true);
            }
            paramSource.Produce(static_cast<float>(i));
            textSource.SetText(std::to_string(i).c_str());
            curveSource.SetLevel(static_cast<float>(i));
            if (i % 97 == 0) {
                textSource.EndCapture();
                paramSource.Capture(false);
            }
        }
        done = true;
    });
    int ticks = 0;
    while (!done.load()) {
        loop.RunMs(50);
        ++ticks;
        EXPECT_NE(textProxy.Get(), nullptr);
    }
    producer.join();
    loop.RunMs(50);
    ++ticks;

    EXPECT_STREQ(textProxy.Get(), std::to_string(kAnnouncements).c_str());
    EXPECT_EQ(curveProxy.Get().Evaluate(0.0f), static_cast<float>(kAnnouncements));
    EXPECT_FALSE(textProxy.IsCaptured());
    EXPECT_EQ(lastNotified, static_cast<float>(kAnnouncements));
    EXPECT_FALSE(paramProxy.IsCaptured());
    EXPECT_LE(paramChanges.GetCount(), ticks);
    EXPECT_LE(paramEnds.GetCount(), ticks);
    EXPECT_GE(textChanges.GetCount(), 1);
    EXPECT_LE(textChanges.GetCount(), ticks) << "at most one publication per tick";
    EXPECT_LE(curveChanges.GetCount(), ticks);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
