#pragma once

#include "Core/EventProvider.h"

namespace Zephal::Core {

// An object that can be bound, after its construction, to the T it works on.
template <class T>
class TIConnect
{
public:
    virtual void Connect(T& target) = 0;
    virtual ~TIConnect() = default;
};

// Holds a T (not owned) that can be replaced later, announcing each replacement just before and
// just after it; never empty. Connecting the object held again still announces both.
template <class T>
class TConnectablePointer : public virtual TIConnect<T>
{
public:
    explicit TConnectablePointer(T& object) : m_Object(&object) {}
    TConnectablePointer(const TConnectablePointer&) = delete;
    TConnectablePointer& operator=(const TConnectablePointer&) = delete;

    void Connect(T& object) override
    {
        m_BeforeChange.Notify();
        m_Object = &object;
        m_AfterChange.Notify();
    }

    T& Get() const { return *m_Object; }
    T* operator->() const { return m_Object; }
    CEventProvider& GetBeforeChangeEvent() { return m_BeforeChange; }
    CEventProvider& GetAfterChangeEvent() { return m_AfterChange; }

private:
    T* m_Object;
    CEventProvider m_BeforeChange;
    CEventProvider m_AfterChange;
};

}  // namespace Zephal::Core
