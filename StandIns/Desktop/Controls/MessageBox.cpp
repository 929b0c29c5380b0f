#include "Desktop/Controls/MessageBox.h"

#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"

#include <algorithm>
#include <memory>

namespace Zephal::Desktop {

namespace {

constexpr int kAlertWidth = 420;
constexpr int kAlertLineHeight = 16;
constexpr int kAlertHeadlineHeight = 22;
// Longer messages end in an ellipsis.
constexpr std::size_t kAlertMaxLines = 24;
constexpr int kFieldTextInset = CDesktopTextField::kFieldPadding;

// An alert on a real display: a small titled window with the headline, the message and its
// buttons along the bottom, the default one (OK, or Cancel of a question) at the right. The message is
// a read-only field the user selects and copies (drag, Ctrl+A, Ctrl+C), which has the keys from the
// start. Return presses the default button, Space the button with the keys (the default one when the
// message has them), and Tab moves the keys between the message and the buttons; Escape and the
// close box answer as the default button does.
class CAlertPanel : public IViewOwner, public IWindowOwner, public IControlListener
{
public:
    CAlertPanel(CDesktop& desktop, const CAlert& alert, const void* owner) : m_Headline(alert.m_Title)
    {
        const int linesHeight = SetUpMessage(alert.m_Message);
        const int height =
            kPanelPadding + kAlertHeadlineHeight + linesHeight + kPanelPadding + kPanelButtonHeight + kPanelPadding;
        m_Window = CreatePanelWindow(desktop, alert.m_Title, {kAlertWidth, height}, owner);
        m_Window->SetOwner(this);
        m_Window->GetContentView()->SetOwner(this);
        m_Window->GetContentView()->AddSubview(&m_Message.GetView());
        AddButton(alert.m_Confirm.empty() ? "OK" : "Cancel");
        if (!alert.m_Confirm.empty())
            AddButton(alert.m_Confirm.c_str());
        m_Window->SetDefaultButton(m_Buttons.front().get());
        m_Window->MakeFirstResponder(&m_Message.GetView());
    }
    CAlertPanel(const CAlertPanel&) = delete;
    CAlertPanel& operator=(const CAlertPanel&) = delete;
    ~CAlertPanel() override
    {
        for (const std::unique_ptr<CDesktopButton>& button : m_Buttons)
            button->SetListener(nullptr);
        m_Window->SetOwner(nullptr);
        m_Window->GetContentView()->SetOwner(nullptr);
        m_Window->Close();
        m_Buttons.clear();
        m_Window->Release();
    }

    CDesktopWindow& GetWindow() const { return *m_Window; }
    bool IsAnswered() const { return m_Answer >= 0; }
    // The button pressed: 0 the default one, 1 the one left of it.
    int GetAnswer() const { return std::max(m_Answer, 0); }

    void OnControlClicked(CDesktopControl& control) override
    {
        for (std::size_t i = 0; i < m_Buttons.size(); ++i) {
            if (m_Buttons[i].get() == &control && m_Answer < 0)
                m_Answer = static_cast<int>(i);
        }
    }
    // Keys no view took: Escape, and Space while the message has the keys, answer as the default button.
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::KeyDown && (event.m_Key == EKey::Escape || event.m_Key == EKey::Space) &&
            m_Answer < 0)
            m_Answer = 0;
    }

    void OnViewDraw(CDesktopView&, cairo_surface_t* surface, std::span<const Core::C2DRectangle>) override
    {
        cairo_t* cairo = cairo_create(surface);
        PaintPanelFace(cairo);
        cairo_set_source_rgb(cairo, 0.0, 0.0, 0.0);
        SetPanelFont(cairo, kPanelHeadlineSize, true);
        const std::vector<std::string> headline = WrapText(cairo, m_Headline, kAlertWidth - 2 * kPanelPadding, 1);
        cairo_move_to(cairo, kPanelPadding, kPanelPadding + kPanelHeadlineSize);
        cairo_show_text(cairo, headline.empty() ? "" : headline[0].c_str());
        cairo_destroy(cairo);
    }

