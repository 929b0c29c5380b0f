#include "Desktop/Controls/FilePanel.h"

#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/DesktopList.h"
#include "Desktop/Controls/FilePanelFolder.h"
#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Services/HomeFolder.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace Zephal::Desktop {

namespace {

constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 390;
constexpr int kFieldHeight = 24;
constexpr int kContentWidth = kPanelWidth - 2 * kPanelPadding;
constexpr int kListTop = 2 * kPanelPadding + kFieldHeight;
constexpr int kButtonsTop = kPanelHeight - kPanelPadding - kPanelButtonHeight;
constexpr int kButtonGap = 12;
// What the panel has to say stands on up to two lines between the list and the buttons.
constexpr int kMessageLineHeight = 15;
constexpr std::size_t kMessageLines = 2;
constexpr int kMessageTop = kButtonsTop - 6 - kMessageLineHeight * static_cast<int>(kMessageLines);
constexpr int kListBottom = kMessageTop - 6;

// The folder of the last path chosen in a panel of this process: kept for the whole process, as
// the platform's panels keep it.
struct CLastPanelFolder
{
    std::mutex lock;
    std::string folder;
};

CLastPanelFolder& LastPanelFolder()
{
    static CLastPanelFolder last;
    return last;
}

bool IsFolder(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

std::string EndingInSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The folder of a chosen absolute path becomes the last one used, when it is one.
void RememberPanelFolder(const std::string& chosen)
{
    if (chosen.empty() || chosen[0] != '/')
        return;
    const std::string folder = chosen.substr(0, chosen.rfind('/') + 1);
    if (!IsFolder(folder))
        return;
    CLastPanelFolder& last = LastPanelFolder();
    const std::lock_guard guard(last.lock);
    last.folder = folder;
}

// A folder as the field shows it: ready for a file name to be typed after it.
std::string FolderText(const std::string& folder)
{
    return EndingInSlash(folder);
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return EndingInSlash(folder) + name;
}

std::string FileNameOf(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string Quoted(const std::string& text)
{
    return "\u201C" + text + "\u201D";
}

// A file panel's window (see CDesktopFilePanel): the path field, the folder's list, the line of
// what the panel says, Cancel and Ok. The field, the list and the buttons are controls of their
// own, so that Tab moves the keys between them as between any window's controls.
class CFilePanelWindow : public IViewOwner, public IWindowOwner, public IControlListener
{
public:
    CFilePanelWindow(CDesktop& desktop, CShownFilePanel& shown, const void* owner) : m_Shown(shown)
    {
        const bool save = shown.m_Kind == EFilePanelKind::Save;
        const char* title = !shown.m_Title.empty() ? shown.m_Title.c_str() : save ? "Save" : "Open";
        m_Window = CreatePanelWindow(desktop, title, {kPanelWidth, kPanelHeight}, owner);
        m_Window->SetOwner(this);
        m_Window->GetContentView()->SetOwner(this);
        m_Field = AddControl(std::make_unique<CDesktopTextField>(
            Core::C2DRectangle{kPanelPadding, kPanelPadding, kContentWidth, kFieldHeight}));
        m_List = AddControl(std::make_unique<CDesktopList>(
            Core::C2DRectangle{kPanelPadding, kListTop, kContentWidth, kListBottom - kListTop}));
        const int okLeft = kPanelWidth - kPanelPadding - kPanelButtonWidth;
        m_Cancel = AddControl(std::make_unique<CDesktopButton>(Core::C2DRectangle{
            okLeft - kButtonGap - kPanelButtonWidth, kButtonsTop, kPanelButtonWidth, kPanelButtonHeight}));
        m_Ok = AddControl(std::make_unique<CDesktopButton>(
            Core::C2DRectangle{okLeft, kButtonsTop, kPanelButtonWidth, kPanelButtonHeight}));
        m_Cancel->SetTitle("Cancel");
        m_Ok->SetTitle(save ? "Save" : "Ok");
        m_Window->SetDefaultButton(m_Ok.get());
        OpenFolder(shown.m_Folder);
        if (!shown.m_File.empty())
            Preselect(shown.m_File);
        if (save)
            m_Window->MakeFirstResponder(&m_Field->GetView());
        else
            m_Window->MakeFirstResponder(&m_List->GetView());
    }
    CFilePanelWindow(const CFilePanelWindow&) = delete;
    CFilePanelWindow& operator=(const CFilePanelWindow&) = delete;
    ~CFilePanelWindow() override
    {
        for (CDesktopControl* control :
             {static_cast<CDesktopControl*>(m_Field.get()), static_cast<CDesktopControl*>(m_List.get()),
              static_cast<CDesktopControl*>(m_Cancel.get()), static_cast<CDesktopControl*>(m_Ok.get())})
            control->SetListener(nullptr);
        m_Window->SetOwner(nullptr);
        m_Window->GetContentView()->SetOwner(nullptr);
        m_Window->Close();
        m_Ok.reset();
        m_Cancel.reset();
        m_List.reset();
        m_Field.reset();
        m_Window->Release();
    }

    CDesktopWindow& GetWindow() const { return *m_Window; }
    bool IsAnswered() const { return m_Answered; }
    // The path chosen, none when cancelled.
    const std::optional<std::string>& GetAnswer() const { return m_Answer; }

    void OnControlClicked(CDesktopControl& control) override
    {
        if (&control == m_Ok.get())
            Choose();
        else if (&control == m_Cancel.get())
            Answer(std::nullopt);
    }

    void OnListHighlightChanged(CDesktopList& list) override
    {
        const int row = list.GetHighlight();
        if (row >= 0 && static_cast<std::size_t>(row) < m_Entries.size())
            m_Field->SetText(EntryPath(m_Entries[static_cast<std::size_t>(row)]).c_str());
        Say("");
    }

    void OnListRowOpened(CDesktopList&, int row) override
    {
        if (row < 0 || static_cast<std::size_t>(row) >= m_Entries.size())
            return;
        const CPanelEntry& entry = m_Entries[static_cast<std::size_t>(row)];
        // A file's path is in the field already: the open panel chooses it, the save panel takes it.
        if (entry.folder)
            OpenFolder(EntryPath(entry));
        else if (m_Shown.m_Kind == EFilePanelKind::Open)
            Choose();
    }

    void OnTextChanged(CDesktopTextField&) override { Say(""); }

    // Keys no control took: Escape cancels.
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::KeyDown && event.m_Key == EKey::Escape)
            Answer(std::nullopt);
    }

    void OnViewDraw(CDesktopView&, cairo_surface_t* surface, std::span<const Core::C2DRectangle>) override
    {
        cairo_t* cairo = cairo_create(surface);
        PaintPanelFace(cairo);
        SetPanelFont(cairo, kPanelFontSize, false);
        cairo_set_source_rgb(cairo, 0.62, 0.0, 0.0);
        double baseline = kMessageTop + kPanelFontSize;
        for (const std::string& line : WrapPanelText(m_Message, kContentWidth, kMessageLines)) {
            cairo_move_to(cairo, kPanelPadding, baseline);
            cairo_show_text(cairo, line.c_str());
            baseline += kMessageLineHeight;
        }
        cairo_destroy(cairo);
    }

    bool IsViewOpaque(CDesktopView&) override { return true; }

private:
    template <class TControl>
    std::unique_ptr<TControl> AddControl(std::unique_ptr<TControl> control)
    {
        control->SetListener(this);
        m_Window->GetContentView()->AddSubview(&control->GetView());
        return control;
    }

    void Say(const std::string& message)
    {
        if (message == m_Message)
            return;
        m_Message = message;
        if (!message.empty())
            m_Shown.m_Said.push_back(message);
        m_Window->GetContentView()->SetNeedsDisplayInRect(
            {kPanelPadding, kMessageTop, kContentWidth, kMessageLineHeight * static_cast<int>(kMessageLines) + 4});
    }

    // The path a list entry stands for, as the field shows it (a folder's ending in '/').
    std::string EntryPath(const CPanelEntry& entry) const
    {
        if (entry.name == "..")
            return FolderText(std::filesystem::path(m_Folder).parent_path().string());
        const std::string path = Joined(m_Folder, entry.name);
        return entry.folder ? FolderText(path) : path;
    }

    // The field's text as a path: one that is not absolute is taken from the folder shown.
    std::string Resolved(const std::string& text) const
    {
        const std::string path = text[0] == '/' ? text : Joined(m_Folder, text);
        return std::filesystem::path(path).lexically_normal().string();
    }

    // Lists a folder (the one shown stays when it cannot be opened; the panel's first one falls
    // back to the default folder, else "/").
    void OpenFolder(const std::string& folder)
    {
        std::error_code error;
        std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
        if (error || !std::filesystem::is_directory(path, error)) {
            if (!m_Folder.empty()) {
                Say("The folder " + Quoted(folder) + " cannot be opened.");
                return;
            }
            const std::string fallback = GetDefaultPanelFolder();
            path = IsFolder(fallback) ? std::filesystem::weakly_canonical(fallback, error) : "/";
        }
        m_Folder = path.string();
        while (m_Folder.size() > 1 && m_Folder.back() == '/')
            m_Folder.pop_back();
        m_Entries = ListPanelFolder(m_Folder, m_Shown, error);
        std::vector<std::string> rows;
        rows.reserve(m_Entries.size());
        for (const CPanelEntry& entry : m_Entries)
            rows.push_back(entry.folder ? entry.name + "/" : entry.name);
        m_List->SetRows(std::move(rows));
        m_Field->SetText(FolderText(m_Folder).c_str());
        Say(error ? "The folder cannot be read in full: " + error.message() + "." : std::string());
    }

    // The caller's file name: in the field, and highlighted in the list when listed there.
    void Preselect(const std::string& file)
    {
        m_Field->SetText(Joined(m_Folder, file).c_str());
        const auto entry = std::find_if(m_Entries.begin(), m_Entries.end(),
                                        [&](const CPanelEntry& e) { return !e.folder && e.name == file; });
        if (entry != m_Entries.end())
            m_List->SetHighlight(static_cast<int>(entry - m_Entries.begin()));
    }

    // Ok: the field's path decides.
    void Choose()
    {
        const std::string& text = m_Field->GetText();
        if (text.empty()) {
            Say(m_Shown.m_Kind == EFilePanelKind::Save ? "Type a name for the file." : "Choose a file to open.");
            return;
        }
        const std::string path = Resolved(text);
        if (IsFolder(path)) {
            OpenFolder(path);
            return;
        }
        if (path.back() == '/') {
            Say("There is no folder " + Quoted(path) + ".");
            return;
        }
        if (m_Shown.m_Kind == EFilePanelKind::Open)
            ChooseToOpen(path);
        else
            ChooseToSave(path);
    }

    void ChooseToOpen(const std::string& path)
    {
        const std::string name = FileNameOf(path);
        std::error_code error;
        if (!std::filesystem::exists(path, error)) {
            Say("There is no file " + Quoted(name) + " in " + Quoted(FolderOf(path)) + ".");
            return;
        }
        // A device or a pipe would keep its reader waiting, or reading without end.
        if (!std::filesystem::is_regular_file(path, error)) {
            Say(Quoted(name) + " is no file that can be opened.");
            return;
        }
        if (!IsAllowedFileName(name, m_Shown)) {
            Say(Quoted(name) + " is not of a type this panel opens.");
            return;
        }
        Answer(path);
    }

    void ChooseToSave(const std::string& given)
    {
        const std::string folder = FolderOf(given);
        if (!IsFolder(folder)) {
            Say("There is no folder " + Quoted(folder) + ".");
            return;
        }
        const std::string path = WithAllowedExtension(given, m_Shown);
        if (IsFolder(path)) {
            OpenFolder(path);
            return;
        }
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)) && !AskToReplace(path))
            return;
        Answer(path);
    }

    // The question a save over an existing file asks, served by the panel; Cancel is its default.
    bool AskToReplace(const std::string& path)
    {
        const std::string name = FileNameOf(path);
        const std::string message = "A file of that name already exists in " +
                                    Quoted(FileNameOf(FolderOf(path)).empty() ? "/" : FileNameOf(FolderOf(path))) +
                                    ". Replacing it overwrites what it holds. Do you want to replace it?";
        const bool replace = AskToConfirm(m_Window->GetHandle(), EAlertStyle::Warning, message.c_str(),
                                          (Quoted(name) + " already exists.").c_str(), "Replace");
        // The panel runs on: it has the keys again.
        if (!m_Window->IsClosed())
            m_Window->MakeKey();
        return replace;
    }

    void Answer(std::optional<std::string> answer)
    {
        if (m_Answered)
            return;
        m_Answered = true;
        m_Answer = std::move(answer);
    }

    CShownFilePanel& m_Shown;
    CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<CDesktopTextField> m_Field;
    std::unique_ptr<CDesktopList> m_List;
    std::unique_ptr<CDesktopButton> m_Cancel;
    std::unique_ptr<CDesktopButton> m_Ok;
    std::string m_Folder;
    std::vector<CPanelEntry> m_Entries;
    std::string m_Message;
    bool m_Answered = false;
    std::optional<std::string> m_Answer;
};

