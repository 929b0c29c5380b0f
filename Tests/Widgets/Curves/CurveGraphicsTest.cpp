/*
 * Checks the curve graph by drawing it onto recording probes and reading back the polylines, lines
 * and points it emits, along with its hit test, redraw requests and extra-pixel announcements.
 * Each test builds a CGraphFixture: a constant or lambda curve with values in [0, 1], a viewer
 * over it and the graph sized to a given number of pixels. Setters on the graph or viewer change
 * the sampling rate, bars, anti-aliasing or orientation before Draw, and the probe is queried
 * afterwards. The last test renders onto a bitmap and saves a picture.
 */
#include "Widgets/Curves/CurveGraphics.h"

#include "Support/EventRecorders.h"
#include "Support/PngOutput.h"
#include "support/DrawingProbes.h"
#include "support/PlotFunctions.h"
#include "support/RedrawRecorder.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using TestSupport::CChangeCounter;
using TestSupport::CDrawCall;
using WidgetsTest::CLambdaCurve;
using WidgetsTest::CPointList;
using WidgetsTest::CPointsProbe;
using WidgetsTest::CRedrawRecorder;
using WidgetsTest::MakeUnitCurve;
using WidgetsTest::RealAxis;
using WidgetsTest::StepAxis;

// A curve over [0, 1] (or over a discrete axis) with values in [0, 1], its viewer and the graph.
struct CGraphFixture
{
    // Members are built in the order curve, viewer, graph because each wraps the one before by
    // reference. Their declaration order makes destruction run the other way, so the graph goes
    // before the viewer and the viewer before the curve.
    CGraphFixture(std::function<float(float)> f, C2DSize size, int xSteps = 0)
    {
        MakeUnitCurve(curve, std::move(f));
        // With no step count the x axis stays the continuous one set up by MakeUnitCurve. A
        // positive count switches it to that many discrete positions.
        if (xSteps > 0)
            curve.GetCurveInfo().SetXInfo(StepAxis(xSteps));
        viewer = std::make_unique<Controls::CCurveViewer>(curve);
        graph = std::make_unique<CCurveGraphics>(*viewer);
        graph->SetSize(size);
    }

    // Draws on a fresh probe; its point lists.
    const std::vector<CPointList>& Draw()
    {
        // A new probe per draw keeps calls from an earlier draw out of the result. The returned
        // reference points into this probe, so it stays valid only until the next Draw replaces
        // it.
        probe = std::make_unique<CPointsProbe>();
        graph->Draw(*probe, nullptr);
        return probe->GetPointLists();
    }
    // Reads the probe of the last Draw, so Draw must have run first or probe is null.
    std::vector<CDrawCall> Calls(const char* name) const { return probe->GetCallsNamed(name); }

    Objects::CCaptureCurve curve;
    std::unique_ptr<Controls::CCurveViewer> viewer;
    std::unique_ptr<CCurveGraphics> graph;
    std::unique_ptr<CPointsProbe> probe;
};

// A constant curve: every x maps to value, so every sample lands on the same row.
std::function<float(float)> Level(float value)
{
    return [value](float) { return value; };
}

TEST(CurveGraphics, SamplingFollowsTheRateTheAxisAndTheSize)
{
    // Each case draws a level curve at 0.5 and compares call counts and end columns. For example,
    // width 300 at rate 0.5 steps two pixels, giving columns 0, 2, ..., 298, which is 150 points,
    // and a closing DrawLine carries the curve on to column 299. At rate 1 the 300 points already
    // reach 299, so no line follows.
    const struct
    {
        const char* name;
        C2DSize size;
        float rate;
        int xSteps;                // 0: continuous
        int points;                // in the polyline; 0: no call at all
        std::vector<int> columns;  // the first and last point's columns
        bool closing;              // a segment to column w - 1 follows
    } cases[] = {
        {"no width", {0, 50}, 1.0f, 0, 0, {}, false},
        {"no height", {300, 0}, 1.0f, 0, 0, {}, false},
        {"one sample per pixel", {300, 100}, 1.0f, 0, 300, {0, 299}, false},
        {"half a sample per pixel", {300, 100}, 0.5f, 0, 150, {0, 298}, true},
        {"rate 0", {300, 100}, 0.0f, 0, 0, {}, false},
        {"negative rate", {300, 100}, -1.0f, 0, 0, {}, false},
        {"one discrete position", {101, 51}, 1.0f, 1, 0, {}, false},
        {"two discrete positions", {101, 51}, 1.0f, 2, 2, {0, 100}, false},
        {"two discrete positions, one row", {101, 1}, 1.0f, 2, 0, {}, false},
        {"one column", {1, 50}, 3.0f, 0, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphFixture fixture(Level(0.5f), c.size, c.xSteps);
        fixture.graph->SetSampleRate(c.rate);
        const auto& lists = fixture.Draw();
        // A case with no points expects no draw call at all rather than an empty polyline.
        if (c.points == 0) {
            EXPECT_TRUE(fixture.probe->GetCalls().empty());
            continue;
        }
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].name, "DrawPolyline");
        ASSERT_EQ(int(lists[0].points.size()), c.points);
        EXPECT_EQ(lists[0].points.front().x, float(c.columns[0]));
        EXPECT_EQ(lists[0].points.back().x, float(c.columns[1]));
        const auto lines = fixture.Calls("DrawLine");
        ASSERT_EQ(lines.size(), c.closing ? 1u : 0u);
        if (c.closing) {
            // The closing segment starts at the polyline's last point, with its row truncated to
            // an integer.
            EXPECT_EQ(lines[0].from, C2DPoint(c.columns[1], int(lists[0].points.back().y)));
            EXPECT_EQ(lines[0].to.x, c.size.width - 1);
        }
    }
}

