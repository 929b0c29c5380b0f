/*
 * Tests a control-change message that holds a channel, number and value and notifies its changed
 * event, plus a read-only proxy that watches such a message on a timer and relays changes to its
 * own listeners. The fixture runs the test thread's run loop on a manual clock, so time moves only
 * when RunMs advances it and every timer callback is deterministic. The timer provider wraps that
 * loop, and each proxy takes one timer from it for as long as the proxy lives.
 */
#include "Plugin/MIDICCMessage.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Loop/RunLoopTimerProvider.h"

#include "Support/EventRecorders.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;
using Zephal::TestSupport::CChangeCounter;

// The test thread's run loop on a manual clock with its timer provider.
class MIDICCMessageTest : public ::testing::Test
{
protected:
    // Without the manual clock the loop would read real time and the millisecond counts below
    // would not line up with timer firings.
    MIDICCMessageTest() { m_Loop->SetClock(&m_Clock); }

    void RunMs(int ms) { m_Loop->RunForMs(static_cast<std::uint64_t>(ms)); }

    Zephal::Desktop::CManualClock m_Clock;
    std::shared_ptr<Zephal::Desktop::CRunLoop> m_Loop = std::make_shared<Zephal::Desktop::CRunLoop>();
    // Declared after m_Loop so it is built from a loop that already exists and is destroyed before
    // that loop.
    Zephal::Desktop::CRunLoopTimerProvider m_Timers{m_Loop};
};

TEST_F(MIDICCMessageTest, BeforeAnyMessageEverythingReadsZero)
{
    CMIDICCMessage message;
    int channel = -1, number = -1, value = -1;
    // Starting from -1 shows that GetMessage writes all three out-parameters, not that it leaves
    // them alone.
    message.GetMessage(channel, number, value);
    EXPECT_EQ(channel, 0);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(value, 0);
}

TEST_F(MIDICCMessageTest, SettersNotifyChangesAndSetFromWithForceNotifiesEveryBuffer)
{
    CMIDICCMessage message;
    CChangeCounter changes;
    message.GetChangedEvent().AddListener(&changes);
    message.SetChannel(5);
    // Repeating channel 5 changes nothing, so only the channel, number and value changes are
    // counted: three.
    message.SetChannel(5);
    message.SetNumber(7);
    message.SetValue(127);
    EXPECT_EQ(changes.Take(), 3);

    CMIDICCMessage buffer;
    buffer.Set(5, 7, 127, false);
    // Without force, copying equal values is not a change, so nothing is heard.
    message.SetFrom(buffer, false);
    EXPECT_EQ(changes.Take(), 0);
    // Two buffers that each end with the same control change.
    message.SetFrom(buffer, true);
    // With force each copy notifies even though the values are equal, so two buffers that end on
    // the same control change are still heard twice.
    message.SetFrom(buffer, true);
    EXPECT_EQ(changes.Take(), 2);
    // Without force a real change is still announced: channel 5 becomes 6.
    message.Set(6, 7, 127, false);
    EXPECT_EQ(changes.Take(), 1);
    message.GetChangedEvent().RemoveListener(&changes);
}

TEST_F(MIDICCMessageTest, AProxyNotifiesOncePerPeriodAndOnlyAfterAChange)
{
    CMIDICCMessage source;
    CConstMIDICCMessageTimerProxy proxy(source, m_Timers);
    CChangeCounter heard;
    proxy.GetChangedEvent().AddListener(&heard);
    // The refresh period starts at 50 ms.
    EXPECT_EQ(proxy.GetRefreshTime(), 50);

    RunMs(200);
    EXPECT_EQ(heard.Take(), 0);

    source.Set(1, 2, 3, true);
    source.Set(4, 5, 6, true);
    source.Set(4, 5, 6, true);
    EXPECT_EQ(heard.GetCount(), 0);
    RunMs(49);
    EXPECT_EQ(heard.GetCount(), 0);
    // The timer fires at exactly 50 ms, and the three Sets made before it come out as one
    // notification carrying the latest message, 4, 5, 6.
    RunMs(1);
    EXPECT_EQ(heard.Take(), 1);
    EXPECT_EQ(proxy.GetChannel(), 4);
    EXPECT_EQ(proxy.GetNumber(), 5);
    EXPECT_EQ(proxy.GetValue(), 6);
    RunMs(500);
    EXPECT_EQ(heard.Take(), 0);

    // The shorter period applies from the next tick, and a Set without force still counts because
    // 4 becomes 9.
    proxy.SetRefreshTime(10);
    source.Set(9, 9, 9, false);
    RunMs(10);
    EXPECT_EQ(heard.Take(), 1);
    proxy.GetChangedEvent().RemoveListener(&heard);
}

TEST_F(MIDICCMessageTest, ADestroyedProxyLeavesNeitherListenerNorTimer)
{
    CMIDICCMessage source;
    {
        CConstMIDICCMessageTimerProxy proxy(source, m_Timers);
        EXPECT_EQ(m_Loop->GetTimerCount(), 1u);
        source.Set(1, 1, 1, true);
    }
    // Destroying the proxy removes its timer and its listener, so the later Set and the run reach
    // nothing that is gone.
    EXPECT_EQ(m_Loop->GetTimerCount(), 0u);
    source.Set(2, 2, 2, true);
    RunMs(100);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
