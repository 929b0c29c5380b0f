#include "Desktop/Controls/FilePanel.h"

#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Services/HomeFolder.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/WindowTitle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace Zephal::Desktop {

namespace {

constexpr int kPanelWidth = 480;
constexpr int kPanelHeight = 360;
constexpr int kFieldHeight = 24;
constexpr int kRowHeight = 18;
// A folder with more entries lists the first ones (by name).
constexpr std::size_t kMaxListedEntries = 5000;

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

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether a file's name ends in one of the types ("wav" or ".wav", any case); every file without
// a restriction.
bool IsAllowed(const std::string& name, const CShownFilePanel& shown)
{
    if (!shown.m_TypesRestricted)
        return true;
    const std::string lowered = Lowered(name);
    for (const std::string& type : shown.m_Types) {
        std::string extension(1, '.');
        extension += Lowered(type.rfind('.', 0) == 0 ? type.substr(1) : type);
        if (extension.size() > 1 && lowered.size() > extension.size() &&
            lowered.compare(lowered.size() - extension.size(), extension.size(), extension) == 0)
            return true;
    }
    return false;
}

// One entry of the folder list.
struct CListEntry
{
    std::string name;
    bool folder = false;
};

// A file panel on a real display: the path field on top, the folder's list below it (the parent
// first, then the sub-folders, then the files it may choose), Cancel and Ok at the bottom. A click
// on an entry puts its path in the field; a double click on a folder opens it; Ok answers the
// field's path, and so do Return and Tab in the field (which end its editing while it keeps the
// keyboard); Cancel, Escape and the close box answer nothing.
class CFilePanelWindow : public IViewOwner, public IWindowOwner, public IControlListener
{
public:
    CFilePanelWindow(CDesktop& desktop, const CShownFilePanel& shown, const void* owner) : m_Shown(shown)
    {
        const char* title = !shown.m_Title.empty()                 ? shown.m_Title.c_str()
                            : shown.m_Kind == EFilePanelKind::Save ? "Save"
                                                                   : "Open";
        m_Window = CreatePanelWindow(desktop, title, {kPanelWidth, kPanelHeight}, owner);
        m_Window->SetOwner(this);
        m_Window->GetContentView()->SetOwner(this);
        m_Field = std::make_unique<CDesktopTextField>(
            Core::C2DRectangle{kPanelPadding, kPanelPadding, kPanelWidth - 2 * kPanelPadding, kFieldHeight});
        m_Window->GetContentView()->AddSubview(&m_Field->GetView());
        m_Field->SetListener(this);
        const int buttonsY = kPanelHeight - kPanelPadding - kPanelButtonHeight;
        m_Ok = {{kPanelWidth - kPanelPadding - kPanelButtonWidth, buttonsY, kPanelButtonWidth, kPanelButtonHeight},
                shown.m_Kind == EFilePanelKind::Save ? "Save" : "Ok",
                true};
        m_Cancel = {
            {m_Ok.frame.x - 12 - kPanelButtonWidth, buttonsY, kPanelButtonWidth, kPanelButtonHeight}, "Cancel", false};
        m_ListFrame = {kPanelPadding, 2 * kPanelPadding + kFieldHeight, kPanelWidth - 2 * kPanelPadding,
                       buttonsY - kPanelPadding - (2 * kPanelPadding + kFieldHeight)};
        OpenFolder(shown.m_Folder);
        const std::filesystem::path start = std::filesystem::path(m_Folder) / shown.m_File;
        m_Field->SetText(shown.m_File.empty() ? FolderText().c_str() : start.string().c_str());
        m_Window->MakeFirstResponder(&m_Field->GetView());
    }
    CFilePanelWindow(const CFilePanelWindow&) = delete;
    CFilePanelWindow& operator=(const CFilePanelWindow&) = delete;
    ~CFilePanelWindow() override
    {
        m_Field->SetListener(nullptr);
        m_Window->SetOwner(nullptr);
        m_Window->GetContentView()->SetOwner(nullptr);
        m_Window->Close();
        m_Field.reset();
        m_Window->Release();
    }

