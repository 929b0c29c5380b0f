/*
 * Tests the surface colour map drawer. CMapFixture builds a capture surface from a function, a
 * viewer over that surface and a CGUISurfaceColorMapDrawer over the viewer. Its Draw records the
 * single stretch the drawer makes: the cell bitmap, the source rectangle in cells and the
 * destination rectangle in pixels. Cases check how the cell grid follows the sample rate and
 * stepped axes, the image orientation and colour clamping, which setters notify and redraw,
 * redraws on surface and viewer changes, extra pixels under zoom, degenerate grids, the owning
 * widget, a picture, and that a destroyed drawer stops listening.
 */
#include "Widgets/Curves/SurfaceColorMap.h"

#include "Support/EventRecorders.h"
#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/DrawingProbes.h"
#include "support/PlotFunctions.h"
#include "support/RedrawRecorder.h"

#include "Graphics/DrawSurface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using TestSupport::CChangeCounter;
using TestSupport::PixelAt;
using WidgetsTest::CLambdaSurface;
using WidgetsTest::CRedrawRecorder;
using WidgetsTest::CStretch;
using WidgetsTest::CStretchProbe;
using WidgetsTest::RealAxis;
using WidgetsTest::StepAxis;

// A surface over [0, 1] x [0, 1] (unless other axes are given) with values over [0, 1], a viewer
// and a drawer over it.
struct CMapFixture
{
    // Members are initialised in declaration order. The surface therefore exists before the viewer
    // built on it, and the viewer before the drawer. They are destroyed in the reverse order.
    explicit CMapFixture(std::function<float(float, float)> f, const Objects::CParamInfo& x = RealAxis(0, 1),
                         const Objects::CParamInfo& y = RealAxis(0, 1))
        : surface(MakeSurface(std::move(f), x, y)), viewer(*surface), drawer(viewer)
    {
    }

    // The x and y axes come from the arguments. The z axis is always [0, 1] named "z", so the
    // fixture's values of 0 and 1 map to the low and high colours.
    static std::unique_ptr<Objects::CCaptureSurface>
    MakeSurface(std::function<float(float, float)> f, const Objects::CParamInfo& x, const Objects::CParamInfo& y)
    {
        auto made = std::make_unique<Objects::CCaptureSurface>();
        made->GetSurfaceInfo().SetXInfo(x);
        made->GetSurfaceInfo().SetYInfo(y);
        made->GetSurfaceInfo().SetZInfo(RealAxis(0, 1, "z"));
        made->Set(CLambdaSurface(std::move(f)));
        return made;
    }

    // Draws on a fresh probe; the stretch made, or an empty one when none was.
    CStretch Draw()
    {
        // A fresh probe on each call keeps earlier draws out of the counts. The fixture keeps it
        // so that tests can inspect its calls afterwards.
        probe = std::make_unique<CStretchProbe>();
        drawer.Draw(*probe, nullptr);
        return probe->GetStretches().empty() ? CStretch{} : probe->GetStretches().back();
    }

    std::unique_ptr<Objects::CCaptureSurface> surface;
    Controls::CSurfaceViewer viewer;
    CGUISurfaceColorMapDrawer drawer;
    std::unique_ptr<CStretchProbe> probe;
};

// A constant mid-range value, for cases where the colours do not matter.
float Level(float, float)
{
    return 0.5f;
}

TEST(SurfaceColorMap, CellCountsFollowTheSampleRateTruncated)
{
    const struct
    {
        float rate;
        C2DSize cells;
    } cases[] = {{1.0f, {200, 100}}, {0.5f, {100, 50}}, {0.75f, {150, 75}}, {0.749f, {149, 74}}, {2.0f, {400, 200}}};
    for (const auto& c : cases) {
        CMapFixture fixture(Level);
        fixture.drawer.SetSize(C2DSize(200, 100));
        fixture.drawer.SetSampleRate(c.rate);
        EXPECT_EQ(fixture.drawer.GetCellCounts(), c.cells) << c.rate;
        const CStretch stretch = fixture.Draw();
        // The whole cell grid is stretched over the whole drawer.
        EXPECT_EQ(stretch.source, C2DRectangle(0, 0, c.cells.width, c.cells.height)) << c.rate;
        EXPECT_EQ(stretch.destination, C2DRectangle(0, 0, 200, 100)) << c.rate;
    }
}

