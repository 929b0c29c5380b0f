/*
 * Renders one host buffer for each instance. AAXAlgorithmCallback walks the host's algorithm
 * contexts and reaches each instance's render context through the packet field.
 * RenderInstanceBuffer then applies incoming control changes to the input adapters, turns adapter
 * values into per-sample parameter ramps, sets bypass, binds the host channels to the filter's
 * streams and runs the filter through the bypass manager. When the output sync reports data due,
 * SendDSPOutputs copies the filter outputs to the output adapters and the MIDI output.
 * SetUpRenderBuffers must run before every other function here, since they all dereference the
 * internals, adapters and buffers it stores; input adapter 0 is bypass and adapter i + 1 feeds
 * filter parameter i.
 */
#include "AAX/RenderCallback.h"

#include "AAX/PluginParameter.h"
#include "DSP/AudioStreams.h"
#include "DSP/ProcessData.h"
#include "DataModel/ScaleFunctionPair.h"
#include "Math/FunctionModel.h"
#include "Plugin/AudioPluginInternals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;
using namespace Zephal::Audio;

namespace {

// The single-precision 1e-10 widened: a sample of exactly 1e-10f still counts as silence.
constexpr double kSilenceThreshold = double(1e-10f);
// Status byte of a control change; its low nibble carries the channel, 0 to 15.
constexpr uint8_t kControlChange = 0xB0;

int FilterParameterCount(CAAXPluginRenderContext& context)
{
    return context.m_Internals->GetFilter()->GetInputParamInfos().GetCount();
}

// An unknown curve index leaves function null, so the value passes through unchanged.
float ApplyCurve(int curve, float x) noexcept
{
    const Zephal::Math::IFunction* function = nullptr;
    const Zephal::Math::IFunction* inverse = nullptr;
    Zephal::DataModel::GetScaleFunctionPair(curve, function, inverse);
    return function ? function->Evaluate(x) : x;
}

// Entries 0 and 1 of the variations: the start values and the per-sample increments.
void SetParameterRamps(CAAXPluginRenderContext& context, int count) noexcept
{
    // Example: host value 1.0, previous DSP value 0.5 and 100 samples give start 0.5 and increment
    // 0.005; the DSP value becomes 1.0, so the next buffer ramps from where this one ends.
    DSP::CDynamicParamsVariations& variations = *context.m_Variations;
    variations.SetCount(2);
    DSP::CDynamicParamsValues& start = variations.GetAt(0);
    DSP::CDynamicParamsValues& increment = variations.GetAt(1);
    const int parameters = FilterParameterCount(context);
    // Whether an increment is not zero: only then would compacting keep the increments entry, so
    // a buffer without ramps (almost every one) needs no compacting pass.
    bool ramping = false;
    for (int i = 0; i < parameters; ++i) {
        const float host = context.m_InputAdapters->GetAdapter(i + 1).Get();
        const float dsp = context.m_DSPValues->GetAt(i);
        start.SetAt(i, host);
        increment.SetAt(i, 0.0f);
        // Before the first block with samples the DSP value jumps to the host value, so there is
        // no ramp from the filter's defaults.
        if (!context.m_Started) {
            context.m_DSPValues->SetAt(i, host);
        } else if ((host < dsp || host > dsp) && count != 0) {
            start.SetAt(i, dsp);
            context.m_DSPValues->SetAt(i, host);
            const float step = static_cast<float>(double(host - dsp) / double(count));
            increment.SetAt(i, step);
            ramping = ramping || step < 0.0f || step > 0.0f;
        }
    }
    if (ramping) {
        context.m_RampFlag = true;
    } else {
        // The first buffer without ramps after a ramping one, or after setup (the flag starts
        // true), keeps only the start values entry; later ones pass no variations at all.
        variations.SetCount(context.m_RampFlag ? 1 : 0);
        context.m_RampFlag = false;
    }
}

// Points count streams at the host's buffers (bound ones) or at one repeated sample (the rest).
void BindStreams(DSP::CAudioStream* streams, int filterCount, float* const* buffers, int bound, int count,
                 float* placeholder) noexcept
{
    // Unbound streams use stride 0, so every sample reads or writes the one placeholder float; a
    // null host buffer also falls back to it.
    for (int k = 0; k < filterCount; ++k) {
        DSP::CAudioStream& stream = streams[k];
        const bool fromHost = k < bound && buffers && buffers[k];
        stream.SetBuffer(fromHost ? buffers[k] : placeholder, false);
        stream.SetOffset(0);
        stream.SetSpan(count);
        stream.SetStride(fromHost ? 1 : 0);
    }
}

// Null channels are skipped, and zero channels or zero samples count as silent.
bool IsSilent(float* const* inputs, int channels, int count) noexcept
{
    for (int k = 0; k < channels; ++k) {
        if (!inputs || !inputs[k])
            continue;
        for (int i = 0; i < count; ++i) {
            if (std::fabs(double(inputs[k][i])) > kSilenceThreshold)
                return false;
        }
    }
    return true;
}

// memmove because the host may hand overlapping input and output buffers; outputs with no matching
// input are zeroed.
void PassThrough(CAAXPluginRenderContext& context, float* const* inputs, float* const* outputs, int count) noexcept
{
    if (!outputs)
        return;
    for (int j = 0; j < context.m_HostOutputCount; ++j) {
        if (!outputs[j])
            continue;
        if (j < context.m_HostInputCount && inputs && inputs[j]) {
            if (outputs[j] != inputs[j])
                std::memmove(outputs[j], inputs[j], sizeof(float) * static_cast<size_t>(count));
        } else {
            std::memset(outputs[j], 0, sizeof(float) * static_cast<size_t>(count));
        }
    }
}

}  // namespace