// At rate 1 point i sits at x = i, so the sample step is exactly one pixel with no drift across
// 300 columns.
TEST(CurveGraphics, EveryPointOfARateOneLineSitsOnItsColumn)
{
    CGraphFixture fixture(Level(0.5f), C2DSize(300, 100));
    const auto& points = fixture.Draw().at(0).points;
    for (int i = 0; i < int(points.size()); ++i)
        EXPECT_EQ(points[std::size_t(i)].x, float(i));
}

TEST(CurveGraphics, PositionsMapToRowsWithoutClamping)
{
    const struct
    {
        float position;
        int height;
        bool antiAlias;
        float y;
    } cases[] = {
        {1.3f, 100, false, -30.0f},  // 99 - r(128.7): above the drawer, nothing clamps it
        {0.5f, 11, false, 5.0f},     // 10 - r(5.0)
        {0.5f, 11, true, 5.0f},      // 11 - 5 - 1
        {0.0f, 11, false, 10.0f},
        {1.0f, 11, true, 0.0f},
        {-0.07f, 11, false, 10.0f},  // r(-0.7) truncates toward zero
        {0.26f, 11, true, 11.0f - 2.6f - 1.0f},
    };
    for (const auto& c : cases) {
        CGraphFixture fixture(Level(c.position), C2DSize(20, c.height));
        fixture.graph->SetAntiAlias(c.antiAlias);
        const auto& lists = fixture.Draw();
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].name, c.antiAlias ? "DrawPolylineF" : "DrawPolyline");
        // Index 3 is an arbitrary interior point; on a level curve all points share one row.
        EXPECT_FLOAT_EQ(lists[0].points.at(3).y, c.y) << c.position << " on " << c.height;
    }
}

// The 0.5 line lies on row 5 of 11, so rows 3 through 6 hit. In bar mode the hit area becomes rows
// 5 through 9, the bar between the curve and the base row 10. A one-column graph, which draws
// nothing, never hits.
TEST(CurveGraphics, HitTestAcceptsTwoRowsAboveToOneBelowTheLineAndTheWholeBar)
{
    CGraphFixture fixture(Level(0.5f), C2DSize(20, 11));
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(fixture.graph->HitTest(C2DPoint(7, y)), y >= 3 && y <= 6) << y;
    fixture.graph->SetBargraph(1);  // base at the y default, position 0: row 10 counts as below
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(fixture.graph->HitTest(C2DPoint(7, y)), y >= 5 && y < 10) << y;  // the base row: below the curve
    CGraphFixture narrow(Level(0.5f), C2DSize(1, 11));
    for (int y = 0; y < 11; ++y)
        EXPECT_FALSE(narrow.graph->HitTest(C2DPoint(0, y))) << y;
}

// Zero-height bars, where curve and base coincide, become one DrawPoint per column at base row 50
// and no lines. Taller bars become one line per column, DrawLineF when anti-aliased, running from
// row 50 up to row 25 for value 0.5.
TEST(CurveGraphics, BarsRunFromTheBaseLineAndFlatOnesArePoints)
{
    CGraphFixture flat(Level(0.0f), C2DSize(30, 51));  // at the y default everywhere
    flat.graph->SetBargraph(1);
    flat.Draw();
    const auto points = flat.Calls("DrawPoint");
    EXPECT_EQ(points.size(), 30u);
    for (const CDrawCall& point : points)
        EXPECT_EQ(point.from.y, 50);
    EXPECT_TRUE(flat.Calls("DrawLine").empty());

    CGraphFixture raised(Level(0.5f), C2DSize(30, 51));
    raised.graph->SetBargraph(1);
    raised.graph->SetAntiAlias(true);
    raised.Draw();
    const auto lines = raised.Calls("DrawLineF");
    EXPECT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines.at(4).from, C2DPoint(4, 50));  // from the base ...
    EXPECT_EQ(lines.at(4).to, C2DPoint(4, 25));    // ... to the curve
}