    bool IsViewOpaque(CDesktopView&) override { return true; }

private:
    // The message's field, below the headline, its text where the alert's lines always stood; the
    // height of its lines (at most kAlertMaxLines, the last ending in an ellipsis when text is left).
    int SetUpMessage(const std::string& message)
    {
        m_Message.SetText(message.c_str());
        m_Message.SetEditable(false);
        m_Message.SetBordered(false);
        m_Message.SetBackgroundColor({kPanelFaceGrey, kPanelFaceGrey, kPanelFaceGrey});
        m_Message.SetLines(kAlertLineHeight, kPanelFontSize);
        // The field reaches its padding beyond the text on every side, so that its focus ring stays
        // clear of the text.
        const Core::C2DRectangle frame{kPanelPadding - kFieldTextInset,
                                       kPanelPadding + kAlertHeadlineHeight - kFieldTextInset,
                                       kAlertWidth - 2 * kPanelPadding + 2 * kFieldTextInset, kAlertLineHeight};
        m_Message.GetView().SetFrame(frame);
        const std::size_t lines = message.empty() ? 0 : std::min(m_Message.GetLineCount(), kAlertMaxLines);
        const int height = static_cast<int>(lines) * kAlertLineHeight;
        m_Message.GetView().SetFrame({frame.x, frame.y, frame.width, lines == 0 ? 0 : height + 2 * kFieldTextInset});
        return height;
    }
    // Buttons stand from the right edge leftwards, the first (default) one rightmost.
    void AddButton(const char* title)
    {
        const Core::C2DSize size = m_Window->GetSize();
        const int right = size.width - kPanelPadding - static_cast<int>(m_Buttons.size()) * (kPanelButtonWidth + 12);
        auto button = std::make_unique<CDesktopButton>(
            Core::C2DRectangle{right - kPanelButtonWidth, size.height - kPanelPadding - kPanelButtonHeight,
                               kPanelButtonWidth, kPanelButtonHeight});
        button->SetTitle(title);
        button->SetListener(this);
        m_Window->GetContentView()->AddSubview(&button->GetView());
        m_Buttons.push_back(std::move(button));
    }

    std::string m_Headline;
    CDesktopTextField m_Message;
    CDesktopWindow* m_Window = nullptr;
    std::vector<std::unique_ptr<CDesktopButton>> m_Buttons;
    int m_Answer = -1;
};

// Recorded, then shown on the display when the desktop has one; headless, a question takes the
// journal's queued answer. Whether the user confirmed.
bool ShowAlert(const void* owner, EAlertStyle style, const char* message, const char* title, const char* confirm)
{
    CAlertJournal& journal = CAlertJournal::ForThisThread();
    journal.Record(style, message, title);
    if (confirm != nullptr)
        journal.RecordQuestion(confirm);
    const std::size_t index = journal.GetAlerts().size() - 1;
    CDesktop& desktop = CDesktop::GetCurrent();
    bool confirmed = false;
    if (desktop.GetPresenter() == nullptr) {
        confirmed = confirm != nullptr && journal.TakeAnswer();
    } else {
        // A copy: the journal may grow while the alert runs.
        const CAlert alert = journal.GetAlerts().back();
        CAlertPanel panel(desktop, alert, owner);
        RunPanelModal(desktop, panel.GetWindow(), [&] { return panel.IsAnswered(); });
        confirmed = confirm != nullptr && panel.GetAnswer() == 1;
    }
    journal.RecordAnswer(index, confirmed);
    return confirmed;
}

}  // namespace

CAlertJournal& CAlertJournal::ForThisThread()
{
    thread_local CAlertJournal journal;
    return journal;
}

void CAlertJournal::Record(EAlertStyle style, const char* message, const char* title)
{
    CAlert alert;
    alert.m_Style = style;
    alert.m_Message = message != nullptr ? message : "";
    alert.m_Title = title != nullptr ? title : "";
    m_Alerts.push_back(std::move(alert));
}

void CAlertJournal::RecordQuestion(const char* confirm)
{
    if (!m_Alerts.empty())
        m_Alerts.back().m_Confirm = confirm != nullptr ? confirm : "";
}

void CAlertJournal::RecordAnswer(std::size_t index, bool confirmed)
{
    // The journal may have been cleared while the alert ran.
    if (index < m_Alerts.size())
        m_Alerts[index].m_Confirmed = confirmed;
}

bool CAlertJournal::TakeAnswer()
{
    if (m_Answers.empty())
        return false;
    const bool answer = m_Answers.front();
    m_Answers.pop_front();
    return answer;
}

void ShowErrorMessageBox(const void* owner, const char* message, const char* title)
{
    ShowAlert(owner, EAlertStyle::Critical, message, title, nullptr);
}

void ShowWarningMessageBox(const void* owner, const char* message, const char* title)
{
    ShowAlert(owner, EAlertStyle::Warning, message, title, nullptr);
}

void ShowInformationMessageBox(const void* owner, const char* message, const char* title)
{
    ShowAlert(owner, EAlertStyle::Informational, message, title, nullptr);
}

bool AskToConfirm(const void* owner, EAlertStyle style, const char* message, const char* title, const char* confirm)
{
    return ShowAlert(owner, style, message, title, confirm != nullptr ? confirm : "OK");
}

}  // namespace Zephal::Desktop
