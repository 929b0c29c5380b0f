#pragma once

#include <cstddef>

namespace Zephal::CoreUtilities {
class CMemMessageLog;
}

namespace Zephal::SkinEngine {

// The most messages one report lists, and the longest message it shows whole: past them a report
// says how many more messages there were and cuts a message with "...", so that a skin that logs a
// million warnings still gets a box a person can read.
constexpr int kMaxReportedMessages = 100;
constexpr size_t kMaxReportedMessageLength = 1000;

// Shows what a skin load logged in one modal box: an error box when anything failed, else a warning
// box when warnings occurred and are wanted, else (only when information is wanted) an information
// box; without errors or shown warnings it first logs "Skin parsing successful". The owner is the
// skin window's native view handle, or null. Runs on the thread that loaded the skin; allocates.
void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, const void* owner, bool showWarnings, bool showInfo);

}  // namespace Zephal::SkinEngine