// At rate 2.5 the line samples every 0.4 pixel, so sample 2 sits at 0.8 pixel and evaluates the
// curve at 0.8 / (w - 1) = 0.08, while its point is drawn in column r(0.8) = 1. Bars instead round
// the column first and evaluate there, at 1 / 10 = 0.1.
TEST(CurveGraphics, IntegerBarsSampleTheirColumnsAndTheIntegerLineTheRunningSum)
{
    std::vector<float> evaluated;
    CGraphFixture fixture(
        [&](float x) {
            evaluated.push_back(x);
            return 0.5f;
        },
        C2DSize(11, 11));
    fixture.graph->SetSampleRate(2.5f);  // a step of 0.4 pixel
    // Clearing drops any evaluations made before this draw, so index 2 is the third sample of the
    // draw itself.
    evaluated.clear();
    const auto& lists = fixture.Draw();
    ASSERT_GE(evaluated.size(), 3u);
    EXPECT_FLOAT_EQ(evaluated[2], 0.08f);         // the sum 0.8 over w - 1 = 10 ...
    EXPECT_EQ(lists.at(0).points.at(2).x, 1.0f);  // ... placed in column 1
    fixture.graph->SetBargraph(1);
    evaluated.clear();
    fixture.Draw();
    ASSERT_GE(evaluated.size(), 3u);
    EXPECT_FLOAT_EQ(evaluated[2], 0.1f);  // column r(0.8) = 1
    EXPECT_EQ(fixture.Calls("DrawLine").at(2).from.x, 1);
}

TEST(CurveGraphics, AVerticalCurveRunsDownAndItsValueToTheRight)
{
    // Vertical: the position runs down the 11 rows, one point per row, and the value maps to
    // columns 0 to 50. Row 4 has x = 0.4, which lands on column 0.4 x 50 = 20.
    CGraphFixture fixture([](float x) { return x; }, C2DSize(51, 11));
    fixture.viewer->SetVertical(true);
    const auto& lists = fixture.Draw();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].points.size(), 11u);
    EXPECT_EQ(lists[0].points[0].x, 0.0f);
    EXPECT_EQ(lists[0].points[0].y, 0.0f);
    EXPECT_EQ(lists[0].points[10].x, 50.0f);
    EXPECT_EQ(lists[0].points[10].y, 10.0f);
    EXPECT_EQ(lists[0].points[4].x, 20.0f);
}

TEST(CurveGraphics, SettersRedrawOnlyOnAChangeAndANaNRateIsNoChange)
{
    // The first five calls repeat current values and the NaN rate is rejected, leaving the rate at
    // 1. The next five each change a value and each request one redraw of the whole 30 by 20 area.
    // Replacing the curve's function also redraws once.
    CGraphFixture fixture(Level(0.5f), C2DSize(30, 20));
    CRedrawRecorder redraws(*fixture.graph);
    fixture.graph->SetColor(CColor(0, 0, 0));
    fixture.graph->SetPenStyle(0);
    fixture.graph->SetBargraph(0);
    fixture.graph->SetAntiAlias(false);
    fixture.graph->SetSampleRate(1.0f);
    fixture.graph->SetSampleRate(std::nanf(""));
    EXPECT_EQ(redraws.GetCount(), 0);
    EXPECT_EQ(fixture.graph->GetSampleRate(), 1.0f);
    fixture.graph->SetColor(CColor(0, 0, 1));
    fixture.graph->SetPenStyle(3);
    fixture.graph->SetBargraph(1);
    fixture.graph->SetAntiAlias(true);
    fixture.graph->SetSampleRate(2.0f);
    EXPECT_EQ(redraws.GetCount(), 5);
    for (const C2DRectangle& rect : redraws.GetRects())
        EXPECT_EQ(rect, C2DRectangle(0, 0, 30, 20));
    redraws.Clear();
    fixture.curve.Set(CLambdaCurve(Level(0.25f)));
    EXPECT_EQ(redraws.GetCount(), 1);
}

