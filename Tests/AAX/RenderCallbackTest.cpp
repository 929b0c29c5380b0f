/*
 * Tests for an AAX-style plugin instance under the render callback. The tests check how parameter
 * changes ramp, how bypass is set, how silence is detected, how host channels are bound, how MIDI
 * control changes map onto parameters and how outgoing control-change packets are built, and that
 * rendering makes no heap allocations once running. Most tests use InstanceFixture, which provides
 * the instance, its parameters, a probe filter that records what the render path passed it, and a
 * Render helper. Settings made before the first Render apply from its first sample, while later
 * changes ramp over the next buffer. The MIDI settings and analyser curves are reached through
 * Parameters().GetInternals().
 */
#include "AAX/RenderCallback.h"
#include "DSP/OrvaneMulti.h"
#include "Plugin/AudioPluginInternals.h"
#include "Support/AllocationCounter.h"
#include "Support/EventRecorders.h"
#include "support/InstanceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;
using namespace ZephalExt::AAXPlugin::Testing;

// Shared fixture for the TEST_F cases below; the instance, probe and helpers all come from
// InstanceFixture.
class RenderCallbackTest : public InstanceFixture
{
};

// One block of stereo noise, rendered again and again.
class CNoiseBlock
{
public:
    // Block length in samples for each RenderOn call.
    static constexpr int kBlock = 512;

    // The seeded generator makes the same seed give the same noise, so allocation and publication
    // counts repeat from run to run.
    explicit CNoiseBlock(unsigned seed)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        // Both channels are filled once here, so later RenderOn calls only pass pointers and the
        // buffers are never reallocated while allocations are counted.
        for (auto& channel : m_Inputs)
            for (float& sample : channel)
                sample = noise(random);
    }
    // Renders kBlock samples straight through the instance, bypassing the fixture's Render helper.
    // Each call overwrites the same output buffers, so the block can be rendered any number of
    // times.
    void RenderOn(CHostInstance& instance)
    {
        const float* in[2] = {m_Inputs[0].data(), m_Inputs[1].data()};
        float* out[2] = {m_Outputs[0].data(), m_Outputs[1].data()};
        instance.Render(in, out, kBlock);
    }

private:
    // Two channels of kBlock samples each, sized at construction.
    std::vector<std::vector<float>> m_Inputs{2, std::vector<float>(kBlock)};
    std::vector<std::vector<float>> m_Outputs{2, std::vector<float>(kBlock)};
};

// A change made between buffers is spread over the next buffer, is sent once more as its end
// value, and is then not sent again.
TEST_F(RenderCallbackTest, AChangedValueRampsOverOneBufferThenSettles)
{
    // This first buffer sets the start values before the change below.
    Render(std::vector<float>(512, 0.25f));
    m_Instance->SetParameterNormalized("P1", 1.0);
    Render(std::vector<float>(512, 0.25f));
    EXPECT_EQ(m_Probe->m_VariationCount, 2);
    EXPECT_EQ(m_Probe->m_Start[0], 0.0f);
    // A ramp from 0 to 1 over 512 samples steps by 1/512 per sample.
    EXPECT_EQ(m_Probe->m_Increment[0], 1.0f / 512.0f);
    EXPECT_EQ(m_Probe->m_Start[1], 5.0f);
    Render(std::vector<float>(512, 0.25f));
    EXPECT_EQ(m_Probe->m_VariationCount, 1);  // the end values once after a ramp
    EXPECT_EQ(m_Probe->m_Start[0], 1.0f);
    Render(std::vector<float>(512, 0.25f));
    // Once settled, no variations are sent for an unchanged parameter.
    EXPECT_EQ(m_Probe->m_VariationCount, 0);
}

// What the host sets before the first block holds from its first sample: the filter never runs at
// its defaults, neither through a ramp nor through a bypass crossfade.
TEST_F(RenderCallbackTest, ValuesSetBeforeTheFirstBlockHoldFromItsFirstSample)
{
    // Set before any audio has run, so it becomes the start value rather than the end of a ramp.
    m_Instance->SetParameterNormalized("P1", 1.0);
    Render(std::vector<float>(512, 0.25f));
    EXPECT_EQ(m_Probe->m_VariationCount, 1);  // start values only
    EXPECT_EQ(m_Probe->m_Start[0], 1.0f);
    m_Instance->SetParameterNormalized("P1", 0.0);
    Render(std::vector<float>(512, 0.25f));
    EXPECT_EQ(m_Probe->m_VariationCount, 2);  // later changes ramp as before
    // A ramp from 1 back to 0 over 512 samples steps by -1/512 per sample.
    EXPECT_EQ(m_Probe->m_Increment[0], -1.0f / 512.0f);
}

