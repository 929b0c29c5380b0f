/*
 * Implements an auto-reset event on a pthread condition variable and mutex: Signal sets the flag
 * under the mutex and wakes one waiter, and Wait consumes a set flag at once or otherwise hands
 * the wait to WaitForFlag.
 */
#include "Core/WaitableEvent.h"

#include "Core/Event.h"

namespace Zephal::System {

CWaitableEvent::CWaitableEvent(bool initialState) : m_State(initialState)
{
    pthread_cond_init(&m_Condition, nullptr);
    pthread_mutex_init(&m_Mutex, nullptr);
}

CWaitableEvent::~CWaitableEvent()
{
    pthread_cond_destroy(&m_Condition);
    pthread_mutex_destroy(&m_Mutex);
}

bool CWaitableEvent::Signal()
{
    pthread_mutex_lock(&m_Mutex);
    // The flag is set under the mutex that Wait reads it under, so a waiter cannot miss it.
    m_State = true;
    const int status = pthread_cond_signal(&m_Condition);
    pthread_mutex_unlock(&m_Mutex);
    // True only when waking a waiter reported no error.
    return status == 0;
}

bool CWaitableEvent::Wait(int ms)
{
    pthread_mutex_lock(&m_Mutex);
    bool result = true;
    if (m_State) {
        m_State = false;
    } else {
        result = WaitForFlag(m_Condition, m_Mutex, m_State, ms);
        // Only the unlimited wait consumes the signal it woke for; a timed one leaves it set.
        if (result && ms < 0)
            m_State = false;
    }
    pthread_mutex_unlock(&m_Mutex);
    return result;
}

}  // namespace Zephal::System
