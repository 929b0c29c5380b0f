#pragma once

#include <deque>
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
    // A question's confirming button ("Replace"), empty for an alert with OK alone; and whether the
    // user pressed it.
    std::string m_Confirm;
    bool m_Confirmed = false;
};

// Every alert is recorded in the journal of the thread that showed it. The headless desktop shows
// no window: the alert counts as dismissed at once (a question takes a queued answer). A desktop
// shown on a real display shows it as a small modal window (title, text, an OK button or a
// question's two) until the user presses a button (Return presses the default one, Space the one
// with the keys, Tab moves the keys, Escape answers as the default one), closes it, or the display
// goes. Tests read and clear the journal of their own thread.
class CAlertJournal
{
public:
    // The calling thread's journal; it lives as long as the thread.
    static CAlertJournal& ForThisThread();

    const std::vector<CAlert>& GetAlerts() const { return m_Alerts; }
    // Forgets the alerts and the answers queued.
    void Clear()
    {
        m_Alerts.clear();
        m_Answers.clear();
    }
    void Record(EAlertStyle style, const char* message, const char* title);
    // A question's record: Record, then its confirming button and the user's answer.
    void RecordQuestion(const char* confirm);
    void RecordAnswer(std::size_t index, bool confirmed);
    // The scripted user's answers to the questions asked headless, taken in turn; a question
    // without one is cancelled.
    void QueueAnswer(bool confirm) { m_Answers.push_back(confirm); }
    bool TakeAnswer();

private:
    std::vector<CAlert> m_Alerts;
    std::deque<bool> m_Answers;
};

// Modal alerts; they return once the user dismissed them. The owner (a native view or window
// handle, or null) names the window the alert serves on a display: the window itself, or the window
// that holds the view; a handle of anything else names none, and without one the key window is
// served. Null texts show as empty. Called on the thread that runs the window; they allocate.
void ShowErrorMessageBox(const void* owner, const char* message, const char* title);
void ShowWarningMessageBox(const void* owner, const char* message, const char* title);
void ShowInformationMessageBox(const void* owner, const char* message, const char* title);
// A modal question with two buttons, Cancel (the default: Return presses it, and Escape and the
// close box cancel) and the confirming one left of it; the owner as for the alerts. True only when
// the user pressed the confirming button. Recorded in the journal like the alerts; headless, the
// journal's queued answer is taken.
bool AskToConfirm(const void* owner, EAlertStyle style, const char* message, const char* title, const char* confirm);

}  // namespace Zephal::Desktop