// Bypass set before the first block takes effect at once, with no crossfade, so the input passes
// unchanged.
TEST_F(RenderCallbackTest, BypassSetBeforeTheFirstBlockKeepsTheAudioFromTheFilter)
{
    m_Instance->SetParameterNormalized("MasterBypassID", 1.0);
    const auto outputs = Render(std::vector<float>(512, 0.25f));
    EXPECT_EQ(m_Probe->m_Processed, 0);  // no crossfade ran the filter on the input
    EXPECT_EQ(m_Probe->m_Silent, 1);
    EXPECT_FALSE(Parameters().GetInternals().GetBypassManager().IsRamping());
    // The output matches the 0.25 input exactly, sample for sample.
    EXPECT_EQ(outputs[0], std::vector<float>(512, 0.25f));
    m_Instance->SetParameterNormalized("MasterBypassID", 0.0);
    Render(std::vector<float>(512, 0.25f));
    EXPECT_EQ(m_Probe->m_Processed, 1);  // a later change crossfades through the filter
}

// A zero-length buffer has no samples to ramp over, so the change is held and ramped in the next
// non-empty buffer.
TEST_F(RenderCallbackTest, AnEmptyBufferTakesTheNewValueWithoutRampingAway)
{
    Render(std::vector<float>(64, 0.25f));
    m_Instance->SetParameterNormalized("P1", 0.5);
    Render({});
    EXPECT_EQ(m_Probe->m_VariationCount, 0);  // nothing to ramp over no samples
    Render(std::vector<float>(100, 0.25f));
    // The ramp starts from 0.0, the old value, because the empty buffer did not move the filter.
    EXPECT_EQ(m_Probe->m_Start[0], 0.0f);  // the filter still stood at the old value
    // The held change of 0.5 is spread over 100 samples, giving 0.5 / 100 = 0.005 per sample.
    EXPECT_EQ(m_Probe->m_Increment[0], 0.005f);
}

// One bypass case: the normalized value to set and whether the instance should then be bypassed.
struct CBypassCase
{
    double m_Value;
    bool m_Bypassed;
};

class BypassThresholdTest : public InstanceFixture, public ::testing::WithParamInterface<CBypassCase>
{
};

// Bypass holds only for values strictly above 0.5; the bypass manager reports inactive when
// bypassed, hence the negation.
TEST_P(BypassThresholdTest, OnlyAboveOneHalfBypasses)
{
    m_Instance->SetParameterNormalized("MasterBypassID", GetParam().m_Value);
    Render(std::vector<float>(64, 0.25f));
    EXPECT_EQ(!Parameters().GetInternals().GetBypassManager().IsActive(), GetParam().m_Bypassed);
}

// The cases are 0.5, which stays active, and 0.500001, which is just above the threshold and
// bypasses.
INSTANTIATE_TEST_SUITE_P(Cases, BypassThresholdTest,
                         ::testing::Values(CBypassCase{0.0, false}, CBypassCase{0.5, false},
                                           CBypassCase{0.500001, true}, CBypassCase{1.0, true}));

// One silence case: its test name, the sample magnitude, whether the last sample is raised just
// above the threshold, and whether the buffer should count as silent.
struct CSilenceCase
{
    const char* m_Name;
    float m_Level;
    bool m_LastSampleLouder;
    bool m_Silent;
};

class SilenceTest : public InstanceFixture, public ::testing::WithParamInterface<CSilenceCase>
{
};

// A silent buffer goes to the filter's silence path instead of its processing path, so exactly one
// of the two probe counters becomes 1.
TEST_P(SilenceTest, SamplesWithinTheThresholdCountAsSilence)
{
    std::vector<float> signal(256);
    // The signs alternate, so the buffer's magnitude, not its sum, decides silence.
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = (i % 2 ? 1.0f : -1.0f) * GetParam().m_Level;
    if (GetParam().m_LastSampleLouder)
        signal.back() = 1.1e-10f;
    Render(signal);
    EXPECT_EQ(m_Probe->m_Silent, GetParam().m_Silent ? 1 : 0);
    EXPECT_EQ(m_Probe->m_Processed, GetParam().m_Silent ? 0 : 1);
}