// end points one past the last context pointer.
void AAXAlgorithmCallback(CAlgorithmContext* const* contexts, const void* end) noexcept
{
    if (!contexts)
        return;
    for (CAlgorithmContext* const* entry = contexts; entry != end; ++entry) {
        CAlgorithmContext* algorithm = *entry;
        if (!algorithm)
            continue;
        // The field holds the address of the instance's posted pointer, so a null posted pointer
        // skips the instance.
        auto* packet =
            static_cast<CAAXPluginRenderContext* const*>(algorithm->m_Fields[ContextField::kRenderContextPacket]);
        if (packet && *packet)
            RenderInstanceBuffer(**packet, *algorithm);
    }
}

void RenderInstanceBuffer(CAAXPluginRenderContext& context, CAlgorithmContext& algorithm) noexcept
{
    auto* inputs = static_cast<float* const*>(algorithm.m_Fields[ContextField::kInputs]);
    auto* outputs = static_cast<float* const*>(algorithm.m_Fields[ContextField::kOutputs]);
    auto* countField = static_cast<const int32_t*>(algorithm.m_Fields[ContextField::kSampleCount]);
    // A missing or negative sample count is treated as 0.
    const int count = countField ? std::max(*countField, 0) : 0;
    Plugin::CAudioPluginInternals& internals = *context.m_Internals;
    DSP::IFilter& filter = *internals.GetFilter();

    // Control changes are applied before the ramps are built, so a value received in this buffer
    // becomes this buffer's target.
    ForwardHostMIDIMessages(context, static_cast<IHostMIDINode*>(algorithm.m_Fields[ContextField::kMIDIIn]), count);
    SetParameterRamps(context, count);
    // Adapter 0 is bypass, on above 0.5.
    const bool bypass = context.m_InputAdapters->GetAdapter(0).Get() > 0.5f;
    if (context.m_Started)
        internals.GetBypassManager().SetBypass(bypass);
    else
        internals.GetBypassManager().SetBypassAtOnce(bypass);
    // A zero-sample buffer leaves this false, so the first buffer with samples still starts at the
    // host's values.
    context.m_Started = context.m_Started || count > 0;

    const int filterInputs = filter.GetProcessInfo().GetInputInfos().GetCount();
    const int filterOutputs = filter.GetProcessInfo().GetOutputInfos().GetCount();
    // Host channels past the filter's are ignored; filter channels past the host's read the
    // silence float.
    const int boundInputs = std::min(context.m_HostInputCount, filterInputs);
    BindStreams(context.m_InputStreams.get(), filterInputs, inputs, boundInputs, count, &context.m_Silence);
    BindStreams(context.m_OutputStreams.get(), filterOutputs, outputs,
                std::min(context.m_HostOutputCount, filterOutputs), count, &context.m_Scratch);
    // Unbound inputs read this float, so it is set back to zero before each process call.
    context.m_Silence = 0.0f;

    DSP::CAudioStreams inputStreams(filterInputs, context.m_InputStreams.get(), false);
    DSP::CAudioStreams outputStreams(filterOutputs, context.m_OutputStreams.get(), false);
    DSP::CProcessData data;
    data.inputs = &inputStreams;
    data.outputs = &outputStreams;
    data.sampleCount = count;
    data.variations = context.m_Variations.get();
    // IsSilent is true for zero bound channels, so a filter without inputs always takes the normal
    // path.
    if (IsSilent(inputs, boundInputs, count) && filterInputs > 0)
        internals.GetBypassManager().ProcessSilentInput(filter, data);
    else
        internals.GetBypassManager().Process(filter, data);
    internals.CountProcessedSamples(count);

    // With no filter outputs, host outputs get the matching input copied, or zeros.
    if (filterOutputs == 0 && context.m_HostOutputCount > 0)
        PassThrough(context, inputs, outputs, count);

    // Reset before sending, so the sync starts a new period.
    if (DSP::IOutputDataSync* sync = internals.GetOutputDataSync(); sync && sync->IsDataDue()) {
        sync->Reset();
        SendDSPOutputs(context, static_cast<IHostMIDINode*>(algorithm.m_Fields[ContextField::kMIDIOut]));
    }
}

