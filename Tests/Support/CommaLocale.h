#pragma once

// Test support: switches the process (C and C++) to a locale whose decimal separator is a comma, to
// show that numbers are still read and written with a point. When de_DE.UTF-8 is not installed, it is
// compiled once with localedef into a folder under /tmp that LOCPATH then names.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Zephal::TestSupport {

inline bool CompileCommaLocaleInto(const std::string& folder)
{
    const std::string target = folder + "/de_DE.UTF-8";
    const char* arguments[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "localedef", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return false;
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Compiles the locale into a private folder, then moves it into place in one step, so that test
// processes running side by side share one copy and never see a half-written one.
inline bool PrepareCommaLocaleFolder(const std::string& folder)
{
    char pattern[] = "/tmp/zephal-locale-new-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    if (scratch == nullptr)
        return false;
    const bool compiled = CompileCommaLocaleInto(scratch);
    if (compiled && std::rename(scratch, folder.c_str()) == 0)
        return true;
    const char* arguments[] = {"rm", "-rf", scratch, nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "rm", nullptr, nullptr, const_cast<char**>(arguments), environ) == 0)
        waitpid(child, nullptr, 0);
    return compiled;  // another process may have won the race: its copy is as good
}

inline bool SelectCommaLocale()
{
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr)
        return true;
    const std::string folder = "/tmp/zephal-locale-" + std::to_string(getuid());
    setenv("LOCPATH", folder.c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr)
        return true;
    return PrepareCommaLocaleFolder(folder) && std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

// Puts the comma locale in place for its lifetime (when it can be had), for the C functions and the
// C++ global locale alike, and restores both after.
class CCommaLocale
{
public:
    CCommaLocale() : m_PreviousC(std::setlocale(LC_ALL, nullptr)), m_Active(SelectCommaLocale())
    {
        if (!m_Active)
            return;
        try {
            m_PreviousGlobal = std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
            m_SwitchedGlobal = true;
        } catch (const std::runtime_error&) {
        }
    }
    ~CCommaLocale()
    {
        if (m_SwitchedGlobal)
            std::locale::global(m_PreviousGlobal);
        std::setlocale(LC_ALL, m_PreviousC.c_str());
    }
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    bool IsActive() const { return m_Active; }

private:
    std::string m_PreviousC;
    bool m_Active;
    std::locale m_PreviousGlobal;
    bool m_SwitchedGlobal = false;
};

}  // namespace Zephal::TestSupport
