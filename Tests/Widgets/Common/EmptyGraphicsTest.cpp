/*
 * Checks that the empty graphics hit only inside their half-open rectangle when both flags are
 * set, never hit at zero or negative size, report transparency by their flags, and issue no
 * drawing calls.
 */
#include "Widgets/Common/EmptyGraphics.h"
#include "Support/RecordingSurface.h"

#include <gtest/gtest.h>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;

TEST(EmptyGraphics, HitOverItsWholeRectangleWithoutTheRightAndBottomEdges)
{
    C2DEmptyGraphics empty(true, true);
    empty.SetSize(C2DSize(30, 20));
    const struct
    {
        C2DPoint point;
        bool hit;
    } cases[] = {{{0, 0}, true},   {{29, 19}, true}, {{30, 0}, false}, {{0, 20}, false},
                 {{-1, 5}, false}, {{5, -1}, false}, {{15, 10}, true}, {{30, 20}, false}};
    // At 30 by 20 the hit area is x 0 to 29 and y 0 to 19, so (29, 19) hits while (30, 0), (0, 20)
    // and negative coordinates miss.
    for (const auto& c : cases)
        EXPECT_EQ(empty.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
    EXPECT_TRUE(empty.IsTransparent());

    // With both flags false, the same size neither hits nor reports itself transparent.
    C2DEmptyGraphics notHit(false, false);
    notHit.SetSize(C2DSize(30, 20));
    EXPECT_FALSE(notHit.HitTest({0, 0}));
    EXPECT_FALSE(notHit.IsTransparent());
}

TEST(EmptyGraphics, NeverHitAtZeroSize)
{
    C2DEmptyGraphics empty(true, true);
    EXPECT_FALSE(empty.HitTest({0, 0}));
    empty.SetSize(C2DSize(0, 10));
    EXPECT_FALSE(empty.HitTest({0, 0}));
    empty.SetSize(C2DSize(-4, -4));
    EXPECT_FALSE(empty.HitTest({0, 0}));
}

TEST(EmptyGraphics, DrawsNothing)
{
    C2DEmptyGraphics empty(true, true);
    empty.SetSize(C2DSize(30, 20));
    TestSupport::CRecordingSurface surface;
    empty.Draw(surface, nullptr);
    EXPECT_TRUE(surface.GetCalls().empty());
    EXPECT_EQ(surface.GetSaveCount(), 0);
    EXPECT_EQ(surface.GetTranslation(), C2DPoint(0, 0));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
