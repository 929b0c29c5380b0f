#pragma once

namespace Zephal::Core {

// Anything that can be deleted through this interface; owners that keep objects of many kinds keep
// lists of IDestroy pointers.
class IDestroy
{
public:
    virtual ~IDestroy() = default;
};

// A holder seen without the type of what it holds: Get answers the held object as an untyped pointer.
class IVoid : public virtual IDestroy
{
public:
    const void* Get() const { return GetHeld(); }
    void* Get() { return GetHeld(); }

protected:
    virtual const void* GetHeld() const = 0;
    virtual void* GetHeld() = 0;
};

// An object pointer and a 32-bit ownership flag. The holder deletes the object only when the flag
// equals 1; any other value means the object belongs to someone else (a library singleton, say).
// Ownership never moves implicitly: an object taken with Get stays the holder's.
template <class T>
class TOwnership : public virtual IVoid
{
public:
    TOwnership() = default;
    TOwnership(T* object, int owned) : m_Object(object), m_Owned(owned) {}
    TOwnership(const TOwnership&) = delete;
    TOwnership& operator=(const TOwnership&) = delete;
    ~TOwnership() override { Release(); }

    T* Get() const { return m_Object; }
    int GetOwned() const { return m_Owned; }
    // Changing the flag changes only what a later release does (0 leaves the object alive).
    void SetOwned(int owned) { m_Owned = owned; }

    // Deletes the object when it is owned (flag 1) and not null; the holder is then (null, 1).
    void Release()
    {
        T* object = m_Object;
        const bool owned = m_Owned == 1;
        m_Object = nullptr;
        m_Owned = 1;
        if (owned)
            delete object;
    }
    // Releases the current object, then holds the new pair.
    void Replace(T* object, int owned)
    {
        if (object == m_Object && object != nullptr) {
            m_Owned = owned;
            return;
        }
        Release();
        m_Object = object;
        m_Owned = owned;
    }

protected:
    const void* GetHeld() const override { return m_Object; }
    void* GetHeld() override { return const_cast<void*>(static_cast<const void*>(m_Object)); }

private:
    T* m_Object = nullptr;
    int m_Owned = 0;
};

// A TOwnership that copies by cloning: a copy holds Clone() of the source's object and owns it, so
// copying never shares an object between two holders. T::Clone() returns a new object the caller owns.
template <class T>
class TOwnershipWithClone : public TOwnership<T>
{
public:
    TOwnershipWithClone() = default;
    TOwnershipWithClone(T* object, int owned) : TOwnership<T>(object, owned) {}
    TOwnershipWithClone(const TOwnershipWithClone& other) : TOwnership<T>(CloneOf(other), 1) {}
    TOwnershipWithClone& operator=(const TOwnershipWithClone& other)
    {
        if (this != &other)
            this->Replace(CloneOf(other), 1);
        return *this;
    }

private:
    static T* CloneOf(const TOwnershipWithClone& other)
    {
        return other.Get() == nullptr ? nullptr : other.Get()->Clone();
    }
};

}  // namespace Zephal::Core

namespace Zephal::CoreUtilities {

// Keeps an object of any type alive for an owner that only knows IDestroy, and deletes it with itself.
template <class T>
class TDestroyAdapter : public virtual Core::IDestroy
{
public:
    explicit TDestroyAdapter(T* object) : m_Object(object) {}
    TDestroyAdapter(const TDestroyAdapter&) = delete;
    TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
    ~TDestroyAdapter() override { delete m_Object; }

    T* Get() const { return m_Object; }

private:
    T* m_Object;
};

}  // namespace Zephal::CoreUtilities