TEST(SurfaceColorMap, SteppedAxesGiveOneCellPerPosition)
{
    CMapFixture columns(Level, StepAxis(11), RealAxis(0, 1));
    columns.drawer.SetSize(C2DSize(300, 100));
    // Eleven x positions give 11 columns, whatever the 300-pixel width. The rows still follow the
    // height.
    EXPECT_EQ(columns.Draw().source, C2DRectangle(0, 0, 11, 100));

    // More y positions than rows: the cache grows to hold them all.
    CMapFixture rows(Level, RealAxis(0, 1), StepAxis(500));
    rows.drawer.SetSize(C2DSize(200, 100));
    const CStretch stretch = rows.Draw();
    EXPECT_EQ(stretch.source, C2DRectangle(0, 0, 200, 500));
    ASSERT_NE(stretch.bitmap, nullptr);
    // The bitmap itself is 500 rows tall, not just the source rectangle.
    EXPECT_EQ(stretch.bitmap->GetSize(), C2DSize(200, 500));
}

TEST(SurfaceColorMap, TheImageIsUprightAndValuesPastTheRangeTakeTheEndColours)
{
    // The value is y, then 2y - 0.5: below the range at the bottom, above it at the top.
    CMapFixture fixture([](float, float y) { return y; });
    fixture.drawer.SetSize(C2DSize(4, 5));
    fixture.drawer.SetLowColor(CColor(255, 0, 0));
    fixture.drawer.SetHighColor(CColor(0, 0, 255));
    CStretch stretch = fixture.Draw();
    ASSERT_NE(stretch.bitmap, nullptr);
    for (int x = 0; x < 4; ++x) {
        // With the low colour red and the high colour blue, value 0 must give pure red. The pixel
        // words are read as alpha, red, green, blue from the top byte down.
        EXPECT_EQ(PixelAt(*stretch.bitmap, x, 4), 0xFFFF0000u) << x;  // y position 0 at the bottom row
        EXPECT_EQ(PixelAt(*stretch.bitmap, x, 0), 0xFF0000FFu) << x;  // 1 at the top
        EXPECT_EQ(PixelAt(*stretch.bitmap, x, 2), 0xFF00FF00u) << x;  // halfway: green
    }
    // Taking rows 0 to 4 as y = 1, 0.75, 0.5, 0.25 and 0, the values are 2.5, 1.5, 0.5, -0.5 and
    // -1.5. So rows 0 and 1 clamp to blue, rows 3 and 4 clamp to red, and row 2 stays green. The
    // 0.0f * x term only uses the argument.
    fixture.surface->Set(CLambdaSurface([](float x, float y) { return 4.0f * y - 1.5f + 0.0f * x; }));
    stretch = fixture.Draw();
    for (const int row : {0, 1})
        EXPECT_EQ(PixelAt(*stretch.bitmap, 1, row), 0xFF0000FFu) << row;
    for (const int row : {3, 4})
        EXPECT_EQ(PixelAt(*stretch.bitmap, 1, row), 0xFFFF0000u) << row;
    // x position 0 at the left.
    fixture.surface->Set(CLambdaSurface([](float x, float) { return x; }));
    stretch = fixture.Draw();
    EXPECT_EQ(PixelAt(*stretch.bitmap, 0, 2), 0xFFFF0000u);
    EXPECT_EQ(PixelAt(*stretch.bitmap, 3, 2), 0xFF0000FFu);
}

