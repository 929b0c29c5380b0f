// Numbers a skin or a model may hand the colour displays and the XY graph: huge or non-finite
// sample rates, huge positions counts, surfaces and curves whose values are not numbers, huge sizes.
// Each must end in bounded time and memory, without undefined behaviour (the sanitizers watch).
#include "Widgets/Curves/ColorScaleGraphics.h"
#include "Widgets/Curves/SurfaceColorMap.h"
#include "Widgets/Curves/XYCurvesGraphics.h"
#include "Widgets/Images/ImageGroupBox.h"

#include "Graphics/DrawSurface.h"
#include "Support/PngOutput.h"
#include "support/DrawingProbes.h"
#include "support/PlotFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using WidgetsTest::CLambdaCurve;
using WidgetsTest::CLambdaSurface;
using WidgetsTest::CPointsProbe;
using WidgetsTest::CStretchProbe;
using WidgetsTest::RealAxis;
using WidgetsTest::StepAxis;

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

TEST(ColorDisplaysHostile, SurfaceColorMapBoundsItsCells)
{
    const struct
    {
        const char* name;
        float rate;
        int xSteps;  // 0: continuous
        int ySteps;
        C2DSize size;
        float value;
    } cases[] = {
        {"rate 1e6", 1e6f, 0, 0, {200, 100}, 0.5f},
        {"rate 1e30", 1e30f, 0, 0, {200, 100}, 0.5f},
        {"rate max", std::numeric_limits<float>::max(), 0, 0, {200, 100}, 0.5f},
        {"rate inf", kInf, 0, 0, {200, 100}, 0.5f},
        {"rate -inf", -kInf, 0, 0, {200, 100}, 0.5f},
        {"rate -1", -1.0f, 0, 0, {200, 100}, 0.5f},
        {"rate tiny", 1e-30f, 0, 0, {200, 100}, 0.5f},
        {"1e9 y positions", 1.0f, 0, 1000000000, {200, 100}, 0.5f},
        {"1e9 positions on both", 1.0f, 1000000000, 1000000000, {200, 100}, 0.5f},
        {"NaN values", 1.0f, 0, 0, {200, 100}, kNaN},
        {"infinite values", 1.0f, 0, 0, {200, 100}, kInf},
        {"huge widget", 1.0f, 0, 0, {100000, 100000}, 0.5f},
        {"widest widget", 1.0f, 0, 0, {INT_MAX, 2}, 0.5f},
    };
    // Each case builds a surface whose value is the same everywhere, on step axes when a steps
    // count is given and on a real 0 to 1 axis otherwise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects::CCaptureSurface surface;
        surface.GetSurfaceInfo().SetXInfo(c.xSteps > 0 ? StepAxis(c.xSteps) : RealAxis(0, 1));
        surface.GetSurfaceInfo().SetYInfo(c.ySteps > 0 ? StepAxis(c.ySteps) : RealAxis(0, 1));
        surface.GetSurfaceInfo().SetZInfo(RealAxis(0, 1));
        const float value = c.value;
        surface.Set(CLambdaSurface([value](float, float) { return value; }));
        Controls::CSurfaceViewer viewer(surface);
        CGUISurfaceColorMapDrawer drawer(viewer);
        drawer.SetSize(c.size);
        drawer.SetSampleRate(c.rate);
        // Whatever the rate or positions count, the area of the cell grid must stay within
        // kMaxCells.
        const C2DSize cells = drawer.GetCellCounts();
        // The product is taken in double, so counts near INT_MAX cannot overflow it.
        EXPECT_LE(double(cells.width) * cells.height, double(CGUISurfaceColorMapDrawer::kMaxCells));
        // Each side is bounded by the larger of 1024 and four cells per pixel, computed in long
        // long so that 4 × INT_MAX fits: 200 pixels allow 1024 cells, and 100000 pixels allow
        // 400000.
        EXPECT_LE(cells.width, std::max<long long>(1024, 4LL * c.size.width));
        EXPECT_LE(cells.height, std::max<long long>(1024, 4LL * c.size.height));
        CStretchProbe probe;
        drawer.Draw(probe, nullptr);
        // The map must reach the surface as at most one stretched image.
        EXPECT_LE(probe.GetStretches().size(), 1u);
        // A rate that is not finite or not positive must leave the probe with no calls at all.
        if (!std::isfinite(c.rate) || c.rate <= 0.0f) {
            EXPECT_TRUE(probe.GetCalls().empty());
        }
    }
}

