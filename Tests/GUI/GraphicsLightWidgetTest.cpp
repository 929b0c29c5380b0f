/*
 * Tests the light widgets that draw through a graphics object. A drawer widget deletes its drawer
 * only when the constructor's second argument is 1, invalidates its host on resizes and colour
 * changes, and shows nothing without a drawer. A bitmap widget with no image draws and hit-tests
 * nothing, and with an image it tiles that image onto a bitmap. Draw calls are seen through a
 * recording surface, invalidations through a fake host's list, and results through pixels read
 * back afterwards.
 */
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/Image.h"
#include "Graphics/SharedBitmap.h"
#include "Support/RecordingSurface.h"
#include "support/FakeHost.h"
#include "support/PngOutput.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using GUI::LightWidgets::CBitmapLightWidget;
using GUI::LightWidgets::CGraphicsLightWidget;

// A colour drawer that counts its destructions.
class CCountedColorDrawer : public Graphics::CColorDrawer
{
public:
    // The count is held by reference, so it must outlive every drawer built on it; both drawers in
    // the first test share one.
    CCountedColorDrawer(int& destroyed) : CColorDrawer(CColor(0, 0, 255), true), m_Destroyed(destroyed) {}
    ~CCountedColorDrawer() override { ++m_Destroyed; }

private:
    int& m_Destroyed;
};

TEST(GraphicsLightWidget, DeletesAnOwnedDrawerOnceAndKeepsAnUnownedOne)
{
    int destroyed = 0;
    delete new CGraphicsLightWidget(new CCountedColorDrawer(destroyed), 1);
    EXPECT_EQ(destroyed, 1);

    CCountedColorDrawer kept(destroyed);
    // With 0 the widget must leave the drawer alone; kept lives on the stack, and the count stays
    // at 1 from the owned drawer.
    delete new CGraphicsLightWidget(&kept, 0);
    EXPECT_EQ(destroyed, 1);
    kept.SetSize({4, 4});  // alive and usable, without the widget's listeners
    kept.SetColor(CColor(1, 1, 1));
    EXPECT_EQ(kept.GetSize(), C2DSize(4, 4));

    CGraphicsLightWidget empty(nullptr, 1);  // no drawer: nothing drawn, never hit
    TestSupport::CRecordingSurface surface;
    empty.GetRecursiveGraphics()->Draw(surface, nullptr);
    EXPECT_TRUE(surface.GetCalls().empty());
    EXPECT_FALSE(empty.GetRecursiveGraphics()->HitTest({0, 0}));
}

TEST(GraphicsLightWidget, AColourChangeRedrawsAndAResizeInvalidatesTheNewSize)
{
    CFakeHost host;
    auto* drawer = new Graphics::CColorDrawer(CColor(0, 0, 0), true);
    CGraphicsLightWidget widget(drawer, 1);
    widget.SetHost(&host, nullptr);
    widget.SetSize({30, 20});
    // The resize invalidates the whole new area as x, y, width, height; a real colour change then
    // appends that same rectangle once more.
    EXPECT_EQ(host.invalidated, (std::vector<C2DRectangle>{{0, 0, 30, 20}}));
    drawer->SetColor(CColor(9, 9, 9));
    EXPECT_EQ(host.invalidated.size(), 2u);
    EXPECT_EQ(host.invalidated.back(), C2DRectangle(0, 0, 30, 20));
    drawer->SetColor(CColor(9, 9, 9));  // the same colour: nothing
    EXPECT_EQ(host.invalidated.size(), 2u);
}

TEST(BitmapLightWidget, WithoutAnImageDrawsNothingAndIsNeverHit)
{
    CBitmapLightWidget widget;
    widget.SetSize({20, 20});
    TestSupport::CRecordingSurface surface;
    widget.GetRecursiveGraphics()->Draw(surface, nullptr);
    // Any recorded call fails the test and describes itself, so the failure shows what was drawn.
    for (const auto& call : surface.GetCalls())
        ADD_FAILURE() << call.Describe();
    for (const int mode : {Graphics::CImageGraphics::kPlain, Graphics::CImageGraphics::kTile}) {
        widget.GetGraphics()->SetDrawMode(mode);
        EXPECT_FALSE(widget.HitTest({0, 0}));
        EXPECT_FALSE(widget.GetRecursiveGraphics()->HitTest({10, 10}));
    }
    EXPECT_TRUE(widget.IsTransparent());
}

TEST(BitmapLightWidget, DrawsItsImageOnABitmap)
{
    Graphics::CDIBBitmap source(C2DSize(16, 16), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> paint(source.CreateDrawSurface());
        paint->SetFillColor(CColor(255, 128, 0));
        paint->FillRectangle(C2DRectangle(0, 0, 16, 16));
        paint->SetFillColor(CColor(0, 0, 160));
        // Orange fills the 16 x 16 source, then an 8 x 8 blue square covers 4 to 11 on both axes.
        paint->FillRectangle(C2DRectangle(4, 4, 8, 8));
    }
    // The cast gives null when the image is not an ISharedImage, and the assertion stops there
    // before the widget uses it.
    std::unique_ptr<Graphics::ISharedImage> image(dynamic_cast<Graphics::ISharedImage*>(source.CreateImage()));
    ASSERT_NE(image, nullptr);

    CBitmapLightWidget widget;
    widget.GetGraphics()->SetImage(*image, nullptr);
    widget.GetGraphics()->SetDrawMode(Graphics::CImageGraphics::kTile);
    widget.SetSize({40, 24});
    EXPECT_TRUE(widget.HitTest({39, 23}));

    Graphics::CDIBBitmap canvas(C2DSize(40, 24), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    widget.GetRecursiveGraphics()->Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(WritePng(canvas, "bitmap-light-widget-tiled.png").empty());
    // (1, 1) is in the first tile's orange border; (22, 6) and (38, 22) lie 6 pixels into the
    // tiles at the second column and at the third column of the second row, inside their blue
    // squares.
    EXPECT_EQ(PixelAt(canvas, 1, 1), 0xFFFF8000u);
    EXPECT_EQ(PixelAt(canvas, 16 + 6, 6), 0xFF0000A0u);  // the second tile's centre
    EXPECT_EQ(PixelAt(canvas, 32 + 6, 16 + 6), 0xFF0000A0u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
