/*
 * Tests CXYCurvesGraphics, which plots the values of one curve against those of another at shared
 * arguments. CGraphFixture builds x and y unit curves from functions, a viewer for each, and the
 * graph over both viewers; its Draw collects the point lists the graph sends to a CPointsProbe. At
 * each argument t, the x curve's value picks the column as value * (width - 1), and the y curve's
 * value picks the row, counted up from the bottom over height - 1 pixels. Cases cover position
 * counts, rounding and anti-aliasing, dots against a polyline, which setters redraw, extra pixels
 * under zoom, the owning widget, a picture, and that a destroyed graph stops listening.
 */
#include "Widgets/Curves/XYCurvesGraphics.h"

#include "Support/EventRecorders.h"
#include "Support/PngOutput.h"
#include "support/DrawingProbes.h"
#include "support/PlotFunctions.h"
#include "support/RedrawRecorder.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::C2DFloatPoint;
using Graphics::CColor;
using TestSupport::CChangeCounter;
using WidgetsTest::CLambdaCurve;
using WidgetsTest::CPointList;
using WidgetsTest::CPointsProbe;
using WidgetsTest::CRedrawRecorder;
using WidgetsTest::MakeUnitCurve;

// Two curves over [0, 1] with values in [0, 1], their viewers and the graph over them.
struct CGraphFixture
{
    // Declaration order puts both curves before their viewers, and the viewers before the graph
    // that listens to them.
    CGraphFixture(std::function<float(float)> x, std::function<float(float)> y, C2DSize size)
        : xCurve(MakeCurve(std::move(x))), yCurve(MakeCurve(std::move(y))), xViewer(*xCurve), yViewer(*yCurve),
          graph(xViewer, yViewer)
    {
        graph.SetSize(size);
    }

    static std::unique_ptr<Objects::CCaptureCurve> MakeCurve(std::function<float(float)> f)
    {
        auto curve = std::make_unique<Objects::CCaptureCurve>();
        MakeUnitCurve(*curve, std::move(f));
        return curve;
    }

    // Draws on a fresh probe; its point lists.
    const std::vector<CPointList>& Draw()
    {
        // The returned reference points into this probe. It stays valid only until the next call
        // replaces the probe.
        probe = std::make_unique<CPointsProbe>();
        graph.Draw(*probe, nullptr);
        return probe->GetPointLists();
    }

    std::unique_ptr<Objects::CCaptureCurve> xCurve;
    std::unique_ptr<Objects::CCaptureCurve> yCurve;
    Controls::CCurveViewer xViewer;
    Controls::CCurveViewer yViewer;
    CXYCurvesGraphics graph;
    std::unique_ptr<CPointsProbe> probe;
};

float Identity(float t)
{
    return t;
}

void ExpectPoints(const CPointList& list, const std::vector<C2DFloatPoint>& expected)
{
    // A failed ASSERT here ends this helper only, not the calling test.
    ASSERT_EQ(list.points.size(), expected.size()) << list.name;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_FLOAT_EQ(list.points[i].x, expected[i].x) << list.name << " point " << i;
        EXPECT_FLOAT_EQ(list.points[i].y, expected[i].y) << list.name << " point " << i;
    }
}

TEST(XYCurvesGraphics, PositionsCountsBelowTwoDrawNothingAndTwoDrawTheEnds)
{
    CGraphFixture fixture(Identity, Identity, C2DSize(30, 20));
    // Counts below 2 leave nothing to join: no calls and no saved state.
    for (const int count : {0, 1, -5}) {
        fixture.graph.SetPositionsCount(count);
        fixture.Draw();
        EXPECT_TRUE(fixture.probe->GetCalls().empty()) << count;
        EXPECT_EQ(fixture.probe->GetSaveCount(), 0) << count;
    }
    fixture.graph.SetPositionsCount(2);
    const auto& lists = fixture.Draw();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].name, "DrawPoints");
    // With width 30 and height 20, t = 0 maps to (0 * 29, 19 - 0 * 19) and t = 1 to (29, 0).
    ExpectPoints(lists[0], {{0, 19}, {29, 0}});  // t = 0 at the bottom left, t = 1 at the top right
    EXPECT_EQ(fixture.probe->GetStateDepth(), 0);
}

TEST(XYCurvesGraphics, PointsAreRoundedPixelsOrFloatCoordinates)
{
    const struct
    {
        float u, v;  // the x and y curves' constant display positions
        bool antiAlias;
        C2DFloatPoint point;  // on a 11 x 21 graph
    } cases[] = {
        {0.5f, 0.5f, false, {5, 10}},        {-0.07f, 0.0f, false, {0, 20}},  // -0.7 rounds to column 0
        {-0.16f, 0.0f, false, {-1, 20}},                                      // -1.6 rounds to -1
        {0.26f, 1.0f, false, {3, 0}},        {1.5f, 1.1f, false, {15, -2}},   // beyond the graph: clipped later
        {0.26f, 0.26f, true, {2.6f, 14.8f}}, {-0.07f, 1.0f, true, {-0.7f, 0.0f}},
    };
    for (const auto& c : cases) {
        // Both curves are constant, so the two positions give the same point twice.
        CGraphFixture fixture([&](float) { return c.u; }, [&](float) { return c.v; }, C2DSize(11, 21));
        fixture.graph.SetPositionsCount(2);
        fixture.graph.SetAntiAlias(c.antiAlias);
        const auto& lists = fixture.Draw();
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].name, c.antiAlias ? "DrawPointsF" : "DrawPoints");
        ExpectPoints(lists[0], {c.point, c.point});
    }
}

