#include "Desktop/Services/PreferencesFolder.h"

#include "Desktop/Services/HomeFolder.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace Zephal::Desktop {

namespace {

// The folder tests chose instead of the user's. Destroyed with the other statics of the program or
// module at exit or unload, so that unloading a module leaves nothing behind.
struct COverride
{
    std::mutex lock;
    std::optional<std::string> folder;
};

COverride& Override()
{
    static COverride override;
    return override;
}

char* NewCopy(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

void GetPreferencesFolder(char*& folder)
{
    {
        COverride& override = Override();
        std::lock_guard<std::mutex> guard(override.lock);
        if (override.folder) {
            folder = override.folder->empty() ? nullptr : NewCopy(*override.folder);
            return;
        }
    }
    if (const char* scratch = std::getenv(kPreferencesFolderVariable); scratch != nullptr && *scratch != '\0') {
        folder = NewCopy(scratch);
        return;
    }
    // Relative values are ignored, as the XDG rule says: they would move with the working folder.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
        folder = NewCopy(config);
        return;
    }
    std::string home = GetHomeFolder();
    if (home.empty()) {
        folder = nullptr;
        return;
    }
    if (home.back() != '/')
        home += '/';
    folder = NewCopy(home + ".config");
}

void SetPreferencesFolderOverride(const char* folder)
{
    COverride& override = Override();
    std::lock_guard<std::mutex> guard(override.lock);
    if (folder == nullptr)
        override.folder.reset();
    else
        override.folder = folder;
}

}  // namespace Zephal::Desktop
