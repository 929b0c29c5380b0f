#pragma once

#include "Core/EventProvider.h"

namespace Zephal::Graphics {

// One platform object shared by every wrapper that shows it: a count that starts at 1 and a change
// event fired on every change of the count. The release that brings the count to 0 releases the
// platform object (its own Release) and frees the holder. Plain count: one thread at a
// time.
template <class T>
class TSharedHolder
{
public:
    // Adopts the object (takes over the caller's reference); null is allowed.
    explicit TSharedHolder(T* object) : m_Object(object) {}
    TSharedHolder(const TSharedHolder&) = delete;
    TSharedHolder& operator=(const TSharedHolder&) = delete;

    T* GetObject() const { return m_Object; }
    int GetCount() const { return m_Count; }
    Core::CEventProvider& GetChangedEvent() { return m_Changed; }

    void AddReference()
    {
        ++m_Count;
        m_Changed.Notify();
    }

    void ReleaseReference()
    {
        --m_Count;
        m_Changed.Notify();
        if (m_Count == 0)
            delete this;
    }

    // Forgets the object without releasing it; the caller owns it now.
    T* DetachObject()
    {
        T* object = m_Object;
        m_Object = nullptr;
        return object;
    }

private:
    ~TSharedHolder()
    {
        if (m_Object != nullptr)
            m_Object->Release();
    }

    Core::CEventProvider m_Changed;
    T* m_Object;
    int m_Count = 1;
};

}  // namespace Zephal::Graphics
