#include "GUI/LightWidget.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"
#include "Support/RecordingSurface.h"
#include "support/FakeHost.h"
#include "support/PngOutput.h"
#include "support/TestWidgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using Graphics::CSimple2DRegion;
using TestSupport::CDrawCall;
using TestSupport::CRecordingSurface;

const CColor kRed(255, 0, 0);
const CColor kGreen(0, 255, 0);
const CColor kBlue(0, 0, 255);
const CColor kWhite(255, 255, 255);

GUI::CLightWidget::CRecursiveGraphics& RecursiveOf(GUI::CLightWidget& widget)
{
    return dynamic_cast<GUI::CLightWidget::CRecursiveGraphics&>(*widget.GetRecursiveGraphics());
}

void Draw(GUI::CLightWidget& widget, Graphics::IDrawSurface& surface, const C2DRectangle* region)
{
    std::unique_ptr<CSimple2DRegion> shape(region != nullptr ? new CSimple2DRegion(*region) : nullptr);
    widget.GetRecursiveGraphics()->Draw(surface, shape.get());
}

// A root of 200 x 100 (red) with a child A at (20, 10) of 80 x 60 (green) holding a grandchild at
// (10, 10) of 30 x 30 (blue), and a child B at (150, 50) of 40 x 40 (white).
class LightWidgetDrawing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root.AddChild(&a, false);
        a.AddChild(&grandchild, false);
        root.AddChild(&b, false);
    }
    void TearDown() override
    {
        grandchild.SetParent(nullptr, false);
        root.RemoveAllChildren();
    }

    CTestWidget root{{0, 0}, {200, 100}, kRed};
    CTestWidget a{{20, 10}, {80, 60}, kGreen};
    CTestWidget grandchild{{10, 10}, {30, 30}, kBlue};
    CTestWidget b{{150, 50}, {40, 40}, kWhite};
};

TEST_F(LightWidgetDrawing, ThreeLevelsDrawnClippedAndOffsetAndChildrenOutsideNeverAsked)
{
    CRecordingSurface surface;
    const C2DRectangle region(0, 0, 60, 40);
    Draw(root, surface, &region);

    EXPECT_EQ(surface.Describe(), "FillRectangle (0,0,60,40) colour 255,0,0 clip (0,0,60,40) origin (0,0)\n"
                                  "FillRectangle (0,0,40,30) colour 0,255,0 clip (20,10,40,30) origin (20,10)\n"
                                  "FillRectangle (0,0,30,20) colour 0,0,255 clip (30,20,30,20) origin (30,20)\n");
    EXPECT_EQ(b.drawer.GetDrawCount(), 0);
    EXPECT_EQ(surface.GetStateDepth(), 0);
    EXPECT_EQ(surface.GetTranslation(), C2DPoint(0, 0));
}

// A region of two rectangles is handed down as it is, not as its bounds: the bounds (0, 0, 160, 60)
// meet the grandchild, the rectangles do not.
TEST_F(LightWidgetDrawing, ARegionOfSeveralRectanglesReachesOnlyTheChildrenItMeets)
{
    CRecordingSurface surface;
    CSimple2DRegion region(C2DRectangle(0, 0, 25, 15));
    region.UnionWithRectangle(C2DRectangle(150, 50, 10, 10));
    root.GetRecursiveGraphics()->Draw(surface, &region);

    // Each test drawer fills the bounds of the part it is given.
    EXPECT_EQ(surface.Describe(), "FillRectangle (0,0,160,60) colour 255,0,0 clip (0,0,160,60) origin (0,0)\n"
                                  "FillRectangle (0,0,5,5) colour 0,255,0 clip (20,10,5,5) origin (20,10)\n"
                                  "FillRectangle (0,0,10,10) colour 255,255,255 clip (150,50,10,10) origin (150,50)\n");
    EXPECT_EQ(grandchild.drawer.GetDrawCount(), 0);
    EXPECT_EQ(surface.GetStateDepth(), 0);
}

TEST_F(LightWidgetDrawing, WithoutRegionEverythingAndHiddenChildrenSkipped)
{
    CRecordingSurface surface;
    a.SetVisible(false);
    Draw(root, surface, nullptr);
    EXPECT_EQ(surface.Describe(), "FillRectangle (0,0,200,100) colour 255,0,0 clip (0,0,200,100) origin (0,0)\n"
                                  "FillRectangle (0,0,40,40) colour 255,255,255 clip (150,50,40,40) origin (150,50)\n");
    EXPECT_EQ(grandchild.drawer.GetDrawCount(), 0);

    surface.ClearCalls();
    root.SetVisible(false);
    Draw(root, surface, nullptr);
    EXPECT_TRUE(surface.GetCalls().empty());
    EXPECT_EQ(surface.GetSaveCount(), 2);  // the hidden root did not even save the state
}

