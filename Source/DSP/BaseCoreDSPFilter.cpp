/*
 * Implements the shared filter plumbing: copying the parameter and output descriptions, resetting
 * parameters to their defaults on a sample-rate change, and running audio or silence through the
 * virtual ProcessAudio and PostProcess. m_SilentSamples counts the silent samples since the last
 * real input. While that count is below the tail length, silence is still processed so the tail
 * can ring out; after that, blocks are skipped and the outputs are cleared.
 */
#include "DSP/BaseCoreDSPFilter.h"

#include "DSP/EmptyStreams.h"
#include "DSP/StreamFunctions.h"

#include <limits>

namespace Zephal::Audio::DSP {

namespace {

template <class C>
void CopyCollection(C& target, const C& source)
{
    target.GetVector().Resize(source.GetCount(), true);
    for (int i = 0; i < source.GetCount(); ++i)
        target.GetVector()[i] = source.GetVector()[i];
}

}  // namespace

CBaseCoreDSPFilter::CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other)
    : IFilter(other), m_SampleRate(other.m_SampleRate), m_TailLength(other.m_TailLength),
      m_SilentSamples(other.m_SilentSamples)
{
    CopyCollection(m_InputParamInfos, other.m_InputParamInfos);
    CopyCollection(m_OutputParamInfos, other.m_OutputParamInfos);
    CopyCollection(m_OutputStringInfos, other.m_OutputStringInfos);
    CopyCollection(m_OutputCurveInfos, other.m_OutputCurveInfos);
    CopyCollection(m_OutputSurfaceInfos, other.m_OutputSurfaceInfos);
}

CBaseCoreDSPFilter::~CBaseCoreDSPFilter() = default;

void CBaseCoreDSPFilter::SetSampleRate(double sampleRate, bool& resetParameters)
{
    m_SampleRate = sampleRate;
    OnSampleRateChanged(resetParameters);
    if (resetParameters) {
        ParamInfos& infos = GetInputParamInfos();
        // Filled from each input's default and then applied as a single update, before Reset.
        CParamsValues defaults(infos.GetCount(), nullptr);
        for (int i = 0; i < infos.GetCount(); ++i)
            defaults.SetAt(i, infos.GetAt(i).GetDefault());
        UpdateParameters(defaults);
    }
    // Zeroing the count lets the next silent blocks play the tail again.
    m_SilentSamples = 0;
    Reset();
    UpdateOutputs();
}

void CBaseCoreDSPFilter::Process(const CProcessData& data) noexcept
{
    // Any real input restarts the silence count.
    m_SilentSamples = 0;
    if (data.inputs != nullptr && data.outputs != nullptr)
        ProcessAudio(*data.inputs, *data.outputs, data.sampleCount, data.variations);
    PostProcess(data);
}

bool CBaseCoreDSPFilter::ProcessSilentInput(const CProcessData& data) noexcept
{
    if (data.outputs == nullptr)
        return false;
    // While the tail lasts, one empty input stream per input is processed, so the output decays
    // normally; true tells the caller that output was produced.
    if (m_SilentSamples < static_cast<std::int64_t>(GetTailLength())) {
        m_SilentSamples += data.sampleCount;
        CEmptyStreams silence(GetProcessInfo().GetInputInfos().GetCount(), data.sampleCount);
        ProcessAudio(silence, *data.outputs, data.sampleCount, data.variations);
        CProcessData silentData = data;
        silentData.inputs = &silence;
        PostProcess(silentData);
        return true;
    }
    // Only the first entry of the variations is applied, so parameters stay current while
    // processing is skipped.
    if (data.variations != nullptr && data.variations->GetCount() > 0)
        UpdateParameters(data.variations->GetAt(0));
    SkipSamples(data.sampleCount);
    ClearStreams(*data.outputs);
    // Guards against signed overflow during a very long silence; the count then stops growing
    // while staying at or above the tail length.
    if (m_SilentSamples <= std::numeric_limits<std::int64_t>::max() - data.sampleCount)
        m_SilentSamples += data.sampleCount;
    return false;
}

void CBaseCoreDSPFilter::UpdateOutputs() noexcept
{
    UpdateOutputParams();
    UpdateOutputCurves();
}

void CBaseCoreDSPFilter::SetInputParamInfos(const ConstParamInfos& infos)
{
    // Each info is copied with CopyFrom into the resized vector; the curve infos below follow the
    // same pattern.
    m_InputParamInfos.GetVector().Resize(infos.GetCount(), true);
    for (int i = 0; i < infos.GetCount(); ++i)
        m_InputParamInfos.GetVector()[i].CopyFrom(infos.GetAt(i));
}

void CBaseCoreDSPFilter::SetOutputCurveInfos(const ConstCurveInfos& infos)
{
    m_OutputCurveInfos.GetVector().Resize(infos.GetCount(), true);
    for (int i = 0; i < infos.GetCount(); ++i)
        m_OutputCurveInfos.GetVector()[i].CopyFrom(infos.GetAt(i));
}

}  // namespace Zephal::Audio::DSP
