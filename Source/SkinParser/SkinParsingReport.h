#pragma once

namespace Zephal::CoreUtilities {
class CMemMessageLog;
}

namespace Zephal::SkinEngine {

// Shows what a skin load logged in one modal box: an error box when anything failed, else a warning
// box when warnings occurred and are wanted, else (only when information is wanted) an information
// box; without errors or shown warnings it first logs "Skin parsing successful". The owner is the
// skin window's native view handle, or null. Runs on the thread that loaded the skin; allocates.
void ShowSkinParsingReport(CoreUtilities::CMemMessageLog& log, const void* owner, bool showWarnings, bool showInfo);

}  // namespace Zephal::SkinEngine