TEST_F(LightWidgetDrawing, OpacityChoosesStraightDrawingOrTheCache)
{
    const struct
    {
        float opacity;
        bool straight;  // drawn onto the surface itself
        int alpha;      // else copied from the cache at this alpha
    } cases[] = {{1.0f, true, 255}, {0.999f, true, 255}, {0.998f, false, 254}, {0.5f, false, 128}, {0.0f, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        a.SetOpacity(c.opacity);
        EXPECT_EQ(a.IsTransparent(), c.opacity < 1.0f);
        CRecordingSurface surface;
        a.drawer.surfaces.clear();
        Draw(a, surface, nullptr);
        ASSERT_EQ(a.drawer.surfaces.size(), 1u);
        EXPECT_EQ(a.drawer.surfaces[0] == &surface, c.straight);
        const std::vector<CDrawCall> copies = surface.GetCallsNamed("DrawBitmapAlpha");
        if (c.straight) {
            EXPECT_TRUE(copies.empty());
        } else {
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].alpha, c.alpha);
            EXPECT_EQ(copies[0].rect, C2DRectangle(0, 0, 80, 60));
            EXPECT_EQ(grandchild.drawer.surfaces.back(), a.drawer.surfaces[0]);  // the subtree went into the cache
        }
    }
}

TEST_F(LightWidgetDrawing, TheCacheCopyIsLimitedToTheRegion)
{
    a.SetOpacity(0.5f);
    CRecordingSurface surface;
    const C2DRectangle region(30, 20, 100, 100);  // in root coordinates
    Draw(root, surface, &region);
    const std::vector<CDrawCall> copies = surface.GetCallsNamed("DrawBitmapAlpha");
    ASSERT_EQ(copies.size(), 1u);
    // The scratch holds only the part drawn: it is copied from its top-left corner.
    EXPECT_EQ(copies[0].from, C2DPoint(0, 0));
    EXPECT_EQ(copies[0].to, C2DPoint(10, 10));
    EXPECT_EQ(copies[0].rect, C2DRectangle(0, 0, 70, 50));
    EXPECT_EQ(copies[0].origin, C2DPoint(20, 10));
}

TEST_F(LightWidgetDrawing, ABufferedWidgetDrawsItsSubtreeOnceUntilADescendantIsInvalidated)
{
    CFakeHost host;
    root.SetHost(&host, nullptr);
    a.SetBuffered(true);
    CRecordingSurface surface;
    Draw(root, surface, nullptr);
    Draw(root, surface, nullptr);
    EXPECT_EQ(a.drawer.GetDrawCount(), 1);
    EXPECT_EQ(grandchild.drawer.GetDrawCount(), 1);
    EXPECT_EQ(root.drawer.GetDrawCount(), 2);
    const std::vector<CDrawCall> copies = surface.GetCallsNamed("DrawBitmap");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].rect, C2DRectangle(0, 0, 80, 60));
    EXPECT_FALSE(RecursiveOf(a).IsDirty());

    grandchild.InvalidateAll();
    EXPECT_TRUE(RecursiveOf(a).IsDirty());
    Draw(root, surface, nullptr);
    EXPECT_EQ(a.drawer.GetDrawCount(), 2);
    EXPECT_EQ(grandchild.drawer.GetDrawCount(), 2);

    a.drawer.SetSize({60, 60});  // a new size: a new cache
    Draw(root, surface, nullptr);
    EXPECT_EQ(a.drawer.GetDrawCount(), 3);
    a.SetBuffered(false);
    Draw(root, surface, nullptr);
    EXPECT_EQ(a.drawer.GetDrawCount(), 4);
    EXPECT_EQ(a.drawer.surfaces.back(), &surface);
    root.SetHost(nullptr, nullptr);
}

TEST_F(LightWidgetDrawing, ACacheSurfaceThatCannotBeMadeLeavesDirty)
{
    // No bitmap this size can be made, so the cache has no pixels to draw into.
    a.drawer.SetSize({100000, 100000});
    a.SetOpacity(0.5f);
    CRecordingSurface surface;
    Draw(a, surface, nullptr);
    EXPECT_EQ(a.drawer.GetDrawCount(), 0);
    EXPECT_TRUE(RecursiveOf(a).IsDirty());
    EXPECT_EQ(surface.GetCallsNamed("DrawBitmapAlpha").size(), 1u);
    EXPECT_EQ(surface.GetStateDepth(), 0);

    a.drawer.SetSize({80, 60});  // the next draw tries again
    Draw(a, surface, nullptr);
    EXPECT_EQ(a.drawer.GetDrawCount(), 1);
    EXPECT_FALSE(RecursiveOf(a).IsDirty());
}

