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
//
// Threads. A filter takes no lock. The host's main thread creates it, reads its descriptions and sets
// the sample rate; the real-time (audio) thread runs the block operations, which are noexcept and
// allocate nothing once the sample rate is set. The outputs (values, curves, surfaces, strings and
// their flags) are live objects that UpdateOutputs rewrites on the audio thread: the framework copies
// them there, right after UpdateOutputs, and the window reads only those copies, never the live ones.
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

    // Main thread, while the audio thread is stopped; allocates.
    virtual IFilter* Clone() const = 0;
    // Any thread; an immutable description, allocates nothing once built.
    virtual const DataModel::Objects::IConstProductInfo& GetObjectInfo() const = 0;
    // Main thread, at host initialisation while the audio thread is stopped; allocates (sizes
    // everything the block operations use).
    virtual void SetSampleRate(double sampleRate, bool& resetParameters) = 0;
    // Main thread, at instance creation; no allocation.
    virtual const ConstParamInfos& GetInputParamInfos() const = 0;
    // Main thread, at instance creation; no allocation.
    virtual ParamInfos& GetInputParamInfos() = 0;
    // Audio thread (and inside SetSampleRate); no allocation, no lock.
    virtual void UpdateParameters(const Containers::IConstValueVector<float>& values) noexcept = 0;
    // Any thread (the filter's own object, built with it); no allocation, no lock.
    virtual const IProcessInfo& GetProcessInfo() const noexcept = 0;
    // Audio thread; no allocation, no lock.
    virtual int GetTailLength() const noexcept = 0;
    // Audio thread; no allocation, no lock.
    virtual void Process(const CProcessData& data) noexcept = 0;
    // Audio thread; no allocation, no lock.
    virtual bool ProcessSilentInput(const CProcessData& data) noexcept = 0;
    // Audio thread; no allocation, no lock.
    virtual IOutputDataSync* GetOutputDataSync() noexcept = 0;
    // Audio thread; rewrites the live outputs; no allocation, no lock.
    virtual void UpdateOutputs() noexcept = 0;
    // Main thread, at instance creation; no allocation.
    virtual const ConstParamInfos& GetOutputParamInfos() const = 0;
    // Main thread, at instance creation; no allocation.
    virtual ParamInfos& GetOutputParamInfos() = 0;
    // Audio thread, right after UpdateOutputs (live values, copied there); no allocation.
    virtual Containers::IValueVector<float>& GetOutputParamValues() noexcept = 0;
    // Main thread, at instance creation; no allocation.
    virtual const ConstStringInfos& GetOutputStringInfos() const = 0;
    // Main thread, at instance creation; no allocation.
    virtual StringInfos& GetOutputStringInfos() = 0;
    // Audio thread, right after UpdateOutputs (live texts, copied there); no allocation.
    virtual Containers::IValueVector<const char*>& GetOutputStrings() noexcept = 0;
    // Main thread, at instance creation; no allocation.
    virtual const ConstCurveInfos& GetOutputCurveInfos() const = 0;
    // Main thread, at instance creation; no allocation.
    virtual CurveInfos& GetOutputCurveInfos() = 0;
    // Audio thread, right after UpdateOutputs (live curves, cloned there); the main thread may only
    // take them once at instance creation, before any block runs. No allocation.
    virtual Functions& GetOutputCurves() noexcept = 0;
    // Audio thread, right after UpdateOutputs; no allocation.
    virtual DirtyFlags& GetOutputCurvesDirty() noexcept = 0;
    // Main thread, at instance creation; no allocation.
    virtual const ConstSurfaceInfos& GetOutputSurfaceInfos() const = 0;
    // Main thread, at instance creation; no allocation.
    virtual SurfaceInfos& GetOutputSurfaceInfos() = 0;
    // Audio thread, right after UpdateOutputs (live surfaces, cloned there); no allocation.
    virtual BinaryFunctions& GetOutputSurfaces() noexcept = 0;
    // Audio thread, right after UpdateOutputs; no allocation.
    virtual DirtyFlags& GetOutputSurfacesDirty() noexcept = 0;
    // Main thread; no allocation.
    virtual const ILegacyPresets& GetLegacyPresets() const = 0;
    // Main thread, once the audio thread no longer runs the filter.
    virtual ~IFilter() = default;

    // Samples of delay the filter adds to its audio; no filter of this system delays its audio.
    // Any thread; no allocation.
    virtual int GetLatency() const { return 0; }
};

}  // namespace Zephal::Audio::DSP