// Plays the panel on the headless desktop with the script's user until it is answered, closed, or
// the user stops and what it posted has run.
void PlayHeadless(CDesktop& desktop, CFilePanelWindow& panel, const CFilePanelScript::CPanelUser& user)
{
    CDesktopWindow& window = panel.GetWindow();
    const CModalSession session(window);
    const std::shared_ptr<CRunLoop> loop = desktop.GetRunLoop();
    desktop.Display();
    bool goesOn = user(window);
    while (!panel.IsAnswered() && !window.IsClosed()) {
        if (loop->RunOnce(ERunLoopMode::Modal, 0) > 0)
            continue;
        if (!goesOn)
            break;
        goesOn = user(window);
    }
}

// Shows the panel's window until the user answers.
std::optional<std::string> AskInWindow(CDesktop& desktop, CShownFilePanel& shown, const void* owner,
                                       const CFilePanelScript::CPanelUser& user)
{
    CFilePanelWindow panel(desktop, shown, owner);
    if (desktop.GetPresenter() != nullptr)
        RunPanelModal(desktop, panel.GetWindow(), [&] { return panel.IsAnswered(); });
    else
        PlayHeadless(desktop, panel, user);
    return panel.GetAnswer();
}

}  // namespace

std::string GetDefaultPanelFolder()
{
    {
        CLastPanelFolder& last = LastPanelFolder();
        const std::lock_guard guard(last.lock);
        if (IsFolder(last.folder))
            return last.folder;
    }
    const std::string home = GetHomeFolder();
    if (!home.empty())
        return EndingInSlash(home);
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string("/") : EndingInSlash(working.string());
}

