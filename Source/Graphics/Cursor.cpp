/*
 * Implements cursors as handles onto one shared record of a platform cursor. The public
 * constructor starts a record, Clone makes another cursor on the same record and adds a reference,
 * and the destructor or SetNativeCursor gives this cursor's reference back. The factories return
 * null rather than a cursor holding null, and GetSystemCursorKind turns a skin value into an index
 * of the name table, which is the kind.
 */
#include "Graphics/Cursor.h"

#include "Desktop/Services/PlatformCursor.h"

#include <cstring>
#include <iterator>

namespace Zephal::GUI {

namespace {

// The skin names of the system cursor kinds, indexed by kind.
constexpr const char* kSystemCursorNames[] = {"normal", "hand",    "cross",  "wait",         "up",
                                              "size",   "size_h",  "size_v", "size_up_left", "size_up_right",
                                              "no",     "working", "Ibeam",  "open_hand"};

}  // namespace

CCursor::CCursor(Desktop::CPlatformCursor* cursor) : m_Holder(new CRecord(cursor))
{
}

CCursor::CCursor(CRecord& shared) : m_Holder(&shared)
{
    m_Holder->AddReference();
}

CCursor::~CCursor()
{
    m_Holder->ReleaseReference();
}

ICursor* CCursor::Clone() const
{
    return new CCursor(*m_Holder);
}

Desktop::CPlatformCursor* CCursor::SetNativeCursor(Desktop::CPlatformCursor* cursor)
{
    // The new record is made before the old reference goes, and clones on the old record are left
    // untouched.
    CRecord* replacement = new CRecord(cursor);
    m_Holder->ReleaseReference();
    m_Holder = replacement;
    return cursor;
}

CCursor* CCursor::CreateSystemCursor(int kind)
{
    Desktop::CPlatformCursor* cursor = Desktop::GetCursorForShape(kind);
    // A platform null gives no cursor object at all.
    return cursor != nullptr ? new CCursor(cursor) : nullptr;
}

CCursor* CCursor::CreateFromFile(const char* path)
{
    Desktop::CPlatformCursor* cursor = Desktop::LoadCursorFile(path);
    return cursor != nullptr ? new CCursor(cursor) : nullptr;
}

int CCursor::GetSystemCursorKind(const char* value)
{
    const std::size_t prefixLength = std::strlen(kSystemPrefix);
    // The prefix is checked first: "system::hand" leaves "hand", while plain "hand" or null gives
    // -1.
    if (value == nullptr || std::strncmp(value, kSystemPrefix, prefixLength) != 0)
        return -1;
    const char* name = value + prefixLength;
    // This is a linear search over the 14 names, so the table must stay in the order of the kinds
    // listed for CreateSystemCursor.
    for (int kind = 0; kind < int(std::size(kSystemCursorNames)); ++kind)
        if (std::strcmp(name, kSystemCursorNames[kind]) == 0)
            return kind;
    return -1;
}

}  // namespace Zephal::GUI
