/*
 * Implements a manual-reset event on a pthread condition and mutex: Set and Reset change the flag
 * under the mutex, and Wait holds the mutex while WaitForFlag sleeps on the condition until the
 * flag is true or a deadline passes, which MakeWaitDeadline computes from the wall clock.
 */
#include "Core/Event.h"

#include <cerrno>

namespace Zephal::System {

timespec MakeWaitDeadline(const timeval& now, int ms)
{
    timespec deadline;
    deadline.tv_sec = now.tv_sec + ms / 1000;
    deadline.tv_nsec = static_cast<long>(now.tv_usec) * 1000 + static_cast<long>(ms % 1000) * 1000000;
    // Both parts stay below one second each, so one carry suffices: tv_usec 900000 and ms 250 give
    // 1150000000 ns, which becomes 150000000 ns and one more second.
    if (deadline.tv_nsec > 999999999) {
        deadline.tv_nsec -= 1000000000;
        deadline.tv_sec += 1;
    }
    return deadline;
}

bool WaitForFlag(pthread_cond_t& condition, pthread_mutex_t& mutex, const bool& flag, int ms)
{
    if (ms < 0) {
        while (!flag) {
            if (pthread_cond_wait(&condition, &mutex) != 0)
                return false;
        }
        return true;
    }
    timeval now;
    gettimeofday(&now, nullptr);
    // Fixed once before the loop, so early wake-ups do not extend the wait.
    const timespec deadline = MakeWaitDeadline(now, ms);
    while (!flag) {
        const int status = pthread_cond_timedwait(&condition, &mutex, &deadline);
        if (status == ETIMEDOUT)
            return true;
        if (status != 0)
            return false;
    }
    return true;
}

CEvent::CEvent(bool initialState) : m_State(initialState)
{
    pthread_cond_init(&m_Condition, nullptr);
    pthread_mutex_init(&m_Mutex, nullptr);
}

CEvent::~CEvent()
{
    pthread_cond_destroy(&m_Condition);
    pthread_mutex_destroy(&m_Mutex);
}

bool CEvent::Reset()
{
    pthread_mutex_lock(&m_Mutex);
    m_State = false;
    pthread_mutex_unlock(&m_Mutex);
    return true;
}

bool CEvent::Set()
{
    pthread_mutex_lock(&m_Mutex);
    m_State = true;
    const int status = pthread_cond_broadcast(&m_Condition);
    pthread_mutex_unlock(&m_Mutex);
    return status == 0;
}

bool CEvent::Wait(int ms)
{
    pthread_mutex_lock(&m_Mutex);
    const bool result = WaitForFlag(m_Condition, m_Mutex, m_State, ms);
    pthread_mutex_unlock(&m_Mutex);
    return result;
}

}  // namespace Zephal::System
