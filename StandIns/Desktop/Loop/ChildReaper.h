#pragma once

#include "Core/Command.h"
#include "Desktop/Loop/RunLoop.h"

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace Zephal::Desktop {

// Collects the child processes a run loop's thread started, so that none is left a zombie while
// nothing on that thread ever waits for one: at the end of every pass of the loop it asks, without
// blocking, which have ended. While any runs, a timer of every mode wakes an idle loop now and then,
// so that an ended child is collected soon even when nothing else happens. A child that someone
// else collected (a host's own SIGCHLD handling) is let go. Children still running when the reaper
// goes are left to the system. The loop's thread only.
class CChildReaper
{
public:
    // How often an idle loop is woken while children run.
    static constexpr std::uint64_t kWakeIntervalNs = 100'000'000;

    explicit CChildReaper(CRunLoop& loop) : m_Loop(loop) {}
    CChildReaper(const CChildReaper&) = delete;
    CChildReaper& operator=(const CChildReaper&) = delete;
    ~CChildReaper();

    void Adopt(pid_t child);
    // Collects the children that have ended; never waits.
    void Collect();
    std::size_t GetChildCount() const { return m_Children.size(); }

private:
    // The timer's command: the pass it wakes collects.
    class CWake : public Core::ICommand
    {
    public:
        void Execute() override {}
    };

    void StopWatching();

    CRunLoop& m_Loop;
    std::vector<pid_t> m_Children;
    CWake m_Wake;
    CRunLoop::ObserverId m_Observer = 0;
    CRunLoop::TimerId m_Timer = 0;
};

}  // namespace Zephal::Desktop
