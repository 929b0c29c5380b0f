#pragma once

// Test support: switches the process to a locale whose decimal separator is a comma, to show that
// numbers are still read and written with a point. When de_DE.UTF-8 is not installed, it is compiled
// once with localedef into a folder under /tmp that LOCPATH then names.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ZephalTest {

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

// Puts the comma locale in place for its lifetime (when it can be had) and restores "C" after.
class CCommaLocale
{
public:
    CCommaLocale() : m_Active(SelectCommaLocale()) {}
    ~CCommaLocale() { std::setlocale(LC_ALL, "C"); }
    CCommaLocale(const CCommaLocale&) = delete;
    CCommaLocale& operator=(const CCommaLocale&) = delete;

    bool IsActive() const { return m_Active; }

private:
    bool m_Active;
};

}  // namespace ZephalTest
