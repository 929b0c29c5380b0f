/*
 * Defines a stereo test filter on the core DSP filter base that multiplies each input channel by a
 * gain and counts the hooks the base calls, so tests can check which hooks run, how often and with
 * what arguments. The constructor registers one parameter, Gain, with range 0 to 4 and default 2,
 * and UpdateParameters takes the first value it receives as the gain. ProcessAudio first applies
 * the first parameter variation, if there is one, and then writes the scaled samples. The other
 * hooks only add to their counters.
 */
#pragma once

#include "DSP/BaseCoreDSPFilter.h"
#include "DataModel/ProductInfo.h"

#include <vector>

namespace Zephal::Testing {

// A stereo gain filter that records the hook calls the base makes.
class CToyGainFilter : public Audio::DSP::CBaseCoreDSPFilter
{
public:
    CToyGainFilter()
    {
        using DataModel::Objects::CParamInfo;
        // A one-element collection is filled in place and handed to the base, so the filter has
        // its Gain description before any processing.
        CoreUtilities::TDynamicCollection<CParamInfo, DataModel::Objects::IConstParamInfo> infos(1);
        infos.GetVector()[0].CopyFrom(CParamInfo(0, 0.0f, 4.0f, 2.0f, "Gain", "", "", nullptr, 0));
        SetInputParamInfos(infos);
    }

    // The copy carries the gain and all counters, so a clone starts with the original's records.
    IFilter* Clone() const override { return new CToyGainFilter(*this); }
    const DataModel::Objects::IConstProductInfo& GetObjectInfo() const override
    {
        // A function-local static, so every instance returns the same description object.
        static const DataModel::Objects::CProductInfo info("Toy", "1", "", "");
        return info;
    }
    const Audio::DSP::IProcessInfo& GetProcessInfo() const noexcept override
    {
        static const Audio::DSP::CProcessInfo info(2, 2);
        return info;
    }
    int GetTailLength() const noexcept override { return tailLength; }
    void UpdateParameters(const Containers::IConstValueVector<float>& values) noexcept override
    {
        ++updateCount;
        // Recorded even when it is zero, so a test can tell an empty update from no update. The
        // value stays -1 until the first call, and the gain is left unchanged when no values
        // arrive.
        lastValueCount = values.GetCount();
        if (values.GetCount() > 0)
            gain = values.GetAt(0);
    }

    float gain = 1.0f;
    int tailLength = 0;
    int updateCount = 0;
    int lastValueCount = -1;
    int processAudioCount = 0;
    int postProcessCount = 0;
    int skipped = 0;
    int resetCount = 0;
    int outputUpdates = 0;
    bool lastInputsWereSilent = false;

protected:
    void ProcessAudio(Containers::IVector<Audio::DSP::IAudioStream>& inputs,
                      Containers::IVector<Audio::DSP::IAudioStream>& outputs, int sampleCount,
                      const Audio::DSP::IParamsVariations* variations) noexcept override
    {
        if (variations != nullptr && variations->GetCount() > 0)
            UpdateParameters(variations->GetAt(0));
        ++processAudioCount;
        // A stride of zero on the first input counts as a silent input here, which lets tests see
        // when the base passes silence.
        lastInputsWereSilent = inputs.GetCount() > 0 && inputs.GetAt(0).GetStride() == 0;
        // Only channels present on both sides are written. Sample k is read at k times the input
        // stride, so with stride 0 every output sample is gain times the input's first sample.
        for (int c = 0; c < outputs.GetCount() && c < inputs.GetCount(); ++c) {
            const Audio::DSP::IAudioStream& in = inputs.GetAt(c);
            float* out = outputs.GetAt(c).GetData();
            for (int k = 0; k < sampleCount; ++k)
                out[k * outputs.GetAt(c).GetStride()] = gain * in.GetData()[k * in.GetStride()];
        }
    }
    void PostProcess(const Audio::DSP::CProcessData&) noexcept override { ++postProcessCount; }
    void SkipSamples(int count) noexcept override { skipped += count; }
    void Reset() noexcept override { ++resetCount; }
    void UpdateOutputCurves() noexcept override { ++outputUpdates; }
};

}  // namespace Zephal::Testing
