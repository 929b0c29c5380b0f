// Linked into every test, fuzz and benchmark executable: before anything runs, the per-user folder
// of the process (and of every module it loads and process it starts) becomes a scratch folder of
// its own, removed at exit, so that no run writes into the user's real settings. Mesa's shader
// cache goes there too: Mesa finds the home folder in the password database, not in $HOME, so
// without this every OpenGL test would write into the user's real ~/.cache.
#include "Desktop/Services/PreferencesFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class CScratchPreferences
{
public:
    CScratchPreferences()
    {
        std::string pattern = "/tmp/zephal-preferences-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            pattern = "/nonexistent/zephal-preferences";  // fail to write rather than write at home
        else
            m_Folder = pattern;
        setenv(Zephal::Desktop::kPreferencesFolderVariable, pattern.c_str(), 1);
        setenv("MESA_SHADER_CACHE_DIR", (pattern + "/mesa-shader-cache").c_str(), 1);
    }
    ~CScratchPreferences()
    {
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    CScratchPreferences(const CScratchPreferences&) = delete;
    CScratchPreferences& operator=(const CScratchPreferences&) = delete;

private:
    std::string m_Folder;
};

const CScratchPreferences scratchPreferences;

}  // namespace
