#include "SkinParser/SkinParsingReport.h"

#include "Core/MemMessageLog.h"
#include "Desktop/MessageBox.h"

#include <string>

namespace Zephal::SkinEngine {

using Core::IMessageLog;
using CoreUtilities::CMemMessageLog;

namespace {

// The report's lines: each entry whose type is listed, with its label, in log order.
void AppendEntries(const CMemMessageLog& log, std::string& text, bool errors, bool warnings, bool infos, bool labelled)
{
    for (int i = 0; i < log.GetAllMessagesCount(); ++i) {
        const CMemMessageLog::CEntry& entry = log.GetEntry(i);
        const char* label = nullptr;
        if (entry.type == IMessageLog::kError && errors)
            label = "error: ";
        else if (entry.type == IMessageLog::kWarning && warnings)
            label = "warning: ";
        else if (entry.type == IMessageLog::kInformation && infos)
            label = "info: ";
        if (label == nullptr)
            continue;
        text += "\n- ";
        if (labelled)
            text += label;
        text += entry.text.GetString();
    }
}

}  // namespace

void ShowSkinParsingReport(CMemMessageLog& log, const void* owner, bool showWarnings, bool showInfo)
{
    if (log.GetMessagesCount(IMessageLog::kError) > 0) {
        std::string text = "There were errors while parsing the skin:";
        AppendEntries(log, text, true, showWarnings, showInfo, true);
        Desktop::ShowErrorMessageBox(owner, text.c_str(), "Skin Parsing Error");
        return;
    }
    if (log.GetMessagesCount(IMessageLog::kWarning) > 0 && showWarnings) {
        std::string text = "There were warnings while parsing the skin:";
        AppendEntries(log, text, false, true, showInfo, true);
        Desktop::ShowWarningMessageBox(owner, text.c_str(), "Skin Parsing Warning");
        return;
    }
    log.Log(IMessageLog::kInformation, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    std::string text = "Information logged during skin parsing:";
    AppendEntries(log, text, false, false, true, false);
    Desktop::ShowInformationMessageBox(owner, text.c_str(), "Skin Parsing Info");
}

}  // namespace Zephal::SkinEngine