void ForgetLastPanelFolder()
{
    CLastPanelFolder& last = LastPanelFolder();
    const std::lock_guard guard(last.lock);
    last.folder.clear();
}

CFilePanelScript& CFilePanelScript::ForThisThread()
{
    thread_local CFilePanelScript script;
    return script;
}

void CFilePanelScript::Clear()
{
    m_Queued.clear();
    m_Chooser = nullptr;
    m_PanelUser = nullptr;
    m_Shown.clear();
}

std::optional<std::string> CFilePanelScript::TakeAnswer(const CShownFilePanel& panel)
{
    if (!m_Queued.empty()) {
        std::optional<std::string> answer = m_Queued.front();
        m_Queued.erase(m_Queued.begin());
        return answer;
    }
    if (!m_Chooser)
        return std::nullopt;
    // A copy: the chooser may set another one.
    const CChooser chooser = m_Chooser;
    return chooser(panel);
}

void CDesktopFilePanel::SetAllowedFileTypes(const std::vector<std::string>* types)
{
    m_Shown.m_TypesRestricted = types != nullptr;
    m_Shown.m_Types = types != nullptr ? *types : std::vector<std::string>();
}

bool CDesktopFilePanel::RunModal(const std::string& folder, const std::string& file)
{
    m_Shown.m_Folder = folder.empty() ? GetDefaultPanelFolder() : folder;
    m_Shown.m_File = file;
    m_Shown.m_Said.clear();
    m_Shown.m_Chosen.reset();
    CDesktop& desktop = CDesktop::GetCurrent();
    CFilePanelScript& script = CFilePanelScript::ForThisThread();
    std::optional<std::string> answer;
    if (!script.HasAnswers() && (desktop.GetPresenter() != nullptr || script.m_PanelUser)) {
        // A copy: the user may set another one.
        const CFilePanelScript::CPanelUser user = script.m_PanelUser;
        answer = AskInWindow(desktop, m_Shown, m_Owner, user);
    } else {
        desktop.GetRunLoop()->RunOnce(ERunLoopMode::Modal, 0);
        answer = script.TakeAnswer(m_Shown);
    }
    // An empty path is no choice.
    if (answer && answer->empty())
        answer.reset();
    m_Shown.m_Chosen = answer;
    if (answer)
        RememberPanelFolder(*answer);
    script.m_Shown.push_back(m_Shown);
    m_FileName = answer.value_or(std::string());
    return answer.has_value();
}

}  // namespace Zephal::Desktop
