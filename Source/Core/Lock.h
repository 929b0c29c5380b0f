#pragma once

namespace Zephal::Core {

class ILock
{
public:
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual ~ILock() = default;
};

// Holds a lock for the lifetime of the guard (also when an exception leaves the scope).
class CAutoLock
{
public:
    explicit CAutoLock(ILock& lock) : m_Lock(&lock) { m_Lock->Lock(); }
    CAutoLock(const CAutoLock&) = delete;
    CAutoLock& operator=(const CAutoLock&) = delete;
    virtual ~CAutoLock() { m_Lock->Unlock(); }

private:
    ILock* m_Lock;
};

}  // namespace Zephal::Core