    CDesktopWindow& GetWindow() const { return *m_Window; }
    bool IsAnswered() const { return m_Answered; }
    // The path chosen, none when cancelled.
    const std::optional<std::string>& GetAnswer() const { return m_Answer; }
    const std::string& GetFolder() const { return m_Folder; }

    void OnViewInput(CDesktopView& view, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::MouseDown && event.m_Button == EMouseButton::Left) {
            m_Pressed = m_Ok.Contains(event.m_Location) ? 1 : m_Cancel.Contains(event.m_Location) ? 2 : 0;
            if (m_Pressed == 0)
                ClickList(event.m_Location, event.m_ClickCount);
            view.SetNeedsDisplay();
        } else if (event.m_Type == EViewEventType::MouseUp && m_Pressed != 0) {
            if (m_Pressed == 1 && m_Ok.Contains(event.m_Location))
                Answer(true);
            else if (m_Pressed == 2 && m_Cancel.Contains(event.m_Location))
                Answer(false);
            m_Pressed = 0;
            view.SetNeedsDisplay();
        }
    }

    // Keys the path field passes on: Return answers Ok, Escape Cancel.
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        if (event.m_Type != EViewEventType::KeyDown)
            return;
        if (event.m_Key == EKey::Return)
            Answer(true);
        else if (event.m_Key == EKey::Escape)
            Answer(false);
    }

    // The field ends its editing on Return and Tab, keeping the keyboard; losing it ends it too.
    void OnTextEndEditing(CDesktopTextField& field) override
    {
        if (m_Window->GetFirstResponder() == &field.GetView() && m_Window->IsKey())
            Answer(true);
    }

    void OnViewDraw(CDesktopView&, cairo_surface_t* surface, std::span<const Core::C2DRectangle>) override
    {
        cairo_t* cairo = cairo_create(surface);
        PaintPanelFace(cairo);
        const Core::C2DRectangle& list = m_ListFrame;
        cairo_rectangle(cairo, list.x + 0.5, list.y + 0.5, list.width - 1.0, list.height - 1.0);
        cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
        cairo_fill_preserve(cairo);
        cairo_set_source_rgb(cairo, 0.55, 0.55, 0.55);
        cairo_set_line_width(cairo, 1.0);
        cairo_stroke(cairo);
        cairo_save(cairo);
        cairo_rectangle(cairo, list.x + 1, list.y + 1, list.width - 2, list.height - 2);
        cairo_clip(cairo);
        SetPanelFont(cairo, kPanelFontSize, false);
        const std::size_t rows = VisibleRows();
        for (std::size_t i = 0; i < rows && i < m_Entries.size(); ++i) {
            const int top = list.y + 1 + static_cast<int>(i) * kRowHeight;
            if (static_cast<int>(i) == m_Selected) {
                cairo_set_source_rgb(cairo, 0.20, 0.45, 0.85);
                cairo_rectangle(cairo, list.x + 1, top, list.width - 2, kRowHeight);
                cairo_fill(cairo);
                cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
            } else {
                cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
            }
            const CListEntry& entry = m_Entries[i];
            const std::string shown = MakeValidTitle(entry.folder ? entry.name + "/" : entry.name, 512);
            cairo_move_to(cairo, list.x + 6, top + kRowHeight - 5);
            cairo_show_text(cairo, shown.c_str());
        }
        cairo_restore(cairo);
        DrawPanelButton(cairo, m_Cancel, m_Pressed == 2);
        DrawPanelButton(cairo, m_Ok, m_Pressed == 1);
        cairo_destroy(cairo);
    }

    bool IsViewOpaque(CDesktopView&) override { return true; }

