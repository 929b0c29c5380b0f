#pragma once

#include "Core/DynamicCollection.h"
#include "DSP/Filter.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"

#include <cstdint>

namespace Zephal::Audio::DSP {

// The common block logic of every filter: sample rate, description lists, silent input with a
// tail, output update. Derived filters do the signal processing in the hooks.
class CBaseCoreDSPFilter : public virtual IFilter
{
public:
    CBaseCoreDSPFilter() = default;
    CBaseCoreDSPFilter(const CBaseCoreDSPFilter& other);
    CBaseCoreDSPFilter& operator=(const CBaseCoreDSPFilter&) = delete;
    ~CBaseCoreDSPFilter() override;

    void SetSampleRate(double sampleRate, bool& resetParameters) override;
    const ConstParamInfos& GetInputParamInfos() const override { return m_InputParamInfos; }
    ParamInfos& GetInputParamInfos() override { return m_InputParamInfos; }
    void UpdateParameters(const Containers::IConstValueVector<float>&) override {}
    int GetTailLength() const override { return m_TailLength; }
    void Process(const CProcessData& data) override;
    bool ProcessSilentInput(const CProcessData& data) override;
    IOutputDataSync* GetOutputDataSync() override { return nullptr; }
    void UpdateOutputs() override;
    const ConstParamInfos& GetOutputParamInfos() const override { return m_OutputParamInfos; }
    ParamInfos& GetOutputParamInfos() override { return m_OutputParamInfos; }
    Containers::IValueVector<float>& GetOutputParamValues() override;
    const ConstStringInfos& GetOutputStringInfos() const override { return m_OutputStringInfos; }
    StringInfos& GetOutputStringInfos() override { return m_OutputStringInfos; }
    Containers::IValueVector<const char*>& GetOutputStrings() override;
    const ConstCurveInfos& GetOutputCurveInfos() const override { return m_OutputCurveInfos; }
    CurveInfos& GetOutputCurveInfos() override { return m_OutputCurveInfos; }
    Functions& GetOutputCurves() override;
    DirtyFlags& GetOutputCurvesDirty() override;
    const ConstSurfaceInfos& GetOutputSurfaceInfos() const override { return m_OutputSurfaceInfos; }
    SurfaceInfos& GetOutputSurfaceInfos() override { return m_OutputSurfaceInfos; }
    BinaryFunctions& GetOutputSurfaces() override;
    DirtyFlags& GetOutputSurfacesDirty() override;
    const ILegacyPresets& GetLegacyPresets() const override;

    double GetSampleRate() const { return m_SampleRate; }

protected:
    virtual void SkipSamples(int) {}
    virtual void UpdateOutputParams() {}
    virtual void UpdateOutputCurves() {}
    virtual void OnSampleRateChanged(bool&) {}
    virtual void Reset() {}
    virtual void PostProcess(const CProcessData&) {}
    virtual void ProcessAudio(Containers::IVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                              int sampleCount, const IParamsVariations* variations) = 0;

    void SetInputParamInfos(const ConstParamInfos& infos);
    void SetOutputCurveInfos(const ConstCurveInfos& infos);
    void SetTailLength(int samples) { m_TailLength = samples; }

private:
    template <class C, class I>
    using Collection = CoreUtilities::TDynamicCollection<C, I>;

    double m_SampleRate = 0;
    int m_TailLength = 0;
    Collection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_InputParamInfos;
    Collection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_OutputParamInfos;
    Collection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> m_OutputStringInfos;
    Collection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_OutputCurveInfos;
    Collection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> m_OutputSurfaceInfos;
    std::int64_t m_SilentSamples = 0;
};

}  // namespace Zephal::Audio::DSP
