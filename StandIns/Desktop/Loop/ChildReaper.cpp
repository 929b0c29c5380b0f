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

CChildReaper::~CChildReaper()
{
    Collect();
    StopWatching();
}

void CChildReaper::Adopt(pid_t child)
{
    if (child <= 0)
        return;
    m_Children.push_back(child);
    if (m_Observer == 0)
        m_Observer = m_Loop.AddPassObserver([this] { Collect(); });
    if (m_Timer == 0)
        m_Timer = m_Loop.AddTimer(m_Loop.Now() + kWakeIntervalNs, kWakeIntervalNs, &m_Wake, kAllModesMask);
}

void CChildReaper::Collect()
{
    std::erase_if(m_Children, HasEnded);
    if (m_Children.empty())
        StopWatching();
}

void CChildReaper::StopWatching()
{
    if (m_Observer != 0)
        m_Loop.RemovePassObserver(m_Observer);
    if (m_Timer != 0)
        m_Loop.RemoveTimer(m_Timer);
    m_Observer = 0;
    m_Timer = 0;
}

}  // namespace Zephal::Desktop
