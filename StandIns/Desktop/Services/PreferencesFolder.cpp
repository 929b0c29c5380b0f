#include "Desktop/Services/PreferencesFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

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

// The home folder from the password database, "" when the user has none: the last resort, when
// HOME is not set.
std::string HomeFolder()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 1024);
    for (;;) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < (1u << 20)) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || found == nullptr || found->pw_dir == nullptr)
            return std::string();
        return std::string(found->pw_dir);
    }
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
    const char* homeVariable = std::getenv("HOME");
    std::string home = homeVariable != nullptr && homeVariable[0] == '/' ? homeVariable : HomeFolder();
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