TEST(ColorDisplaysHostile, ColorScaleBoundsItsStrip)
{
    const struct
    {
        const char* name;
        int steps;  // 0: continuous
        float zoom;
        C2DSize size;
    } cases[] = {
        {"1e9 positions", 1000000000, 1.0f, {200, 20}},
        {"all the positions an int holds", INT_MAX, 1.0f, {200, 20}},
        {"huge zoom", 0, 1e30f, {200, 20}},
        {"huge zoom of positions", 1000, 1e30f, {200, 20}},
        {"infinite zoom", 0, kInf, {200, 20}},
        {"widest scale", 0, 1.0f, {INT_MAX, 20}},
    };
    // Each case drives the scale through a viewer configuration with the given zoom, on a step
    // axis when steps are given and on a real 0 to 1 axis otherwise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Objects::CParamInfo info = c.steps > 0 ? StepAxis(c.steps) : RealAxis(0, 1);
        Controls::CParamViewerConfig config(info);
        config.SetZoom(c.zoom);
        config.SetZoomPositions(false);
        CColorScaleGraphics scale(config);
        scale.SetSize(c.size);
        CStretchProbe probe;
        scale.Draw(probe, nullptr);
        // Whatever the positions count, zoom or width, no stretch may take a source strip longer
        // than kMaxStripLength.
        for (const auto& stretch : probe.GetStretches())
            EXPECT_LE(stretch.source.width, CColorScaleGraphics::kMaxStripLength);
        // Every drawing state saved during Draw must have been restored by the time it returns.
        EXPECT_EQ(probe.GetStateDepth(), 0);
    }
}

// A billion positions draw on a real surface as a continuous scale would: the strip stays within
// the largest image the drawing layer makes, so its colours reach the surface, pass after pass,
// and nothing is left behind (the leak checker watches the drawing library's patterns).
TEST(ColorDisplaysHostile, ColorScaleOfABillionPositionsDraws)
{
    // A 32-bit, 200 by 20 canvas, which is 16000 bytes, cleared before each pass.
    Graphics::CDIBBitmap canvas(C2DSize(200, 20), 32);
    const Objects::CParamInfo info = StepAxis(1000000000);
    Controls::CParamViewerConfig config(info);
    CColorScaleGraphics scale(config);
    scale.SetSize(C2DSize(200, 20));
    scale.SetLowColor(Graphics::CColor(255, 0, 0));
    scale.SetHighColor(Graphics::CColor(0, 0, 255));
    // Three passes, each on a new surface over the same scale, so drawing is exercised repeatedly.
    for (int pass = 0; pass < 3; ++pass) {
        std::memset(canvas.GetBits(), 0, size_t(200) * 20 * 4);
        std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
        ASSERT_NE(surface, nullptr);
        scale.Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(canvas, "color-scale-billion-positions.png").empty());
    // Red at the low end, blue at the high end (within the few levels a pixel's stretch shifts).
    const std::uint32_t low = TestSupport::PixelAt(canvas, 0, 10);
    const std::uint32_t high = TestSupport::PixelAt(canvas, 199, 10);
    // Shifts bind tighter than masks, so low >> 16 & 0xFF is the red byte and & 0xFF alone is the
    // blue byte of the pixel word, the layout HighWhileHeld's (200, 40, 90) check also reads.
    EXPECT_EQ(low >> 16 & 0xFF, 0xFFu);
    EXPECT_LT(low & 0xFF, 8u);
    EXPECT_EQ(high & 0xFF, 0xFFu);
    EXPECT_LT(high >> 16 & 0xFF, 8u);
}

