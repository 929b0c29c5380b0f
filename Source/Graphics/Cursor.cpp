#include "Graphics/Cursor.h"

#include "Desktop/PlatformCursor.h"

namespace Zephal::GUI {

CCursor::CCursor(Desktop::CPlatformCursor* cursor)
    : m_Holder(new Graphics::TSharedHolder<Desktop::CPlatformCursor>(cursor))
{
}

CCursor::CCursor(const CCursor& other) : m_Holder(other.m_Holder)
{
    m_Holder->AddReference();
}

CCursor::~CCursor()
{
    m_Holder->ReleaseReference();
}

CCursor* CCursor::CreateSystemCursor(int kind)
{
    Desktop::CPlatformCursor* cursor = Desktop::GetCursorForShape(kind);
    return cursor != nullptr ? new CCursor(cursor) : nullptr;
}

CCursor* CCursor::CreateCursorFromFile(const char* path)
{
    Desktop::CPlatformCursor* cursor = Desktop::LoadCursorFile(path);
    return cursor != nullptr ? new CCursor(cursor) : nullptr;
}

}  // namespace Zephal::GUI
