// The setting values published as captured parameters: conversions both ways, what notifies, the
// capture flag, and the description's default after the value is dropped.
#include "Settings/SettingsValueWrappers.h"

#include "Support/EventRecorders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;
using TestSupport::CChangeCounter;

// Writing this NaN stores false through the flag wrapper and 0 through the channel wrapper, as the
// cases below expect.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinite writes to the integer channel saturate at the int limits, the same as the finite 1e20
// cases, rather than wrapping.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each test gets a new setting, a flag that starts false and a rate of 50.0. Because the rate
// starts away from its description default of 20, a disconnected read can be told apart from the
// stored value.
class SettingsBindings : public testing::Test
{
protected:
    // One mapping is shared by the channel, number, curve, min and max wrappers that the tests
    // build over it.
    CMIDICCSetting setting;
    Core::TValue<bool> flag{false};
    // 50.0 lies inside the rate's 1..500 range but is not its default of 20.
    Core::TValue<double> rate{50.0};
};

TEST_F(SettingsBindings, WritesConvertWithoutClampingAndReadBackExactly)
{
    // Each call builds a new wrapper over the fixture's flag, writes through it, and turns the
    // stored value into text so that every row of the case table can compare strings, whatever the
    // setting's type.
    const std::function<std::string(float)> asFlag = [&](float v) {
        auto wrapper = MakeFlagWrapper(flag);
        wrapper->Set(v);
        return std::string(flag.Get() ? "true" : "false");
    };
    // The input-channel wrapper's description starts at 0 and ends at 16, yet the rows show that
    // writes outside that range are stored as given.
    const auto asChannel = [&](float v) {
        auto wrapper = MakeChannelWrapper(setting, false);
        wrapper->Set(v);
        return std::to_string(setting.GetChannel());
    };
    // The curve case stores 12 for 12.9, so the float-to-int step truncates rather than rounds.
    const auto asCurve = [&](float v) {
        auto wrapper = MakeCurveWrapper(setting);
        wrapper->Set(v);
        return std::to_string(setting.GetCurve());
    };
    // Each row holds a label for failure messages, the writer to use, the float written, and the
    // stored value expected as text.
    const struct
    {
        const char* what;
        std::function<std::string(float)> write;
        float value;
        std::string stored;
    } cases[] = {
        {"bool 0.4", asFlag, 0.4f, "true"},
        {"bool -0.5", asFlag, -0.5f, "true"},
        {"bool 0", asFlag, 0.0f, "false"},
        {"bool -0", asFlag, -0.0f, "false"},
        {"bool NaN", asFlag, kNaN, "false"},
        {"curve 12.9", asCurve, 12.9f, "12"},
        {"channel -0.5", asChannel, -0.5f, "0"},
        {"channel 20 is not clamped", asChannel, 20.0f, "20"},
        {"channel NaN", asChannel, kNaN, "0"},
        {"channel +inf", asChannel, kInf, std::to_string(std::numeric_limits<int>::max())},
        {"channel -inf", asChannel, -kInf, std::to_string(std::numeric_limits<int>::min())},
        {"channel 1e20", asChannel, 1e20f, std::to_string(std::numeric_limits<int>::max())},
        {"channel -1e20", asChannel, -1e20f, std::to_string(std::numeric_limits<int>::min())},
    };
    // The label is streamed into each expectation so that a failure names its row.
    for (const auto& c : cases)
        EXPECT_EQ(c.write(c.value), c.stored) << c.what;

    // A bool written as 0.4 reads back as exactly 1; the rate reads as the narrowed double.
    auto flagWrapper = MakeFlagWrapper(flag);
    // 0.4 is nonzero and so stores true, and the read below returns 1.0 rather than the 0.4
    // written.
    flagWrapper->Set(0.4f);
    EXPECT_EQ(flagWrapper->Get(), 1.0f);
    // The rate is held as a double, but the wrapper reads it back as the float 50.0.
    auto rateWrapper = MakeRefreshRateWrapper(rate);
    EXPECT_EQ(rateWrapper->Get(), 50.0f);
}

