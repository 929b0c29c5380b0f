#pragma once

#include <pthread.h>

namespace Zephal::System {

// An auto-reset event meant for one waiting thread: Signal sets it, the Wait that consumes it
// clears it.
class CWaitableEvent
{
public:
    explicit CWaitableEvent(bool initialState = false);
    CWaitableEvent(const CWaitableEvent&) = delete;
    CWaitableEvent& operator=(const CWaitableEvent&) = delete;
    virtual ~CWaitableEvent();

    // Sets the event and wakes one waiter.
    // Any thread; takes the event's mutex briefly; no allocation.
    bool Signal();
    // A set event is cleared and true returned at once. ms < 0 waits until the event is set, then
    // clears it. ms >= 0 waits until the event is set or the time has passed, and leaves the flag
    // as it is (a timed wait ended by Signal leaves it set, so the next Wait returns at once and
    // clears it). False only on an error; early wake-ups never end the wait.
    // The one waiting thread, never the audio thread; blocks; no allocation.
    bool Wait(int ms);

private:
    pthread_cond_t m_Condition;
    pthread_mutex_t m_Mutex;
    bool m_State;
};

}  // namespace Zephal::System
