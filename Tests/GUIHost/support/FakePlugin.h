/*
 * Builds a plug-in from a CFakePluginShape: one captured parameter per input and output setup,
 * named curve, string and surface infos with holders that start with constant values, and a MIDI
 * controller sized from the parameter counts. The constructor fills these members and then points
 * the connections record at them. Everything the record reaches is owned by the CFakePlugin, so
 * the object must outlive any user of Connections(). The accessors reach into the same members, so
 * a test can change a value and see it through the record.
 */
#pragma once
// A small plug-in as the window and the model documents see it: input and output parameters, output
// curves, strings and surfaces published in the internals' holders, and a MIDI controller, all
// reachable through one connections record.

#include "Core/CriticalSection.h"
#include "Core/DynamicCollection.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/StringInfo.h"
#include "DataModel/SurfaceInfo.h"
#include "Math/Constant.h"
#include "Plugin/GUIConnections.h"
#include "Plugin/MIDIController.h"
#include "Plugin/MTCaptureObjectFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {

// One parameter's description.
struct CParamSetup
{
    std::string name;
    int type = DataModel::Objects::kParamReal;
    float min = 0.0f;
    float max = 1.0f;
    float defaultValue = 0.0f;
};

// Parameters as the host binding hands them over: one captured float per description.
template <class Interface>
class TFakeParams : public Containers::IVector<Interface>
{
public:
    // Each setup becomes a captured parameter, in the order given, so GetAt(i) and Param(i) match
    // setups[i]. Its info takes the setup's type, range, default and name, with "dB" as the unit.
    // Set() then starts the value at the default.
    explicit TFakeParams(const std::vector<CParamSetup>& setups)
    {
        for (const CParamSetup& setup : setups) {
            auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
            param->GetParamInfo().CopyFrom(DataModel::Objects::CParamInfo(
                setup.type, setup.min, setup.max, setup.defaultValue, setup.name.c_str(), "dB", "", nullptr, 1));
            param->Set(setup.defaultValue);
            m_Params.push_back(std::move(param));
        }
    }
    int GetCount() const override { return int(m_Params.size()); }
    // The index must lie in [0, GetCount()); it goes straight into the vector.
    const Interface& GetAt(int index) const override { return *m_Params[std::size_t(index)]; }
    Interface& GetAt(int index) override { return *m_Params[std::size_t(index)]; }
    DataModel::Objects::CCaptureParam& Param(int index) { return *m_Params[std::size_t(index)]; }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_Params;
};

// Values handed to the holders at construction.
template <class T, class Stored>
class TFakeValues : public Containers::IConstValueVector<T>
{
public:
    explicit TFakeValues(std::vector<Stored> values) : m_Values(std::move(values)) {}
    int GetCount() const override { return int(m_Values.size()); }
    T GetAt(int index) const override
    {
        // A raw pointer Stored, such as const char*, is returned as it is. An owning Stored is
        // dereferenced to give the reference T, as with unique_ptr<IFunction> returned as const
        // IFunction&.
        if constexpr (std::is_pointer_v<Stored>)
            return m_Values[std::size_t(index)];
        else
            return *m_Values[std::size_t(index)];
    }

private:
    std::vector<Stored> m_Values;
};

// The counts of each kind of object.
struct CFakePluginShape
{
    std::vector<CParamSetup> inputs;
    std::vector<CParamSetup> outputs;
    int curves = 0;
    int strings = 0;
    int surfaces = 0;
    bool midi = true;
    bool outputCollection = true;  // false: no output parameter collection at all
};

class CFakePlugin
{
public:
    using CCurveInfos =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CStringInfos =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CSurfaceInfos =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>;

