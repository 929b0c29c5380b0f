/*
 * A configurable fake IFilter for tests. A CShape picks how many parameters, output parameters,
 * curves, strings and surfaces it has; the constructor builds their infos and starting values, and
 * the IFilter overrides hand those same collections out. Process, UpdateParameters and
 * UpdateOutputs do nothing, so outputs change only through the test controls, and those controls
 * mark curves and surfaces dirty. GetOutputDataSync returns null unless the shape asks for a
 * pacing object of its own.
 */
#pragma once

#include "Core/CharString.h"
#include "Core/Dirty.h"
#include "Core/DynamicCollection.h"
#include "Core/ValueVector.h"
#include "DSP/Filter.h"
#include "DSP/PointersValueVector.h"
#include "DSP/ProcessInfo.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ProductInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "Math/Constant.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Testing {

// A filter with chosen numbers of parameters and outputs whose outputs the test sets by hand:
// curve i and surface i are constants, strings are texts (or null), each with its dirty flag.
// Parameter i ranges from 0 to 10 + i with the default i / 2. It counts its destruction through an
// optional flag and can bring an output pacing object of its own.
class CFakeFilter : public Audio::DSP::IFilter
{
public:
    // Defaults give 12 parameters and 12 curves, with no output parameters, strings or surfaces.
    struct CShape
    {
        int params = 12;
        int outputParams = 0;
        int curves = 12;
        int strings = 0;
        int surfaces = 0;
        // Passed to the legacy presets as a count and a pointer into this vector; an empty list
        // passes null.
        std::vector<Audio::DSP::CLegacyPreset> legacyPresets;
        bool ownSync = false;
    };

    explicit CFakeFilter(const CShape& shape)
        : m_Info("Fake", "2.0", "", "A filter for tests"), m_Process(2, 0), m_Strings(shape.strings),
          m_Legacy(int(shape.legacyPresets.size()), shape.legacyPresets.empty() ? nullptr : shape.legacyPresets.data())
    {
        using DataModel::Objects::CParamInfo;
        m_Params.GetVector().Resize(shape.params, true);
        for (int i = 0; i < shape.params; ++i) {
            const std::string name = "Param" + std::to_string(i);
            // For example, Param3 ranges from 0 to 13 with the default 1.5.
            m_Params.GetVector()[i].CopyFrom(CParamInfo(DataModel::Objects::kParamReal, 0.0f, float(10 + i),
                                                        float(i) / 2, name.c_str(), "", "", nullptr, 0));
        }
        m_OutputParams.GetVector().Resize(shape.outputParams, true);
        m_OutputValues.GetVector().Resize(shape.outputParams, true);
        for (int i = 0; i < shape.outputParams; ++i) {
            const std::string name = "Out" + std::to_string(i);
            // Every output parameter ranges from 0 to 1 with the default 0.
            m_OutputParams.GetVector()[i].CopyFrom(
                CParamInfo(DataModel::Objects::kParamReal, 0.0f, 1.0f, 0.0f, name.c_str(), "", "", nullptr, 0));
        }
        m_CurveInfos.GetVector().Resize(shape.curves, true);
        // One dirty flag per curve, at the same index as the curve.
        m_CurveDirty.GetVector().Resize(shape.curves, true);
        m_Curves.GetVector().Resize(shape.curves, true);
        for (int i = 0; i < shape.curves; ++i) {
            m_CurveInfos.GetVector()[i].SetName(("Curve" + std::to_string(i)).c_str());
            // Curve i starts as the constant i, and surface i below as the constant 100 + i, so
            // the values of untouched outputs tell which output they came from; surface 2 holds
            // 102.
            m_Curves.SetAt(i, Math::CConstantFunction(float(i)));
        }
        m_StringInfos.GetVector().Resize(shape.strings, true);
        for (int i = 0; i < shape.strings; ++i)
            m_StringInfos.GetVector()[i].SetName(("String" + std::to_string(i)).c_str());
        m_SurfaceInfos.GetVector().Resize(shape.surfaces, true);
        m_SurfaceDirty.GetVector().Resize(shape.surfaces, true);
        m_Surfaces.GetVector().Resize(shape.surfaces, true);
        for (int i = 0; i < shape.surfaces; ++i)
            m_Surfaces.SetAt(i, Math::CConstantBinaryFunction(float(100 + i)));
        // Without ownSync, m_OwnSync stays null and GetOutputDataSync returns null.
        if (shape.ownSync)
            m_OwnSync = std::make_unique<Audio::DSP::COutputDataSync>();
    }
    ~CFakeFilter() override
    {
        // The flag belongs to the test and must outlive the filter, since it is written during
        // destruction.
        if (m_Destroyed != nullptr)
            *m_Destroyed = true;
    }

