#pragma once

#include <atomic>
#include <pthread.h>
#include <thread>

namespace ZephalExt::AAXPlugin {

// A non-recursive mutex that knows its owner: the owning thread passes a second Lock without
// locking again (Lock answers false), and only the owner can unlock. Callers unlock exactly when
// their own Lock answered true, so nested use unlocks once, at the outermost level.
class OwnerAwareMutex
{
public:
    OwnerAwareMutex();
    OwnerAwareMutex(const OwnerAwareMutex&) = delete;
    OwnerAwareMutex& operator=(const OwnerAwareMutex&) = delete;
    ~OwnerAwareMutex();

    // Any thread; blocks while another thread owns the mutex; no allocation.
    bool Lock();
    // Any thread; ignored unless the caller owns the mutex.
    void Unlock();

private:
    struct CState
    {
        // Read by other threads to learn whether they own the mutex: atomic.
        std::atomic<std::thread::id> m_Owner{};
        pthread_mutex_t m_Mutex;
    };
    CState* m_State = nullptr;
};

// Holds an owner-aware mutex for a scope, unlocking only when its own Lock took it.
class COwnerAwareLock
{
public:
    explicit COwnerAwareLock(OwnerAwareMutex& mutex) : m_Mutex(mutex), m_Locked(mutex.Lock()) {}
    COwnerAwareLock(const COwnerAwareLock&) = delete;
    COwnerAwareLock& operator=(const COwnerAwareLock&) = delete;
    ~COwnerAwareLock()
    {
        if (m_Locked)
            m_Mutex.Unlock();
    }

private:
    OwnerAwareMutex& m_Mutex;
    bool m_Locked;
};

}  // namespace ZephalExt::AAXPlugin
