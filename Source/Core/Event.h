#pragma once

#include <pthread.h>
#include <sys/time.h>
#include <time.h>

namespace Zephal::System {

// The absolute wall-clock deadline of a wait of ms milliseconds from now (ms >= 0).
timespec MakeWaitDeadline(const timeval& now, int ms);

// With mutex held: waits on condition until flag is true, or, for ms >= 0, until ms milliseconds
// have passed. Early wake-ups never end the wait. False only on an error (a time-out is none).
bool WaitForFlag(pthread_cond_t& condition, pthread_mutex_t& mutex, const bool& flag, int ms);

// A manual-reset event: set by Set, cleared only by Reset; any number of threads may wait for it.
class CEvent
{
public:
    explicit CEvent(bool initialState = false);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    virtual ~CEvent();

    // Any thread; takes the event's mutex briefly; no allocation.
    bool Reset();
    // Sets the event and wakes every waiter.
    // Any thread; takes the event's mutex briefly; no allocation.
    bool Set();
    // Returns true once the event is set (it stays set), or when ms >= 0 milliseconds have passed
    // (a time-out is not a failure); false on any other error. ms < 0 waits without a limit.
    // Early wake-ups never end the wait.
    // Any thread but the audio thread; blocks; no allocation.
    bool Wait(int ms);

private:
    pthread_cond_t m_Condition;
    pthread_mutex_t m_Mutex;
    bool m_State;
};

}  // namespace Zephal::System
