#pragma once

#include "Core/Lock.h"

#include <pthread.h>

namespace Zephal::System {

// A recursive mutex: the owning thread may lock it again and must unlock it as many times.
class CCriticalSection : public Core::ILock
{
public:
    // Any thread; set-up, not on the audio thread.
    CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    ~CCriticalSection() override;

    // Any thread; blocks while another thread holds it; no allocation.
    void Lock() override;
    // The owning thread; no allocation.
    void Unlock() override;

private:
    pthread_mutex_t m_Mutex;
};

}  // namespace Zephal::System
