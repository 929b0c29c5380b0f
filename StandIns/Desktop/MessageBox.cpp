/*
 * Records message boxes in a journal of the calling thread instead of showing them: each Show
 * function appends an alert of its style, null texts stored as empty strings, the owner ignored.
 */
#include "Desktop/MessageBox.h"

namespace Zephal::Desktop {

CAlertJournal& CAlertJournal::ForThisThread()
{
    // Each thread has its own journal, so alerts of different threads never mix.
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

void ShowErrorMessageBox(const void*, const char* message, const char* title)
{
    CAlertJournal::ForThisThread().Record(EAlertStyle::Critical, message, title);
}

void ShowWarningMessageBox(const void*, const char* message, const char* title)
{
    CAlertJournal::ForThisThread().Record(EAlertStyle::Warning, message, title);
}

void ShowInformationMessageBox(const void*, const char* message, const char* title)
{
    CAlertJournal::ForThisThread().Record(EAlertStyle::Informational, message, title);
}

}  // namespace Zephal::Desktop