TEST(CurveGraphics, ASmallRegionStillDrawsTheWholeCurveInTheGraphsColourAndPen)
{
    // A 3-by-3 region does not trim the polyline: all 300 points are still emitted, and the first
    // call carries the colour set on the graph.
    CGraphFixture fixture(Level(0.5f), C2DSize(300, 100));
    fixture.graph->SetColor(CColor(200, 10, 20));
    fixture.graph->SetPenStyle(2);
    fixture.probe = std::make_unique<CPointsProbe>();
    const Graphics::CSimple2DRegion region(C2DRectangle(10, 10, 3, 3));
    fixture.graph->Draw(*fixture.probe, &region);
    ASSERT_EQ(fixture.probe->GetPointLists().size(), 1u);
    EXPECT_EQ(fixture.probe->GetPointLists()[0].points.size(), 300u);
    EXPECT_EQ(fixture.probe->GetCalls().at(0).colour, CColor(200, 10, 20));
}

TEST(CurveGraphics, ZoomAndSizeChangesAnnounceExtraPixels)
{
    // Extra pixels are the size times the zoom minus one: x zoom 2 on width 300 gives 300, y zoom
    // 4 on height 100 gives 300, and shrinking the width to 100 gives 100. The x zoom, the y zoom
    // and the resize are the three announcements counted.
    CGraphFixture fixture(Level(0.5f), C2DSize(300, 100));
    CChangeCounter extra;
    fixture.graph->GetExtraPixelsChangedEventProvider().AddListener(&extra);
    fixture.viewer->GetXViewerConfig().SetZoom(2.0f);
    EXPECT_EQ(extra.GetCount(), 1);
    EXPECT_EQ(fixture.graph->GetXExtraPixels(), 300.0f);
    fixture.viewer->GetYViewerConfig().SetZoom(4.0f);
    EXPECT_EQ(fixture.graph->GetYExtraPixels(), 300.0f);
    fixture.graph->SetSize(C2DSize(100, 100));
    EXPECT_EQ(extra.GetCount(), 3);
    EXPECT_EQ(fixture.graph->GetXExtraPixels(), 100.0f);
    // The listener is removed before extra goes out of scope at the end of the test.
    fixture.graph->GetExtraPixelsChangedEventProvider().RemoveListener(&extra);
}

TEST(CurveGraphics, TheWidgetOwnsItsViewerIsNotMouseSensitiveAndFollowsTheConnectedCurve)
{
    // The widget is built on a placeholder curve and then connected to another. The connection
    // must request a redraw, and the drawing then follows the connected curve, whose level 1 lands
    // on row 0.
    Objects::CCaptureCurve placeholder;
    Objects::CCaptureCurve named;
    MakeUnitCurve(named, Level(1.0f));
    CGUICurveViewer widget(placeholder);
    EXPECT_FALSE(widget.IsMouseSensitive());
    EXPECT_TRUE(widget.GetGraphics()->IsTransparent());
    widget.SetSize(C2DSize(11, 11));
    CRedrawRecorder redraws(*widget.GetGraphics());
    widget.GetViewer().Connect(named);
    EXPECT_GE(redraws.GetCount(), 1);
    CPointsProbe probe;
    widget.GetGraphics()->Draw(probe, nullptr);
    ASSERT_EQ(probe.GetPointLists().size(), 1u);
    EXPECT_EQ(probe.GetPointLists()[0].points[0].y, 0.0f);
}

// A picture to look at: a spectrum-like curve as an anti-aliased line and as integer bars.
TEST(CurveGraphics, DrawsOnABitmap)
{
    // Peaks near 0.85 at x = 0.3 and stays under 1 (at most 0.15 + 0.7 + 0.05), so the top row is
    // never reached. At x = 0 it is about 0.17, so the first bar is visibly above zero.
    const auto spectrum = [](float x) {
        return 0.15f + 0.7f * std::exp(-40.0f * (x - 0.3f) * (x - 0.3f)) + 0.05f * std::sin(60.0f * x);
    };
    CGraphFixture bars(spectrum, C2DSize(300, 120));
    bars.graph->SetBargraph(1);
    // Rate 0.25 draws one bar every four columns.
    bars.graph->SetSampleRate(0.25f);
    bars.graph->SetColor(CColor(120, 160, 220));
    CGraphFixture line(spectrum, C2DSize(300, 120));
    line.graph->SetAntiAlias(true);
    line.graph->SetColor(CColor(200, 30, 30));
    Graphics::CDIBBitmap canvas(C2DSize(300, 120), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    surface->SetFillColor(CColor(255, 255, 255));
    surface->FillRectangle(C2DRectangle(0, 0, 300, 120));
    bars.graph->Draw(*surface, nullptr);
    line.graph->Draw(*surface, nullptr);
    // The surface is destroyed before the bitmap is written or sampled, so no drawing through it
    // follows those reads.
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "curve-graph.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(canvas, 299, 0), 0xFFFFFFFFu);  // above the curve stays white
    EXPECT_NE(TestSupport::PixelAt(canvas, 0, 119), 0xFFFFFFFFu);  // the first bar reaches the base
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
