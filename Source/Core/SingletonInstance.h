#pragma once

#include "Core/CriticalSection.h"

#include <new>
#include <type_traits>

namespace Zephal::Core {

// One user of a shared instance of T: the instance is created by the first user that acquires it
// and deleted when the last user goes away. The count, the instance pointer and the lock that
// guards both are process-wide, one set per T, so users may acquire and release on any thread.
template <class T, class L = System::CCriticalSection>
class TSingletonInstance
{
public:
    TSingletonInstance() = default;
    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    // Any thread; takes the process-wide lock of T; the last user deletes T.
    virtual ~TSingletonInstance()
    {
        if (!m_Acquired)
            return;
        L& lock = GetLock();
        lock.Lock();
        if (--Shared().count == 0) {
            delete Shared().instance;
            Shared().instance = nullptr;
        }
        lock.Unlock();
    }

    // Creates the shared instance when this is its first user; nothing when already acquired.
    // Create runs under the lock: the constructor of T must not acquire the same singleton.
    // Any thread; takes the process-wide lock of T; the first user creates T (allocates).
    void Acquire()
    {
        if (m_Acquired)
            return;
        m_Acquired = true;
        L& lock = GetLock();
        lock.Lock();
        if (Shared().count++ == 0)
            Shared().instance = Create();
        lock.Unlock();
    }

    // The user's own thread; no lock, no allocation.
    bool IsAcquired() const { return m_Acquired; }

    // The shared instance (null while nobody has acquired it).
    // Any thread; takes the process-wide lock of T briefly; no allocation.
    static T* GetInstance()
    {
        L& lock = GetLock();
        lock.Lock();
        T* instance = Shared().instance;
        lock.Unlock();
        return instance;
    }

    // The number of users that hold the shared instance.
    // Any thread; takes the process-wide lock of T briefly; no allocation.
    static int GetUserCount()
    {
        L& lock = GetLock();
        lock.Lock();
        const int count = Shared().count;
        lock.Unlock();
        return count;
    }

protected:
    // A new T; classes without a default constructor override it.
    virtual T* Create()
    {
        if constexpr (std::is_default_constructible_v<T>)
            return new T();
        else
            return nullptr;
    }

private:
    struct CShared
    {
        T* instance = nullptr;
        int count = 0;
    };

    static CShared& Shared()
    {
        static CShared shared;
        return shared;
    }

    // Built in static storage and never destroyed, so users released by static destructors still find
    // it; being off the heap, it leaves nothing behind when the module that holds it is unloaded.
    static L& GetLock()
    {
        alignas(L) static unsigned char storage[sizeof(L)];
        static L* lock = new (storage) L();
        return *lock;
    }

    bool m_Acquired = false;
};

}  // namespace Zephal::Core