TEST_F(LightWidgetDrawing, RecursiveGraphicsForwardsSizeAndTransparency)
{
    Graphics::I2DGraphics& graphics = *a.GetRecursiveGraphics();
    EXPECT_EQ(graphics.GetSize(), C2DSize(80, 60));
    graphics.SetSize({10, 20});
    EXPECT_EQ(a.drawer.GetSize(), C2DSize(10, 20));
    EXPECT_EQ(a.GetSize(), C2DSize(10, 20));
    EXPECT_EQ(&graphics.GetSizeChangedEvent(), &a.drawer.GetSizeChangedEvent());
    a.SetOpacity(0.5f);
    EXPECT_FALSE(graphics.IsTransparent());  // the opacity is not the drawer's
    a.drawer.SetTransparent(true);
    EXPECT_TRUE(graphics.IsTransparent());
}

// Draws the tree on a real bitmap: a white root, a half-transparent red child holding an opaque
// blue grandchild, and a buffered green child partly over it.
TEST(LightWidgetPicture, TranslucentAndBufferedChildrenOnABitmap)
{
    CTestWidget root({0, 0}, {160, 100}, kWhite);
    CTestWidget translucent({10, 10}, {80, 60}, kRed);
    CTestWidget inner({20, 20}, {20, 20}, kBlue);
    CTestWidget buffered({70, 40}, {60, 50}, kGreen);
    root.AddChild(&translucent, false);
    translucent.AddChild(&inner, false);
    root.AddChild(&buffered, false);
    translucent.SetOpacity(0.5f);
    buffered.SetBuffered(true);

    Graphics::CDIBBitmap bitmap(C2DSize(160, 100), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    root.GetRecursiveGraphics()->Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(WritePng(bitmap, "light-widget-tree.png").empty());

    EXPECT_EQ(PixelAt(bitmap, 5, 5), 0xFFFFFFFFu);     // the root
    EXPECT_EQ(PixelAt(bitmap, 15, 15), 0xFFFF7F7Fu);   // red at 128/255 over white
    EXPECT_EQ(PixelAt(bitmap, 35, 35), 0xFF7F7FFFu);   // blue at 128/255 over white
    EXPECT_EQ(PixelAt(bitmap, 100, 60), 0xFF00FF00u);  // the buffered child, opaque
    EXPECT_EQ(PixelAt(bitmap, 75, 45), 0xFF00FF00u);   // drawn above the translucent one
    EXPECT_EQ(PixelAt(bitmap, 150, 95), 0xFFFFFFFFu);
    inner.SetParent(nullptr, false);
    root.RemoveAllChildren();
}

// A translucent widget drawn a part at a time (each part through a scratch of that part's size)
// gives the pixels of one whole draw.
TEST(LightWidgetPicture, ATranslucentTreeDrawnInPartsMatchesTheWholeDraw)
{
    CTestWidget root({0, 0}, {160, 100}, kWhite);
    CTestWidget translucent({10, 10}, {120, 80}, kRed);
    CTestWidget inner({20, 20}, {70, 40}, kBlue);
    root.AddChild(&translucent, false);
    translucent.AddChild(&inner, false);
    translucent.SetOpacity(0.5f);
    inner.SetOpacity(0.75f);
    const auto draw = [&root](Graphics::CDIBBitmap& bitmap, const std::vector<C2DRectangle>& parts) {
        std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
        ASSERT_NE(surface, nullptr);
        for (const C2DRectangle& part : parts) {
            const Graphics::CSimple2DRegion region(part);
            root.GetRecursiveGraphics()->Draw(*surface, &region);
        }
    };
    Graphics::CDIBBitmap whole(C2DSize(160, 100), 32);
    draw(whole, {C2DRectangle(0, 0, 160, 100)});
    Graphics::CDIBBitmap parts(C2DSize(160, 100), 32);
    draw(parts, {C2DRectangle(0, 0, 47, 33), C2DRectangle(47, 0, 113, 33), C2DRectangle(0, 33, 160, 29),
                 C2DRectangle(0, 62, 71, 38), C2DRectangle(71, 62, 89, 38)});
    EXPECT_EQ(PixelAt(whole, 15, 15), 0xFFFF7F7Fu);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(PixelAt(parts, x, y), PixelAt(whole, x, y)) << x << "," << y;
    inner.SetParent(nullptr, false);
    root.RemoveAllChildren();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
