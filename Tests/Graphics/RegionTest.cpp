/*
 * Checks CSimple2DRegion and two C2DGraphicsBase drawers through what they report and what they
 * draw. The region tests build regions by union, then check bounds, per-rectangle intersection,
 * offsetting a clone and whether the result is a single rectangle. The drawer tests attach
 * listeners that count size-changed and redraw notifications. They also draw onto a
 * CSurfaceFixture and count the pixels that were written.
 */
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/Simple2DRegion.h"
#include "Support/EventRecorders.h"
#include "support/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zephal::Graphics {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

TEST(Simple2DRegion, UnionIntersectionAndBounds)
{
    // A zero-size start is empty with zero bounds, and the first union below replaces it outright:
    // the bounds become (10,10,5,5), not a box stretched back to the origin.
    CSimple2DRegion region(C2DRectangle(0, 0, 0, 0));
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region.GetBounds(), C2DRectangle(0, 0, 0, 0));
    region.UnionWithRectangle(C2DRectangle(10, 10, 5, 5));
    EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 10, 5, 5));
    region.UnionWithRectangle(C2DRectangle(20, 12, 2, 1));
    // Bounds take the outer edges: right is max(15, 22) = 22 and bottom is max(15, 13) = 15,
    // giving (10,10,12,5).
    EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 10, 12, 5));

    EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(100, 100, 5, 5)).width, 0);
    // Intersection is taken per rectangle, not with the bounds. The first rectangle gives columns
    // 12..15 and rows 10..12, so (12,10,3,2). The second starts at row 12, shares no row with rows
    // 0..12 and adds nothing. The bounds alone would have given width 10.
    EXPECT_EQ(region.GetIntersectionBounds(C2DRectangle(12, 0, 10, 12)), C2DRectangle(12, 10, 3, 2));
    // Asking for an intersection leaves the region unchanged.
    EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 10, 12, 5));

    std::unique_ptr<ISimple2DRegion> copy(region.Clone());
    copy->Offset(C2DPoint(-10, 1));
    copy->IntersectWithRectangle(C2DRectangle(0, 0, 6, 100));
    // The offset moves the rectangles to (0,11,5,5) and (10,13,2,1); the cut at x 0..6 keeps the
    // first whole and drops the second.
    EXPECT_EQ(copy->GetBounds(), C2DRectangle(0, 11, 5, 5));
    // The clone is independent: editing it leaves the source's bounds alone.
    EXPECT_EQ(region.GetBounds(), C2DRectangle(10, 10, 12, 5));
    copy->IntersectWithRectangle(C2DRectangle(50, 50, 1, 1));
    EXPECT_TRUE(copy->IsEmpty());
}

