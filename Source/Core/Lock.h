#pragma once

namespace Zephal::Core {

// A lock shared by threads that never run audio, unless a caller's own contract names it.
class ILock
{
public:
    // Any thread; blocks while another thread holds the lock; no allocation.
    virtual void Lock() = 0;
    // The thread that holds the lock; no allocation.
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};

// Holds a lock for the lifetime of the guard (also when an exception leaves the scope).
class CAutoLock
{
public:
    // Any thread; locks (blocks) for the guard's lifetime; no allocation.
    explicit CAutoLock(ILock& lock) : m_Lock(&lock) { m_Lock->Lock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;
    virtual ~CAutoLock() { m_Lock->Unlock(); }

private:
    ILock* m_Lock;
};

}  // namespace Zephal::Core
