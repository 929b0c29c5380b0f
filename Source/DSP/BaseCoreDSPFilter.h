#pragma once

#include "Core/CharString.h"
#include "Core/Dirty.h"
#include "Core/DynamicCollection.h"
#include "Core/ValueVector.h"
#include "DSP/Collection.h"
#include "DSP/Filter.h"
#include "DSP/LegacyPresets.h"
#include "DSP/ParamsValues.h"
#include "DSP/PointersValueVector.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "Math/FunctionModel.h"

#include <cstdint>

namespace Zephal::Audio::DSP {

// The common block logic of every filter: sample rate, description lists, silent input with a
// tail, output update. Derived filters do the signal processing in the hooks; the hooks called from
// the block operations run on the audio thread and must neither throw, allocate nor lock (a final
// filter declares its overrides noexcept, as the analyser does; the base leaves that to it).
// Outputs of a kind the filter does not have are empty vectors of its own, never shared with
// another instance (a host runs instances on several threads).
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
    void UpdateParameters(const Containers::IConstValueVector<float>&) noexcept override {}
    int GetTailLength() const noexcept override { return m_TailLength; }
    void Process(const CProcessData& data) noexcept override;
    bool ProcessSilentInput(const CProcessData& data) noexcept override;
    IOutputDataSync* GetOutputDataSync() noexcept override { return nullptr; }
    void UpdateOutputs() noexcept override;
    const ConstParamInfos& GetOutputParamInfos() const override { return m_OutputParamInfos; }
    ParamInfos& GetOutputParamInfos() override { return m_OutputParamInfos; }
    Containers::IValueVector<float>& GetOutputParamValues() noexcept override { return m_NoParamValues; }
    const ConstStringInfos& GetOutputStringInfos() const override { return m_OutputStringInfos; }
    StringInfos& GetOutputStringInfos() override { return m_OutputStringInfos; }
    Containers::IValueVector<const char*>& GetOutputStrings() noexcept override { return m_NoStrings; }
    const ConstCurveInfos& GetOutputCurveInfos() const override { return m_OutputCurveInfos; }
    CurveInfos& GetOutputCurveInfos() override { return m_OutputCurveInfos; }
    Functions& GetOutputCurves() noexcept override { return m_NoCurves; }
    DirtyFlags& GetOutputCurvesDirty() noexcept override { return m_NoCurvesDirty; }
    const ConstSurfaceInfos& GetOutputSurfaceInfos() const override { return m_OutputSurfaceInfos; }
    SurfaceInfos& GetOutputSurfaceInfos() override { return m_OutputSurfaceInfos; }
    BinaryFunctions& GetOutputSurfaces() noexcept override { return m_NoSurfaces; }
    DirtyFlags& GetOutputSurfacesDirty() noexcept override { return m_NoSurfacesDirty; }
    const ILegacyPresets& GetLegacyPresets() const override { return m_NoPresets; }

    double GetSampleRate() const { return m_SampleRate; }

protected:
    // Audio thread.
    virtual void SkipSamples(int) {}
    // Audio thread, from UpdateOutputs.
    virtual void UpdateOutputParams() {}
    // Audio thread, from UpdateOutputs.
    virtual void UpdateOutputCurves() {}
    // Main thread, from SetSampleRate: the place to size what the audio thread uses; may allocate.
    virtual void OnSampleRateChanged(bool&) {}
    // Main thread, from SetSampleRate; no allocation (the audio thread may restart a filter too).
    virtual void Reset() {}
    // Audio thread.
    virtual void PostProcess(const CProcessData&) {}
    // Audio thread.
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

    // The outputs of the kinds a derived filter does not override: empty, one set per instance.
    using NoDirtyFlags = CoreUtilities::TCollection<Core::CDirty, Core::IDirty>;
    CParamsValues m_NoParamValues{0, nullptr};
    Containers::TValueVector<const char*, Core::CCharString> m_NoStrings;
    Containers::TPointersValueVector<Math::IFunction> m_NoCurves;
    NoDirtyFlags m_NoCurvesDirty{0, nullptr};
    Containers::TPointersValueVector<Math::IBinaryFunction> m_NoSurfaces;
    NoDirtyFlags m_NoSurfacesDirty{0, nullptr};
    CLegacyPresets m_NoPresets{0, nullptr};
};

}  // namespace Zephal::Audio::DSP
