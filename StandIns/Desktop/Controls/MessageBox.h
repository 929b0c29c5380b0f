#pragma once

#include <string>
#include <vector>

namespace Zephal::Desktop {

// The three alert styles of the desktop's modal message boxes.
enum class EAlertStyle
{
    Warning = 0,
    Informational = 1,
    Critical = 2,
};

// One alert as the user would have seen it: the title is the alert's headline, the message its
// informative text.
class CAlert
{
public:
    EAlertStyle m_Style = EAlertStyle::Informational;
    std::string m_Message;
    std::string m_Title;
};

// Every alert is recorded in the journal of the thread that showed it. The headless desktop shows
// no window: the alert counts as dismissed at once. A desktop shown on a real display shows it as
// a small modal window (title, text, an OK button) until the user presses the button (or Return,
// or Escape), closes it, or the display goes. Tests read and clear the journal of their own thread.
class CAlertJournal
{
public:
    // The calling thread's journal; it lives as long as the thread.
    static CAlertJournal& ForThisThread();

    const std::vector<CAlert>& GetAlerts() const { return m_Alerts; }
    void Clear() { m_Alerts.clear(); }
    void Record(EAlertStyle style, const char* message, const char* title);

private:
    std::vector<CAlert> m_Alerts;
};

// Modal alerts; they return once the user dismissed them. The owner (a native view or window
// handle, or null) names the window the alert serves on a display: the window itself, or the window
// that holds the view; a handle of anything else names none, and without one the key window is
// served. Null texts show as empty. Called on the thread that runs the window; they allocate.
void ShowErrorMessageBox(const void* owner, const char* message, const char* title);
void ShowWarningMessageBox(const void* owner, const char* message, const char* title);
void ShowInformationMessageBox(const void* owner, const char* message, const char* title);

}  // namespace Zephal::Desktop
