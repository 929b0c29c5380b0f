// Numbers a skin or a model may hand the spectrum display: huge, tiny or non-finite sample rates,
// huge positions counts, origins far outside or not numbers, huge subdivision counts and margins,
// and curves whose values are not numbers. Each must end in bounded time and memory, without
// undefined behaviour (the sanitizers watch).
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/PixelMapping.h"
#include "Widgets/Curves/RulerGraphics.h"

#include "support/DrawingProbes.h"
#include "support/FixedAxis.h"
#include "support/FontUser.h"
#include "support/PlotFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using WidgetsTest::CAxis;
using WidgetsTest::CPointsProbe;
using WidgetsTest::MakeUnitCurve;
using WidgetsTest::StepAxis;

// The constants feed every case table below: infinity, a quiet NaN, and kFar, the largest
// coordinate magnitude any recorded point or call may reach.
constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");
constexpr float kFar = kFarOutside;

// Each case runs through both styles, with and without anti-aliasing, horizontal and vertical, so
// one table covers eight drawings per case.
TEST(SpectrumDisplayHostile, CurveGraphBoundsItsSamplesAndKeepsPointsNear)
{
    const struct
    {
        const char* name;
        float rate;
        int xSteps;  // 0: continuous
        float value;
        // Whether the probe must record at least one call: false for infinite or tiny rates and
        // for a NaN curve, which draw nothing at all.
        bool anyDrawing;
    } cases[] = {
        {"rate 1e5", 1e5f, 0, 0.5f, true},
        {"rate max", std::numeric_limits<float>::max(), 0, 0.5f, true},
        {"rate inf", kInf, 0, 0.5f, false},
        {"rate -inf", -kInf, 0, 0.5f, false},
        {"rate tiny", 1e-30f, 0, 0.5f, false},
        {"rate -tiny", -1e-30f, 0, 0.5f, false},
        {"1e7 positions", 1.0f, 10000000, 0.5f, true},
        {"NaN curve", 1.0f, 0, kNaN, false},
        {"inf curve", 1.0f, 0, kInf, true},
        {"-inf curve", 1.0f, 0, -kInf, true},
        {"huge curve", 1.0f, 0, 1e30f, true},
    };
    for (const auto& c : cases) {
        for (const int style : {0, 1}) {
            for (const bool antiAlias : {false, true}) {
                for (const bool vertical : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << c.name << " style " << style << " aa " << antiAlias << " vertical " << vertical);
                    Objects::CCaptureCurve curve;
                    // Copied out so the lambda captures a plain float rather than the case struct.
                    const float value = c.value;
                    MakeUnitCurve(curve, [value](float) { return value; });
                    // A positive count replaces the curve's x description with a stepped axis of
                    // that many positions, for example ten million in the "1e7 positions" case.
                    if (c.xSteps > 0)
                        curve.GetCurveInfo().SetXInfo(StepAxis(c.xSteps));
                    Controls::CCurveViewer viewer(curve);
                    viewer.SetVertical(vertical);
                    CCurveGraphics graph(viewer);
                    graph.SetSize(C2DSize(300, 200));
                    graph.SetSampleRate(c.rate);
                    graph.SetBargraph(style);
                    graph.SetAntiAlias(antiAlias);
                    CPointsProbe probe;
                    graph.Draw(probe, nullptr);
                    // The length is the size along the sampled axis: 300 columns when horizontal,
                    // 200 rows when vertical.
                    const int length = vertical ? 200 : 300;
                    // At most four calls per pixel along the length plus two, so a horizontal
                    // graph may record up to 1202 calls however many positions or samples are
                    // asked for.
                    EXPECT_LE(int(probe.GetCalls().size()), 4 * length + 2);
                    EXPECT_EQ(!probe.GetCalls().empty(), c.anyDrawing);
                    // Polyline points are floats, so both coordinates are checked against kFar;
                    // the integer call endpoints below are checked against its truncated value.
                    for (const auto& list : probe.GetPointLists()) {
                        EXPECT_LE(int(list.points.size()), 4 * length);
                        for (const auto& point : list.points) {
                            EXPECT_LE(std::fabs(point.x), kFar);
                            EXPECT_LE(std::fabs(point.y), kFar);
                        }
                    }
                    for (const auto& call : probe.GetCalls()) {
                        EXPECT_LE(std::abs(call.to.y), int(kFar));
                        EXPECT_LE(std::abs(call.to.x), int(kFar));
                    }
                    // The result is not checked; hit testing must only finish without undefined
                    // behaviour after such a drawing.
                    graph.HitTest(Core::C2DPoint(10, 10));
                }
            }
        }
    }
}

