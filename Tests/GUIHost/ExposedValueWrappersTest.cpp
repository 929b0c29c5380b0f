/*
 * Tests for wrappers that expose a curve or input pause state, a MIDI CC mapping's fields and the
 * last CC message's values as float parameters. Each test builds its wrapper through a Create*
 * factory over objects from the fixture's fake plugin. It then writes floats through Set and
 * checks three things: what reaches the bound object, what Get reads back and which change or
 * capture events fire. It also checks the description returned by GetInfo: name, type, range,
 * default and value text. Disconnect is checked too: a disconnected wrapper reads its default and
 * writes nothing.
 */
#include "GUIHost/ExposedValueWrappers.h"
#include "Support/EventRecorders.h"
#include "Support/FakeThreading.h"
#include "support/FakePlugin.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace Zephal::Audio::Plugin {
namespace {
namespace ZEPHAL_UNITY_ID {

using TestSupport::CChangeCounter;
using TestSupport::CEventSequence;
using TestSupport::Names;
using Wrapper = DataModel::TICaptureObjectWrapper<float, DataModel::Objects::IConstParamInfo>;

// Used to check that a NaN write counts as 0: unpaused, channel 0, mapping off.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// ValueToText hands back a new buffer through the out pointer; it is copied into a std::string and
// then freed with delete[], so the converter must allocate it with new[].
std::string TextOf(const DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, &text);
    std::string result(text);
    delete[] text;
    return result;
}

class ExposedValueWrappersTest : public ::testing::Test
{
protected:
    // Input(0) is the "Gain" parameter and Output(0) the "Level" one. The description test expects
    // its names to start with "Level" and its min and max fields to copy the 0 to 1 range given
    // here.
    Testing::CFakePlugin m_Plugin{Testing::CFakePluginShape{{{"Gain", 2, -24, 24, 0}}, {{"Level", 2, 0, 1, 0}}, 1}};
    // Timer proxies built on this provider refresh only when the test calls TickAll, so each test
    // decides when updates arrive.
    TestSupport::CManualTimerProvider m_Timers;
};

// Every write is announced, whatever it changes; anything but 0 and NaN pauses.
TEST_F(ExposedValueWrappersTest, APauseSwitchPausesItsProxyAndAnnouncesEveryWrite)
{
    DataModel::Objects::CConstCaptureCurveTimerProxy proxy(m_Plugin.Curve(0), &m_Timers);
    std::unique_ptr<CCurvePauseSwitch> pauseSwitch(CreatePauseSwitch(proxy, "dsp.output_curve0.paused"));
    CChangeCounter changes;
    pauseSwitch->GetValueChangedEvent().AddListener(&changes);
    // Each write with the pause state it must leave. For example, -3.0 and 1e20 pause, while -0.0
    // compares equal to 0 and unpauses. 0.4 is written twice to show that a write that changes
    // nothing is still announced.
    const struct
    {
        float written;
        bool paused;
    } writes[] = {{0.4f, true},  {0.4f, true},  {0.0f, false},  {-3.0f, true},
                  {kNaN, false}, {1e20f, true}, {-0.0f, false}, {0.0f, false}};
    for (const auto& write : writes) {
        pauseSwitch->Set(write.written);
        EXPECT_EQ(proxy.IsPaused(), write.paused) << write.written;
        EXPECT_EQ(pauseSwitch->Get(), write.paused ? 1.0f : 0.0f) << write.written;
        // Take returns the count since its last call and resets it, so each write must announce
        // exactly once.
        EXPECT_EQ(changes.Take(), 1) << write.written;
    }
    // A state changed by another path is not announced.
    proxy.SetPaused(true);
    // Get reads the proxy's live state, so it reports 1 even though no event was raised.
    EXPECT_EQ(pauseSwitch->Get(), 1.0f);
    EXPECT_EQ(changes.Take(), 0);
    pauseSwitch->GetValueChangedEvent().RemoveListener(&changes);

    const DataModel::Objects::IConstParamInfo& info = pauseSwitch->GetInfo();
    EXPECT_STREQ(info.GetName(), "dsp.output_curve0.paused");
    EXPECT_EQ(info.GetType(), DataModel::Objects::kParamBoolean);
    EXPECT_EQ(info.GetMin(), 0.0f);
    EXPECT_EQ(info.GetMax(), 1.0f);
    EXPECT_EQ(info.GetDefault(), 0.0f);
    // Even a boolean description formats its value with two decimals.
    EXPECT_EQ(TextOf(info, 1.0f), "1.00");
}

// Capture stays with the wrapper: nested begins open it once, an unmatched end does nothing.
TEST_F(ExposedValueWrappersTest, CaptureIsTheWrappersOwnAndOpensOnce)
{
    DataModel::Objects::CCaptureParamTimerProxy proxy(m_Plugin.Input(0), &m_Timers);
    std::unique_ptr<CInputParamPauseSwitch> pauseSwitch(CreatePauseSwitch(proxy, "dsp.input0.paused"));
    CEventSequence events;
    events.Listen(pauseSwitch->GetBeginCaptureEvent(), "begin");
    events.Listen(pauseSwitch->GetEndCaptureEvent(), "end");
    // An end before any begin must produce no "end" event.
    pauseSwitch->EndCapture();
    pauseSwitch->BeginCapture();
    pauseSwitch->BeginCapture();
    EXPECT_TRUE(pauseSwitch->IsCaptured());
    EXPECT_FALSE(m_Plugin.Input(0).IsCaptured());  // nothing reaches the bound object
    pauseSwitch->EndCapture();
    pauseSwitch->EndCapture();
    // Two begins and three ends yield only one "begin" and one "end" event.
    EXPECT_EQ(events.GetNames(), (Names{"begin", "end"}));
    EXPECT_FALSE(pauseSwitch->IsCaptured());
}

// Float to int truncates toward zero, with NaN as 0 and the int range's ends for values beyond it;
// nothing is clamped to the description's range.
TEST_F(ExposedValueWrappersTest, AChannelWriteTruncatesSaturatesAndNeverClamps)
{
    IMIDICCSetting& mapping = m_Plugin.InputMapping(0);
    // With no parameter description passed, the wrapper's name has no parameter part (see the
    // orphan in the description test).
    std::unique_ptr<Wrapper> channel(CreateMappingWrapper(mapping, EMappingField::kChannel, nullptr));
    // Each float written with the int the mapping must store. For example, 5.9 becomes 5 and -7.9
    // becomes -7 (toward zero), and 1e20 and infinity become INT_MAX. 20 is stored as is, although
    // the channel description's maximum is 16.
    const struct
    {
        float written;
        int stored;
    } writes[] = {{5.9f, 5},         {-0.5f, 0},  {kNaN, 0},   {1e20f, INT_MAX},
                  {-1e20f, INT_MIN}, {20.0f, 20}, {-7.9f, -7}, {std::numeric_limits<float>::infinity(), INT_MAX}};
    for (const auto& write : writes) {
        channel->Set(write.written);
        EXPECT_EQ(mapping.GetChannel(), write.stored) << write.written;
        // Get converts the stored int back, so it reads the truncated value and not the one
        // written.
        EXPECT_EQ(channel->Get(), float(write.stored)) << write.written;
    }
}

// The four value wrappers follow the mapping's setting event, the enabled one its enable event:
// an unchanged write says nothing, any change of a field reaches all four.
TEST_F(ExposedValueWrappersTest, AMappingFieldChangeReachesEveryWrapperThatFollowsIt)
{
    IMIDICCSetting& mapping = m_Plugin.InputMapping(0);
    mapping.SetChannel(3);
    // The order must match EMappingField's values, since each index is cast to the field at
    // construction.
    const char* names[] = {"channel", "cc", "min", "max", "enabled"};
    std::unique_ptr<Wrapper> wrappers[5];
    // Held by pointer so it can be destroyed before the wrappers near the end of the test.
    auto sequence = std::make_unique<CEventSequence>();
    CEventSequence& events = *sequence;
    for (int field = 0; field < 5; ++field) {
        wrappers[field].reset(CreateMappingWrapper(mapping, EMappingField(field), &m_Plugin.Input(0).GetInfo()));
        events.Listen(wrappers[field]->GetValueChangedEvent(), names[field]);
    }
    // The channel is already 3 from the setup above, so this write changes nothing and announces
    // nothing.
    wrappers[0]->Set(3.0f);
    EXPECT_EQ(events.Take(), Names{});
    wrappers[0]->Set(4.0f);
    EXPECT_EQ(events.Take(), (Names{"channel", "cc", "min", "max"}));
    wrappers[4]->Set(1.0f);
    // Enabling reaches all five wrappers, with the enabled wrapper's listener first.
    EXPECT_EQ(events.Take(), (Names{"enabled", "channel", "cc", "min", "max"}));
    EXPECT_TRUE(mapping.IsEnabled());
    wrappers[4]->Set(kNaN);  // NaN reads as off
    EXPECT_FALSE(mapping.IsEnabled());
    // Switching back off is again a change, and again reaches all five.
    EXPECT_EQ(events.Take().size(), 5u);
    wrappers[2]->Set(-6.5f);
    wrappers[3]->Set(12.25f);
    EXPECT_EQ(mapping.GetMin(), -6.5f);
    EXPECT_EQ(mapping.GetMax(), 12.25f);
    EXPECT_EQ(wrappers[2]->Get(), -6.5f);
    EXPECT_EQ(events.Count("enabled"), 0);
    // Both the min and the max write change a field, so the channel wrapper hears two events. The
    // enabled wrapper follows only its own event and hears none.
    EXPECT_EQ(events.Count("channel"), 2);
    // Destroyed wrappers leave the mapping: a later change reaches nobody (AddressSanitizer) and the
    // values stay.
    sequence.reset();
    for (auto& wrapper : wrappers)
        wrapper.reset();
    // With every wrapper gone, these changes must not call into freed listeners. The channel keeps
    // the 4 written earlier and the max keeps 12.25.
    mapping.SetNumber(99);
    mapping.SetEnabled(true);
    EXPECT_EQ(mapping.GetChannel(), 4);
    EXPECT_EQ(mapping.GetMax(), 12.25f);
}

TEST_F(ExposedValueWrappersTest, TheDescriptionsNameTheMappedParameter)
{
    IMIDICCSetting& mapping = m_Plugin.OutputMapping(0);
    const DataModel::Objects::IConstParamInfo& level = m_Plugin.Output(0).GetInfo();
    // Each field's expected description. Names join "Level" and the field's label with a space.
    // The CC field's range is 0 to 127 with default 65, and min and max copy Level's 0 to 1 range.
    // The enabled text for 1 is "On".
    const struct
    {
        EMappingField field;
        const char* name;
        int type;
        float min, max, defaultValue;
        float shown;
        const char* text;
    } cases[] = {
        {EMappingField::kChannel, "Level Channel", 1, 0, 16, 0, 3, "3"},
        {EMappingField::kNumber, "Level CC", 1, 0, 127, 65, 64, "64"},
        {EMappingField::kMin, "Level min", 2, 0, 1, 0, 0.5f, "0.50"},
        {EMappingField::kMax, "Level max", 2, 0, 1, 0, 0.25f, "0.25"},
        {EMappingField::kEnabled, "Level Enabled", 0, 0, 1, 0, 1, "On"},
    };
    for (const auto& expected : cases) {
        std::unique_ptr<Wrapper> wrapper(CreateMappingWrapper(mapping, expected.field, &level));
        const DataModel::Objects::IConstParamInfo& info = wrapper->GetInfo();
        EXPECT_STREQ(info.GetName(), expected.name);
        EXPECT_EQ(info.GetType(), expected.type) << expected.name;
        EXPECT_EQ(info.GetMin(), expected.min) << expected.name;
        EXPECT_EQ(info.GetMax(), expected.max) << expected.name;
        EXPECT_EQ(info.GetDefault(), expected.defaultValue) << expected.name;
        EXPECT_EQ(TextOf(info, expected.shown), expected.text) << expected.name;
        if (expected.field == EMappingField::kMin) {
            EXPECT_STREQ(info.GetUnit(), "dB");  // the copy keeps the parameter's unit
        }
        // Disconnected, a wrapper reads its default and writes nothing.
        wrapper->Disconnect();
        // For example, the CC wrapper now reads 65 and the min wrapper 0.
        EXPECT_EQ(wrapper->Get(), expected.defaultValue) << expected.name;
    }
    std::unique_ptr<Wrapper> orphan(CreateMappingWrapper(mapping, EMappingField::kMax, nullptr));
    // Without a parameter, only the label with its leading space remains.
    EXPECT_STREQ(orphan->GetInfo().GetName(), " max");
    orphan->Disconnect();
    orphan->Set(9.0f);
    // The disconnected write leaves the mapping's max at its earlier 0.
    EXPECT_EQ(mapping.GetMax(), 0.0f);
}

// The last message's values relay the refreshed copy's changes and show two decimals.
TEST_F(ExposedValueWrappersTest, TheLastMessageValuesFollowTheRefreshedCopy)
{
    // A reference dynamic_cast throws std::bad_cast if the last message is not a CMIDICCMessage;
    // the concrete type is needed for Set.
    CMIDICCMessage& message = dynamic_cast<CMIDICCMessage&>(m_Plugin.MIDI().GetLastCCMessage());
    CConstMIDICCMessageTimerProxy copy(message, m_Timers);
    std::unique_ptr<CMIDICCMessageValueWrapper> channel(CreateLastMessageChannelWrapper(copy));
    std::unique_ptr<CMIDICCMessageValueWrapper> number(CreateLastMessageNumberWrapper(copy));
    CEventSequence events;
    events.Listen(channel->GetValueChangedEvent(), "channel");
    events.Listen(number->GetValueChangedEvent(), "cc");
    message.Set(3, 74, 100, false);
    EXPECT_EQ(events.Take(), Names{});  // the copy refreshes on its tick
    m_Timers.TickAll();
    // One tick refreshes the copy, and each wrapper announces once, channel first.
    EXPECT_EQ(events.Take(), (Names{"channel", "cc"}));
    EXPECT_EQ(channel->Get(), 3.0f);
    EXPECT_EQ(number->Get(), 74.0f);
    EXPECT_STREQ(channel->GetInfo().GetName(), "Channel");
    // The channel description starts at 1, and its default is also 1; Disconnect below falls back
    // to it.
    EXPECT_EQ(channel->GetInfo().GetMin(), 1.0f);
    EXPECT_EQ(channel->GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(TextOf(channel->GetInfo(), channel->Get()), "3.00");
    EXPECT_STREQ(number->GetInfo().GetName(), "CC");
    EXPECT_EQ(number->GetInfo().GetMax(), 127.0f);
    channel->Disconnect();
    EXPECT_EQ(channel->Get(), 1.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin
