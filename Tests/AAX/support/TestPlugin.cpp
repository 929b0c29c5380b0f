// The module hooks for the linked tests: the product's filter and window controller are replaced by
// a recording filter and, when a test asks, a recording controller; no model documents are read.
#include "support/TestPlugin.h"

#include "AAX/ModuleDefinition.h"
#include "DSP/ProcessInfo.h"
#include "DataModel/ParamInfo.h"
#include "DataModel/ProductInfo.h"
#include "Plugin/PluginDefinition.h"

#include <cmath>

namespace ZephalExt::AAXPlugin::Testing {

using namespace Zephal;
using DataModel::Objects::CParamInfo;

// Builds a process info for the given channel counts and declares the two input parameters the
// tests read back, "Level" at index 0 and "Steps" at index 1.
CProbeFilter::CProbeFilter(int inputs, int outputs)
    : m_Inputs(inputs), m_Outputs(outputs), m_ProcessInfo(new Audio::DSP::CProcessInfo(inputs, outputs))
{
    CoreUtilities::TDynamicCollection<CParamInfo, DataModel::Objects::IConstParamInfo> infos(2);
    infos.GetVector()[0].CopyFrom(CParamInfo(2, 0.0f, 1.0f, 0.0f, "Level", "", "", nullptr, 0));
    infos.GetVector()[1].CopyFrom(CParamInfo(1, 1.0f, 10.0f, 5.0f, "Steps", "", "", nullptr, 0));
    SetInputParamInfos(infos);
}

const DataModel::Objects::IConstProductInfo& CProbeFilter::GetObjectInfo() const
{
    // A function-local static, so every probe returns the same product info, which lives until
    // exit.
    static const DataModel::Objects::CProductInfo info("Probe", "1", "", "");
    return info;
}

void CProbeFilter::Record(const Audio::DSP::CProcessData& data)
{
    // m_Start takes variation 0 and m_Increment variation 1, for parameters 0 and 1 only; with a
    // null list or too few variations the slot holds NaN, so tests can tell a missing value from
    // zero. m_VariationCount becomes 0 for a null list and stays -1 until the first call.
    m_VariationCount = data.variations ? data.variations->GetCount() : 0;
    m_Start.clear();
    m_Increment.clear();
    for (int i = 0; i < 2; ++i) {
        m_Start.push_back(m_VariationCount > 0 ? data.variations->GetAt(0).GetAt(i) : NAN);
        m_Increment.push_back(m_VariationCount > 1 ? data.variations->GetAt(1).GetAt(i) : NAN);
    }
    m_InputStrides.clear();
    m_FirstInputSamples.clear();
    // One stride and one first sample per input stream; with zero samples the first sample is NaN
    // rather than a read from an empty buffer.
    for (int k = 0; data.inputs && k < data.inputs->GetCount(); ++k) {
        m_InputStrides.push_back(data.inputs->GetAt(k).GetStride());
        m_FirstInputSamples.push_back(data.sampleCount > 0 ? data.inputs->GetAt(k).GetData()[0] : NAN);
    }
}

void CProbeFilter::Process(const Audio::DSP::CProcessData& data) noexcept
{
    // Audible and silent blocks are counted apart, but both record the same data.
    ++m_Processed;
    Record(data);
}

bool CProbeFilter::ProcessSilentInput(const Audio::DSP::CProcessData& data) noexcept
{
    ++m_Silent;
    Record(data);
    return false;
}

CTestPlugin& TestPlugin()
{
    // One hook state for the whole test binary, built on first use.
    static CTestPlugin plugin;
    return plugin;
}

void ResetTestPlugin()
{
    // Assigns a fresh value rather than recreating the object, so references taken earlier from
    // TestPlugin stay valid; m_LastProbe is cleared without deleting the filter it pointed to.
    TestPlugin() = CTestPlugin{};
}

}  // namespace ZephalExt::AAXPlugin::Testing

namespace Zephal::Audio::Plugin {

using ZephalExt::AAXPlugin::Testing::CProbeFilter;
using ZephalExt::AAXPlugin::Testing::TestPlugin;

DSP::IFilter* CreatePluginFilter()
{
    // A factory set by the test wins, and m_LastProbe is then not updated; otherwise a default
    // two-input probe is made and remembered for the fixture to inspect.
    if (TestPlugin().m_MakeFilter)
        return TestPlugin().m_MakeFilter();
    auto* probe = new CProbeFilter;
    TestPlugin().m_LastProbe = probe;
    return probe;
}

IPluginGUI* CreatePluginGUI()
{
    // No window unless a test sets m_MakeGUI.
    return TestPlugin().m_MakeGUI ? TestPlugin().m_MakeGUI() : nullptr;
}

}  // namespace Zephal::Audio::Plugin

namespace ZephalExt::AAXPlugin {

// The tests have no module classes to register.
void RegisterModuleClasses()
{
}

// Returns null, leaving the binding without a model loader.
Zephal::Audio::Plugin::IPluginModelLoader* CreatePluginModelLoader()
{
    return nullptr;
}

}  // namespace ZephalExt::AAXPlugin