void ForwardHostMIDIMessages(CAAXPluginRenderContext& context, IHostMIDINode* node, int) noexcept
{
    // Without a buffer or packets nothing changes, including the last received message.
    CHostMIDIStream* stream = node ? node->GetNodeBuffer() : nullptr;
    if (!stream || !stream->m_Packets)
        return;
    auto& settings = context.m_Internals->GetMIDIController().GetInputCCSettings();
    const int adapters = context.m_InputAdapters->GetCount();
    bool received = false;
    for (uint32_t p = 0; p < stream->m_PacketCount; ++p) {
        const CHostMIDIPacket& packet = stream->m_Packets[p];
        if ((packet.m_Data[0] & 0xF0) != kControlChange)
            continue;
        CReceivedControlChange& message = context.m_LastControlChange;
        // Channels are stored 1-based: status 0xB3 gives channel 4.
        message.m_Channel = (packet.m_Data[0] & 0x0F) + 1;
        message.m_Number = packet.m_Data[1] & 0x7F;
        message.m_Value = packet.m_Data[2] & 0x7F;
        received = true;
        // Setting i drives adapter i. A setting channel of 0 matches every channel.
        for (int i = 0; i < settings.GetCount() && i < adapters; ++i) {
            const auto& setting = settings.GetAt(i);
            if (!setting.IsEnabled() || (setting.GetChannel() != 0 && setting.GetChannel() != message.m_Channel) ||
                setting.GetNumber() != message.m_Number)
                continue;
            // Example: value 127 gives x 1.0, and with a linear curve, min 20 and max 20000 the
            // adapter is set to 20000.
            const float x = float(message.m_Value) * (1.0f / 127.0f);
            const float y = ApplyCurve(setting.GetCurve(), x);
            context.m_InputAdapters->GetAdapter(i).Set(setting.GetMin() + (setting.GetMax() - setting.GetMin()) * y);
        }
    }
    // Published once per buffer with the last control change seen, even if no setting matched it.
    if (received)
        context.m_Internals->GetMIDIController().GetLastCCMessage().SetFrom(context.m_LastControlChange, true);
}

bool MakeControlChangePacket(int channel, int number, float value, float min, float max, int curve,
                             CHostMIDIPacket& packet) noexcept
{
    if (channel < 1 || channel > 16 || number < 0 || number > 127)
        return false;
    float x = value - min;
    // Equal or NaN bounds skip the division, leaving value - min.
    if (min < max || min > max)
        x /= (max - min);
    // NaN becomes 1; then x is kept in 0 to 1.
    x = std::isnan(x) ? 1.0f : std::min(x, 1.0f);
    x = std::max(x, 0.0f);
    // Adding 0.5 before truncation rounds: 0.75 on a linear curve gives 95.75, sent as 95.
    const float scaled = ApplyCurve(curve, x) * 127.0f + 0.5f;
    // A NaN from the curve sends 0.
    const float capped = std::isnan(scaled) ? 0.0f : std::clamp(scaled, 0.0f, 127.0f);
    packet = {};
    packet.m_Length = 3;
    // Channels 1 to 16 give status 0xB0 to 0xBF.
    packet.m_Data[0] = static_cast<uint8_t>(kControlChange + channel - 1);
    packet.m_Data[1] = static_cast<uint8_t>(number);
    packet.m_Data[2] = static_cast<uint8_t>(capped);
    return true;
}

