#include "Desktop/Loop/ChildReaper.h"

#include <sys/wait.h>

#include <cerrno>

namespace Zephal::Desktop {

namespace {

// Whether the child is gone: collected now, or not this process's child any more.
bool HasEnded(pid_t child)
{
    int status = 0;
    pid_t result = 0;
    do {
        result = waitpid(child, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result != 0;
}

}  // namespace

void CChildReaper::Adopt(pid_t child)
{
    if (child > 0)
        m_Children.push_back(child);
}

void CChildReaper::Collect()
{
    std::erase_if(m_Children, HasEnded);
}

}  // namespace Zephal::Desktop
