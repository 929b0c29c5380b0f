#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace Zephal::Desktop {

class CRunLoop;

// Joins a file descriptor to a run loop's wait: a thread of the watcher waits until the descriptor
// can be read (or hangs up) and then wakes the loop with an empty call, so that a pass runs in
// whatever mode the loop runs. It watches again only after the loop's thread has read what came
// (Rearm), so one readiness wakes the loop once.
class CDescriptorWatcher
{
public:
    // The descriptor stays the caller's; it must stay open until the watcher goes.
    CDescriptorWatcher(int fd, std::shared_ptr<CRunLoop> loop);
    CDescriptorWatcher(const CDescriptorWatcher&) = delete;
    CDescriptorWatcher& operator=(const CDescriptorWatcher&) = delete;
    // Stops and joins the thread (any thread but the watcher's).
    ~CDescriptorWatcher();

    // Any thread, usually the loop's once it has read the descriptor: watch again. Locks briefly.
    void Rearm();
    // How many times the loop was woken (any thread).
    int GetWakeCount() const;

private:
    void Run();

    int m_Fd;
    int m_StopFd = -1;
    std::shared_ptr<CRunLoop> m_Loop;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Rearmed;
    bool m_Pending = false;
    bool m_Stopping = false;
    int m_Wakes = 0;
    std::thread m_Thread;
};

}  // namespace Zephal::Desktop