void SendDSPOutputs(CAAXPluginRenderContext& context, IHostMIDINode* midiOut) noexcept
{
    Plugin::CAudioPluginInternals& internals = *context.m_Internals;
    DSP::IFilter& filter = *internals.GetFilter();
    // Refreshed before the output values are read.
    filter.UpdateOutputs();
    auto& controller = internals.GetMIDIController();
    auto& automation = controller.GetAutomationSettings();
    auto& outputSettings = controller.GetOutputCCSettings();
    // Bounded by both counts, so extra filter outputs or adapters are skipped.
    const int count = std::min(filter.GetOutputParamInfos().GetCount(), context.m_OutputAdapters->GetCount());
    for (int i = 0; i < count; ++i) {
        const float value = filter.GetOutputParamValues().GetAt(i);
        CAAXPluginParamAdapter& adapter = context.m_OutputAdapters->GetAdapter(i);
        if (i < automation.GetCount() && automation.GetAt(i).IsEnabled())
            adapter.Set(value);
        else
            adapter.PublishValue(value);
        // Settings whose channel or number cannot form a control change are skipped silently by
        // MakeControlChangePacket.
        if (!midiOut || i >= outputSettings.GetCount() || !outputSettings.GetAt(i).IsEnabled())
            continue;
        const auto& setting = outputSettings.GetAt(i);
        CHostMIDIPacket packet;
        if (MakeControlChangePacket(setting.GetChannel(), setting.GetNumber(), value, setting.GetMin(),
                                    setting.GetMax(), setting.GetCurve(), packet))
            midiOut->PostMIDIPacket(&packet);
    }
    // Runs after every adapter has its new value.
    internals.PublishDSPOutputs();
}

void SetUpRenderBuffers(CAAXPluginRenderContext& context, Plugin::CAudioPluginInternals& internals,
                        CAAXPluginParamsAdapter& inputs, CAAXPluginConstParamsAdapter& outputs)
{
    context.m_Internals = &internals;
    context.m_InputAdapters = &inputs;
    context.m_OutputAdapters = &outputs;
    context.m_HostInputCount = 0;
    context.m_HostOutputCount = 0;
    const int parameters = FilterParameterCount(context);
    // Two entries, start values and increments, each sized for every filter parameter.
    context.m_Variations = std::make_unique<DSP::CDynamicParamsVariations>(2, parameters);
    context.m_DSPValues = std::make_unique<DSP::CParamsValues>(parameters, nullptr);
    // True so the first buffer without ramps still passes the start values once.
    context.m_RampFlag = true;
    context.m_Started = false;
    context.m_SampleRate = 0.0;
    const DSP::IProcessInfo& process = internals.GetFilter()->GetProcessInfo();
    const int filterInputs = process.GetInputInfos().GetCount();
    const int filterOutputs = process.GetOutputInfos().GetCount();
    // A filter with no channels gets a null array, which BindStreams never touches since it loops
    // zero times.
    context.m_InputStreams.reset(filterInputs > 0 ? new DSP::CAudioStream[static_cast<size_t>(filterInputs)] : nullptr);
    context.m_OutputStreams.reset(filterOutputs > 0 ? new DSP::CAudioStream[static_cast<size_t>(filterOutputs)]
                                                    : nullptr);
}

void SetHostChannelCounts(CAAXPluginRenderContext& context, int inputs, int outputs)
{
    // Negative counts become 0.
    context.m_HostInputCount = std::max(inputs, 0);
    context.m_HostOutputCount = std::max(outputs, 0);
}

void SetRenderSampleRate(CAAXPluginRenderContext& context, double sampleRate)
{
    context.m_SampleRate = sampleRate;
    bool resetParameters = true;
    context.m_Internals->SetSampleRate(sampleRate, resetParameters);
    const int parameters = FilterParameterCount(context);
    // DSP values are resynced to the host's, so no ramp spans the rate change.
    for (int i = 0; i < parameters; ++i)
        context.m_DSPValues->SetAt(i, context.m_InputAdapters->GetAdapter(i + 1).Get());
    context.m_Started = false;  // the filter starts anew
}

void ReleaseRenderBuffers(CAAXPluginRenderContext& context)
{
    // Leaves the internals and adapter pointers in place, but rendering needs these buffers again,
    // so this must follow the last render that can reach the context.
    context.m_InputStreams.reset();
    context.m_OutputStreams.reset();
    context.m_DSPValues.reset();
    context.m_Variations.reset();
}

}  // namespace ZephalExt::AAXPlugin
