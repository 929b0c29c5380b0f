#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zephal::Desktop {

enum class EFilePanelKind
{
    Open,
    Save,
};

// One run of a file panel as the user saw it: its kind, title, the file types it allowed (none:
// every file), the folder and file name it started at (the caller's folder, else the default panel
// folder), and the answer (a path, or none when cancelled).
class CShownFilePanel
{
public:
    EFilePanelKind m_Kind = EFilePanelKind::Open;
    std::string m_Title;
    bool m_TypesRestricted = false;
    std::vector<std::string> m_Types;
    bool m_PackagesBrowsable = false;
    std::string m_Folder;
    std::string m_File;
    std::optional<std::string> m_Chosen;
};

// The scripted user of the thread's file panels and the journal of what they showed. A panel takes
// the first queued answer, else asks the chooser; with neither it is cancelled, so a script never
// hangs.
class CFilePanelScript
{
public:
    using CChooser = std::function<std::optional<std::string>(const CShownFilePanel&)>;

    // The calling thread's script; it lives as long as the thread.
    static CFilePanelScript& ForThisThread();

    void QueueChoice(const std::string& path) { m_Queued.emplace_back(path); }
    void QueueCancel() { m_Queued.emplace_back(std::nullopt); }
    std::size_t GetQueuedCount() const { return m_Queued.size(); }
    void SetChooser(CChooser chooser) { m_Chooser = std::move(chooser); }
    // Whether a panel would take its answer from the script.
    bool HasAnswers() const { return !m_Queued.empty() || static_cast<bool>(m_Chooser); }

    const std::vector<CShownFilePanel>& GetShownPanels() const { return m_Shown; }
    // Forgets the journal, the queued answers and the chooser.
    void Clear();

private:
    friend class CDesktopFilePanel;

    std::optional<std::string> TakeAnswer(const CShownFilePanel& panel);

    std::vector<std::optional<std::string>> m_Queued;
    CChooser m_Chooser;
    std::vector<CShownFilePanel> m_Shown;
};

// The folder a panel opens in when its caller names none, as the platform's panels choose it: the
// folder of the last path chosen in a panel of this process while it still is a folder, else the
// user's home folder (else the working folder); it ends in '/'. Any thread.
std::string GetDefaultPanelFolder();
// Forgets the last chosen folder, as a new process would have none (tests). Any thread.
void ForgetLastPanelFolder();

// A modal open or save panel of the desktop. Headless, or with a scripted answer queued or a
// chooser, RunModal runs one pass of the thread's run loop in its modal mode (posted calls run,
// default-mode timers stay silent), then takes the scripted user's answer. On a desktop shown on a
// real display it otherwise shows a modal window (a path field, the folder's list, Cancel and Ok)
// and runs the loop in its modal mode until the user answers, closes it or the display goes
// (cancelled). One thread, the one that runs it.
class CDesktopFilePanel
{
public:
    explicit CDesktopFilePanel(EFilePanelKind kind) { m_Shown.m_Kind = kind; }

    void SetTitle(const std::string& title) { m_Shown.m_Title = title; }
    // Null: every type.
    void SetAllowedFileTypes(const std::vector<std::string>* types);
    void SetTreatsFilePackagesAsDirectories(bool on) { m_Shown.m_PackagesBrowsable = on; }
    // The window the panel serves on a display, named by a native view or window handle (null: the
    // key window), as CreatePanelWindow takes it.
    void SetOwner(const void* owner) { m_Owner = owner; }
    // True when the user confirmed a path, which GetFileName then gives; its folder becomes the
    // last one used. An empty folder opens the default panel folder.
    bool RunModal(const std::string& folder, const std::string& file);
    const std::string& GetFileName() const { return m_FileName; }

private:
    CShownFilePanel m_Shown;
    std::string m_FileName;
    const void* m_Owner = nullptr;
};

}  // namespace Zephal::Desktop
