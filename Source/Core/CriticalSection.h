#pragma once

#include "Core/Lock.h"

#include <pthread.h>

namespace Zephal::System {

// A recursive mutex: the owning thread may lock it again and must unlock it as many times.
class CCriticalSection final : public Core::ILock
{
public:
    // Any thread; set-up, not on the audio thread.
    CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection() override;

    // Any thread; blocks while another thread holds it; no allocation. Inline, so that an owner
    // that knows its lock (a locked event provider notifying on the audio thread) calls the mutex
    // directly.
    void Lock() override { pthread_mutex_lock(&m_Mutex); }
    // The owning thread; no allocation.
    void Unlock() override { pthread_mutex_unlock(&m_Mutex); }

private:
    pthread_mutex_t m_Mutex;
};

}  // namespace Zephal::System
