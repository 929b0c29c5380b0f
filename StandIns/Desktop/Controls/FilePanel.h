#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktopWindow;

enum class EFilePanelKind
{
    Open,
    Save,
};

// One run of a file panel as the user saw it: its kind, title, the file types it allowed (none:
// every file), the folder and file name it started at (the caller's folder, else the default panel
// folder), what its window said to the user meanwhile (a missing file, ...), and the answer (a
// path, or none when cancelled).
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
    std::vector<std::string> m_Said;
    std::optional<std::string> m_Chosen;
};

// The scripted user of the thread's file panels and the journal of what they showed. A panel takes
// the first queued answer, else asks the chooser; a scripted answer is the panel's answer as it
// stands (the panel adds no extension to it and asks nothing). Without either, a panel user plays
// the panel's window on the headless desktop: it is called once the window shows and again each
// time the run loop has run everything it posted (input through the desktop's Post calls), and
// says whether it goes on; once it stops, a panel still open is cancelled. With none of the three
// the panel is cancelled, so a script never hangs.
class CFilePanelScript
{
public:
    using CChooser = std::function<std::optional<std::string>(const CShownFilePanel&)>;
    using CPanelUser = std::function<bool(CDesktopWindow& panel)>;

    // The calling thread's script; it lives as long as the thread.
    static CFilePanelScript& ForThisThread();

    void QueueChoice(const std::string& path) { m_Queued.emplace_back(path); }
    void QueueCancel() { m_Queued.emplace_back(std::nullopt); }
    std::size_t GetQueuedCount() const { return m_Queued.size(); }
    void SetChooser(CChooser chooser) { m_Chooser = std::move(chooser); }
    // Whether a panel would take its answer from the script.
    bool HasAnswers() const { return !m_Queued.empty() || static_cast<bool>(m_Chooser); }
    void SetPanelUser(CPanelUser user) { m_PanelUser = std::move(user); }

    const std::vector<CShownFilePanel>& GetShownPanels() const { return m_Shown; }
    // Forgets the journal, the queued answers, the chooser and the panel user.
    void Clear();

private:
    friend class CDesktopFilePanel;

    std::optional<std::string> TakeAnswer(const CShownFilePanel& panel);

    std::vector<std::optional<std::string>> m_Queued;
    CChooser m_Chooser;
    CPanelUser m_PanelUser;
    std::vector<CShownFilePanel> m_Shown;
};

// The folder a panel opens in when its caller names none, as the platform's panels choose it: the
// folder of the last path chosen in a panel of this process while it still is a folder, else the
// user's home folder (else the working folder); it ends in '/'. Any thread.
std::string GetDefaultPanelFolder();
// Forgets the last chosen folder, as a new process would have none (tests). Any thread.
void ForgetLastPanelFolder();

// A modal open or save panel of the desktop. With a scripted answer queued or a chooser, RunModal
// runs one pass of the thread's run loop in its modal mode (posted calls run, default-mode timers
// stay silent), then takes the scripted answer. Otherwise, on a desktop shown on a real display or
// for the script's panel user, it shows a modal window and runs the loop in its modal mode until
// the user answers, closes it or the display goes (cancelled); headless without a panel user it is
// cancelled.
//
// The window: a path field on top, the folder's list below it (the parent "../" first, then the
// sub-folders, then the files of the allowed types, each by name), a line for what the panel has
// to say, and Cancel and Ok (the default button; "Save" in a save panel). An open panel starts
// with the keys in the list, a save panel in the field. Moving the list's highlight (a click, the
// keys) puts its path in the field; a double click on a folder opens it, on a file chooses it
// (open) or takes its path (save). Return presses Ok wherever the keys are, and Ok takes the
// field's path (a relative one from the folder shown): a folder (or a path ending in '/') opens in
// the list and nothing is answered; an empty field is never answered. The open panel answers only
// a regular file that exists and is of an allowed type, else says so and stays open. The save panel gives
// a name without one of the allowed extensions the first of them (looking at the file name only),
// needs the folder to exist, and asks before it answers a file that exists (Cancel the default).
// Cancel, Escape and the close box answer nothing. One thread, the one that runs it.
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