// AtThreshold shows that a magnitude equal to 1e-10 still counts as silent. The lambda names each
// instance by m_Name.
INSTANTIATE_TEST_SUITE_P(Cases, SilenceTest,
                         ::testing::Values(CSilenceCase{"Zero", 0.0f, false, true},
                                           CSilenceCase{"AtThreshold", 1e-10f, false, true},
                                           CSilenceCase{"OneLouderSample", 1e-10f, true, false},
                                           CSilenceCase{"Audible", 0.1f, false, false}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// A stride of 1 on both inputs means each channel is bound to its own host buffer. The probe
// filter passes the signal through unchanged to both outputs.
TEST_F(RenderCallbackTest, StereoHostBindsBothInputsAndPassesThrough)
{
    std::vector<float> signal(128);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = std::sin(0.1f * float(i));
    const auto outputs = Render(signal);
    EXPECT_EQ(m_Probe->m_InputStrides, (std::vector<int>{1, 1}));
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0], signal);
    EXPECT_EQ(outputs[1], signal);
}

TEST_F(RenderCallbackTest, MonoHostReadsSilenceOnTheSecondInput)
{
    // One host channel.
    CreateInstance(1);
    std::vector<float> signal(64, 0.5f);
    const auto outputs = Render(signal);
    // The second input has stride 0, so it reads the same zero sample over and over instead of
    // running past a buffer.
    EXPECT_EQ(m_Probe->m_InputStrides, (std::vector<int>{1, 0}));
    EXPECT_EQ(m_Probe->m_FirstInputSamples, (std::vector<float>{0.5f, 0.0f}));
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], signal);
}

// When the controller fails, the render context keeps zero channel counts and a zero sample rate,
// and rendering still works with both inputs unbound.
TEST_F(RenderCallbackTest, FailingControllerLeavesNoChannelsToRead)
{
    CHostInstanceOptions options;
    options.m_ControllerFails = true;
    CreateInstance(0, options);
    EXPECT_EQ(Parameters().GetRenderContext().m_HostInputCount, 0);
    EXPECT_EQ(Parameters().GetRenderContext().m_HostOutputCount, 0);
    EXPECT_EQ(Parameters().GetRenderContext().m_SampleRate, 0.0);
    Render(std::vector<float>(64, 0.5f));
    EXPECT_EQ(m_Probe->m_InputStrides, (std::vector<int>{0, 0}));
}

// Builds a three-byte MIDI message: a status byte followed by two data bytes.
CHostMIDIPacket Packet(uint8_t status, uint8_t first, uint8_t second)
{
    CHostMIDIPacket packet{};
    packet.m_Length = 3;
    packet.m_Data[0] = status;
    packet.m_Data[1] = first;
    packet.m_Data[2] = second;
    return packet;
}

// The parameter is the channel set on the CC setting. Channel 0 accepts any channel, and channels
// 1 to 16 accept only that channel.
class ControlChangeTest : public InstanceFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ControlChangeTest, MapsOntoTheParametersWhoseSettingMatches)
{
    // Setting 2 maps CC 7 over 0 to 10 onto parameter P2. Its curve argument 6 matches the one
    // given to MakeControlChangePacket below.
    auto& setting = Parameters().GetInternals().GetMIDIController().GetInputCCSettings().GetAt(2);
    setting.SetChannel(GetParam());
    setting.SetNumber(7);
    setting.SetMin(0.0f);
    setting.SetMax(10.0f);
    setting.SetCurve(6);
    setting.SetEnabled(true);
    // Status 0xB4 is a control change whose low nibble 4 is channel 5 counted from 1.
    m_Instance->SetMIDIInput({Packet(0x90, 7, 127), Packet(0xB4, 7, 127)});  // note-on ignored; CC channel 5
    Render(std::vector<float>(64, 0.0f));
    const bool matches = GetParam() == 0 || GetParam() == 5;
    // On a match, value 127 maps to the top of the range, 10. Otherwise P2 keeps its 5.0, which is
    // 4/9 normalized.
    EXPECT_EQ(Parameters().GetInputAdapters().GetAdapter(2).Get(), matches ? 10.0f : 5.0f);
    EXPECT_DOUBLE_EQ(m_Instance->GetParameterNormalized("P2"), matches ? 1.0 : 4.0 / 9.0);
    int channel = 0;
    int number = 0;
    int value = 0;
    // The last CC message is recorded whether or not any setting matched it.
    Parameters().GetInternals().GetMIDIController().GetLastCCMessage().GetMessage(channel, number, value);
    EXPECT_EQ(channel, 5);
    EXPECT_EQ(number, 7);
    EXPECT_EQ(value, 127);
}

// Channel 0 (any channel), 5 (a match) and 4 (no match).
INSTANTIATE_TEST_SUITE_P(Channels, ControlChangeTest, ::testing::Values(0, 5, 4));

