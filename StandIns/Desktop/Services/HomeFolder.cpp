#include "Desktop/Services/HomeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace Zephal::Desktop {

namespace {

// The home folder from the password database, "" when the user has none: the last resort, when
// HOME is not set.
std::string PasswordEntryHome()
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

}  // namespace

std::string GetHomeFolder()
{
    // A relative value would move with the working folder.
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) : PasswordEntryHome();
}

}  // namespace Zephal::Desktop