TEST_F(SettingsBindings, DescriptionsFollowTheBindingTable)
{
    // The name and unit are expected to be empty for each plain setting wrapper, since only the
    // end wrappers below borrow a parameter's text.
    const auto check = [](const char* what, const ISettingInfo& info, int type, float min, float max, float def) {
        EXPECT_EQ(info.GetType(), type) << what;
        EXPECT_EQ(info.GetMin(), min) << what;
        EXPECT_EQ(info.GetMax(), max) << what;
        EXPECT_EQ(info.GetDefault(), def) << what;
        EXPECT_STREQ(info.GetName(), "") << what;
        EXPECT_STREQ(info.GetUnit(), "") << what;
    };
    auto f = MakeFlagWrapper(flag);
    // Each call below passes type, min, max and default; the flag's values are 0, 0..1 and 0.
    check("flag", f->GetInfo(), 0, 0, 1, 0);
    auto r = MakeRefreshRateWrapper(rate);
    // The rate's range is 1..500 with default 20, the value a disconnected rate wrapper reads.
    check("rate", r->GetInfo(), 2, 1, 500, 20);
    auto in = MakeChannelWrapper(setting, false);
    // The input and output channel descriptions differ only in their start and default: 0 for the
    // input and 1 for the output.
    check("input channel", in->GetInfo(), 1, 0, 16, 0);
    auto out = MakeChannelWrapper(setting, true);
    check("output channel", out->GetInfo(), 1, 1, 16, 1);
    auto n = MakeNumberWrapper(setting);
    // The controller number has range 0..127 and default 65.
    check("number", n->GetInfo(), 1, 0, 127, 65);
    auto c = MakeCurveWrapper(setting);
    // The curve has range 0..12 and default 6, so the stored 12 from the 12.9 case sits at its top
    // end.
    check("curve", c->GetInfo(), 1, 0, 12, 6);

    // The ends copy the parameter's description with its own end as default and a prefixed name.
    DataModel::Objects::CParamInfo gain(2, -24.0f, 12.0f, 0.0f, "Gain", "dB", "", nullptr, 1);
    // The min and max wrappers take the gain's type and unit, prefix its name and take its own end
    // as default: the min reads -24 and the max reads 12, not the gain's default of 0.
    auto min = MakeMinWrapper(setting, gain);
    auto max = MakeMaxWrapper(setting, gain);
    EXPECT_STREQ(min->GetInfo().GetName(), "Min Gain");
    EXPECT_STREQ(max->GetInfo().GetName(), "Max Gain");
    EXPECT_EQ(min->GetInfo().GetDefault(), -24.0f);
    EXPECT_EQ(max->GetInfo().GetDefault(), 12.0f);
    EXPECT_STREQ(max->GetInfo().GetUnit(), "dB");
}

// Both a change and an unchanged write notify exactly once.
TEST_F(SettingsBindings, EveryWriteNotifiesOnceEvenWithoutAChange)
{
    // These values are set before the wrappers exist, so each write below stores what is already
    // held.
    flag.Set(true);
    setting.SetChannel(3);
    auto flagWrapper = MakeFlagWrapper(flag);
    auto rateWrapper = MakeRefreshRateWrapper(rate);
    auto channelWrapper = MakeChannelWrapper(setting, true);
    CChangeCounter flagChanges, rateChanges, channelChanges;
    flagWrapper->GetValueChangedEvent().AddListener(&flagChanges);
    rateWrapper->GetValueChangedEvent().AddListener(&rateChanges);
    channelWrapper->GetValueChangedEvent().AddListener(&channelChanges);
    // The flag is already true, the rate already 50 and the channel already 3, so these writes
    // change nothing, yet each counter still expects one event.
    flagWrapper->Set(1.0f);
    rateWrapper->Set(50.0f);
    channelWrapper->Set(3.0f);
    EXPECT_EQ(flagChanges.Take(), 1);
    EXPECT_EQ(rateChanges.Take(), 1);
    EXPECT_EQ(channelChanges.Take(), 1);
    // A change made around the wrapper is not seen until the value is read again.
    setting.SetChannel(9);
    // Writing the mapping directly fires nothing here, although the wrapper's read below goes
    // through to the new 9.
    EXPECT_EQ(channelChanges.Take(), 0);
    EXPECT_EQ(channelWrapper->Get(), 9.0f);
    // The counters are declared after the wrappers and so are destroyed first; removing them here
    // ensures that no event still lists them when the wrappers are destroyed.
    flagWrapper->GetValueChangedEvent().RemoveListener(&flagChanges);
    rateWrapper->GetValueChangedEvent().RemoveListener(&rateChanges);
    channelWrapper->GetValueChangedEvent().RemoveListener(&channelChanges);
}