TEST(SurfaceColorMap, SettersNotifyAndRedrawOnlyWhenTheyChangeSomething)
{
    CMapFixture fixture(Level);
    fixture.drawer.SetSize(C2DSize(20, 10));
    CRedrawRecorder redraws(fixture.drawer);
    CChangeCounter settings;
    fixture.drawer.GetSettingsChangedEvent().AddListener(&settings);
    // These calls restate the defaults: black, white, rate 1 and no anti-aliasing. A NaN rate is
    // also treated as no change.
    const std::function<void()> unchanged[] = {
        [&] { fixture.drawer.SetLowColor(CColor(0, 0, 0)); },
        [&] { fixture.drawer.SetHighColor(CColor(255, 255, 255)); },
        [&] { fixture.drawer.SetSampleRate(1.0f); },
        [&] { fixture.drawer.SetSampleRate(std::nanf("")); },
        [&] { fixture.drawer.SetAntiAlias(false); },
    };
    for (const auto& set : unchanged)
        set();
    EXPECT_EQ(settings.GetCount(), 0);
    EXPECT_EQ(redraws.GetCount(), 0);
    const std::function<void()> changed[] = {
        [&] { fixture.drawer.SetLowColor(CColor(0, 0, 1)); },
        [&] { fixture.drawer.SetHighColor(CColor(255, 255, 0)); },
        [&] { fixture.drawer.SetSampleRate(0.5f); },
        [&] { fixture.drawer.SetAntiAlias(true); },
    };
    for (const auto& set : changed)
        set();
    // Each of the four real changes fires the settings event once and redraws once.
    EXPECT_EQ(settings.GetCount(), 4);
    EXPECT_EQ(redraws.GetCount(), 4);
    for (const C2DRectangle& rect : redraws.GetRects())
        EXPECT_EQ(rect, C2DRectangle(0, 0, 20, 10));
    EXPECT_EQ(fixture.drawer.GetSampleRate(), 0.5f);
    EXPECT_TRUE(fixture.drawer.IsAntiAliased());
    fixture.drawer.GetSettingsChangedEvent().RemoveListener(&settings);
}

TEST(SurfaceColorMap, SurfaceAndDisplayChangesRedrawTheWholeMap)
{
    CMapFixture fixture(Level);
    fixture.drawer.SetSize(C2DSize(20, 10));
    CRedrawRecorder redraws(fixture.drawer);
    // Replacing the surface's values redraws once. The two viewer changes after it redraw once
    // each.
    fixture.surface->Set(CLambdaSurface([](float x, float) { return x; }));
    EXPECT_EQ(redraws.GetCount(), 1);
    fixture.viewer.GetZViewerConfig().SetReverse(true);
    fixture.viewer.GetYViewerConfig().SetOffset(0.25f);
    EXPECT_EQ(redraws.GetCount(), 3);
    for (const C2DRectangle& rect : redraws.GetRects())
        EXPECT_EQ(rect, C2DRectangle(0, 0, 20, 10));
}

TEST(SurfaceColorMap, ExtraPixelsFollowTheZoomAndTheSize)
{
    CMapFixture fixture(Level);
    fixture.drawer.SetSize(C2DSize(200, 100));
    CChangeCounter extra;
    fixture.drawer.GetExtraPixelsChangedEventProvider().AddListener(&extra);
    // Extra pixels are (zoom - 1) times the size on that axis. Zoom 2 on a width of 200 gives 200,
    // and zoom 1.5 on a height of 100 gives 50.
    fixture.viewer.GetXViewerConfig().SetZoom(2.0f);
    EXPECT_EQ(fixture.drawer.GetXExtraPixels(), 200.0f);
    EXPECT_EQ(fixture.drawer.GetYExtraPixels(), 0.0f);
    EXPECT_EQ(extra.GetCount(), 1);
    fixture.viewer.GetYViewerConfig().SetZoom(1.5f);
    EXPECT_EQ(fixture.drawer.GetYExtraPixels(), 50.0f);
    // Resizing alone changes the extra pixels: zoom 2 on a width of 300 gives 300. This is the
    // third notice, after the two zooms.
    fixture.drawer.SetSize(C2DSize(300, 100));
    EXPECT_EQ(fixture.drawer.GetXExtraPixels(), 300.0f);
    EXPECT_EQ(extra.GetCount(), 3);
    fixture.viewer.GetXViewerConfig().SetOffset(0.5f);  // not a zoom
    EXPECT_EQ(extra.GetCount(), 3);
    fixture.drawer.GetExtraPixelsChangedEventProvider().RemoveListener(&extra);
}

TEST(SurfaceColorMap, FewerThanTwoCellsDrawNothing)
{
    CMapFixture fixture(Level);
    fixture.drawer.SetSize(C2DSize(200, 100));
    // Rate 0.005 gives 1 x 0 cells, and rates 0 and -1 give none. With fewer than two cells along
    // an axis, nothing at all is drawn.
    for (const float rate : {0.0f, 0.005f, -1.0f}) {
        fixture.drawer.SetSampleRate(rate);
        fixture.Draw();
        EXPECT_TRUE(fixture.probe->GetCalls().empty()) << rate;
    }
    fixture.drawer.SetSampleRate(1.0f);
    // One pixel wide at rate 1 leaves a single column, which again draws nothing.
    fixture.drawer.SetSize(C2DSize(1, 100));
    fixture.Draw();
    EXPECT_TRUE(fixture.probe->GetCalls().empty());
    // Even without drawing, the map takes hits and is opaque.
    EXPECT_TRUE(fixture.drawer.HitTest({0, 0}));
    EXPECT_FALSE(fixture.drawer.IsTransparent());
}

