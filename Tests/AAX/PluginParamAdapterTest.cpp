// The parameter adapters between the framework's captured values and the host's parameters, and the
// output parameters' way from the filter to the host and to MIDI, through the stand-in host.
#include "AAX/PluginParamAdapter.h"
#include "AAX/PluginParameter.h"
#include "DSP/ParamsValues.h"
#include "Plugin/AudioPluginInternals.h"
#include "Support/EventRecorders.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;
using Zephal::DataModel::Objects::CParamInfo;
using Zephal::DataModel::Objects::IConstParamInfo;
using Zephal::TestSupport::CChangeCounter;

constexpr int kTouch = 7;
constexpr int kSetValue = 5;
constexpr int kCurrentValue = 6;
constexpr int kRelease = 8;

// A probe filter with two output parameters whose values the test writes between buffers:
// "Meter" from 0 to 10 and "Peak" from -1 to 1.
class COutputProbe : public CProbeFilter
{
public:
    COutputProbe() : m_Infos(2)
    {
        m_Infos.GetVector()[0].CopyFrom(CParamInfo(2, 0.0f, 10.0f, 0.0f, "Meter", "", "", nullptr, 0));
        m_Infos.GetVector()[1].CopyFrom(CParamInfo(2, -1.0f, 1.0f, 0.0f, "Peak", "", "", nullptr, 0));
    }

    IFilter* Clone() const override { return new COutputProbe; }
    const ConstParamInfos& GetOutputParamInfos() const override { return m_Infos; }
    ParamInfos& GetOutputParamInfos() override { return m_Infos; }
    Zephal::Containers::IValueVector<float>& GetOutputParamValues() noexcept override { return m_Values; }

    Zephal::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> m_Infos;
    Zephal::Audio::DSP::CParamsValues m_Values{2, nullptr};
};

class PluginParamAdapterTest : public InstanceFixture
{
protected:
    void SetUp() override
    {
        TestPlugin().m_MakeFilter = [] { return new COutputProbe; };
        InstanceFixture::SetUp();
        m_Host.GetRecord().Clear();
    }

    COutputProbe& Filter() { return dynamic_cast<COutputProbe&>(*Parameters().GetInternals().GetFilter()); }
    CAAXPluginParamAdapter& Input(int index) { return Parameters().GetInputAdapters().GetAdapter(index); }
    CAAXPluginParamAdapter& Output(int index) { return Parameters().GetOutputAdapters().GetAdapter(index); }
    // The automation delegate's calls at one position for one parameter.
    int HostCalls(int position, const std::string& id)
    {
        int count = 0;
        for (const CHostCall& call : m_Host.GetRecord().GetCalls("AutomationDelegate", position))
            count += call.m_Arguments == id || call.m_Arguments.rfind(id + " ", 0) == 0;
        return count;
    }
};

TEST_F(PluginParamAdapterTest, IdentifiersNumberInputsThenOutputs)
{
    ASSERT_EQ(Parameters().GetOutputAdapters().GetCount(), 2);
    EXPECT_STREQ(Input(0).GetIdentifier(), "MasterBypassID");
    EXPECT_STREQ(Input(2).GetIdentifier(), "P2");
    EXPECT_STREQ(Output(0).GetIdentifier(), "P3");
    EXPECT_STREQ(Output(1).GetIdentifier(), "P4");
    EXPECT_STREQ(Input(0).GetInfo().GetName(), "Bypass");
    EXPECT_STREQ(Output(1).GetInfo().GetName(), "Peak");
}

// A set that changes nothing reaches neither the host nor the listeners; a change is one automation
// request, whose echo from the host then finds nothing new.
TEST_F(PluginParamAdapterTest, OnlyAChangedSetReachesTheHost)
{
    CAAXPluginParamAdapter& steps = Input(2);
    CChangeCounter changed;
    steps.GetValueChangedEvent().AddListener(&changed);
    steps.Set(5.0f);
    steps.Set(NAN);
    EXPECT_EQ(HostCalls(kSetValue, "P2"), 0);
    EXPECT_EQ(changed.GetCount(), 0);

    steps.Set(7.0f);
    EXPECT_EQ(HostCalls(kSetValue, "P2"), 1);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(steps.Get(), 7.0f);
    EXPECT_DOUBLE_EQ(m_Instance->GetParameterNormalized("P2"), 6.0 / 9.0);
    steps.GetValueChangedEvent().RemoveListener(&changed);
}

// One gesture is one touch and one release, however often the window begins or ends it.
TEST_F(PluginParamAdapterTest, CaptureAndReleaseBecomeOneTouchAndOneRelease)
{
    CAAXPluginParamAdapter& level = Input(1);
    CChangeCounter captured, released;
    level.GetBeginCaptureEvent().AddListener(&captured);
    level.GetEndCaptureEvent().AddListener(&released);
    level.EndCapture();
    EXPECT_EQ(HostCalls(kRelease, "P1"), 0);
    level.BeginCapture();
    level.BeginCapture();
    EXPECT_TRUE(level.IsCaptured());
    level.EndCapture();
    level.EndCapture();
    EXPECT_FALSE(level.IsCaptured());
    EXPECT_EQ(HostCalls(kTouch, "P1"), 1);
    EXPECT_EQ(HostCalls(kRelease, "P1"), 1);
    EXPECT_EQ(captured.GetCount(), 1);
    EXPECT_EQ(released.GetCount(), 1);
    level.GetBeginCaptureEvent().RemoveListener(&captured);
    level.GetEndCaptureEvent().RemoveListener(&released);
}

