#pragma once
// One plug-in instance as the module makes it: the internals over the analyser's filter own the
// window controller and its history; the data folder (in a scratch folder) holds a small global skin
// and, when given, factory presets; the preferences live in the scratch folder too. The window opens
// in a stand-in host's view whose mouse the tests drive.
#include "DSP/OrvaneMulti.h"
#include "GUIHost/support/SkinGUIHarness.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/support/HostParams.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {

// Host input 9 is "Offset" (-40 to 40 dB), 10 the trigger "Reset Peak" (host input 0 is the bypass).
constexpr int kOffsetInput = 9;
constexpr int kResetPeakInput = 10;

// A skin 200 wide of the given background whose column of 60 x 20 controls sits centred, from
// x = 70: a text control of "Offset" at y = 0, a switch of "Reset Peak" at y = 20, then the extra
// controls given (extraRows of them).
inline std::string ControlsSkin(const char* background, const std::string& extra = "", int extraRows = 0)
{
    return "<SKIN width='200' height='" + std::to_string(20 * (2 + extraRows)) + "' background_color='" + background +
           "'><COLUMN spacing='0' h_margin='0' v_margin='0'>"
           "<PARAM_TEXT_CONTROL param_id='dsp.input9' width='60' height='20'/>"
           "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='dsp.input10' width='60' height='20'/>" +
           extra + "</COLUMN></SKIN>";
}

class CPluginInstance
{
public:
    using CConfig = TAudioPluginConfig<CAudioPluginDllFilePaths>;

    // dataFiles: further files of the data folder (name inside it, content), written before the
    // instance starts; modelLoader (not owned) reads its model documents; productInfo (copied) is the
    // instance's product information, the filter's without it.
    explicit CPluginInstance(const std::string& globalSkin = ControlsSkin("#203040"),
                             const std::string& factoryPresets = "",
                             const std::vector<std::pair<std::string, std::string>>& dataFiles = {},
                             IPluginModelLoader* modelLoader = nullptr,
                             const DataModel::Objects::IConstProductInfo* productInfo = nullptr)
    {
        Desktop::CFilePanelScript::ForThisThread().Clear();
        Desktop::CAlertJournal::ForThisThread().Clear();
        const std::string module = m_Scratch.GetPath() + "/Plugins/Orvane";
        dataFolder = module + " data";
        globalSkinFile = m_Scratch.Write("Plugins/Orvane data/Skins/default.xml", globalSkin);
        if (!factoryPresets.empty())
            m_Scratch.Write("Plugins/Orvane data/Presets/factory.presets",
                            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Presets>" + factoryPresets + "</Presets>");
        for (const auto& [name, content] : dataFiles)
            m_Scratch.Write("Plugins/Orvane data/" + name, content);
        config = std::make_unique<CConfig>(module.c_str(), (m_Scratch.GetPath() + "/Preferences").c_str());
        gui = new CAudioPluginSkinGUI(dataFolder.c_str());
        internals = std::make_unique<CAudioPluginInternalsBase>(new ::PluginsFilters::COrvaneMulti(), 50.0, gui,
                                                                productInfo, config.get(), modelLoader);
        bool reset = true;
        internals->SetSampleRate(44100.0, reset);
        inputs = std::make_unique<Zephal::Testing::CHostInputParams>(internals->GetInputParamInfos());
        outputs = std::make_unique<Zephal::Testing::CHostOutputParams>(internals->GetOutputParamInfos());
        internals->OnHostInitialized(inputs.get(), outputs.get());
    }
    ~CPluginInstance()
    {
        internals->DetachGUI();
        internals.reset();
        Desktop::CFilePanelScript::ForThisThread().Clear();
        Desktop::CAlertJournal::ForThisThread().Clear();
    }

    bool Open()
    {
        if (!gui->Open(host.window->GetContentView()->GetHandle()))
            return false;
        gui->Show(true);
        host.Pump();
        return true;
    }
    Serialization::CIncrementalHistoryManager& History() { return internals->GetHistoryManager(); }
    DataModel::Objects::CCaptureParam& Input(int index) { return inputs->Param(index); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        return m_Scratch.Write(name, content);
    }
    std::string Path(const char* name) const { return m_Scratch.Path(name); }

    // Scripted mouse in the host's window.
    void Drag(Core::C2DPoint from, Core::C2DPoint to)
    {
        host.desktop->PostMouseMove(*host.window, from);
        host.desktop->PostMouseDown(*host.window, from);
        host.desktop->PostMouseMove(*host.window, to);
        host.desktop->PostMouseUp(*host.window, to);
        host.Pump();
    }
    void Click(Core::C2DPoint at) { Drag(at, at); }

    // The whole plug-in state as the history would store it.
    std::string StateText()
    {
        Serialization::CXmlDataObject document("Preset");
        internals->Serialize(document);
        char* text = nullptr;
        document.SaveToMemory(text);
        std::string result = text != nullptr ? text : "";
        delete[] text;
        return result;
    }

    // First, so that it outlives the window.
    SkinEngine::Testing::CSkinHost host;

private:
    TestSupport::CScratchFolder m_Scratch;

public:
    std::string dataFolder;
    std::string globalSkinFile;
    std::unique_ptr<CConfig> config;
    CAudioPluginSkinGUI* gui = nullptr;  // owned by the internals
    std::unique_ptr<Zephal::Testing::CHostInputParams> inputs;
    std::unique_ptr<Zephal::Testing::CHostOutputParams> outputs;
    std::unique_ptr<CAudioPluginInternalsBase> internals;
};

}  // namespace Zephal::Audio::Plugin::Testing
