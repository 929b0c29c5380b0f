#pragma once

#include "DSP/BaseCoreDSPFilter.h"
#include "Plugin/PluginGUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ZephalExt::AAXPlugin::Testing {

// A filter that records what the render callback hands it: two inputs, no outputs, and two
// parameters ("Level", real 0 to 1, default 0; "Steps", integer 1 to 10, default 5).
class CProbeFilter : public Zephal::Audio::DSP::CBaseCoreDSPFilter
{
public:
    CProbeFilter(int inputs = 2, int outputs = 0);

    IFilter* Clone() const override { return new CProbeFilter(m_Inputs, m_Outputs); }
    const Zephal::DataModel::Objects::IConstProductInfo& GetObjectInfo() const override;
    const Zephal::Audio::DSP::IProcessInfo& GetProcessInfo() const noexcept override { return *m_ProcessInfo; }
    void Process(const Zephal::Audio::DSP::CProcessData& data) noexcept override;
    bool ProcessSilentInput(const Zephal::Audio::DSP::CProcessData& data) noexcept override;

    int m_Processed = 0;
    int m_Silent = 0;
    int m_VariationCount = -1;
    std::vector<float> m_Start;
    std::vector<float> m_Increment;
    std::vector<int> m_InputStrides;
    std::vector<float> m_FirstInputSamples;

protected:
    void ProcessAudio(Zephal::Containers::IVector<Zephal::Audio::DSP::IAudioStream>&,
                      Zephal::Containers::IVector<Zephal::Audio::DSP::IAudioStream>&, int,
                      const Zephal::Audio::DSP::IParamsVariations*) override
    {
    }

private:
    void Record(const Zephal::Audio::DSP::CProcessData& data);

    int m_Inputs;
    int m_Outputs;
    std::unique_ptr<Zephal::Audio::DSP::IProcessInfo> m_ProcessInfo;
};

// What the test hooks create: a new filter per call and, when set, a window controller.
struct CTestPlugin
{
    std::function<Zephal::Audio::DSP::IFilter*()> m_MakeFilter;
    std::function<Zephal::Audio::Plugin::IPluginGUI*()> m_MakeGUI;
    // The probe filter the last instance made (null when the hook made another kind).
    CProbeFilter* m_LastProbe = nullptr;
};

// The hooks' behaviour for the running test; Reset restores the default (probe filter, no window).
CTestPlugin& TestPlugin();
void ResetTestPlugin();

}  // namespace ZephalExt::AAXPlugin::Testing