// A control change lands a stepped parameter on a step, as the host holds it.
TEST_F(ControlChangeTest, LandsSteppedParametersOnAStep)
{
    auto& setting = Parameters().GetInternals().GetMIDIController().GetInputCCSettings().GetAt(2);
    setting.SetChannel(0);
    setting.SetNumber(7);
    setting.SetMin(0.0f);
    setting.SetMax(10.0f);
    setting.SetCurve(6);
    setting.SetEnabled(true);
    m_Instance->SetMIDIInput({Packet(0xB0, 7, 70)});  // 70/127 of 10 is 5.5 and a little
    Render(std::vector<float>(64, 0.0f));
    // 70 / 127 × 10 ≈ 5.51, which is stored as the step 6.
    EXPECT_EQ(Parameters().GetInputAdapters().GetAdapter(2).Get(), 6.0f);
}

// One output case: its inputs to MakeControlChangePacket, whether a packet should be made, and if
// so the expected status byte and value byte.
struct COutputPacketCase
{
    const char* m_Name;
    int m_Channel;
    int m_Number;
    float m_Value;
    float m_Min;
    float m_Max;
    bool m_Sent;
    uint8_t m_Status;
    uint8_t m_Byte;
};

class OutputPacketTest : public ::testing::TestWithParam<COutputPacketCase>
{
};

// The function returns whether it built a packet. When it returns false, the packet's contents are
// not checked.
TEST_P(OutputPacketTest, ScalesIntoAValidControlChangeOrSendsNothing)
{
    const COutputPacketCase& c = GetParam();
    CHostMIDIPacket packet{};
    ASSERT_EQ(MakeControlChangePacket(c.m_Channel, c.m_Number, c.m_Value, c.m_Min, c.m_Max, 6, packet), c.m_Sent);
    if (!c.m_Sent)
        return;
    EXPECT_EQ(packet.m_Length, 3u);
    // The status is 0xB0 plus the channel minus one, so channel 1 gives 0xB0 and channel 16 gives
    // 0xBF.
    EXPECT_EQ(packet.m_Data[0], c.m_Status);
    EXPECT_EQ(packet.m_Data[1], uint8_t(c.m_Number));
    EXPECT_EQ(packet.m_Data[2], c.m_Byte);
}

// Valid channels run from 1 to 16 and valid numbers from 0 to 127; anything outside is rejected.
// Values below the minimum send 0, and equal bounds still produce a packet.
INSTANTIATE_TEST_SUITE_P(Cases, OutputPacketTest,
                         ::testing::Values(COutputPacketCase{"AtMax", 1, 10, 8.0f, 2.0f, 8.0f, true, 0xB0, 127},
                                           COutputPacketCase{"AtMin", 16, 10, 2.0f, 2.0f, 8.0f, true, 0xBF, 0},
                                           COutputPacketCase{"BelowMin", 3, 10, -5.0f, 2.0f, 8.0f, true, 0xB2, 0},
                                           COutputPacketCase{"Middle", 1, 10, 5.0f, 2.0f, 8.0f, true, 0xB0, 64},
                                           COutputPacketCase{"MinEqualsMax", 1, 10, 2.25f, 2.0f, 2.0f, true, 0xB0, 32},
                                           COutputPacketCase{"ChannelZero", 0, 10, 5.0f, 2.0f, 8.0f, false, 0, 0},
                                           COutputPacketCase{"ChannelSeventeen", 17, 10, 5.0f, 2.0f, 8.0f, false, 0, 0},
                                           COutputPacketCase{"NumberAbove127", 1, 128, 5.0f, 2.0f, 8.0f, false, 0, 0},
                                           COutputPacketCase{"NegativeNumber", 1, -1, 5.0f, 2.0f, 8.0f, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.m_Name); });

// Four renders through the fixture warm the instance up. The raw buffers are built before counting
// starts, so only the instance's own render path is measured.
TEST_F(RenderCallbackTest, RenderingAllocatesNothingOnceRunning)
{
    std::vector<float> signal(256, 0.25f);
    for (int i = 0; i < 4; ++i)
        Render(signal);
    std::vector<std::vector<float>> inputs(2, signal), outputs(2, signal);
    const float* in[2] = {inputs[0].data(), inputs[1].data()};
    float* out[2] = {outputs[0].data(), outputs[1].data()};
    const int64_t before = Zephal::TestSupport::GetAllocationCount();
    for (int i = 0; i < 200; ++i)
        m_Instance->Render(in, out, 256);
    EXPECT_EQ(Zephal::TestSupport::GetAllocationCount() - before, 0);
}