TEST_F(SettingsBindings, AnOwnedParameterNotifiesOnceThroughItsValueSetEvent)
{
    DataModel::Objects::CCaptureParam channels;
    // The parameter takes the output channel's description (range 1..16, default 1) and is set to
    // 1.
    channels.GetParamInfo().CopyFrom(MakeChannelInfo(true));
    channels.Set(1.0f);
    auto wrapper = MakeCaptureParamWrapper(channels);
    CChangeCounter changes, begins, ends;
    wrapper->GetValueChangedEvent().AddListener(&changes);
    wrapper->GetBeginCaptureEvent().AddListener(&begins);
    wrapper->GetEndCaptureEvent().AddListener(&ends);
    // Writing the 1 the parameter already holds still counts one change.
    wrapper->Set(1.0f);
    EXPECT_EQ(changes.Take(), 1);
    wrapper->Set(7.0f);
    EXPECT_EQ(changes.Take(), 1);
    // The write of 7 reaches the parameter itself.
    EXPECT_EQ(channels.Get(), 7.0f);
    // The capture is the parameter's own, and the wrapper's flag follows it.
    wrapper->BeginCapture();
    EXPECT_TRUE(channels.IsCaptured());
    EXPECT_TRUE(wrapper->IsCaptured());
    wrapper->EndCapture();
    EXPECT_FALSE(wrapper->IsCaptured());
    EXPECT_EQ(begins.Take(), 1);
    EXPECT_EQ(ends.Take(), 1);
    // Gone, the wrapper leaves no listener on the parameter.
    wrapper.reset();
    channels.Set(3.0f);
    EXPECT_EQ(changes.Take(), 0);
}

// Over a plain mapping the capture flag is the wrapper's own, and only a real change of that flag
// fires an event.
TEST_F(SettingsBindings, WithoutCaptureMethodsTheWrapperKeepsItsOwnFlag)
{
    auto wrapper = MakeChannelWrapper(setting, false);
    CChangeCounter begins, ends;
    wrapper->GetBeginCaptureEvent().AddListener(&begins);
    wrapper->GetEndCaptureEvent().AddListener(&ends);
    // An end with no capture open fires nothing.
    wrapper->EndCapture();
    EXPECT_EQ(ends.Take(), 0);
    // Only the first of two begins fires an event.
    wrapper->BeginCapture();
    wrapper->BeginCapture();
    EXPECT_EQ(begins.Take(), 1);
    EXPECT_TRUE(wrapper->IsCaptured());
    // The second end finds no capture open and fires nothing, so one end event is counted.
    wrapper->EndCapture();
    wrapper->EndCapture();
    EXPECT_EQ(ends.Take(), 1);
    wrapper->GetBeginCaptureEvent().RemoveListener(&begins);
    wrapper->GetEndCaptureEvent().RemoveListener(&ends);
}

TEST_F(SettingsBindings, DisconnectedWrappersReadTheirDefaultAndWriteNothing)
{
    auto rateWrapper = MakeRefreshRateWrapper(rate);
    // Once disconnected, a read gives the description default of 20, not the 50 held in the value.
    rateWrapper->Disconnect();
    EXPECT_EQ(rateWrapper->Get(), 20.0f);
    CChangeCounter changes;
    rateWrapper->GetValueChangedEvent().AddListener(&changes);
    // The write is dropped, since the rate stays 50, yet the change event still fires once.
    rateWrapper->Set(99.0f);
    EXPECT_EQ(rate.Get(), 50.0);
    EXPECT_EQ(changes.Take(), 1);
    rateWrapper->GetValueChangedEvent().RemoveListener(&changes);
}

TEST_F(SettingsBindings, TheLearnSourcesFollowTheMessage)
{
    CMIDICCMessage message;
    // With true, the channel starts at 1 like the output channel description.
    auto channel = MakeLearnChannelWrapper(message, true);
    auto number = MakeLearnNumberWrapper(message);
    EXPECT_EQ(channel->GetInfo().GetMin(), 1.0f);
    CChangeCounter changes;
    channel->GetValueChangedEvent().AddListener(&changes);
    // One message update changes both channel and number but counts as one change event; the
    // channel reads 4 and the number 71.
    message.Set(4, 71, 100, false);
    EXPECT_EQ(changes.Take(), 1);
    EXPECT_EQ(channel->Get(), 4.0f);
    EXPECT_EQ(number->Get(), 71.0f);
    channel->GetValueChangedEvent().RemoveListener(&changes);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