TEST(SpectrumDisplayHostile, ANaNRateIsNeverStoredAndHugeSizesStayBounded)
{
    Objects::CCaptureCurve curve;
    MakeUnitCurve(curve, [](float x) { return x; });
    Controls::CCurveViewer viewer(curve);
    CCurveGraphics graph(viewer);
    graph.SetSampleRate(kNaN);
    // The getter reads 1.0 after being handed a NaN, so the NaN never reaches the sampling.
    EXPECT_EQ(graph.GetSampleRate(), 1.0f);
    // A width of INT_MAX with a rate of 4 would ask for about 8.6 billion samples; the single
    // polyline must stay within kMaxSamples points.
    graph.SetSize(C2DSize(INT_MAX, 3));
    graph.SetSampleRate(4.0f);
    CPointsProbe probe;
    graph.Draw(probe, nullptr);
    ASSERT_EQ(probe.GetPointLists().size(), 1u);
    EXPECT_LE(probe.GetPointLists()[0].points.size(), std::size_t(kMaxSamples));
    // Extreme coordinates on both axes, opposite in sign, test the hit test's arithmetic against
    // overflow.
    graph.HitTest(Core::C2DPoint(INT_MAX, INT_MIN));
}

// The grid over two alike axes must keep its line count and positions bounded for huge, infinite
// or NaN position counts, far or non-finite origins and extreme subdivision counts.
TEST(SpectrumDisplayHostile, GridBoundsItsLines)
{
    const struct
    {
        const char* name;
        float positions;
        float origin;
        int subdivisions;
    } cases[] = {
        {"1e7 positions", 1e7f, 0.0f, 0},
        {"1e30 positions", 1e30f, 0.5f, 3},
        {"inf positions", kInf, 0.0f, 0},
        {"NaN positions", kNaN, 0.0f, 0},
        {"just over one position", 1.0000001f, 0.5f, 5},
        {"NaN origin", 11.0f, kNaN, 1},
        {"inf origin", 11.0f, kInf, 1},
        {"-inf origin", 11.0f, -kInf, 1},
        {"origin far left", 11.0f, -1e5f, 1},
        {"origin far right", 11.0f, 1e5f, 1},
        {"origin 1e30", 11.0f, 1e30f, 1},
        {"INT_MAX subdivisions", 11.0f, 0.5f, INT_MAX},
        {"INT_MIN subdivisions", 11.0f, 0.5f, INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both axes take the same origin and positions, so every case stresses horizontal and
        // vertical lines together.
        CAxis x(c.origin, c.positions);
        CAxis y(c.origin, c.positions);
        CGridGraphics grid(x.config, y.config);
        grid.SetSize(C2DSize(300, 200));
        grid.SetXSubdivCount(c.subdivisions);
        grid.SetYSubdivCount(c.subdivisions);
        TestSupport::CRecordingSurface surface;
        grid.Draw(surface, nullptr);
        // The bound works out to 4 × 2008 = 8032 calls, whatever the case asks for.
        EXPECT_LE(int(surface.GetCalls().size()), 4 * (4 * 500 + 8));
        // A depth of zero means each state the grid saved while drawing was restored before it
        // returned.
        EXPECT_EQ(surface.GetStateDepth(), 0);
        for (const auto& call : surface.GetCalls()) {
            // A line may start at most the grid's width or height beyond kFar.
            EXPECT_LE(std::abs(call.from.x), int(kFar) + 300);
            EXPECT_LE(std::abs(call.from.y), int(kFar) + 200);
        }
    }
}

using SpectrumDisplayHostileText = WidgetsTest::CFontTest;

// The ruler's labels must stay bounded in number for hostile position counts, origins and margins,
// in both orientations.
TEST_F(SpectrumDisplayHostileText, RulerBoundsItsLabels)
{
    const struct
    {
        const char* name;
        float positions;
        float origin;
        int margin;
    } cases[] = {
        {"1e7 positions", 1e7f, 0.0f, 0},         {"inf positions", kInf, 0.0f, 0},
        {"NaN positions", kNaN, 0.0f, 0},         {"NaN origin", 11.0f, kNaN, 0},
        {"inf origin", 11.0f, kInf, 0},           {"origin far left", 11.0f, -1e5f, 0},
        {"origin 1e30", 11.0f, 1e30f, 0},         {"INT_MAX margin", 11.0f, 0.0f, INT_MAX},
        {"INT_MIN margin", 11.0f, 0.0f, INT_MIN},
    };
    for (const auto& c : cases) {
        for (const int vertical : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << " vertical " << vertical);
            CAxis axis(c.origin, c.positions);
            CGUIRulerGraphics ruler(axis.config);
            ruler.SetVertical(vertical);
            ruler.SetMargin(c.margin);
            // A square size lets one bound, 4 × 101 + 3 = 407 labels, serve both orientations.
            ruler.SetSize(C2DSize(101, 101));
            TestSupport::CRecordingSurface surface;
            ruler.Draw(surface, nullptr);
            EXPECT_LE(int(surface.GetCallsNamed("DrawTextInRect").size()), 4 * 101 + 3);
            EXPECT_EQ(surface.GetStateDepth(), 0);
            // The ruler must undo every translation it applies while drawing, even when the margin
            // is INT_MAX or INT_MIN.
            EXPECT_EQ(surface.GetTranslation(), Core::C2DPoint(0, 0));
        }
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
