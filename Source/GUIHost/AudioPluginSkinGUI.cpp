/*
 * Hosts a plugin's skin window inside an isolation view placed in the host's native view, and
 * decides which skin file it loads. That is either the preset's own file or the global skin kept
 * in the default settings. On failure it falls back to a file dialog, then the global skin, then
 * the factory skin. SetConnections binds the model, history and settings, hooks model events to
 * the window and builds the undo and redo actions. Open creates the views and loads the skin;
 * Close destroys them. SetConnections, Open and Close hold the lock, and Serialize and DeSerialize
 * run on the window's thread while it is open.
 */
#include "GUIHost/AudioPluginSkinGUI.h"

#include "Core/DataStream.h"
#include "Core/FilePath.h"
#include "Core/Lock.h"
#include "GUIHost/PluginSkinDrivers.h"
#include "Platform/FileDialog.h"
#include "Platform/NativeView.h"
#include "Platform/PlatformUtilities.h"
#include "Plugin/AudioPluginDataPath.h"
#include "Plugin/AudioPluginDefaultSettings.h"
#include "Plugin/AudioPluginModel.h"
#include "Plugin/PluginModelLoader.h"

#include <climits>
#include <sys/stat.h>

namespace Zephal::Audio::Plugin {

namespace {

constexpr const char* kChooseSkinText = "Could not load skin. Please choose a valid skin file.";
constexpr const char* kLoadingGlobalText = "Loading global skin.";
constexpr const char* kGlobalFailedText = "Could not load global skin. Loading factory default skin instead.";
constexpr const char* kFactoryFailedText = "Could not load factory default skin. Please reinstall the software.";
constexpr const char* kErrorTitle = "Error";
constexpr const char* kInformationTitle = "Information";

// A text handed out as a new array, taken over (null gives "").
Core::CCharString TakeArray(char* text)
{
    // Copied before the delete[], so the string owns its text; the array must come from new[].
    Core::CCharString result(text != nullptr ? text : "");
    delete[] text;
    return result;
}

// Runs a callable as a command.
template <class Work>
class TWorkCommand : public Core::ICommand
{
public:
    // Holds the callable by reference, so it must outlive the command, as the local in
    // RunOnWindowThread does.
    explicit TWorkCommand(Work& work) : m_Work(work) {}
    void Execute() override
    {
        m_Work();
        // Set only after the work returns, so a true HasRun means the work finished. It is atomic
        // because the sender reads it from its own thread.
        m_Ran.store(true);
    }
    bool HasRun() const { return m_Ran.load(); }

private:
    std::atomic<bool> m_Ran{false};
    Work& m_Work;
};

}  // namespace

bool IsLoadableSkinFile(const char* path)
{
    // Null or empty paths are refused before any file-system call.
    if (path == nullptr || *path == '\0')
        return false;
    struct stat info
    {
    };
    // stat, not open: a FIFO would block an open for reading.
    if (::stat(path, &info) != 0)
        return false;
    // Only a regular file within kMaxSkinFileBytes passes; missing files, directories and special
    // files are refused.
    return S_ISREG(info.st_mode) && std::uint64_t(info.st_size) <= kMaxSkinFileBytes;
}

// --- Life ----------------------------------------------------------------------------------------------

CAudioPluginSkinGUI::CAudioPluginSkinGUI(const char* dataFolder, GUI::TRuntimeClassRegistryRef runtimeClasses)
    : m_RuntimeClasses(runtimeClasses ? std::move(runtimeClasses) : GUI::MakeModuleRuntimeClassRegistry())
{
    m_SkinWindow.SetRuntimeClassRegistry(m_RuntimeClasses);
    m_IsolationView.SetRuntimeClassRegistry(m_RuntimeClasses);
    // Without a given folder the plugin's data folder is asked for, and a null answer leaves an
    // empty path.
    if (dataFolder != nullptr) {
        m_DataFolderPath.SetString(dataFolder);
    } else {
        char* folder = nullptr;
        GetPluginDataFolder(folder);
        m_DataFolderPath = TakeArray(folder);
    }
    m_SkinWindow.GetStateChangedEventProvider().AddListener(&m_StateChangedRelay);
    m_SkinWindow.SetContextMenuCommand(&m_OpenMenuAction);
}

CAudioPluginSkinGUI::~CAudioPluginSkinGUI()
{
    // Undoes what the constructor and Open attached, then SetConnections(nullptr) unhooks the
    // model, closes the views and drops the history actions.
    m_SkinWindow.GetStateChangedEventProvider().RemoveListener(&m_StateChangedRelay);
    m_SkinWindow.SetContextMenuCommand(nullptr);
    m_SkinWindow.GetSizeChangedEvent().RemoveListener(&m_WindowResized);
    m_IsolationView.DestroyNativeView();
    SetConnections(nullptr);
}

// --- Connections -----------------------------------------------------------------------------------------

void CAudioPluginSkinGUI::HookModelListeners(bool hook)
{
    IAudioPluginModel* model = m_Connections.GetPluginModel();
    // Without a model nothing was or can be hooked.
    if (model == nullptr)
        return;
    if (hook) {
        model->GetModelStateChangedEvent().AddListener(&m_SkinWindow.GetModelChangedNotifier());
        model->GetModelChangeEvent().AddListener(&m_SkinWindow.GetGestureChangedMarker());
    } else {
        model->GetModelStateChangedEvent().RemoveListener(&m_SkinWindow.GetModelChangedNotifier());
        model->GetModelChangeEvent().RemoveListener(&m_SkinWindow.GetGestureChangedMarker());
    }
}

void CAudioPluginSkinGUI::CloseViews()
{
    m_IsolationView.DestroyNativeView();
    if (m_SkinWindow.GetNativeHandle() != nullptr)
        m_SkinWindow.DestroyNativeView();
    // Cleared once the views are gone, so RunOnWindowThread stops sending to this window and runs
    // work under the lock.
    m_WindowOpen.store(false);
    m_SizeNoticePending = false;  // the closed window's invoker dropped a pending notice
}

void CAudioPluginSkinGUI::SetConnections(IPluginGUIConnections* connections)
{
    Core::CAutoLock guard(m_Lock);
    // Unhooked while m_Connections still names the old model, before the record is replaced.
    HookModelListeners(false);
    CloseViews();
    // What a failed load kept, proxies of the old record's objects and models among them, goes
    // before that record's owner may free them.
    m_SkinWindow.Unload();
    // The actions point into the old history manager, so they go before it can be freed.
    m_RedoAction.reset();
    m_UndoAction.reset();
    if (connections == nullptr) {
        // With no connections the record is emptied and no undo or redo actions exist.
        m_Connections = CGUIConnections();
        m_SkinWindow.SetHistoryManager(nullptr);
        return;
    }
    m_Connections.CopyFrom(*connections);
    m_SkinWindow.SetHistoryManager(m_Connections.GetHistoryManager());
    HookModelListeners(true);
    // Undo and redo exist only with a history manager. Without one, LoadSkinFile offers them as
    // null and never publishes them.
    if (Serialization::IHistoryManager* history = m_Connections.GetHistoryManager()) {
        using Serialization::IHistoryManager;
        System::IThreadInvoker* invoker = m_SkinWindow.GetThreadInvoker();
        m_UndoAction =
            std::make_unique<CHistoryAction>("Undo", invoker, history, &IHistoryManager::Undo,
                                             &IHistoryManager::CanUndo, &IHistoryManager::GetCanUndoChangedEvent);
        m_RedoAction =
            std::make_unique<CHistoryAction>("Redo", invoker, history, &IHistoryManager::Redo,
                                             &IHistoryManager::CanRedo, &IHistoryManager::GetCanRedoChangedEvent);
    }
    // Only the path changes; the default-skin choice stays as it was.
    if (m_Connections.GetDefaultSettings() != nullptr)
        m_SkinFilePath = GetGlobalSkinFile();
}

// --- Window operations -------------------------------------------------------------------------------------

bool CAudioPluginSkinGUI::Open(void* parentView)
{
    // A null parent is refused before the lock is taken.
    if (parentView == nullptr)
        return false;
    Core::CAutoLock guard(m_Lock);
    // When both views still exist (opened again without a Close), they move into the new parent
    // and the skin is not loaded again.
    if (m_IsolationView.GetNativeHandle() != nullptr && m_SkinWindow.GetNativeHandle() != nullptr) {
        GUI::ReparentNativeView(m_IsolationView.GetNativeHandle(), parentView);
        m_IsolationView.SetSize(m_SkinWindow.GetSize());
        m_SkinWindow.ReapplyOpacity();
        m_WindowOpen.store(true);
        return true;
    }
    // A window whose skin failed to load is made again from the start.
    m_IsolationView.DestroyNativeView();
    m_IsolationView.SetPosition({0, 0});
    m_IsolationView.SetVisible(false);
    if (!m_IsolationView.CreateInNativeView(parentView))
        return false;
    // Removed before being added, so a repeated Open leaves a single listener.
    m_SkinWindow.GetSizeChangedEvent().RemoveListener(&m_WindowResized);
    m_SkinWindow.GetSizeChangedEvent().AddListener(&m_WindowResized);
    LoadSkin();
    // Sized after loading, to whatever size the window has once the skin is in.
    m_IsolationView.SetSize(m_SkinWindow.GetSize());
    m_IsolationView.BringToFront();
    if (Serialization::IHistoryManager* history = m_Connections.GetHistoryManager())
        history->UpdateCurrentState();
    // Set last, so work is sent to the window's thread only once the window exists.
    m_WindowOpen.store(true);
    return true;
}

void CAudioPluginSkinGUI::Close()
{
    Core::CAutoLock guard(m_Lock);
    // Resize notices stop here; only Open adds the listener back.
    m_SkinWindow.GetSizeChangedEvent().RemoveListener(&m_WindowResized);
    CloseViews();
}

void CAudioPluginSkinGUI::Show(bool visible)
{
    // The isolation view is changed only when the window's shown state differs from the wish.
    if (m_SkinWindow.IsShown() != visible)
        m_IsolationView.SetVisible(visible);
}

void CAudioPluginSkinGUI::SetRect(int left, int top, int right, int bottom)
{
    // Right and bottom are edges: (10, 20, 310, 220) gives a 300 by 200 view at (10, 20), and the
    // skin window gets the same size.
    const Core::C2DSize size(right - left, bottom - top);
    m_IsolationView.SetPosition({left, top});
    m_IsolationView.SetSize(size);
    m_SkinWindow.SetSize(size);
}

void CAudioPluginSkinGUI::Invalidate()
{
    const Core::C2DSize size = m_IsolationView.GetSize();
    // The whole isolation view, in its own coordinates.
    m_IsolationView.Invalidate({0, 0, size.width, size.height});
}

void CAudioPluginSkinGUI::GetSize(int& width, int& height)
{
    const Core::C2DSize size = m_SkinWindow.GetSize();
    width = size.width;
    height = size.height;
}

void CAudioPluginSkinGUI::OnWindowResized()
{
    // A window without a view has nothing to follow.
    if (m_SkinWindow.GetNativeHandle() == nullptr)
        return;
    m_IsolationView.SetSize(m_SkinWindow.GetSize());
    // Posted: the host resizes its view after the resize that caused it has finished, once for the
    // several size notices one resize gives.
    if (!m_SizeNoticePending)
        m_SizeNoticePending = m_SkinWindow.GetThreadInvoker()->Post(&m_SizeChangedNotifier, false);
}

// --- State -----------------------------------------------------------------------------------------------

template <class Work>
void CAudioPluginSkinGUI::RunOnWindowThread(Work&& work) const
{
    if (m_WindowOpen.load()) {
        // Sent without holding the lock: the window's thread may be inside Open or Close. There
        // the work runs between the window's own operations, which all run on that thread, so it
        // takes no lock (the invoker holds its own while it runs it). A send that a closing window
        // dropped unrun is done here instead.
        TWorkCommand command(work);
        // The method is const but the invoker is reached through the window, hence the cast.
        const_cast<SkinEngine::CGUISkinWindow&>(m_SkinWindow).GetThreadInvoker()->Send(&command, false);
        if (command.HasRun())
            return;
    }
    // Reached when the window is closed or the send was dropped unrun, so the work runs here under
    // the lock.
    Core::CAutoLock guard(m_Lock);
    work();
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream) const
{
    RunOnWindowThread([this, &stream] { WriteSkinSettings(stream); });
    return true;
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
    RunOnWindowThread([this, &stream] { ReadSkinSettings(stream); });
    return true;
}

bool CAudioPluginSkinGUI::WriteSkinSettings(Serialization::IWriteDataStream& stream) const
{
    // The choice is written first. The file is written only for a preset's own skin, relative to
    // the data folder, and ReadSkinSettings makes it absolute against its own data folder.
    stream.WriteBool("useDefault", m_UseDefaultSkin);
    if (!m_UseDefaultSkin)
        stream.WriteString("skinFile", MakeSkinPathRelative(m_SkinFilePath, m_DataFolderPath));
    return m_SkinWindow.Serialize(stream);
}

bool CAudioPluginSkinGUI::ReadSkinSettings(const Serialization::IReadDataStream& stream)
{
    // The old choice is kept, so the skin is reloaded only when the choice really changed.
    const Core::CCharString previousPath(m_SkinFilePath.GetString());
    const bool previousUseDefault = m_UseDefaultSkin;
    bool useDefault = m_UseDefaultSkin;
    // Without a useDefault entry the stored choice stays. A missing or null skinFile keeps the old
    // path.
    if (stream.ReadBool("useDefault", useDefault)) {
        m_UseDefaultSkin = useDefault;
        char* file = nullptr;
        if (!useDefault && stream.ReadString("skinFile", file) && file != nullptr)
            m_SkinFilePath = MakeSkinPathAbsolute(file, m_DataFolderPath);
        delete[] file;
    }
    // The global choice is read from the default settings on every read, so a changed global skin
    // applies.
    if (m_UseDefaultSkin && m_Connections.GetDefaultSettings() != nullptr)
        m_SkinFilePath = GetGlobalSkinFile();
    // Reloaded only with an open window; otherwise LoadSkin in Open takes the new choice.
    if (m_SkinWindow.GetNativeHandle() != nullptr &&
        (m_UseDefaultSkin != previousUseDefault || m_SkinFilePath != previousPath))
        LoadSkinFile();
    // The window's own settings are read after any reload, so they go to the skin now loaded.
    m_SkinWindow.DeSerialize(stream);
    return true;
}

void CAudioPluginSkinGUI::SetSkinChoice(bool useDefault, const char* path)
{
    // Only stores the choice; nothing is reloaded until the next load.
    m_UseDefaultSkin = useDefault;
    m_SkinFilePath.SetString(path != nullptr ? path : "");
}

// --- Skin choice ---------------------------------------------------------------------------------------------

Core::CCharString CAudioPluginSkinGUI::GetGlobalSkinFile() const
{
    char* path = nullptr;
    if (IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings())
        settings->GetSkinFile(path);
    // Without settings, or when they give a null path, the result is "".
    return TakeArray(path);
}

Core::CCharString CAudioPluginSkinGUI::GetFactorySkinFile() const
{
    char* path = nullptr;
    if (IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings())
        settings->GetDefaultSkinFile(path);
    else if (const IAudioPluginDataPath* paths = m_Connections.GetDataPath())
        return Core::CCharString(paths->GetDefaultSkinFilePath());
    return TakeArray(path);
}

void CAudioPluginSkinGUI::StoreGlobalSkin()
{
    if (IAudioPluginDefaultSettings* settings = m_Connections.GetDefaultSettings()) {
        settings->SetSkinFile(m_SkinFilePath);
        // Saved at once, so the global skin persists beyond this instance.
        settings->Save();
    }
}

void CAudioPluginSkinGUI::StoreUndoSnapshot()
{
    if (Serialization::IHistoryManager* history = m_Connections.GetHistoryManager())
        history->StoreState();
}

bool CAudioPluginSkinGUI::LoadSkinFile()
{
    // The old skin goes before any check, so even a refused file leaves the window empty, which is
    // why callers fall back on failure.
    m_SkinWindow.DestroyNativeView();
    m_SkinWindow.Unload();
    if (!IsLoadableSkinFile(m_SkinFilePath))
        return false;
    SkinEngine::ISkinModelExposure* requests = nullptr;
    // The first pass parses under the plugin's constants and finds which models and actions the
    // skin requests.
    ParseWithPluginConstants(m_Connections, m_SkinWindow.GetParser(), [this, &requests] {
        requests = m_SkinWindow.PreParse(m_SkinFilePath);
        return requests != nullptr;
    });
    if (requests == nullptr)
        return false;
    std::vector<SkinEngine::ISkinModel*> otherModels;
    if (IAudioPluginModel* model = m_Connections.GetPluginModel())
        for (IPluginSkinModel* other : {model->GetPluginSkinModel(), model->GetSharedSkinModel()})
            if (SkinEngine::ISkinModel* skinModel = other != nullptr ? other->GetSkinModel() : nullptr)
                otherModels.push_back(skinModel);
    CNamedActions actions;
    // Entries that are null (no history, no internals) are never published, even when the skin
    // requests them.
    const std::pair<const char*, DataModel::Objects::IConstAction*> offered[] = {
        {"OpenMenu", &m_OpenMenuAction},
        {"DisplayAbout", &m_AboutAction},
        {"OpenManual", &m_ManualAction},
        {"OpenWebsite", &m_WebsiteAction},
        {"Undo", m_UndoAction.get()},
        {"Redo", m_RedoAction.get()},
        {"LoadPreset", HasInternals() ? &m_LoadPresetAction : nullptr},
        {"SavePreset", HasInternals() ? &m_SavePresetAction : nullptr},
        {"ResetPresetMIDISettings", &m_ResetMIDIAction},
    };
    for (const auto& [name, action] : offered)
        if (action != nullptr && requests->IsRequested(name))
            actions.emplace_back(name, action);
    CPluginSkinListeners listeners;
    listeners.stateChanged = &m_SkinWindow.GetModelChangedNotifier();
    listeners.valueChanged = &m_SkinWindow.GetGestureChangedMarker();
    listeners.midiInputEdited = &m_MIDIInputEditListener;
    listeners.midiOutputEdited = &m_MIDIOutputEditListener;
    SkinEngine::ISkinModel& model = m_SkinWindow.GetSkinData().GetSkinModel();
    // The requested objects are published before the build pass, so Create can bind the skin to
    // them.
    PublishPluginObjects(model, m_Connections, requests, otherModels, nullptr, actions, listeners);
    // The build pass runs inside Create, when the window's view opens.
    const bool built = ParseWithPluginConstants(m_Connections, m_SkinWindow.GetParser(), [this] {
        return m_SkinWindow.Create(&m_IsolationView, m_SkinFilePath, true);
    });
    // A load counts only when Create succeeds and the window reports the skin as loaded.
    return built && m_SkinWindow.IsLoaded();
}

bool CAudioPluginSkinGUI::LoadSkin()
{
    // The isolation view's handle owns every message box shown during the fallbacks.
    const void* owner = m_IsolationView.GetNativeHandle();
    bool loaded = false;
    // An empty path or the default choice means the global skin, and the choice is marked default.
    if (m_SkinFilePath.GetLength() == 0 || m_UseDefaultSkin) {
        if (m_Connections.GetDefaultSettings() != nullptr)
            m_SkinFilePath = GetGlobalSkinFile();
        m_UseDefaultSkin = true;
    }
    loaded = LoadSkinFile();
    if (!loaded) {
        GUI::ShowMessageBox(owner, kChooseSkinText, kErrorTitle, GUI::kCriticalAlertStyle);
        // ChooseSkin keeps asking until a file loads or the user cancels.
        loaded = ChooseSkin();
    }
    // The global step is skipped when the global skin is already what just failed.
    if (!loaded && !m_UseDefaultSkin) {
        m_UseDefaultSkin = true;
        GUI::ShowMessageBox(owner, kLoadingGlobalText, kInformationTitle, GUI::kInformationalAlertStyle);
        m_SkinFilePath = GetGlobalSkinFile();
        loaded = LoadSkinFile();
        if (!loaded)
            GUI::ShowMessageBox(owner, kGlobalFailedText, kErrorTitle, GUI::kCriticalAlertStyle);
    }
    if (!loaded) {
        m_SkinFilePath = GetFactorySkinFile();
        // A factory skin other than the global one becomes the global skin; one equal to it
        // becomes the preset's own skin.
        m_UseDefaultSkin = m_SkinFilePath != GetGlobalSkinFile();
        loaded = LoadSkinFile();
        if (!loaded) {
            GUI::ShowMessageBox(owner, kFactoryFailedText, kErrorTitle, GUI::kCriticalAlertStyle);
            // Every source failed, and the window is left without a skin.
            return false;
        }
    }
    // A default choice saves the loaded path as the global skin.
    if (m_UseDefaultSkin)
        StoreGlobalSkin();
    return true;
}

bool CAudioPluginSkinGUI::ChooseSkin()
{
    // The dialog starts at the current path only while that file exists.
    const Core::CCharString start(m_SkinFilePath.GetString());
    // Each failed pick shows an error and reopens the dialog; only a cancel ends it with false,
    // leaving m_SkinFilePath at the last failed pick.
    for (;;) {
        GUI::Dialogs::CFileOpenDialog dialog;
        dialog.SetTitle(m_UseDefaultSkin ? "Choose global skin" : "Choose skin for current preset");
        dialog.AddFileType("Skin Files (*.xml)", "xml");
        if (start.GetLength() != 0 && Core::CFilePath::Exists(start))
            dialog.SetInitialPath(start);
        char* chosen = nullptr;
        if (!dialog.Run(&m_IsolationView, &chosen))
            return false;
        // Taken before loading, so LoadSkinFile reads the pick.
        m_SkinFilePath = TakeArray(chosen);
        if (LoadSkinFile())
            return true;
        GUI::ShowMessageBox(m_IsolationView.GetNativeHandle(), kChooseSkinText, kErrorTitle, GUI::kCriticalAlertStyle);
    }
}

void CAudioPluginSkinGUI::ChoosePresetSkin()
{
    const Core::CCharString previousPath(m_SkinFilePath.GetString());
    const bool previousUseDefault = m_UseDefaultSkin;
    // Kept because loading recreates the window's view, and it is put back after a reload.
    const Core::C2DPoint position = m_SkinWindow.GetPosition();
    m_UseDefaultSkin = false;
    if (ChooseSkin()) {
        m_SkinWindow.SetPosition(position);
        StoreUndoSnapshot();
        return;
    }
    // After a cancel the old choice returns. Its skin is reloaded only if a failed pick changed
    // the path, because only then was the old skin unloaded.
    m_UseDefaultSkin = previousUseDefault;
    if (m_SkinFilePath != previousPath) {
        m_SkinFilePath = previousPath;
        if (LoadSkinFile()) {
            m_SkinWindow.SetPosition(position);
            StoreUndoSnapshot();
        }
    }
}

void CAudioPluginSkinGUI::UseGlobalSkin()
{
    // Already on the global skin, nothing changes and nothing enters the history.
    if (m_UseDefaultSkin)
        return;
    m_UseDefaultSkin = true;
    const Core::CCharString previousPath(m_SkinFilePath.GetString());
    m_SkinFilePath = GetGlobalSkinFile();
    // Reloaded and stored for undo only when the global file differs from the preset's.
    if (m_SkinFilePath != previousPath) {
        LoadSkinFile();
        StoreUndoSnapshot();
    }
}

}  // namespace Zephal::Audio::Plugin
