/*
 * A thread's script answers file panels in place of a user: RunModal records the folder and file
 * asked for, lets the run loop turn once in its modal mode, takes the script's answer and logs the
 * panel with its outcome in the script's m_Shown.
 */
#include "Desktop/FilePanel.h"

#include "Desktop/Desktop.h"
#include "Desktop/RunLoop.h"

namespace Zephal::Desktop {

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
    // Queued answers go first, oldest first, and a queued nullopt answers as a cancel; with
    // neither a queue nor a chooser there is no choice.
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
    m_Shown.m_Folder = folder;
    m_Shown.m_File = file;
    m_Shown.m_Chosen.reset();
    CDesktop::GetCurrent().GetRunLoop()->RunOnce(ERunLoopMode::Modal, 0);
    CFilePanelScript& script = CFilePanelScript::ForThisThread();
    std::optional<std::string> answer = script.TakeAnswer(m_Shown);
    // An empty path is no choice.
    if (answer && answer->empty())
        answer.reset();
    m_Shown.m_Chosen = answer;
    // Pushed after m_Chosen is set, so each logged panel carries its outcome.
    script.m_Shown.push_back(m_Shown);
    m_FileName = answer.value_or(std::string());
    return answer.has_value();
}

}  // namespace Zephal::Desktop