TEST(XYCurvesGraphics, AOnePixelAxisPutsEveryPointInItsFirstColumnOrRow)
{
    // A size of 1 leaves size - 1 = 0 pixels of span, so that coordinate is 0 at every position.
    // The other axis still spreads out: 4, 2 and 0 over a height of 5.
    CGraphFixture narrow(Identity, Identity, C2DSize(1, 5));
    narrow.graph.SetPositionsCount(3);
    ExpectPoints(narrow.Draw().at(0), {{0, 4}, {0, 2}, {0, 0}});
    CGraphFixture flat(Identity, Identity, C2DSize(5, 1));
    flat.graph.SetPositionsCount(3);
    ExpectPoints(flat.Draw().at(0), {{0, 0}, {2, 0}, {4, 0}});
}

TEST(XYCurvesGraphics, StylesChooseDotsOrALineAndTheSurfaceStateIsRestored)
{
    CGraphFixture fixture(
        Identity, [](float t) { return 1.0f - t; }, C2DSize(41, 41));
    fixture.graph.SetPositionsCount(5);
    fixture.graph.SetColor(CColor(10, 20, 30));
    fixture.graph.SetPenStyle(2);
    fixture.graph.SetGraphStyle(CXYCurvesGraphics::kCurve);
    auto lists = fixture.Draw();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].name, "DrawPolyline");
    ExpectPoints(lists[0], {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}});
    EXPECT_EQ(fixture.probe->GetCalls().at(0).colour, CColor(10, 20, 30));
    // The colour and pen are set inside one saved state, which is restored afterwards.
    EXPECT_EQ(fixture.probe->GetSaveCount(), 1);
    EXPECT_EQ(fixture.probe->GetStateDepth(), 0);
    fixture.graph.SetAntiAlias(true);
    lists = fixture.Draw();
    EXPECT_EQ(lists.at(0).name, "DrawPolylineF");
    // The y curve's value at t = 0.25 is 0.75, giving 41 - 0.75 * 40 - 1 = 10 as a float.
    EXPECT_FLOAT_EQ(lists.at(0).points.at(1).y, 41.0f - 0.75f * 40.0f - 1.0f);
}

TEST(XYCurvesGraphics, SettersRedrawOnlyWhenTheyChangeSomething)
{
    CGraphFixture fixture(Identity, Identity, C2DSize(30, 20));
    CRedrawRecorder redraws(fixture.graph);
    // These calls restate the defaults: black, pen 0, dots, no anti-aliasing and 1024 positions.
    fixture.graph.SetColor(CColor(0, 0, 0));
    fixture.graph.SetPenStyle(0);
    fixture.graph.SetGraphStyle(CXYCurvesGraphics::kDots);
    fixture.graph.SetAntiAlias(false);
    fixture.graph.SetPositionsCount(1024);
    EXPECT_EQ(redraws.GetCount(), 0);
    fixture.graph.SetColor(CColor(0, 0, 1));
    fixture.graph.SetPenStyle(3);
    fixture.graph.SetGraphStyle(CXYCurvesGraphics::kCurve);
    fixture.graph.SetAntiAlias(true);
    fixture.graph.SetPositionsCount(7);
    // Each of the five real changes redraws the whole graph once.
    EXPECT_EQ(redraws.GetCount(), 5);
    for (const C2DRectangle& rect : redraws.GetRects())
        EXPECT_EQ(rect, C2DRectangle(0, 0, 30, 20));
    EXPECT_EQ(fixture.graph.GetPositionsCount(), 7);
    EXPECT_TRUE(fixture.graph.IsAntiAliased());
    EXPECT_EQ(fixture.graph.GetGraphStyle(), CXYCurvesGraphics::kCurve);
}