    explicit CFakePlugin(const CFakePluginShape& shape)
        : m_Inputs(shape.inputs), m_Outputs(shape.outputs),
          m_MIDI(int(shape.inputs.size()), shape.midi ? int(shape.outputs.size()) : 0)
    {
        // The infos are sized before the holders are built, so each holder set gets one info per
        // value. Curve i is named "Curve i" and given the constant float(i): curve 2 is "Curve 2"
        // with 2.0.
        m_CurveInfos.GetVector().Resize(shape.curves, true);
        m_StringInfos.GetVector().Resize(shape.strings, true);
        m_SurfaceInfos.GetVector().Resize(shape.surfaces, true);
        std::vector<std::unique_ptr<Math::IFunction>> curves;
        for (int i = 0; i < shape.curves; ++i) {
            m_CurveInfos.GetVector()[i].SetName(("Curve " + std::to_string(i)).c_str());
            curves.push_back(std::make_unique<Math::CConstantFunction>(float(i)));
        }
        // Every string starts as "text", and surface i gets the constant float(i), as the curves
        // do.
        std::vector<const char*> texts(std::size_t(shape.strings), "text");
        std::vector<std::unique_ptr<Math::IBinaryFunction>> surfaces;
        for (int i = 0; i < shape.surfaces; ++i)
            surfaces.push_back(std::make_unique<Math::CConstantBinaryFunction>(float(i)));
        // All three holder sets get the same m_Lock. m_Lock is declared first, so it is built
        // before the holders and destroyed after them.
        m_Curves = std::make_unique<CCurveHolders>(
            m_CurveInfos, TFakeValues<const Math::IFunction&, std::unique_ptr<Math::IFunction>>(std::move(curves)),
            &m_Lock);
        m_Strings =
            std::make_unique<CStringHolders>(m_StringInfos, TFakeValues<const char*, const char*>(texts), &m_Lock);
        m_Surfaces = std::make_unique<CSurfaceHolders>(
            m_SurfaceInfos,
            TFakeValues<const Math::IBinaryFunction&, std::unique_ptr<Math::IBinaryFunction>>(std::move(surfaces)),
            &m_Lock);
        m_Connections.m_InputParams = &m_Inputs;
        // With outputCollection false only the record's pointer is null; m_Outputs is still built,
        // so Output(i) keeps working.
        m_Connections.m_OutputParams = shape.outputCollection ? &m_Outputs : nullptr;
        m_Connections.m_OutputCurves = m_Curves.get();
        m_Connections.m_OutputStrings = m_Strings.get();
        m_Connections.m_OutputSurfaces = m_Surfaces.get();
        m_Connections.m_MIDIController = shape.midi ? &m_MIDI : nullptr;
    }

    CGUIConnections& Connections() { return m_Connections; }
    DataModel::Objects::CCaptureParam& Input(int index) { return m_Inputs.Param(index); }
    DataModel::Objects::CCaptureParam& Output(int index) { return m_Outputs.Param(index); }
    CCurveHolders::Holder& Curve(int index) { return m_Curves->GetHolder(index); }
    CStringHolders::Holder& String(int index) { return m_Strings->GetHolder(index); }
    CSurfaceHolders::Holder& Surface(int index) { return m_Surfaces->GetHolder(index); }
    CMIDIController& MIDI() { return m_MIDI; }
    IMIDICCSetting& InputMapping(int index) { return m_MIDI.GetInputCCSettings().GetAt(index); }
    // With midi false the controller was given zero outputs, so no index is valid here.
    IMIDICCSetting& OutputMapping(int index) { return m_MIDI.GetOutputCCSettings().GetAt(index); }

private:
    System::CCriticalSection m_Lock;
    TFakeParams<DataModel::Objects::ICaptureParam> m_Inputs;
    TFakeParams<DataModel::Objects::IConstCaptureParam> m_Outputs;
    CCurveInfos m_CurveInfos;
    CStringInfos m_StringInfos;
    CSurfaceInfos m_SurfaceInfos;
    std::unique_ptr<CCurveHolders> m_Curves;
    std::unique_ptr<CStringHolders> m_Strings;
    std::unique_ptr<CSurfaceHolders> m_Surfaces;
    CMIDIController m_MIDI;
    // Holds only pointers into the members above, so it must stay declared after them.
    CGUIConnections m_Connections;
};

}  // namespace Zephal::Audio::Plugin::Testing
