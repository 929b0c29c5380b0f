#pragma once

#include "Graphics/SharedHolder.h"

namespace Zephal::Desktop {
class CPlatformCursor;
}

namespace Zephal::GUI {

// A cursor sharing a reference-counted holder of a platform cursor. Main thread only.
class CCursor
{
public:
    // Adopts the platform cursor (count 1); null allowed.
    explicit CCursor(Desktop::CPlatformCursor* cursor);
    // Shares the other's holder.
    CCursor(const CCursor& other);
    CCursor& operator=(const CCursor&) = delete;
    ~CCursor();

    Desktop::CPlatformCursor* GetPlatformCursor() const { return m_Holder->GetObject(); }
    int GetReferenceCount() const { return m_Holder->GetCount(); }

    // A new cursor (the caller owns it) for a kind: 0 normal, 1 hand, 2 cross, 3 wait, 4 up,
    // 5 size, 6 horizontal size, 7 vertical size, 8 and 9 diagonal sizes, 10 not allowed,
    // 11 working, 12 text beam, 13 open hand; null when the platform gives none.
    static CCursor* CreateSystemCursor(int kind);
    // A cursor from a file, which this platform never reads: always null.
    static CCursor* CreateCursorFromFile(const char* path);

private:
    Graphics::TSharedHolder<Desktop::CPlatformCursor>* m_Holder;
};

}  // namespace Zephal::GUI
