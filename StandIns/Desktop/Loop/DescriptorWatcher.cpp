#include "Desktop/Loop/DescriptorWatcher.h"

#include "Core/Command.h"
#include "Desktop/Loop/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace Zephal::Desktop {

namespace {

// A call that only makes the loop run a pass.
class CWakeCall : public Core::ICommand
{
public:
    void Execute() override {}
};

// Without an event descriptor to stop the wait, the thread looks for the stop this often.
constexpr int kFallbackPollMs = 50;

}  // namespace

CDescriptorWatcher::CDescriptorWatcher(int fd, std::shared_ptr<CRunLoop> loop)
    : m_Fd(fd), m_StopFd(eventfd(0, EFD_CLOEXEC)), m_Loop(std::move(loop))
{
    m_Thread = std::thread([this] { Run(); });
}

CDescriptorWatcher::~CDescriptorWatcher()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Stopping = true;
    }
    const std::uint64_t one = 1;
    if (m_StopFd >= 0 && write(m_StopFd, &one, sizeof one) < 0)
        std::perror("descriptor watcher");
    m_Rearmed.notify_all();
    m_Thread.join();
    if (m_StopFd >= 0)
        close(m_StopFd);
}

void CDescriptorWatcher::Rearm()
{
    {
        const std::lock_guard lock(m_Mutex);
        m_Pending = false;
    }
    m_Rearmed.notify_all();
}

int CDescriptorWatcher::GetWakeCount() const
{
    const std::lock_guard lock(m_Mutex);
    return m_Wakes;
}

void CDescriptorWatcher::Run()
{
    for (;;) {
        pollfd fds[2] = {{m_Fd, POLLIN, 0}, {m_StopFd, POLLIN, 0}};
        const bool stoppable = m_StopFd >= 0;
        const int ready = poll(fds, stoppable ? 2 : 1, stoppable ? -1 : kFallbackPollMs);
        if (ready < 0 && errno != EINTR)
            return;
        std::unique_lock lock(m_Mutex);
        if (m_Stopping)
            return;
        if (ready <= 0 || fds[0].revents == 0)
            continue;
        // A descriptor closed under the watcher would be ready for ever: stop watching it.
        if ((fds[0].revents & POLLNVAL) != 0)
            return;
        m_Pending = true;
        ++m_Wakes;
        m_Loop->PerformCall(new CWakeCall);
        m_Rearmed.wait(lock, [this] { return !m_Pending || m_Stopping; });
        if (m_Stopping)
            return;
    }
}

}  // namespace Zephal::Desktop
