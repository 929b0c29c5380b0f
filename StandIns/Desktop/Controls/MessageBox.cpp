#include "Desktop/Controls/MessageBox.h"

#include "Desktop/Controls/DesktopControls.h"
#include "Desktop/Controls/MessageBoxPanel.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"

#include <algorithm>

namespace Zephal::Desktop {

namespace {

constexpr int kAlertWidth = 420;
constexpr int kAlertLineHeight = 16;
constexpr int kAlertHeadlineHeight = 22;
// Longer messages end in an ellipsis.
constexpr std::size_t kAlertMaxLines = 24;
constexpr int kFieldTextInset = CDesktopTextField::kFieldPadding;

// An alert on a real display: a small titled window with the headline, the message and an OK
// button, which a click, Return, Escape or Space presses. The message is a read-only field the user
// selects and copies (drag, Ctrl+A, Ctrl+C), which has the keys from the start; the keys it does
// not take come to the alert as the window's.
class CAlertPanel : public IViewOwner, public IWindowOwner
{
public:
    CAlertPanel(CDesktop& desktop, const CAlert& alert, const void* owner) : m_Headline(alert.m_Title)
    {
        const int linesHeight = SetUpMessage(alert.m_Message);
        const int height =
            kPanelPadding + kAlertHeadlineHeight + linesHeight + kPanelPadding + kPanelButtonHeight + kPanelPadding;
        m_Button = {{kAlertWidth - kPanelPadding - kPanelButtonWidth, height - kPanelPadding - kPanelButtonHeight,
                     kPanelButtonWidth, kPanelButtonHeight},
                    "OK",
                    true};
        m_Window = CreatePanelWindow(desktop, alert.m_Title, {kAlertWidth, height}, owner);
        m_Window->SetOwner(this);
        m_Window->GetContentView()->SetOwner(this);
        m_Window->GetContentView()->AddSubview(&m_Message.GetView());
        m_Window->MakeFirstResponder(&m_Message.GetView());
    }
    CAlertPanel(const CAlertPanel&) = delete;
    CAlertPanel& operator=(const CAlertPanel&) = delete;
    ~CAlertPanel() override
    {
        m_Window->SetOwner(nullptr);
        m_Window->GetContentView()->SetOwner(nullptr);
        m_Window->Close();
        m_Window->Release();
    }

    CDesktopWindow& GetWindow() const { return *m_Window; }
    bool IsAnswered() const { return m_Answered; }

    void OnViewInput(CDesktopView& view, const CViewEvent& event) override
    {
        switch (event.m_Type) {
        case EViewEventType::MouseDown:
            if (event.m_Button == EMouseButton::Left && m_Button.Contains(event.m_Location))
                SetPressed(view, true);
            break;
        case EViewEventType::MouseUp:
            if (m_Pressed && m_Button.Contains(event.m_Location))
                m_Answered = true;
            SetPressed(view, false);
            break;
        case EViewEventType::KeyDown:
            TakeKey(event);
            break;
        default:
            break;
        }
    }
    void OnWindowKey(CDesktopWindow&, const CViewEvent& event) override
    {
        if (event.m_Type == EViewEventType::KeyDown)
            TakeKey(event);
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
        DrawPanelButton(cairo, m_Button, m_Pressed);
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
        const Core::C2DRectangle frame{kPanelPadding - kFieldTextInset, kPanelPadding + kAlertHeadlineHeight,
                                       kAlertWidth - 2 * kPanelPadding + 2 * kFieldTextInset, kAlertLineHeight};
        m_Message.GetView().SetFrame(frame);
        const std::size_t lines = message.empty() ? 0 : std::min(m_Message.GetLineCount(), kAlertMaxLines);
        const int height = static_cast<int>(lines) * kAlertLineHeight;
        m_Message.GetView().SetFrame({frame.x, frame.y, frame.width, height});
        return height;
    }
    void TakeKey(const CViewEvent& event)
    {
        if (event.m_Key == EKey::Return || event.m_Key == EKey::Escape || event.m_Key == EKey::Space)
            m_Answered = true;
    }
    void SetPressed(CDesktopView& view, bool pressed)
    {
        if (pressed == m_Pressed)
            return;
        m_Pressed = pressed;
        view.SetNeedsDisplayInRect(m_Button.frame);
    }

    std::string m_Headline;
    CDesktopTextField m_Message;
    CPanelButton m_Button;
    CDesktopWindow* m_Window = nullptr;
    bool m_Pressed = false;
    bool m_Answered = false;
};

// Recorded, then shown on the display when the desktop has one.
void ShowAlert(const void* owner, EAlertStyle style, const char* message, const char* title)
{
    CAlertJournal& journal = CAlertJournal::ForThisThread();
    journal.Record(style, message, title);
    CDesktop& desktop = CDesktop::GetCurrent();
    if (desktop.GetPresenter() == nullptr)
        return;
    // A copy: the journal may grow while the alert runs.
    const CAlert alert = journal.GetAlerts().back();
    CAlertPanel panel(desktop, alert, owner);
    RunPanelModal(desktop, panel.GetWindow(), [&] { return panel.IsAnswered(); });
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

void ShowErrorMessageBox(const void* owner, const char* message, const char* title)
{
    ShowAlert(owner, EAlertStyle::Critical, message, title);
}

void ShowWarningMessageBox(const void* owner, const char* message, const char* title)
{
    ShowAlert(owner, EAlertStyle::Warning, message, title);
}

void ShowInformationMessageBox(const void* owner, const char* message, const char* title)
{
    ShowAlert(owner, EAlertStyle::Informational, message, title);
}

}  // namespace Zephal::Desktop
