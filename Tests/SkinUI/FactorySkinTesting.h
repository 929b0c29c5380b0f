#pragma once
// Helpers of the factory skin's tests: one instance of the plug-in as the host binding makes it, with
// the host's parameters, and a skin window loaded as the plug-in window's host loads one (the
// pre-pass, the instance's objects published, the build) in a window of the skin's size.
#include "Core/MemMessageLog.h"
#include "DSP/OrvaneMulti.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/support/HostParams.h"
#include "SkinUI/PluginObjectsTesting.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/TestFiles.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::SkinEngine::Testing {

class CPluginInstance
{
public:
    using CFilter = ::PluginsFilters::COrvaneMulti;
    using CConfig = Audio::Plugin::TAudioPluginConfig<Audio::Plugin::CAudioPluginDllFilePaths>;

    CPluginInstance()
        : m_Config((m_Scratch.GetPath() + "/Plugins/Orvane").c_str(), (m_Scratch.GetPath() + "/Preferences").c_str()),
          m_Internals(std::make_unique<Audio::Plugin::CAudioPluginInternalsBase>(new CFilter(), 50.0, nullptr, nullptr,
                                                                                 &m_Config))
    {
        // As the host binding does: the analyser's output parameters are an empty collection.
        m_Inputs = std::make_unique<Zephal::Testing::CHostInputParams>(m_Internals->GetInputParamInfos());
        m_Outputs = std::make_unique<Zephal::Testing::CHostOutputParams>(m_Internals->GetOutputParamInfos());
        m_Internals->OnHostInitialized(m_Inputs.get(), m_Outputs.get());
    }
    // The internals before the host parameters they hold.
    ~CPluginInstance()
    {
        m_Internals.reset();
        m_Inputs.reset();
        m_Outputs.reset();
    }
    const Audio::Plugin::IPluginGUIConnections& Connections() { return m_Internals->GetConnections(); }
    // The host's side of input n (0 the bypass, then the filter's parameters in order).
    DataModel::Objects::CCaptureParam& HostInput(int index) { return m_Inputs->Param(index); }

private:
    TestSupport::CScratchFolder m_Scratch;
    CConfig m_Config;
    std::unique_ptr<Audio::Plugin::CAudioPluginInternalsBase> m_Internals;
    std::unique_ptr<Zephal::Testing::CHostInputParams> m_Inputs;
    std::unique_ptr<Zephal::Testing::CHostOutputParams> m_Outputs;
};

// The factory skin's window size.
constexpr int kFactoryWidth = 800, kFactoryHeight = 560;

// An element of a skin as its handler opened it.
struct CBuiltElement
{
    std::string name;
    GUI::ILightWidget* widget;
};

// Records in built every element of the kinds the factory skin is made of, opened by the window's
// own handlers.
inline void RecordBuiltElements(CGUISkinWindow& window, std::vector<CBuiltElement>& built)
{
    using H = CSkinUIElementsHandler;
    using COpen = bool (H::*)(const Containers::IConstNamedAttributes&);
    static const std::pair<const char*, COpen> kinds[] = {
        {"TEXT", &H::OnTextElement},
        {"PARAM_TEXT", &H::OnParamTextElement},
        {"PARAM_TEXT_CONTROL", &H::OnParamTextControlElement},
        {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::OnInvisibleParamToggleSwitchElement},
        {"INVISIBLE_PARAM_MENU_BUTTON", &H::OnInvisibleParamMenuButtonElement},
        {"CURVE_GRAPH", &H::OnCurveGraphElement},
        {"CURVE_GRID", &H::OnCurveGridElement},
        {"CURVE_XSCALE", &H::OnCurveXScaleElement},
        {"CURVE_YSCALE", &H::OnCurveYScaleElement},
    };
    for (const auto& [name, open] : kinds)
        window.GetFactory().GetHandler().AddElement(
            name,
            [&built, name = std::string(name), open = open](H& handler,
                                                            const Containers::IConstNamedAttributes& attributes) {
                const bool result = (handler.*open)(attributes);
                built.push_back({name, handler.GetCurrentWidget().second});
                return result;
            },
            [](H& handler) { return handler.OnWidgetElementEnd(); });
}

// A stand-in host's window of the factory skin's size and a skin window in it over the objects of one
// instance, which outlives the window (its proxies read them).
class CFactorySkinWindow
{
public:
    explicit CFactorySkinWindow(const Audio::Plugin::IPluginGUIConnections& connections) : m_Connections(connections)
    {
        host.window->SetSize(Core::C2DSize(kFactoryWidth, kFactoryHeight));
        host.parent->SetSize(Core::C2DSize(kFactoryWidth, kFactoryHeight));
    }
    ~CFactorySkinWindow() { window.Unload(); }

    // As the plug-in window's host loads a skin; whether the window holds it.
    bool Load(const std::string& path)
    {
        ISkinModelExposure* requests = window.PreParse(path.c_str());
        if (requests == nullptr)
            return false;
        exposure = PublishInstanceObjects(m_Connections, window.GetSkinData().GetSkinModel(), requests);
        return host.Open(window, path);
    }
    // The same after the view was closed, as the host reopens its window.
    bool Reopen(const std::string& path)
    {
        window.DestroyNativeView();
        return Load(path);
    }

    CSkinHost host;
    CGUISkinWindow window;
    CPublishedObjects exposure;

private:
    const Audio::Plugin::IPluginGUIConnections& m_Connections;
};

}  // namespace Zephal::SkinEngine::Testing
