#pragma once

#include "Core/ContainerInterfaces.h"
#include "Core/Dirty.h"
#include "DSP/LegacyPresets.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ProcessData.h"
#include "DSP/ProcessInfo.h"

namespace Zephal::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Zephal::Math

namespace Zephal::DataModel::Objects {
class IConstParamInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstStringInfo;
class IConstProductInfo;
}  // namespace Zephal::DataModel::Objects

namespace Zephal::Audio::DSP {

// The framework's view of an audio engine. Value and flag vectors are indexed in parallel with
// their description lists and hold at least as many entries.
class IFilter
{
public:
    using ParamInfos = Containers::IVector<DataModel::Objects::IConstParamInfo>;
    using ConstParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;
    using StringInfos = Containers::IVector<DataModel::Objects::IConstStringInfo>;
    using ConstStringInfos = Containers::IConstVector<DataModel::Objects::IConstStringInfo>;
    using CurveInfos = Containers::IVector<DataModel::Objects::IConstCurveInfo>;
    using ConstCurveInfos = Containers::IConstVector<DataModel::Objects::IConstCurveInfo>;
    using SurfaceInfos = Containers::IVector<DataModel::Objects::IConstSurfaceInfo>;
    using ConstSurfaceInfos = Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>;
    using Functions = Containers::IValueVector<const Math::IFunction&>;
    using BinaryFunctions = Containers::IValueVector<const Math::IBinaryFunction&>;
    using DirtyFlags = Containers::IVector<Core::IDirty>;

    virtual IFilter* Clone() const = 0;
    virtual const DataModel::Objects::IConstProductInfo& GetObjectInfo() const = 0;
    virtual void SetSampleRate(double sampleRate, bool& resetParameters) = 0;
    virtual const ConstParamInfos& GetInputParamInfos() const = 0;
    virtual ParamInfos& GetInputParamInfos() = 0;
    virtual void UpdateParameters(const Containers::IConstValueVector<float>& values) = 0;
    virtual const IProcessInfo& GetProcessInfo() const = 0;
    virtual int GetTailLength() const = 0;
    virtual void Process(const CProcessData& data) = 0;
    virtual bool ProcessSilentInput(const CProcessData& data) = 0;
    virtual IOutputDataSync* GetOutputDataSync() = 0;
    virtual void UpdateOutputs() = 0;
    virtual const ConstParamInfos& GetOutputParamInfos() const = 0;
    virtual ParamInfos& GetOutputParamInfos() = 0;
    virtual Containers::IValueVector<float>& GetOutputParamValues() = 0;
    virtual const ConstStringInfos& GetOutputStringInfos() const = 0;
    virtual StringInfos& GetOutputStringInfos() = 0;
    virtual Containers::IValueVector<const char*>& GetOutputStrings() = 0;
    virtual const ConstCurveInfos& GetOutputCurveInfos() const = 0;
    virtual CurveInfos& GetOutputCurveInfos() = 0;
    virtual Functions& GetOutputCurves() = 0;
    virtual DirtyFlags& GetOutputCurvesDirty() = 0;
    virtual const ConstSurfaceInfos& GetOutputSurfaceInfos() const = 0;
    virtual SurfaceInfos& GetOutputSurfaceInfos() = 0;
    virtual BinaryFunctions& GetOutputSurfaces() = 0;
    virtual DirtyFlags& GetOutputSurfacesDirty() = 0;
    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    virtual ~IFilter() = default;

    // Samples of delay the filter adds to its audio; no filter of this system delays its audio.
    virtual int GetLatency() const { return 0; }
};

}  // namespace Zephal::Audio::DSP