    // Test controls.
    void SetCurve(int index, float value, bool dirty = true)
    {
        // With dirty set to false the curve changes but its flag is left as it was.
        m_Curves.SetAt(index, Math::CConstantFunction(value));
        if (dirty)
            m_CurveDirty.GetVector()[index].SetDirty();
    }
    // Any function as curve i, marked dirty.
    void SetCurveFunction(int index, const Math::IFunction& function)
    {
        // The index must be below the shape's curve count, as both the curve and its flag are
        // written at that index.
        m_Curves.SetAt(index, function);
        m_CurveDirty.GetVector()[index].SetDirty();
    }
    void SetSurface(int index, float value)
    {
        m_Surfaces.SetAt(index, Math::CConstantBinaryFunction(value));
        m_SurfaceDirty.GetVector()[index].SetDirty();
    }
    // Null stores a null text.
    void SetString(int index, const char* text)
    {
        // The vectors are sized to the string count fixed at construction; each text is held by
        // unique_ptr, so its c_str pointer stays valid when the vector moves its entries. No dirty
        // flag is raised for strings.
        m_StringTexts.resize(m_Strings.GetCount());
        m_StringTexts[index] = text ? std::make_unique<std::string>(text) : nullptr;
        m_StringPointers.resize(m_Strings.GetCount(), nullptr);
        m_StringPointers[index] = text ? m_StringTexts[index]->c_str() : nullptr;
        m_Strings.Set(index, m_StringPointers[index]);
    }
    // Reads the flag without clearing it.
    bool IsCurveDirty(int index) { return m_CurveDirty.GetAt(index).IsDirty(); }
    Audio::DSP::COutputDataSync* GetOwnSync() { return m_OwnSync.get(); }
    double m_LastSampleRate = 0.0;
    bool* m_Destroyed = nullptr;

    IFilter* Clone() const override { return nullptr; }
    const DataModel::Objects::IConstProductInfo& GetObjectInfo() const override { return m_Info; }
    // Only records the rate; the reset flag is left untouched.
    void SetSampleRate(double sampleRate, bool&) override { m_LastSampleRate = sampleRate; }
    const ConstParamInfos& GetInputParamInfos() const override { return m_Params; }
    ParamInfos& GetInputParamInfos() override { return m_Params; }
    void UpdateParameters(const Containers::IConstValueVector<float>&) noexcept override {}
    const Audio::DSP::IProcessInfo& GetProcessInfo() const noexcept override { return m_Process; }
    int GetTailLength() const noexcept override { return 0; }
    void Process(const Audio::DSP::CProcessData&) noexcept override {}
    bool ProcessSilentInput(const Audio::DSP::CProcessData&) noexcept override { return false; }
    Audio::DSP::IOutputDataSync* GetOutputDataSync() noexcept override { return m_OwnSync.get(); }
    void UpdateOutputs() noexcept override {}
    const ConstParamInfos& GetOutputParamInfos() const override { return m_OutputParams; }
    ParamInfos& GetOutputParamInfos() override { return m_OutputParams; }
    Containers::IValueVector<float>& GetOutputParamValues() noexcept override { return m_OutputValues; }
    const ConstStringInfos& GetOutputStringInfos() const override { return m_StringInfos; }
    StringInfos& GetOutputStringInfos() override { return m_StringInfos; }
    Containers::IValueVector<const char*>& GetOutputStrings() noexcept override { return m_Strings; }
    const ConstCurveInfos& GetOutputCurveInfos() const override { return m_CurveInfos; }
    CurveInfos& GetOutputCurveInfos() override { return m_CurveInfos; }
    Functions& GetOutputCurves() noexcept override { return m_Curves; }
    DirtyFlags& GetOutputCurvesDirty() noexcept override { return m_CurveDirty; }
    const ConstSurfaceInfos& GetOutputSurfaceInfos() const override { return m_SurfaceInfos; }
    SurfaceInfos& GetOutputSurfaceInfos() override { return m_SurfaceInfos; }
    BinaryFunctions& GetOutputSurfaces() noexcept override { return m_Surfaces; }
    DirtyFlags& GetOutputSurfacesDirty() noexcept override { return m_SurfaceDirty; }
    const Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return m_Legacy; }

private:
    // Texts held by pointer: a null entry is a null text.
    class CTexts : public Containers::IValueVector<const char*>
    {
    public:
        explicit CTexts(int count) : m_Texts(static_cast<std::size_t>(count), nullptr) {}
        int GetCount() const override { return int(m_Texts.size()); }
        const char* GetAt(int index) const override { return m_Texts[static_cast<std::size_t>(index)]; }
        // Writes through the interface are ignored; only Set, called by SetString, changes an
        // entry.
        void SetAt(int, const char*) override {}
        void Set(int index, const char* text) { m_Texts[static_cast<std::size_t>(index)] = text; }

    private:
        std::vector<const char*> m_Texts;
    };

    template <class C, class I>
    using Collection = CoreUtilities::TDynamicCollection<C, I>;

    DataModel::Objects::CProductInfo m_Info;
    Audio::DSP::CProcessInfo m_Process;
    Collection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_Params;
    Collection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_OutputParams;
    Containers::TValueVector<float, float> m_OutputValues;
    Collection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo> m_CurveInfos;
    Containers::TPointersValueVector<Math::IFunction> m_Curves;
    Collection<Core::CDirty, Core::IDirty> m_CurveDirty;
    Collection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> m_StringInfos;
    CTexts m_Strings;
    // Own the characters that m_StringPointers and m_Strings point at.
    std::vector<std::unique_ptr<std::string>> m_StringTexts;
    std::vector<const char*> m_StringPointers;
    Collection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo> m_SurfaceInfos;
    Containers::TPointersValueVector<Math::IBinaryFunction> m_Surfaces;
    Collection<Core::CDirty, Core::IDirty> m_SurfaceDirty;
    Audio::DSP::CLegacyPresets m_Legacy;
    std::unique_ptr<Audio::DSP::COutputDataSync> m_OwnSync;
};

}  // namespace Zephal::Testing
