/*
 * Turns the in-memory parse log into one message box, choosing the box by severity. If any error
 * is logged, an error box lists errors, plus warnings and information when they are enabled.
 * Otherwise, if warnings exist and are enabled, a warning box lists them. Otherwise a success
 * entry is logged and an information box is shown only when showInfo is set. Both the number of
 * entries shown and the length of each are capped.
 */
#include "SkinParser/SkinParsingReport.h"

#include "Core/MemMessageLog.h"
#include "Desktop/Controls/MessageBox.h"

#include <cstring>
#include <string>

namespace Zephal::SkinEngine {

using Core::IMessageLog;
using CoreUtilities::CMemMessageLog;

namespace {

// Appends a message, cut to the longest one a report shows.
void AppendMessage(const char* message, std::string& text)
{
    const size_t length = std::strlen(message);
    // A longer message is cut to kMaxReportedMessageLength characters, and "..." is appended.
    if (length <= kMaxReportedMessageLength) {
        text.append(message, length);
        return;
    }
    text.append(message, kMaxReportedMessageLength);
    text += "...";
}

// The report's lines: each entry whose type is listed, with its label, in log order; past the most
// a report shows, only how many more there were. One walk of the log, whatever its length.
void AppendEntries(const CMemMessageLog& log, std::string& text, bool errors, bool warnings, bool infos, bool labelled)
{
    const int count = log.GetAllMessagesCount();
    int shown = 0;
    int hidden = 0;
    for (int i = 0; i < count; ++i) {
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
        // Past the cap, matching entries are only counted. With a cap of 20 and 23 matches, the
        // text ends "(and 3 more messages)".
        if (shown == kMaxReportedMessages) {
            ++hidden;
            continue;
        }
        ++shown;
        text += "\n- ";
        if (labelled)
            text += label;
        AppendMessage(entry.text.GetString(), text);
    }
    if (hidden > 0)
        text += "\n(and " + std::to_string(hidden) + (hidden == 1 ? " more message)" : " more messages)");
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
        // Errors are excluded here because this branch runs only when the error count is zero.
        AppendEntries(log, text, false, true, showInfo, true);
        Desktop::ShowWarningMessageBox(owner, text.c_str(), "Skin Parsing Warning");
        return;
    }
    // The success entry is logged even when no box follows. It is logged before the text is built,
    // so it appears as the last information line.
    log.Log(IMessageLog::kInformation, "Skin parsing successful", 0);
    if (!showInfo)
        return;
    std::string text = "Information logged during skin parsing:";
    // No labels are added, since every listed entry is information.
    AppendEntries(log, text, false, false, true, false);
    Desktop::ShowInformationMessageBox(owner, text.c_str(), "Skin Parsing Info");
}

}  // namespace Zephal::SkinEngine
