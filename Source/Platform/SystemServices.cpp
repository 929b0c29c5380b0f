/*
 * Forwards the preferences-folder lookup and document opening to the desktop layer.
 */
#include "Platform/SystemServices.h"

#include "Desktop/Controls/OpenDocument.h"
#include "Desktop/Services/PreferencesFolder.h"
#include "Platform/PlatformUtilities.h"

namespace Zephal::GUI {

void GetPreferencesFolder(char** result)
{
    if (result == nullptr)
        return;
    CAutoreleasePoolScope pool;
    *result = nullptr;
    // *result stays null when the call finds no folder.
    Desktop::GetPreferencesFolder(*result);
}

bool OpenDocument(const char* target, const void* owner)
{
    return Desktop::OpenDocument(target, owner);
}

}  // namespace Zephal::GUI
