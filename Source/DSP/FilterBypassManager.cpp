/*
 * Wraps a filter's block calls so that a bypass change fades in or out. Its state is m_Active (the
 * target state), m_Gain and the signed per-sample m_Increment. Process and ProcessSilentInput each
 * pick one of three paths from m_Ramping and m_Active, and the value CrossfadeStreams returns
 * decides whether a ramp goes on. When the filter's output does not go straight to the host, the
 * filter writes into m_Buffers, which PrepareBuffers sizes to its output count. SetSampleRate must
 * come before SetRampDuration, which reads the rate.
 */
#include "DSP/FilterBypassManager.h"

#include "DSP/EmptyStreams.h"
#include "DSP/StreamFunctions.h"

#include <algorithm>

namespace Zephal::Audio::DSP {

void CFilterBypassManagerBase::SetSampleRate(double sampleRate)
{
    m_SampleRate = sampleRate;
    m_Ramping = false;
    m_Gain = m_Active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::SetRampDuration(float milliseconds)
{
    // The increment is a gain step per sample: 10 ms at 48000 Hz spans 480 samples, so the step is
    // 1/480, about 0.00208. A zero rate or duration gives 0, and then no ramp starts.
    if (m_SampleRate > 0 && milliseconds > 0)
        m_Increment = static_cast<float>(1.0 / (0.001 * milliseconds * m_SampleRate));
    else
        m_Increment = 0;
    // The sign points toward the current state: positive rises toward the filter, negative falls
    // toward the dry input.
    if (!m_Active)
        m_Increment = -m_Increment;
}

void CFilterBypassManagerBase::SetBypass(bool bypass) noexcept
{
    const bool active = !bypass;
    if (active == m_Active)
        return;
    m_Active = active;
    // Flipping the sign turns the ramp toward the new state and keeps its per-sample rate.
    m_Increment = -m_Increment;
    // The gain stays where it is: a change during a ramp reverses it from there.
    m_Ramping = m_Increment != 0;
}

void CFilterBypassManagerBase::SetBypassAtOnce(bool bypass) noexcept
{
    // SetBypass runs first so that the increment's sign matches the new state.
    SetBypass(bypass);
    m_Ramping = false;
    m_Gain = m_Active ? 1.0f : 0.0f;
}

void CFilterBypassManagerBase::Reserve(const IFilter& filter, int maxSampleCount)
{
    PrepareBuffers(filter, maxSampleCount);
}

void CFilterBypassManagerBase::PrepareBuffers(const IFilter& filter, int sampleCount)
{
    // Runs every block, so the scratch buffers follow the filter's output count and the block
    // length.
    const int count = filter.GetProcessInfo().GetOutputInfos().GetCount();
    m_Buffers->GetVector().Resize(count, false);
    for (int i = 0; i < count; ++i)
        m_Buffers->GetVector()[i].SetSize(sampleCount);
}

CProcessData CFilterBypassManagerBase::WithOutputs(const CProcessData& data,
                                                   Containers::IVector<IAudioStream>* inputs) const noexcept
{
    CProcessData result = data;
    result.inputs = inputs;
    // Only the inputs and outputs change; the sample count and the other fields pass through from
    // the host's data.
    result.outputs = m_Buffers;
    return result;
}

// Host outputs beyond the dry channels would otherwise keep stale samples while ramping or bypassed.
void CFilterBypassManagerBase::ClearExtraOutputs(const CProcessData& data, int dryCount) const noexcept
{
    if (data.outputs == nullptr)
        return;
    // Zeroes channels from dryCount on. A null buffer is skipped, a stride of 0 or less counts as
    // 1, and nothing is written past the stream's size.
    for (int channel = std::max(dryCount, 0); channel < data.outputs->GetCount(); ++channel) {
        IAudioStream& stream = data.outputs->GetAt(channel);
        float* samples = stream.GetData();
        if (samples == nullptr)
            continue;
        const int stride = stream.GetStride() > 0 ? stream.GetStride() : 1;
        const int count = std::min(data.sampleCount, stream.GetSize());
        for (int i = 0; i < count; ++i)
            samples[i * stride] = 0.0f;
    }
}

void CFilterBypassManagerBase::Process(IFilter& filter, const CProcessData& data) noexcept
{
    const int dryCount = data.inputs != nullptr ? data.inputs->GetCount() : 0;
    // While ramping, the filter writes into scratch, and the crossfade mixes the dry input and the
    // filter's output at m_Gain into the host outputs.
    if (m_Ramping) {
        PrepareBuffers(filter, data.sampleCount);
        filter.Process(WithOutputs(data, data.inputs));
        if (data.inputs != nullptr && data.outputs != nullptr)
            m_Ramping =
                CrossfadeStreams(*data.inputs, *m_Buffers, *data.outputs, data.sampleCount, m_Gain, m_Increment);
        // Keeps only the channels that have both a dry input and a scratch buffer; the rest are
        // zeroed.
        ClearExtraOutputs(data, std::min(dryCount, m_Buffers->GetCount()));
    } else if (m_Active) {
        filter.Process(data);
    } else {
        // While bypassed, the filter still runs on silence into scratch with no inputs, and the
        // host outputs get a copy of the input.
        PrepareBuffers(filter, data.sampleCount);
        filter.ProcessSilentInput(WithOutputs(data, nullptr));
        if (data.inputs != nullptr && data.outputs != nullptr)
            CopyStreams(*data.inputs, *data.outputs, data.sampleCount);
        ClearExtraOutputs(data, dryCount);
    }
}

bool CFilterBypassManagerBase::ProcessSilentInput(IFilter& filter, const CProcessData& data) noexcept
{
    // Silent streams stand in for the dry input, one for each filter output.
    CEmptyStreams silence(filter.GetProcessInfo().GetOutputInfos().GetCount(), data.sampleCount);
    bool result = false;
    if (m_Ramping) {
        PrepareBuffers(filter, data.sampleCount);
        result = filter.ProcessSilentInput(WithOutputs(data, data.inputs));
        if (data.outputs != nullptr)
            m_Ramping = CrossfadeStreams(silence, *m_Buffers, *data.outputs, data.sampleCount, m_Gain, m_Increment);
        ClearExtraOutputs(data, m_Buffers->GetCount());
    } else if (m_Active) {
        result = filter.ProcessSilentInput(data);
    } else {
        if (data.outputs != nullptr) {
            CopyStreams(silence, *data.outputs, data.sampleCount);
            ClearExtraOutputs(data, silence.GetCount());
        }
        PrepareBuffers(filter, data.sampleCount);
        result = filter.ProcessSilentInput(WithOutputs(data, data.inputs));
    }
    return result;
}

}  // namespace Zephal::Audio::DSP