TEST(SurfaceColorMap, TheWidgetOwnsItsViewerAndIsNotMouseSensitive)
{
    const std::unique_ptr<Objects::CCaptureSurface> named =
        CMapFixture::MakeSurface([](float x, float y) { return x * y; }, StepAxis(4), RealAxis(0, 1));
    Objects::CCaptureSurface placeholder;
    // The widget starts on a placeholder surface. Connecting its viewer to another surface has to
    // redraw it.
    CGUISurfaceColorMap map(placeholder);
    EXPECT_FALSE(map.IsMouseSensitive());
    map.SetSize(C2DSize(40, 30));
    CRedrawRecorder redraws(*map.GetGraphics());
    map.GetViewer().Connect(*named);
    EXPECT_GE(redraws.GetCount(), 1);
    CStretchProbe probe;
    map.GetGraphics()->Draw(probe, nullptr);
    ASSERT_EQ(probe.GetStretches().size(), 1u);
    // StepAxis(4) gives 4 columns. The rows follow the 30-pixel height at the default rate of 1.
    EXPECT_EQ(probe.GetStretches()[0].source, C2DRectangle(0, 0, 4, 30));
}

// A picture to look at: rings around the centre, blue to red, 200 x 100 cells stretched to 400 x 200.
TEST(SurfaceColorMap, DrawsOnABitmap)
{
    CMapFixture fixture([](float x, float y) {
        const float dx = x - 0.5f;
        // The (1 - y) factor damps the rings to nothing at the top, so the top rows hold the flat
        // value 0.5.
        const float dy = (y - 0.5f) * 0.5f;
        return 0.5f + 0.5f * std::cos(40.0f * std::sqrt(dx * dx + dy * dy)) * (1.0f - y);
    });
    fixture.drawer.SetLowColor(CColor(0, 0, 255));
    fixture.drawer.SetHighColor(CColor(255, 0, 0));
    fixture.drawer.SetSize(C2DSize(400, 200));
    // Rate 0.5 gives 200 x 100 cells for the 400 x 200 drawer.
    fixture.drawer.SetSampleRate(0.5f);
    Graphics::CDIBBitmap canvas(C2DSize(400, 200), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    fixture.drawer.Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "surface-color-map.png").empty());
    // The centre has the value 0.75 (yellow, hue 1); the top row 0.5 (green), shaded a little where
    // the surface blends neighbouring cells.
    const auto channels = [&](int x, int y) {
        const std::uint32_t word = PixelAt(canvas, x, y);
        // Unpacks red, green and blue from bits 16, 8 and 0 of the pixel word.
        return std::array<int, 3>{int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)};
    };
    const auto centre = channels(200, 100);
    EXPECT_GT(centre[0], 240);
    EXPECT_GT(centre[1], 240);
    EXPECT_LT(centre[2], 8);
    // Row 1 rather than row 0. The ring term is damped there but not quite zero, which the
    // tolerances allow for.
    const auto top = channels(200, 1);
    EXPECT_LT(top[0], 8);
    EXPECT_GT(top[1], 248);
    EXPECT_LT(top[2], 8);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

// The drawer stops listening when it goes: later changes of the viewer reach nothing freed.
TEST(SurfaceColorMap, ADestroyedDrawerNoLongerListens)
{
    // The viewer outlives the drawer made in the inner scope.
    const auto surface = CMapFixture::MakeSurface(Level, RealAxis(0, 1), RealAxis(0, 1));
    Controls::CSurfaceViewer viewer(*surface);
    {
        CGUISurfaceColorMapDrawer drawer(viewer);
        drawer.SetSize(C2DSize(10, 10));
    }
    // Both changes would notify the drawer if it were still registered. The test passes by
    // reaching the check without touching the freed drawer.
    viewer.GetXViewerConfig().SetZoom(2.0f);
    surface->Set(CLambdaSurface([](float x, float) { return x; }));
    EXPECT_EQ(viewer.GetXViewerConfigConst().GetZoom(), 2.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