// A host update that maps back onto the cached value is no change; a new value is one change.
TEST_F(PluginParamAdapterTest, HostUpdatesFireOnlyForNewValues)
{
    CAAXPluginParamAdapter& steps = Input(2);
    CChangeCounter changed;
    steps.GetValueChangedEvent().AddListener(&changed);
    const double current = steps.GetHostParameter()->GetTaper().RealToNormalized(steps.Get());
    steps.OnHostValue(current);
    steps.OnHostValue(current + 1e-9);  // still step 5 of the integer taper
    EXPECT_EQ(changed.GetCount(), 0);
    steps.OnHostValue(1.0);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(steps.Get(), 10.0f);
    EXPECT_EQ(HostCalls(kSetValue, "P2"), 0);  // an update from the host is not sent back
    steps.GetValueChangedEvent().RemoveListener(&changed);
}

// A published output value is reported to the host once, without an automation request.
TEST_F(PluginParamAdapterTest, PublishingAnOutputReportsANewValueOnce)
{
    CAAXPluginParamAdapter& meter = Output(0);
    CChangeCounter changed;
    meter.GetValueChangedEvent().AddListener(&changed);
    meter.PublishValue(2.5f);
    meter.PublishValue(2.5f);
    EXPECT_EQ(HostCalls(kCurrentValue, "P3"), 1);
    EXPECT_EQ(HostCalls(kSetValue, "P3"), 0);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(meter.Get(), 2.5f);
    EXPECT_DOUBLE_EQ(m_Instance->GetParameterNormalized("P3"), 0.25);
    meter.GetValueChangedEvent().RemoveListener(&changed);
}

// Before host initialisation an adapter has no host parameter: setting and publishing change nothing.
TEST(PluginParamAdapterUnboundTest, SetAndPublishChangeNothingBeforeHostInitialisation)
{
    CProbeFilter filter;
    CAAXPluginParamsAdapter adapters;
    adapters.SetUp(&filter.GetInputParamInfos(), 5);
    ASSERT_EQ(adapters.GetCount(), 2);
    CAAXPluginParamAdapter& steps = adapters.GetAdapter(1);
    EXPECT_STREQ(steps.GetIdentifier(), "P6");
    CChangeCounter changed;
    steps.GetValueChangedEvent().AddListener(&changed);
    steps.Set(8.0f);
    steps.PublishValue(9.0f);
    steps.OnHostValue(1.0);
    EXPECT_EQ(steps.Get(), 5.0f);
    EXPECT_EQ(changed.GetCount(), 0);
    steps.GetValueChangedEvent().RemoveListener(&changed);
}

// End to end: at every due publication the output with automation output goes to the host as an
// automation gesture and the other as a reported value, each only when it changed, while an enabled
// MIDI output setting sends its control change every time.
TEST_F(PluginParamAdapterTest, DueOutputsReachTheHostWhenChangedAndMIDIEveryTime)
{
    auto& controller = Parameters().GetInternals().GetMIDIController();
    controller.GetAutomationSettings().GetAt(0).SetEnabled(false);
    controller.GetAutomationSettings().GetAt(1).SetEnabled(true);
    auto& midi = controller.GetOutputCCSettings().GetAt(0);
    midi.SetChannel(2);
    midi.SetNumber(20);
    midi.SetMin(0.0f);
    midi.SetMax(10.0f);
    midi.SetCurve(6);
    midi.SetEnabled(true);
    controller.GetOutputCCSettings().GetAt(1).SetEnabled(false);

    struct CBuffer
    {
        float meter;
        float peak;
        uint8_t midiValue;
        int meterReports;  // reported values of "Meter" so far
        int peakGestures;  // touch, set and release of "Peak" so far
    };
    const CBuffer buffers[] = {
        {5.0f, 0.5f, 64, 1, 1}, {5.0f, 0.5f, 64, 1, 1}, {10.0f, -1.0f, 127, 2, 2}, {2.5f, -1.0f, 32, 3, 2}};
    // Longer than the publication period at every rate the host offers, so each buffer publishes.
    const std::vector<float> signal(8192, 0.25f);
    for (const CBuffer& buffer : buffers) {
        SCOPED_TRACE("meter " + std::to_string(buffer.meter));
        Filter().m_Values.SetAt(0, buffer.meter);
        Filter().m_Values.SetAt(1, buffer.peak);
        Render(signal);
        const std::vector<CHostMIDIPacket> sent = m_Instance->TakeMIDIOutput();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].m_Length, 3u);
        EXPECT_EQ(sent[0].m_Data[0], 0xB1);
        EXPECT_EQ(sent[0].m_Data[1], 20);
        EXPECT_EQ(sent[0].m_Data[2], buffer.midiValue);
        EXPECT_EQ(HostCalls(kCurrentValue, "P3"), buffer.meterReports);
        EXPECT_EQ(HostCalls(kSetValue, "P3"), 0);
        EXPECT_EQ(HostCalls(kTouch, "P4"), buffer.peakGestures);
        EXPECT_EQ(HostCalls(kSetValue, "P4"), buffer.peakGestures);
        EXPECT_EQ(HostCalls(kRelease, "P4"), buffer.peakGestures);
        EXPECT_EQ(Output(0).Get(), buffer.meter);
        EXPECT_EQ(Output(1).Get(), buffer.peak);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
