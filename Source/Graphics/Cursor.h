#pragma once

#include "Graphics/SharedHolder.h"

namespace Zephal::Desktop {
class CPlatformCursor;
}

namespace Zephal::GUI {

// A mouse pointer shape that widgets keep their own copies of. Main thread only.
class ICursor
{
public:
    virtual const Desktop::CPlatformCursor* GetNativeCursor() const = 0;
    virtual Desktop::CPlatformCursor* GetNativeCursor() = 0;
    // A new cursor (the caller owns it) showing the same platform cursor.
    virtual ICursor* Clone() const = 0;
    virtual ICursor* Clone() = 0;
    virtual ~ICursor() = default;
};

// A cursor sharing a reference-counted record of a platform cursor with its clones; the platform
// cursor is released once, with the last of them. Main thread only; the count is not locked.
class CCursor : public virtual ICursor
{
public:
    // The skin's prefix of system cursor names ("system::hand").
    static constexpr const char* kSystemPrefix = "system::";

    // Adopts the platform cursor (count 1); null allowed.
    explicit CCursor(Desktop::CPlatformCursor* cursor);
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;
    ~CCursor() override;

    const Desktop::CPlatformCursor* GetNativeCursor() const override { return m_Holder->GetObject(); }
    Desktop::CPlatformCursor* GetNativeCursor() override { return m_Holder->GetObject(); }
    ICursor* Clone() const override;
    ICursor* Clone() override { return static_cast<const CCursor*>(this)->Clone(); }
    // Leaves the shared record (clones keep the old platform cursor) for a record of its own holding
    // the given platform cursor (adopted, null allowed); returns it.
    virtual Desktop::CPlatformCursor* SetNativeCursor(Desktop::CPlatformCursor* cursor);

    // How many cursors share this one's record.
    int GetReferenceCount() const { return m_Holder->GetCount(); }

    // A new cursor (the caller owns it) for a kind: 0 normal, 1 hand, 2 cross, 3 wait, 4 up,
    // 5 size, 6 horizontal size, 7 vertical size, 8 and 9 diagonal sizes, 10 not allowed,
    // 11 working, 12 text beam, 13 open hand; null when the platform gives none.
    static CCursor* CreateSystemCursor(int kind);
    // A cursor from a file, which this platform never reads: always null.
    static CCursor* CreateFromFile(const char* path);
    // The kind a skin's cursor value names: "system::" and a name of the kind table, compared
    // exactly ("system::Ibeam" is 12); -1 for any other value (null included).
    static int GetSystemCursorKind(const char* value);

private:
    using CRecord = Graphics::TSharedHolder<Desktop::CPlatformCursor>;

    // Shares the record, counting one more cursor.
    explicit CCursor(CRecord& shared);

    CRecord* m_Holder;
};

}  // namespace Zephal::GUI
