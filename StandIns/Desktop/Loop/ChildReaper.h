#pragma once

#include <sys/types.h>

#include <cstddef>
#include <vector>

namespace Zephal::Desktop {

// The child processes a run loop's thread started, collected without ever waiting for one: the
// loop asks at the end of every pass which have ended (CRunLoop::AdoptChild). A child that someone
// else collected (a host's own SIGCHLD handling) is let go. Children still running when the reaper
// goes are left to the system. The loop's thread only.
class CChildReaper
{
public:
    void Adopt(pid_t child);
    // Collects the children that have ended; never waits.
    void Collect();
    std::size_t GetChildCount() const { return m_Children.size(); }

private:
    std::vector<pid_t> m_Children;
};

}  // namespace Zephal::Desktop
