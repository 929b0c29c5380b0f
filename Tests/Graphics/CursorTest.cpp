/*
 * Checks that a cursor and its clones share one record holding the platform cursor once, that
 * giving one cursor a new platform cursor leaves its clones alone, and that skin names map to
 * system cursor kinds only on an exact, case-sensitive match.
 */
#include "Graphics/Cursor.h"
#include "Desktop/Services/PlatformCursor.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

using Desktop::CPlatformCursor;
using Desktop::ECursorShape;

// A platform cursor that the test keeps one reference of, so that what the cursors release can be
// counted.
class CWatchedPlatformCursor
{
public:
    // Retaining once here lets HeldByCursors subtract the test's own reference and see only what
    // the cursors hold.
    explicit CWatchedPlatformCursor(int kind) : m_Cursor(Desktop::GetCursorForShape(kind)) { m_Cursor->Retain(); }
    ~CWatchedPlatformCursor() { m_Cursor->Release(); }

    CPlatformCursor* Get() const { return m_Cursor; }
    // References beyond the test's own.
    int HeldByCursors() const { return m_Cursor->GetReferenceCount() - 1; }

private:
    CPlatformCursor* m_Cursor;
};

TEST(Cursor, ClonesOutliveTheOriginalAndReleaseOnce)
{
    CWatchedPlatformCursor platform(1);
    auto* original = new CCursor(platform.Get());
    std::unique_ptr<ICursor> first(original->Clone());
    std::unique_ptr<ICursor> second(static_cast<const CCursor*>(original)->Clone());
    // The original and both clones share one record, counted 3, which holds the platform cursor
    // once; it is released only when the last of them goes, so HeldByCursors stays 1 after the
    // first clone is reset.
    EXPECT_EQ(original->GetReferenceCount(), 3);
    delete original;

    EXPECT_EQ(first->GetNativeCursor(), platform.Get());
    EXPECT_EQ(second->GetNativeCursor(), platform.Get());
    EXPECT_EQ(platform.HeldByCursors(), 1);
    first.reset();
    EXPECT_EQ(platform.HeldByCursors(), 1);
    second.reset();
    EXPECT_EQ(platform.HeldByCursors(), 0);
}

TEST(Cursor, SetNativeCursorChangesOnlyThatCursor)
{
    CWatchedPlatformCursor arrow(0);
    CWatchedPlatformCursor beam(12);
    CCursor cursor(arrow.Get());
    std::unique_ptr<ICursor> clone(cursor.Clone());

    // Setting a new platform cursor detaches this cursor from its clone (its count drops to 1), so
    // the clone keeps the arrow and each platform cursor ends up held once.
    EXPECT_EQ(cursor.SetNativeCursor(beam.Get()), beam.Get());
    EXPECT_EQ(cursor.GetNativeCursor(), beam.Get());
    EXPECT_EQ(cursor.GetReferenceCount(), 1);
    EXPECT_EQ(clone->GetNativeCursor(), arrow.Get());
    EXPECT_EQ(arrow.HeldByCursors(), 1);
    clone.reset();
    EXPECT_EQ(arrow.HeldByCursors(), 0);
    EXPECT_EQ(beam.HeldByCursors(), 1);
}

TEST(Cursor, NullPlatformCursorIsAValidRecord)
{
    CCursor cursor(nullptr);
    std::unique_ptr<ICursor> clone(cursor.Clone());
    EXPECT_EQ(clone->GetNativeCursor(), nullptr);
    EXPECT_EQ(cursor.SetNativeCursor(nullptr), nullptr);
}

TEST(Cursor, SkinNamesSelectSystemKinds)
{
    const struct
    {
        const char* value;
        int kind;
    } cases[] = {
        {"system::normal", 0},
        {"system::hand", 1},
        {"system::cross", 2},
        {"system::wait", 3},
        {"system::up", 4},
        {"system::size", 5},
        {"system::size_h", 6},
        {"system::size_v", 7},
        {"system::size_up_left", 8},
        {"system::size_up_right", 9},
        {"system::no", 10},
        {"system::working", 11},
        {"system::Ibeam", 12},
        {"system::open_hand", 13},
        {"system::ibeam", -1},
        {"system::Hand", -1},
        {"system::", -1},
        {"hand", -1},
        {"cursors/hand.png", -1},
        {"System::hand", -1},
        {"system::hand ", -1},
        {"", -1},
        {nullptr, -1},
    };
    // Only the exact lower-case prefix with a listed name matches: a changed case, a missing
    // prefix, a trailing space, an empty string or null all give -1.
    for (const auto& c : cases)
        EXPECT_EQ(CCursor::GetSystemCursorKind(c.value), c.kind) << (c.value ? c.value : "(null)");

    // Kind 12, from "system::Ibeam", creates a cursor of the I-beam shape; a null file name
    // creates no cursor.
    std::unique_ptr<CCursor> beam(CCursor::CreateSystemCursor(CCursor::GetSystemCursorKind("system::Ibeam")));
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->GetNativeCursor()->GetShape(), ECursorShape::IBeam);
    EXPECT_EQ(CCursor::CreateFromFile(nullptr), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
