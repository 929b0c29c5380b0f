#pragma once
// One plug-in window controller over a stand-in host's view: a data folder in a scratch folder with
// its "Skins", global settings that count their saves, a history, and the scripted user of the
// thread's message boxes and file panels.
#include "Core/HistoryManager.h"
#include "Core/MemDataObject.h"
#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/MessageBox.h"
#include "GUIHost/AudioPluginSkinGUI.h"
#include "Graphics/SharedBitmap.h"
#include "Plugin/AudioPluginDataPath.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/TestFiles.h"

#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Audio::Plugin::Testing {

// The data folder's paths inside a scratch folder; no preferences file.
class CScratchDataPaths : public CAudioPluginFilePathsBase
{
public:
    explicit CScratchDataPaths(const std::string& dataFolder)
    {
        m_DataFolder.SetString(dataFolder.c_str());
        m_DefaultSkinFile.SetString((dataFolder + "/Skins/default.xml").c_str());
    }
};

// Global settings that keep their skin in memory and count their saves.
class CCountingSettings : public CAudioPluginDefaultSettings
{
public:
    explicit CCountingSettings(const IAudioPluginDataPath* paths) : CAudioPluginDefaultSettings(paths) {}
    void Save() override { ++saves; }
    std::string SkinFile()
    {
        char* path = nullptr;
        GetSkinFile(path);
        std::string text = path != nullptr ? path : "";
        delete[] path;
        return text;
    }
    int saves = 0;
};

// A skin that loads, at the given size.
inline std::string SizedSkin(int width, int height)
{
    return "<SKIN width='" + std::to_string(width) + "' height='" + std::to_string(height) + "'/>";
}
// A document the skin parser refuses.
constexpr const char* kBrokenSkin = "<SKIN><unclosed></SKIN>";

// The host window's pixels, read from its surface into a bitmap of the size.
inline void CopyHostWindow(Desktop::CDesktopWindow& window, const Core::C2DSize& size, Graphics::CDIBBitmap& picture)
{
    cairo_surface_t* surface = window.GetSurface();
    cairo_surface_flush(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size.height; ++y)
        std::memcpy(picture.GetBits() + std::size_t(y) * std::size_t(size.width) * 4,
                    cairo_image_surface_get_data(surface) + std::size_t(y) * std::size_t(stride),
                    std::size_t(size.width) * 4);
}

// One alert as "title|message|style".
inline std::vector<std::string> TakeAlerts()
{
    std::vector<std::string> texts;
    for (const Desktop::CAlert& alert : Desktop::CAlertJournal::ForThisThread().GetAlerts())
        texts.push_back(alert.m_Title + "|" + alert.m_Message + "|" + std::to_string(int(alert.m_Style)));
    Desktop::CAlertJournal::ForThisThread().Clear();
    return texts;
}

// A history that counts what the window asks of it.
class CCountingHistory : public Serialization::IHistoryManager
{
public:
    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return false; }
    void Redo() override {}
    void Undo() override {}
    void StoreState() override { ++stores; }
    void UpdateCurrentState() override { ++updates; }
    void Clear() override {}
    Core::IEventProvider& GetCanRedoChangedEvent() override { return m_Changed; }
    Core::IEventProvider& GetCanUndoChangedEvent() override { return m_Changed; }
    int stores = 0;
    int updates = 0;

private:
    Core::CEventProvider m_Changed;
};

// Counts the skins the window finished loading.
class CLoadCounter : public Core::ICommand
{
public:
    explicit CLoadCounter(SkinEngine::CGUISkinWindow& window) : m_Window(window)
    {
        m_Window.GetLoadedChangedEvent().AddListener(this);
    }
    ~CLoadCounter() override { m_Window.GetLoadedChangedEvent().RemoveListener(this); }
    void Execute() override { loads += m_Window.IsLoaded() ? 1 : 0; }
    int loads = 0;

private:
    SkinEngine::CGUISkinWindow& m_Window;
};

class CSkinGUIHarness
{
public:
    CSkinGUIHarness() : dataFolder(m_Scratch.GetPath() + "/Orvane data"), paths(dataFolder), settings(&paths)
    {
        factorySkin = m_Scratch.Write("Orvane data/Skins/default.xml", SizedSkin(120, 80));
        settings.SetSkinFile(factorySkin.c_str());
        connections.m_DefaultSettings = &settings;
        connections.m_DataPath = &paths;
        connections.m_HistoryManager = &history;
        Desktop::CFilePanelScript::ForThisThread().Clear();
        Desktop::CAlertJournal::ForThisThread().Clear();
        gui = std::make_unique<CAudioPluginSkinGUI>(dataFolder.c_str());
    }
    ~CSkinGUIHarness()
    {
        gui.reset();
        Desktop::CFilePanelScript::ForThisThread().Clear();
        Desktop::CAlertJournal::ForThisThread().Clear();
    }

    // Writes a file below the scratch folder (outside the data folder unless the name says so).
    std::string Write(const std::string& name, const std::string& content) const
    {
        return m_Scratch.Write(name, content);
    }
    std::string ScratchPath(const char* name) const { return m_Scratch.Path(name); }
    void* HostView() const { return host.window->GetContentView()->GetHandle(); }
    void Connect() { gui->SetConnections(&connections); }

    SkinEngine::Testing::CSkinHost host;

private:
    TestSupport::CScratchFolder m_Scratch;

public:
    std::string dataFolder;
    std::string factorySkin;
    CScratchDataPaths paths;
    CCountingSettings settings;
    CCountingHistory history;
    CGUIConnections connections;
    std::unique_ptr<CAudioPluginSkinGUI> gui;
};

}  // namespace Zephal::Audio::Plugin::Testing
