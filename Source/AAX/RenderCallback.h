#pragma once

#include "AAX/PluginParamAdapter.h"
#include "AAXHost/HostInterfaces.h"
#include "Core/EventProvider.h"
#include "DSP/AudioStream.h"
#include "DSP/ParamsValues.h"
#include "DSP/ParamsVariations.h"
#include "Plugin/MIDICCMessage.h"

#include <memory>

namespace Zephal::Audio::Plugin {
class CAudioPluginInternals;
}

namespace ZephalExt::AAXPlugin {

// A control change received in a buffer, handed to the instance's last-message object.
class CReceivedControlChange : public Zephal::Audio::Plugin::IConstMIDICCMessage
{
public:
    int GetChannel() const override { return m_Channel; }
    int GetNumber() const override { return m_Number; }
    int GetValue() const override { return m_Value; }
    Zephal::Core::IEventProvider& GetChangedEvent() override { return m_Unused; }

    int m_Channel = 0;
    int m_Number = 0;
    int m_Value = 0;

private:
    Zephal::Core::CEventProvider m_Unused;
};

// The render callback's state for one instance. Set up and released on the main thread (before the
// context is posted to the algorithm, after the instance is gone); read and updated by the render
// callback on the audio thread, one buffer at a time.
struct CAAXPluginRenderContext
{
    CAAXPluginRenderContext() = default;
    CAAXPluginRenderContext(const CAAXPluginRenderContext&) = delete;
    CAAXPluginRenderContext& operator=(const CAAXPluginRenderContext&) = delete;

    Zephal::Audio::Plugin::CAudioPluginInternals* m_Internals = nullptr;
    CAAXPluginParamsAdapter* m_InputAdapters = nullptr;
    CAAXPluginConstParamsAdapter* m_OutputAdapters = nullptr;
    int m_HostInputCount = 0;
    int m_HostOutputCount = 0;
    std::unique_ptr<Zephal::Audio::DSP::CAudioStream[]> m_InputStreams;
    std::unique_ptr<Zephal::Audio::DSP::CAudioStream[]> m_OutputStreams;
    std::unique_ptr<Zephal::Audio::DSP::CDynamicParamsVariations> m_Variations;
    std::unique_ptr<Zephal::Audio::DSP::CParamsValues> m_DSPValues;
    bool m_RampFlag = true;
    // Whether a block with samples has been rendered: the first one starts at the host's values
    // (parameters and bypass set before it), with no ramp from the filter's defaults.
    bool m_Started = false;
    double m_SampleRate = 0.0;
    CReceivedControlChange m_LastControlChange;
    float m_Silence = 0.0f;  // what unbound input channels read
    float m_Scratch = 0.0f;  // where unbound output channels write
};

// The native process procedure: one buffer for every instance whose context carries its render
// context. Audio thread; no allocation except the clones the published outputs make.
void AAXAlgorithmCallback(AAXHost::CAlgorithmContext* const* contexts, const void* end) noexcept;
void RenderInstanceBuffer(CAAXPluginRenderContext& context, AAXHost::CAlgorithmContext& algorithm) noexcept;
void ForwardHostMIDIMessages(CAAXPluginRenderContext& context, AAXHost::IHostMIDINode* node, int count) noexcept;
void SendDSPOutputs(CAAXPluginRenderContext& context, AAXHost::IHostMIDINode* midiOut) noexcept;

// Main thread.
void SetUpRenderBuffers(CAAXPluginRenderContext& context, Zephal::Audio::Plugin::CAudioPluginInternals& internals,
                        CAAXPluginParamsAdapter& inputs, CAAXPluginConstParamsAdapter& outputs);
void SetHostChannelCounts(CAAXPluginRenderContext& context, int inputs, int outputs);
void SetRenderSampleRate(CAAXPluginRenderContext& context, double sampleRate);
void ReleaseRenderBuffers(CAAXPluginRenderContext& context);

// The control-change packet sent for an output value, or false when the setting's channel (1 to 16)
// or controller number (0 to 127) cannot form a valid control change.
bool MakeControlChangePacket(int channel, int number, float value, float min, float max, int curve,
                             AAXHost::CHostMIDIPacket& packet) noexcept;

}  // namespace ZephalExt::AAXPlugin
