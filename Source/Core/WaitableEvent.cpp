#include "Core/WaitableEvent.h"

#include "Core/Event.h"

#include <cerrno>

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
    m_State = true;
    const int status = pthread_cond_signal(&m_Condition);
    pthread_mutex_unlock(&m_Mutex);
    return status == 0;
}

bool CWaitableEvent::Wait(int ms)
{
    pthread_mutex_lock(&m_Mutex);
    bool result = true;
    if (m_State) {
        m_State = false;
    } else if (ms < 0) {
        while (!m_State && result)
            result = pthread_cond_wait(&m_Condition, &m_Mutex) == 0;
        if (result)
            m_State = false;
    } else {
        timeval now;
        gettimeofday(&now, nullptr);
        const timespec deadline = MakeWaitDeadline(now, ms);
        while (!m_State) {
            const int status = pthread_cond_timedwait(&m_Condition, &m_Mutex, &deadline);
            if (status == ETIMEDOUT)
                break;
            if (status != 0) {
                result = false;
                break;
            }
        }
    }
    pthread_mutex_unlock(&m_Mutex);
    return result;
}

}  // namespace Zephal::System