// Whether a region is one rectangle, so that its bounds describe it whole.
TEST(Simple2DRegion, IsRectangleOnlyWhileItsBoundsAreTheWholeRegion)
{
    // One scenario: the rectangles united in order, an optional cut, and the expected IsRectangle
    // answer.
    struct CCase
    {
        const char* name;
        std::vector<C2DRectangle> united;
        C2DRectangle cut;  // intersected last, unless empty
        bool rectangle;
    };
    // An empty region counts as a rectangle. So does a union that tiles one, such as (0,0,10,5)
    // over (0,5,10,5) making (0,0,10,10), and so does a cut that leaves one piece or none.
    const CCase cases[] = {
        {"one rectangle", {C2DRectangle(10, 10, 5, 5)}, C2DRectangle(), true},
        {"empty", {C2DRectangle(0, 0, 0, 0)}, C2DRectangle(), true},
        {"two apart", {C2DRectangle(0, 0, 5, 5), C2DRectangle(20, 20, 5, 5)}, C2DRectangle(), false},
        {"an L", {C2DRectangle(0, 0, 10, 5), C2DRectangle(0, 5, 5, 5)}, C2DRectangle(), false},
        {"two that make one", {C2DRectangle(0, 0, 10, 5), C2DRectangle(0, 5, 10, 5)}, C2DRectangle(), true},
        {"two cut down to one",
         {C2DRectangle(0, 0, 5, 5), C2DRectangle(20, 20, 5, 5)},
         C2DRectangle(0, 0, 10, 10),
         true},
        {"two cut to nothing",
         {C2DRectangle(0, 0, 5, 5), C2DRectangle(20, 20, 5, 5)},
         C2DRectangle(50, 50, 1, 1),
         true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // front() needs at least one rectangle per case; it seeds the region and the rest are
        // united onto it.
        CSimple2DRegion region(c.united.front());
        for (std::size_t i = 1; i < c.united.size(); ++i)
            region.UnionWithRectangle(c.united[i]);
        if (c.cut.width > 0)
            region.IntersectWithRectangle(c.cut);
        EXPECT_EQ(region.IsRectangle(), c.rectangle);
        // A clone must give the same answer as its source.
        std::unique_ptr<ISimple2DRegion> copy(region.Clone());
        EXPECT_EQ(copy->IsRectangle(), c.rectangle);
    }
}

using TestSupport::CChangeCounter;
using CRedrawCounter = TestSupport::TArgChangeCounter<const Core::C2DRectangle&>;

TEST(C2DGraphicsBase, SetSizeEventRules)
{
    CColorDrawer drawer(CColor(1, 2, 3), false);
    CChangeCounter sizes;
    CRedrawCounter redraws;
    drawer.GetSizeChangedEvent().AddListener(&sizes);
    drawer.GetRedrawEvent().AddListener(&redraws);
    drawer.SetSize(C2DSize(-5, 10));
    // A negative width is clamped to 0 while the height is kept.
    EXPECT_EQ(drawer.GetSize(), C2DSize(0, 10));
    EXPECT_EQ(sizes.GetCount(), 1);
    drawer.SetSize(C2DSize(-5, 10));  // differs from the stored (0, 10)
    EXPECT_EQ(sizes.GetCount(), 2);
    // Only a size equal to the stored one fires no event, and no resize asks for a redraw.
    drawer.SetSize(C2DSize(0, 10));
    EXPECT_EQ(sizes.GetCount(), 2);
    EXPECT_EQ(redraws.GetCount(), 0);

    // Setting the colour it already has triggers no redraw.
    drawer.SetColor(CColor(1, 2, 3));
    EXPECT_EQ(redraws.GetCount(), 0);
    drawer.SetColor(CColor(4, 5, 6));
    EXPECT_EQ(redraws.GetCount(), 1);
    // The redraw rectangle covers the whole stored size from the origin, even when the width is 0.
    EXPECT_EQ(redraws.GetLast(), C2DRectangle(0, 0, 0, 10));
}

TEST(C2DGraphicsBase, ColourDrawerFillsTheRegionBounds)
{
    GraphicsTest::CSurfaceFixture fixture(10, 10);
    CColorDrawer drawer(CColor(0, 0, 255), true);
    drawer.SetSize(C2DSize(3, 3));
    const CSimple2DRegion region(C2DRectangle(2, 3, 4, 5));
    drawer.Draw(*fixture.surface, &region);
    // The fill follows the region's bounds, not the drawer's 3 x 3 size: 4 x 5 = 20 pixels over
    // columns 2..5 and rows 3..7, so (5,7) is the last pixel filled.
    EXPECT_EQ(fixture.Touched().size(), 20u);
    EXPECT_EQ(fixture.Word(5, 7), 0xFF0000FFu);
    // The hit test succeeds even far outside the drawer's size.
    EXPECT_TRUE(drawer.HitTest(C2DPoint(100, 100)));
    EXPECT_FALSE(drawer.IsTransparent());
}

TEST(C2DGraphicsBase, RectangleOutlineAlongTheEdges)
{
    struct CCase
    {
        C2DSize size;
        std::size_t touched;
    };
    // A zero width or height draws nothing; a 4 x 3 outline touches its 12 pixels less the 2
    // inside the border, 10.
    const CCase cases[] = {{{0, 0}, 0}, {{5, 0}, 0}, {{4, 3}, 10}};
    for (const CCase& c : cases) {
        GraphicsTest::CSurfaceFixture fixture(6, 6);
        C2DRectangleGraphics outline;
        outline.SetSize(c.size);
        outline.Draw(*fixture.surface, nullptr);
        EXPECT_EQ(fixture.Touched().size(), c.touched) << c.size.width;
        // The outline is not hit at (1,1) for any size, even though for 4 x 3 that point lies
        // inside the border.
        EXPECT_FALSE(outline.HitTest(C2DPoint(1, 1)));
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Graphics