TEST(ColorDisplaysHostile, XYGraphBoundsItsPointsAndKeepsThemNear)
{
    const struct
    {
        const char* name;
        int count;
        float value;  // of both curves
        C2DSize size;
        bool antiAlias;
    } cases[] = {
        {"1e9 positions", 1000000000, 0.5f, {300, 200}, false},
        {"INT_MAX positions", INT_MAX, 0.5f, {300, 200}, true},
        {"NaN values", 100, kNaN, {300, 200}, false},
        {"NaN values, float", 100, kNaN, {300, 200}, true},
        {"infinite values", 100, kInf, {300, 200}, false},
        {"-infinite values, float", 100, -kInf, {300, 200}, true},
        {"huge values", 100, 1e30f, {300, 200}, false},
        {"huge widget", 100, 0.75f, {INT_MAX, INT_MAX}, false},
    };
    // Both curves return the same value at every point, so every point of the graph falls on one
    // spot, or has no numeric value at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Objects::CCaptureCurve xCurve;
        Objects::CCaptureCurve yCurve;
        const float value = c.value;
        WidgetsTest::MakeUnitCurve(xCurve, [value](float) { return value; });
        WidgetsTest::MakeUnitCurve(yCurve, [value](float) { return value; });
        Controls::CCurveViewer xViewer(xCurve);
        Controls::CCurveViewer yViewer(yCurve);
        CXYCurvesGraphics graph(xViewer, yViewer);
        graph.SetSize(c.size);
        // The count is kept exactly as given, as the next check shows, while the drawn point list
        // must stay within kMaxPositionsCount.
        graph.SetPositionsCount(c.count);
        graph.SetAntiAlias(c.antiAlias);
        graph.SetGraphStyle(CXYCurvesGraphics::kCurve);
        EXPECT_EQ(graph.GetPositionsCount(), c.count);
        CPointsProbe probe;
        graph.Draw(probe, nullptr);
        // A graph in curve style must draw exactly one point list.
        ASSERT_EQ(probe.GetPointLists().size(), 1u);
        const auto& points = probe.GetPointLists()[0].points;
        EXPECT_LE(points.size(), std::size_t(CXYCurvesGraphics::kMaxPositionsCount));
        // Points whose values are not numbers must be dropped, which leaves the list empty.
        if (std::isnan(value)) {
            EXPECT_TRUE(points.empty());
        }
        // Even for infinite or huge values and INT_MAX sizes, each coordinate must stay within
        // kFarOutside of the origin.
        for (const auto& point : points) {
            EXPECT_LE(std::fabs(point.x), CXYCurvesGraphics::kFarOutside);
            EXPECT_LE(std::fabs(point.y), CXYCurvesGraphics::kFarOutside);
        }
    }
}

TEST(ColorDisplaysHostile, ImageGroupBoxAtExtremeSizes)
{
    CImageGroupBoxGraphics box;
    // Sizes at the int limits, a negative size and a zero size.
    for (const C2DSize size : {C2DSize(INT_MAX, INT_MAX), C2DSize(-5, -5), C2DSize(0, 0), C2DSize(1, INT_MAX)}) {
        box.SetSize(size);
        TestSupport::CRecordingSurface surface;
        // With no images set, Draw must make no calls on the surface at any of these sizes.
        box.Draw(surface, nullptr);  // no images: nothing to draw
        EXPECT_TRUE(surface.GetCalls().empty());
        // A point at the int limits lies outside every one of these sizes and must not hit.
        EXPECT_FALSE(box.HitTest({INT_MAX, INT_MIN}));
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