private:
    std::size_t VisibleRows() const
    {
        return static_cast<std::size_t>(std::max(0, m_ListFrame.height - 2) / kRowHeight);
    }

    // The open folder as the name field shows it: ready for a file name to be typed after it.
    std::string FolderText() const { return m_Folder == "/" ? m_Folder : m_Folder + "/"; }

    void OpenFolder(const std::string& folder)
    {
        std::error_code error;
        std::filesystem::path path = std::filesystem::weakly_canonical(folder, error);
        if (error || !std::filesystem::is_directory(path, error)) {
            const std::string fallback = GetDefaultPanelFolder();
            path = IsFolder(fallback) ? std::filesystem::weakly_canonical(fallback, error) : "/";
        }
        m_Folder = path.string();
        m_Entries.clear();
        m_Selected = -1;
        if (path.has_relative_path())
            m_Entries.push_back({"..", true});
        std::vector<CListEntry> folders, files;
        for (std::filesystem::directory_iterator it(path, std::filesystem::directory_options::skip_permission_denied,
                                                    error);
             !error && it != std::filesystem::directory_iterator() && folders.size() + files.size() < kMaxListedEntries;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            std::error_code typeError;
            if (it->is_directory(typeError))
                folders.push_back({name, true});
            else if (IsAllowed(name, m_Shown))
                files.push_back({name, false});
        }
        const auto byName = [](const CListEntry& a, const CListEntry& b) { return a.name < b.name; };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);
        m_Entries.insert(m_Entries.end(), folders.begin(), folders.end());
        m_Entries.insert(m_Entries.end(), files.begin(), files.end());
    }

    void ClickList(const Core::C2DPoint& point, int clickCount)
    {
        if (!(point.x > m_ListFrame.x && point.x < m_ListFrame.x + m_ListFrame.width - 1 && point.y > m_ListFrame.y))
            return;
        const int row = (point.y - m_ListFrame.y - 1) / kRowHeight;
        if (row < 0 || static_cast<std::size_t>(row) >= std::min(VisibleRows(), m_Entries.size()))
            return;
        const CListEntry entry = m_Entries[static_cast<std::size_t>(row)];
        const std::filesystem::path path = entry.name == ".." ? std::filesystem::path(m_Folder).parent_path()
                                                              : std::filesystem::path(m_Folder) / entry.name;
        if (entry.folder && clickCount >= 2) {
            OpenFolder(path.string());
            m_Field->SetText(FolderText().c_str());
            return;
        }
        m_Selected = row;
        m_Field->SetText(path.string().c_str());
    }

    void Answer(bool confirmed)
    {
        if (m_Answered)
            return;
        m_Answered = true;
        if (confirmed && !m_Field->GetText().empty())
            m_Answer = m_Field->GetText();
    }

    const CShownFilePanel& m_Shown;
    CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<CDesktopTextField> m_Field;
    Core::C2DRectangle m_ListFrame;
    CPanelButton m_Ok;
    CPanelButton m_Cancel;
    std::string m_Folder;
    std::vector<CListEntry> m_Entries;
    int m_Selected = -1;
    int m_Pressed = 0;  // 1: Ok, 2: Cancel
    bool m_Answered = false;
    std::optional<std::string> m_Answer;
};

// Shows the panel on the display until the user answers.
std::optional<std::string> AskOnDisplay(CDesktop& desktop, const CShownFilePanel& shown, const void* owner)
{
    CFilePanelWindow panel(desktop, shown, owner);
    RunPanelModal(desktop, panel.GetWindow(), [&] { return panel.IsAnswered(); });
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
    m_Shown.m_Chosen.reset();
    CDesktop& desktop = CDesktop::GetCurrent();
    CFilePanelScript& script = CFilePanelScript::ForThisThread();
    const bool onDisplay = desktop.GetPresenter() != nullptr && !script.HasAnswers();
    if (!onDisplay)
        desktop.GetRunLoop()->RunOnce(ERunLoopMode::Modal, 0);
    std::optional<std::string> answer =
        onDisplay ? AskOnDisplay(desktop, m_Shown, m_Owner) : script.TakeAnswer(m_Shown);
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
