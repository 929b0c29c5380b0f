#pragma once

#include <cstdint>

namespace Zephal::Desktop {

class CDesktopView;
class CDesktopWindow;

// What a native handle of the desktop points at.
enum class EDesktopObjectKind : std::uint32_t
{
    View = 0x56696577,
    Window = 0x57696e64,
};

// The first part of every view and window, so that an untyped native handle (what GetHandle gives,
// or a view or window pointer turned into void*) can be asked its kind.
class CDesktopObject
{
public:
    EDesktopObjectKind GetObjectKind() const { return m_Kind; }
    void* GetHandle() { return this; }

protected:
    explicit CDesktopObject(EDesktopObjectKind kind) : m_Kind(kind) {}
    ~CDesktopObject() = default;

private:
    EDesktopObjectKind m_Kind;
};

// The view or window behind a native handle made by this desktop; null for a null handle and for
// one of the other kind.
CDesktopView* AsDesktopView(void* handle);
CDesktopWindow* AsDesktopWindow(void* handle);

}  // namespace Zephal::Desktop
