#pragma once

#include <utility>

namespace Zephal::Desktop {

// Holds one reference on a desktop object counted with Retain and Release (views, windows,
// cursors); null when empty.
template <class T>
class TDesktopRef
{
public:
    TDesktopRef() = default;
    // Takes a new reference on object.
    explicit TDesktopRef(T* object) : m_Object(object)
    {
        if (m_Object != nullptr)
            m_Object->Retain();
    }
    TDesktopRef(const TDesktopRef& other) : TDesktopRef(other.m_Object) {}
    TDesktopRef(TDesktopRef&& other) noexcept : m_Object(std::exchange(other.m_Object, nullptr)) {}
    TDesktopRef& operator=(TDesktopRef other) noexcept
    {
        std::swap(m_Object, other.m_Object);
        return *this;
    }
    ~TDesktopRef() { Reset(); }

    // Adopts a reference the caller already holds (what Create returns).
    static TDesktopRef Adopt(T* object)
    {
        TDesktopRef ref;
        ref.m_Object = object;
        return ref;
    }

    void Reset()
    {
        if (T* object = std::exchange(m_Object, nullptr))
            object->Release();
    }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool operator==(const T* object) const { return m_Object == object; }

private:
    T* m_Object = nullptr;
};

}  // namespace Zephal::Desktop
