#pragma once

#include "DSP/AudioStreams.h"
#include "DSP/Filter.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"
#include "DSP/ProcessData.h"
#include "DataModel/ParamInfo.h"

#include <memory>

namespace Zephal::Bench {

// A filter alone, fed as a host's render calls feed it: its parameters' defaults with the first
// block only, its outputs due at the refresh rate. The side a host's path is measured against.
class CBareFilter
{
public:
    CBareFilter(Audio::DSP::IFilter* filter, double sampleRate, double refreshRate) : m_Filter(filter)
    {
        bool reset = false;
        m_Filter->SetSampleRate(sampleRate, reset);
        m_Sync.SetRefreshRate(refreshRate);
        m_Sync.SetSampleRate(sampleRate);
        const int parameters = m_Filter->GetInputParamInfos().GetCount();
        m_Defaults = std::make_unique<Audio::DSP::CDynamicParamsVariations>(1, parameters);
        for (int i = 0; i < parameters; ++i)
            m_Defaults->GetAt(0).SetAt(i, m_Filter->GetInputParamInfos().GetAt(i).GetDefault());
        m_None = std::make_unique<Audio::DSP::CDynamicParamsVariations>(0, parameters);
    }

    // Gives parameter index the value (not normalized) in the first block instead of its default.
    void SetFirstValue(int index, float value) { m_Defaults->GetAt(0).SetAt(index, value); }

    Audio::DSP::IFilter& GetFilter() { return *m_Filter; }

    // One block of count frames of two channels; answers whether the outputs were updated after it.
    bool RunBlock(const float* left, const float* right, int count)
    {
        const float* channels[2] = {left, right};
        for (int c = 0; c < 2; ++c) {
            m_Streams[c].SetBuffer(const_cast<float*>(channels[c]), false);
            m_Streams[c].SetSpan(count);
            m_Streams[c].SetStride(1);
        }
        Audio::DSP::CAudioStreams inputs(2, m_Streams, false);
        Audio::DSP::CAudioStreams outputs(0, nullptr, false);
        Audio::DSP::CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.sampleCount = count;
        data.variations = m_First ? m_Defaults.get() : m_None.get();
        m_First = false;
        m_Filter->Process(data);
        m_Sync.AddSamples(count);
        if (!m_Sync.IsDataDue())
            return false;
        m_Sync.Reset();
        m_Filter->UpdateOutputs();
        return true;
    }

private:
    std::unique_ptr<Audio::DSP::IFilter> m_Filter;
    Audio::DSP::COutputDataSync m_Sync;
    std::unique_ptr<Audio::DSP::CDynamicParamsVariations> m_Defaults;
    std::unique_ptr<Audio::DSP::CDynamicParamsVariations> m_None;
    bool m_First = true;
    Audio::DSP::CAudioStream m_Streams[2];
};

}  // namespace Zephal::Bench
