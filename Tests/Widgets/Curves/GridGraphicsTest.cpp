/*
 * Checks the grid graphics by drawing onto a recording surface and turning each DrawLine into a
 * short code for direction, kind and position. Grids are built on two axis configurations: either
 * fixed test axes with an origin and a position count, or configurations made from real or integer
 * parameter info. The tests cover the order in which lines are emitted, subdivisions, one line per
 * pixel on continuous axes, redraws on changed settings, zoom announcements and the widgets that
 * own their axes.
 */
#include "Widgets/Curves/GridGraphics.h"

#include "Support/EventRecorders.h"
#include "Support/RecordingSurface.h"
#include "support/FixedAxis.h"
#include "support/PlotFunctions.h"
#include "support/RedrawRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using TestSupport::CChangeCounter;
using TestSupport::CRecordingSurface;
using WidgetsTest::CAxis;
using WidgetsTest::CRedrawRecorder;

// Three distinct colours let DrawGrid tell a line's kind from its colour alone.
const CColor kMain(1, 1, 1);
const CColor kOrigin(2, 2, 2);
const CColor kSubdiv(3, 3, 3);

// One line as drawn: 'v' at column at, 'h' at row at; m, o or s for main, origin or subdivision.
struct CLine
{
    char direction;
    char kind;
    int at;
    bool operator==(const CLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CLine& line)
{
    return out << line.direction << line.kind << line.at;
}

// Sets the three colours, then draws and records. Every surface state saved during the draw must
// be restored. Each vertical line must span from row 0 to the height, and each horizontal one from
// column 0 to the width.
std::vector<CLine> DrawGrid(CGridGraphics& grid)
{
    grid.SetColor(kMain);
    grid.SetOriginColor(kOrigin);
    grid.SetSubdivColor(kSubdiv);
    CRecordingSurface surface;
    grid.Draw(surface, nullptr);
    EXPECT_EQ(surface.GetStateDepth(), 0);
    std::vector<CLine> lines;
    const C2DSize size = grid.GetSize();
    for (const auto& call : surface.GetCallsNamed("DrawLine")) {
        // Any colour other than the main and origin ones counts as a subdivision.
        const char kind = call.colour == kMain ? 'm' : call.colour == kOrigin ? 'o' : 's';
        // A line with the same x at both ends is vertical; anything else is taken as horizontal.
        if (call.from.x == call.to.x) {
            EXPECT_EQ(call.from.y, 0);
            EXPECT_EQ(call.to.y, size.height);
            lines.push_back(CLine{'v', kind, call.from.x});
        } else {
            EXPECT_EQ(call.from, C2DPoint(0, call.to.y));
            EXPECT_EQ(call.to.x, size.width);
            lines.push_back(CLine{'h', kind, call.from.y});
        }
    }
    return lines;
}

// Lines go outwards from the origin, first rightwards (upwards for rows) and then leftwards, with
// the origin line drawn last on its axis and horizontal lines before vertical ones. With 11
// positions on width 101 the step is 10 pixels, so origin 0.5 puts the origin on column 50, then
// 60 to 100, then 40 down to 0. Within an interval, its subdivision lines come before the main
// line that closes it, nearest that line first. A partial interval at the end still gets its
// subdivisions.
TEST(GridGraphics, LinesAreCountedOutwardsFromTheOrigin)
{
    const struct
    {
        const char* name;
        C2DSize size;
        float xOrigin;
        int xPositions;
        int xSubdivisions;
        float yOrigin;
        int yPositions;
        bool xVisible;
        std::vector<CLine> lines;
    } cases[] = {
        {"11 positions from 0",
         {101, 51},
         0.0f,
         11,
         0,
         0.0f,
         1,
         true,
         {{'v', 'm', 10},
          {'v', 'm', 20},
          {'v', 'm', 30},
          {'v', 'm', 40},
          {'v', 'm', 50},
          {'v', 'm', 60},
          {'v', 'm', 70},
          {'v', 'm', 80},
          {'v', 'm', 90},
          {'v', 'm', 100},
          {'v', 'o', 0}}},
        {"origin in the middle",
         {101, 51},
         0.5f,
         11,
         0,
         0.0f,
         1,
         true,
         {{'v', 'm', 60},
          {'v', 'm', 70},
          {'v', 'm', 80},
          {'v', 'm', 90},
          {'v', 'm', 100},
          {'v', 'm', 40},
          {'v', 'm', 30},
          {'v', 'm', 20},
          {'v', 'm', 10},
          {'v', 'm', 0},
          {'v', 'o', 50}}},
        {"one subdivision",
         {101, 51},
         0.0f,
         3,
         1,
         0.0f,
         1,
         true,
         {{'v', 's', 25}, {'v', 'm', 50}, {'v', 's', 75}, {'v', 'm', 100}, {'v', 'o', 0}}},
        {"partial intervals at both ends",
         {100, 51},
         0.1f,
         4,
         3,
         0.0f,
         1,
         true,
         {{'v', 's', 35},
          {'v', 's', 26},
          {'v', 's', 18},
          {'v', 'm', 43},
          {'v', 's', 68},
          {'v', 's', 59},
          {'v', 's', 51},
          {'v', 'm', 76},
          {'v', 's', 92},
          {'v', 's', 84},
          {'v', 's', 3},
          {'v', 'o', 10}}},
        {"rows from the bottom",
         {101, 51},
         0.0f,
         1,
         0,
         0.0f,
         6,
         true,
         {{'h', 'o', 50},
          {'h', 'm', 40},
          {'h', 'm', 30},
          {'h', 'm', 20},
          {'h', 'm', 10},
          {'h', 'm', 0},
          {'v', 'o', 0}}},
        {"one x position", {101, 51}, 0.3f, 1, 0, 0.0f, 1, true, {{'v', 'o', 30}}},
        {"hidden x lines", {101, 51}, 0.0f, 11, 0, 0.0f, 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds fresh axes and a fresh grid, so nothing carries over between cases.
        CAxis x(c.xOrigin, float(c.xPositions));
        CAxis y(c.yOrigin, float(c.yPositions));
        CGridGraphics grid(x.config, y.config);
        grid.SetSize(c.size);
        grid.SetXSubdivCount(c.xSubdivisions);
        grid.SetXLinesVisible(c.xVisible);
        EXPECT_EQ(DrawGrid(grid), c.lines);
    }
}

// A real parameter from 0 to 1 gives continuous axes. A zero height yields no draw call and no
// saved state at all.
TEST(GridGraphics, ContinuousAxesHaveALinePerPixelAndNoSizeNoCall)
{
    const Objects::CParamInfo info(Objects::kParamReal, 0.0f, 1.0f, 0.0f, "axis", "", nullptr, nullptr, 0);
    Controls::CParamViewerConfig x(info);
    Controls::CParamViewerConfig y(info);
    CGridGraphics grid(x, y);
    grid.SetSize(C2DSize(20, 0));
    CRecordingSurface surface;
    grid.Draw(surface, nullptr);
    EXPECT_TRUE(surface.GetCalls().empty());
    EXPECT_EQ(surface.GetSaveCount(), 0);
    grid.SetSize(C2DSize(20, 10));
    const auto lines = DrawGrid(grid);
    int vertical = 0;
    for (const CLine& line : lines)
        vertical += line.direction == 'v' ? 1 : 0;
    // 19 main lines, the origin line and, leftwards, one more at -1 pixel, which rounds toward zero
    // onto column 0.
    EXPECT_EQ(vertical, 21);
    EXPECT_EQ(int(lines.size()) - vertical, 11);  // the same for the rows
}

// The first ten setters repeat current values; the next ten each change one and request a
// full-area redraw. A y zoom of 2 on height 30 redraws and announces 30 extra pixels, and
// shrinking the height to 10 announces again with 10.
TEST(GridGraphics, SettersRedrawOnlyOnAChangeAndConfigurationsRedrawAndAnnounceZoom)
{
    CAxis x(0.0f, 11.0f);
    CAxis y(0.0f, 6.0f);
    CGridGraphics grid(x.config, y.config);
    grid.SetSize(C2DSize(40, 30));
    CRedrawRecorder redraws(grid);
    grid.SetXLinesVisible(true);
    grid.SetYLinesVisible(true);
    grid.SetColor(CColor(0, 0, 0));
    grid.SetOriginColor(CColor(0, 0, 0));
    grid.SetSubdivColor(CColor(0, 0, 0));
    grid.SetPenStyle(0);
    grid.SetOriginPenStyle(0);
    grid.SetSubdivPenStyle(0);
    grid.SetXSubdivCount(0);
    grid.SetYSubdivCount(0);
    EXPECT_EQ(redraws.GetCount(), 0);
    grid.SetXLinesVisible(false);
    grid.SetYLinesVisible(false);
    grid.SetColor(CColor(9, 0, 0));
    grid.SetOriginColor(CColor(9, 0, 0));
    grid.SetSubdivColor(CColor(9, 0, 0));
    grid.SetPenStyle(1);
    grid.SetOriginPenStyle(1);
    grid.SetSubdivPenStyle(1);
    grid.SetXSubdivCount(2);
    grid.SetYSubdivCount(2);
    EXPECT_EQ(redraws.GetCount(), 10);
    for (const C2DRectangle& rect : redraws.GetRects())
        EXPECT_EQ(rect, C2DRectangle(0, 0, 40, 30));
    CChangeCounter extra;
    grid.GetExtraPixelsChangedEventProvider().AddListener(&extra);
    redraws.Clear();
    y.config.SetZoom(2.0f);
    EXPECT_GE(redraws.GetCount(), 1);
    EXPECT_EQ(extra.GetCount(), 1);
    EXPECT_EQ(grid.GetYExtraPixels(), 30.0f);
    grid.SetSize(C2DSize(40, 10));
    EXPECT_EQ(extra.GetCount(), 2);
    EXPECT_EQ(grid.GetYExtraPixels(), 10.0f);
    // The listener is removed before extra goes out of scope.
    grid.GetExtraPixelsChangedEventProvider().RemoveListener(&extra);
}

// An integer parameter from 0 to 10 gives 11 visible steps. The grid widget is not mouse
// sensitive, yet its graphics still hit at (3, 3). The curve grid widget redraws when its viewer's
// step count changes, but not when only the curve's values change.
TEST(GridGraphics, TheWidgetsOwnTheirAxesAndAreNotMouseSensitive)
{
    const Objects::CParamInfo info(Objects::kParamInteger, 0.0f, 10.0f, 0.0f, "x", "", nullptr, nullptr, 0);
    CGUIGrid grid(info, info);
    EXPECT_FALSE(grid.IsMouseSensitive());
    EXPECT_TRUE(grid.GetGraphics()->IsTransparent());
    EXPECT_TRUE(grid.GetGraphics()->HitTest(C2DPoint(3, 3)));
    EXPECT_EQ(grid.GetXConfig().GetVisibleSteps(), 11.0f);
    Objects::CCaptureCurve curve;
    WidgetsTest::MakeUnitCurve(curve, [](float x) { return x; });
    CGUICurveGridViewer curveGrid(curve);
    EXPECT_FALSE(curveGrid.IsMouseSensitive());
    curveGrid.SetSize(C2DSize(30, 20));
    CRedrawRecorder redraws(*curveGrid.GetGraphics());
    curveGrid.GetViewer().GetXViewerConfig().SetSteps(4);
    EXPECT_GE(redraws.GetCount(), 1);
    redraws.Clear();
    curve.Set(WidgetsTest::CLambdaCurve([](float x) { return 1.0f - x; }));  // values: no redraw
    EXPECT_EQ(redraws.GetCount(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