TEST(XYCurvesGraphics, ZoomingAValueAxisReportsExtraPixelsAndOffsetsOnlyRedraw)
{
    CGraphFixture fixture(Identity, Identity, C2DSize(300, 100));
    CRedrawRecorder redraws(fixture.graph);
    CChangeCounter extra;
    fixture.graph.GetExtraPixelsChangedEventProvider().AddListener(&extra);
    // The x curve's value axis spans the graph's width. Zoom 2 there gives (2 - 1) * 300 = 300
    // extra pixels.
    fixture.xViewer.GetYViewerConfig().SetZoom(2.0f);
    EXPECT_EQ(fixture.graph.GetXExtraPixels(), 300.0f);
    EXPECT_EQ(fixture.graph.GetYExtraPixels(), 0.0f);
    EXPECT_EQ(extra.GetCount(), 1);
    fixture.graph.SetSize(C2DSize(200, 100));
    EXPECT_EQ(extra.GetCount(), 2);
    EXPECT_EQ(fixture.graph.GetXExtraPixels(), 200.0f);
    // The y curve's value axis spans the height. Zoom 3 on a height of 100 gives (3 - 1) * 100 =
    // 200.
    fixture.yViewer.GetYViewerConfig().SetZoom(3.0f);
    EXPECT_EQ(fixture.graph.GetYExtraPixels(), 200.0f);
    EXPECT_EQ(extra.GetCount(), 3);
    redraws.Clear();
    fixture.yViewer.GetXViewerConfig().SetOffset(0.5f);  // the argument axis: a redraw, no notice
    EXPECT_EQ(redraws.GetCount(), 1);
    EXPECT_EQ(extra.GetCount(), 3);
    // A change to either curve's data redraws.
    fixture.xCurve->Set(CLambdaCurve([](float t) { return t * t; }));
    EXPECT_EQ(redraws.GetCount(), 2);
    fixture.graph.GetExtraPixelsChangedEventProvider().RemoveListener(&extra);
}

TEST(XYCurvesGraphics, TheWidgetOwnsBothViewersAndIsNotMouseSensitive)
{
    const auto named = CGraphFixture::MakeCurve([](float t) { return 1.0f - t; });
    Objects::CCaptureCurve xDefault;
    Objects::CCaptureCurve yDefault;
    CXYCurvesViewer viewer(xDefault, yDefault);
    EXPECT_FALSE(viewer.IsMouseSensitive());
    // Unlike the colour map, the XY graphics are transparent.
    EXPECT_TRUE(viewer.GetGraphics()->IsTransparent());
    viewer.SetSize(C2DSize(11, 11));
    CRedrawRecorder redraws(*viewer.GetGraphics());
    viewer.GetYViewer().Connect(*named);
    EXPECT_GE(redraws.GetCount(), 1);
    viewer.GetGraphics()->SetPositionsCount(2);
    CPointsProbe probe;
    viewer.GetGraphics()->Draw(probe, nullptr);
    ASSERT_EQ(probe.GetPointLists().size(), 1u);
    // Connecting the y viewer to a curve of 1 - t puts t = 0 at value 1, which is row 0.
    EXPECT_FLOAT_EQ(probe.GetPointLists()[0].points[0].y, 0.0f);  // the named y curve starts at 1
}

// A picture to look at: a Lissajous figure, anti-aliased, over white.
TEST(XYCurvesGraphics, DrawsOnABitmap)
{
    const float turn = 6.2831853f;
    // An amplitude of 0.45 keeps the figure between 0.05 and 0.95 of each axis, about 10 pixels
    // from each edge, which is why the corner pixel stays white.
    CGraphFixture fixture([&](float t) { return 0.5f + 0.45f * std::sin(3.0f * turn * t); },
                          [&](float t) { return 0.5f + 0.45f * std::sin(2.0f * turn * t); }, C2DSize(200, 200));
    fixture.graph.SetGraphStyle(CXYCurvesGraphics::kCurve);
    fixture.graph.SetAntiAlias(true);
    fixture.graph.SetColor(CColor(0, 0, 160));
    Graphics::CDIBBitmap canvas(C2DSize(200, 200), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    surface->SetFillColor(CColor(255, 255, 255));
    surface->FillRectangle(C2DRectangle(0, 0, 200, 200));
    fixture.graph.Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "xy-curves.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(canvas, 2, 2), 0xFFFFFFFFu);  // the corner stays white
    // t = 0: the centre column, y position 0.5; the line passes there.
    EXPECT_NE(TestSupport::PixelAt(canvas, 100, 100), 0xFFFFFFFFu);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

// The drawer stops listening when it goes: later changes of the viewers reach nothing freed.
TEST(XYCurvesGraphics, ADestroyedDrawerNoLongerListens)
{
    // The curves and viewers outlive the graph made in the inner scope.
    const auto xCurve = CGraphFixture::MakeCurve(Identity);
    const auto yCurve = CGraphFixture::MakeCurve(Identity);
    Controls::CCurveViewer xViewer(*xCurve);
    Controls::CCurveViewer yViewer(*yCurve);
    {
        CXYCurvesGraphics graph(xViewer, yViewer);
        graph.SetSize(C2DSize(10, 10));
    }
    // Both changes would reach the graph if it were still listening. The test passes by reaching
    // the check without touching the freed graph.
    xViewer.GetYViewerConfig().SetZoom(2.0f);
    yCurve->Set(CLambdaCurve([](float t) { return t * t; }));
    EXPECT_EQ(xViewer.GetYViewerConfigConst().GetZoom(), 2.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