// The analyser itself, fed noise at the host's default rate: buffers between publications allocate
// nothing, and once the published copies have the analyser's shapes, publications allocate nothing
// either (each curve is copied into its held copy).
TEST_F(RenderCallbackTest, TheAnalyserRendersAndPublishesWithoutAllocatingOnceRunning)
{
    // The test plugin's filter is replaced by the analyser, and the instance is recreated so that
    // the new filter is used.
    TestPlugin().m_MakeFilter = [] { return new PluginsFilters::COrvaneMulti(); };
    CreateInstance(0);
    Zephal::Audio::Plugin::CCurveHolders& curves = Parameters().GetInternals().GetOutputCurves();
    ASSERT_EQ(curves.GetCount(), PluginsFilters::COrvaneMulti::kCurveCount);
    Zephal::TestSupport::CChangeCounter announced;
    // The counter listens to the last curve. It is removed at the end, before it goes out of
    // scope.
    curves.GetAt(curves.GetCount() - 1).GetValueChangedEvent().AddListener(&announced);

    CNoiseBlock block(11);
    for (int i = 0; i < 16; ++i)
        block.RenderOn(*m_Instance);
    // The warm-up must already have published, so the counted loop measures steady state.
    const int warmUp = announced.GetCount();
    ASSERT_GT(warmUp, 0);

    const int64_t before = Zephal::TestSupport::GetAllocationCount();
    for (int i = 0; i < 200; ++i)
        block.RenderOn(*m_Instance);
    EXPECT_EQ(Zephal::TestSupport::GetAllocationCount() - before, 0);
    // 200 buffers of 512 samples at 44.1 kHz and 50 publications a second: every second buffer.
    EXPECT_EQ(announced.GetCount() - warmUp, 100);
    curves.GetAt(curves.GetCount() - 1).GetValueChangedEvent().RemoveListener(&announced);
}

// Precision resizes every table curve the analyser publishes: the holders' copies were given room
// for the largest tables at set-up, so neither the render path nor publication allocates, from
// Precision 1 to 10 and back.
TEST_F(RenderCallbackTest, PrecisionChangesPublishWithoutAllocating)
{
    TestPlugin().m_MakeFilter = [] { return new PluginsFilters::COrvaneMulti(); };
    CreateInstance(0);
    Zephal::Audio::Plugin::CCurveHolders& curves = Parameters().GetInternals().GetOutputCurves();
    Zephal::TestSupport::CChangeCounter announced;
    curves.GetAt(0).GetValueChangedEvent().AddListener(&announced);

    CNoiseBlock block(5);
    // Parameter names are "P" plus a one-based index, so this is the precision parameter.
    const std::string precision = "P" + std::to_string(PluginsFilters::COrvaneMulti::kPrecision + 1);
    int64_t allocations = 0;
    for (const double value : {1.0, 10.0, 1.0}) {
        SCOPED_TRACE(value);
        // Normalized (value − 1) / 9 maps Precision 1 to 0.0 and 10 to 1.0. A result of 0 means
        // the value was accepted.
        ASSERT_EQ(m_Instance->SetParameterNormalized(precision, (value - 1.0) / 9.0), 0);
        const int before = announced.GetCount();
        // Enough audio for several transforms at Precision 10.
        for (int i = 0; i < 96; ++i) {
            // Only the renders are counted, not the parameter change, which may allocate.
            const int64_t count = Zephal::TestSupport::GetAllocationCount();
            block.RenderOn(*m_Instance);
            allocations += Zephal::TestSupport::GetAllocationCount() - count;
        }
        // Each precision step must publish at least once, so the new table sizes do reach the
        // holders.
        EXPECT_GT(announced.GetCount(), before);
    }
    EXPECT_EQ(allocations, 0);
    curves.GetAt(0).GetValueChangedEvent().RemoveListener(&announced);
}

// Covers a null context, a context with no fields set, and a context whose render-context field
// points to a null pointer, plus an empty null range. Passing means only that the callback
// returned without crashing.
TEST(AlgorithmCallbackTest, SkipsContextsWithoutARenderContext)
{
    CAlgorithmContext empty{};
    CAAXPluginRenderContext* none = nullptr;
    CAlgorithmContext withNullPacket{};
    withNullPacket.m_Fields[ContextField::kRenderContextPacket] = &none;
    CAlgorithmContext* contexts[] = {nullptr, &empty, &withNullPacket};
    AAXAlgorithmCallback(contexts, contexts + 3);
    AAXAlgorithmCallback(nullptr, nullptr);
    SUCCEED();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
