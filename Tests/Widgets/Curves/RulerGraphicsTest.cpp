/*
 * Tests the ruler drawer. Each case builds an axis config with CAxis, hands it to
 * CGUIRulerGraphics, sizes it and draws it on a recording surface, then checks the labels read
 * back from the DrawTextInRect calls. DrawRuler is the shared path for those reads, and it also
 * checks that every change to the surface state is undone. Further cases cover which setters
 * trigger a redraw, a ruler widget drawing its child, the curve scale widgets labelling their axes
 * with units, and a picture drawn on a real bitmap.
 */
#include "Widgets/Curves/RulerGraphics.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/FixedAxis.h"
#include "support/FontUser.h"
#include "support/PlotFunctions.h"
#include "support/RedrawRecorder.h"

#include "GUI/GraphicsLightWidget.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/SharedBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using RulerGraphics = WidgetsTest::CFontTest;

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using TestSupport::CDrawCall;
using TestSupport::CRecordingSurface;
using WidgetsTest::CAxis;
using WidgetsTest::CRedrawRecorder;

// The labels a ruler draws: each one's text, top-left corner and size.
struct CLabel
{
    std::string text;
    C2DPoint corner;
    C2DSize size;
};

// Draws on a fresh recording surface and returns the labels in the order they were drawn. The
// label's place comes from the call's origin, because every text rectangle is expected to start at
// (0, 0) relative to that origin.
std::vector<CLabel> DrawRuler(CGUIRulerGraphics& ruler)
{
    CRecordingSurface surface;
    ruler.Draw(surface, nullptr);
    // A depth of 0 means every state the ruler saved was restored.
    EXPECT_EQ(surface.GetStateDepth(), 0);
    EXPECT_EQ(surface.GetTranslation(), C2DPoint(0, 0));  // the labels' translations are undone
    std::vector<CLabel> labels;
    for (const CDrawCall& call : surface.GetCallsNamed("DrawTextInRect")) {
        EXPECT_EQ(C2DPoint(call.rect.x, call.rect.y), C2DPoint(0, 0));
        labels.push_back(CLabel{call.text, call.origin, C2DSize(call.rect.width, call.rect.height)});
    }
    return labels;
}

TEST_F(RulerGraphics, HorizontalLabelsHangFromTheTopAtTheirPositions)
{
    const struct
    {
        const char* name;
        int margin;
        bool centred;
    } cases[] = {{"no margin", 0, false}, {"centred", 0, true}, {"margin 5", 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CAxis axis(0.0f, 11.0f);
        CGUIRulerGraphics ruler(axis.config);
        ruler.SetSize(C2DSize(101, 20));
        ruler.SetMargin(c.margin);
        ruler.SetCentered(c.centred);
        const auto labels = DrawRuler(ruler);
        ASSERT_EQ(labels.size(), 11u);  // none leftwards of the origin at 0
        // A width of 101 gives 100 pixels from the first to the last position, less a margin at
        // each end. For example, with margin 5 the length is 90, so label 3 sits at 5 + int(0.3 *
        // 90 + 0.5) = 32.
        const float length = 100.0f - 2.0f * float(c.margin);
        for (int i = 0; i < 11; ++i) {
            const CLabel& label = labels[std::size_t(i)];
            const int position = c.margin + int(float(i) * 0.1f * length + 0.5f);
            // Half the width is taken with integer division, as the ruler must do to match.
            EXPECT_EQ(label.corner, C2DPoint(position - (c.centred ? label.size.width / 2 : 0), 0)) << i;
            EXPECT_GT(label.size.width, 0);
        }
        // The 11 positions run from 0 to 1 in steps of 0.1, so the end labels must read 0 and 1.
        EXPECT_EQ(std::stof(labels[0].text), 0.0f) << labels[0].text;
        EXPECT_EQ(std::stof(labels[10].text), 1.0f) << labels[10].text;
    }
}

TEST_F(RulerGraphics, VerticalLabelsEndBeforeTheLastColumn)
{
    for (const bool centred : {false, true}) {
        // Six positions over the values 0 to 50 on a 51-pixel height put the labels 10 pixels
        // apart, rising from the bottom.
        CAxis axis(0.0f, 6.0f, 0.0f, 50.0f);
        CGUIRulerGraphics ruler(axis.config);
        ruler.SetVertical(1);
        ruler.SetCentered(centred);
        ruler.SetSize(C2DSize(40, 51));
        const auto labels = DrawRuler(ruler);
        ASSERT_EQ(labels.size(), 6u);
        // Only the first label's height is used, so all labels are expected to be the same height.
        const int lift = centred ? labels[0].size.height / 2 : 0;
        for (int i = 0; i < 6; ++i) {
            const CLabel& label = labels[std::size_t(i)];
            EXPECT_EQ(label.corner.y, 51 - 10 * i - lift) << i;
            // Labels are right-aligned to column 39, one short of the 40-pixel width.
            EXPECT_EQ(label.corner.x + label.size.width, 39) << i;
        }
    }
}

TEST_F(RulerGraphics, OnePositionDrawsNoLabelAndEndsShowTheClampedValue)
{
    CAxis single(0.0f, 1.0f);
    CGUIRulerGraphics none(single.config);
    none.SetSize(C2DSize(101, 20));
    // With a single position there is no step to place labels along, so nothing is drawn.
    EXPECT_TRUE(DrawRuler(none).empty());

    // Origin 0.1 with 4 positions: 0.1, 0.43, 0.77 and 1.1, half a step past the end: 1.0.
    CAxis past(0.1f, 4.0f);
    CGUIRulerGraphics ruler(past.config);
    ruler.SetSize(C2DSize(100, 20));
    const auto labels = DrawRuler(ruler);
    ASSERT_EQ(labels.size(), 4u);
    // The last position is 1.1 but the label shows 1.0. The tolerance allows for the rounding of
    // the formatted text.
    const float expected[] = {0.1f, 0.4333f, 0.7667f, 1.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::stof(labels[std::size_t(i)].text), expected[i], 0.01f) << labels[std::size_t(i)].text;
}

TEST_F(RulerGraphics, SettersRedrawOnAChangeAndTheHeightFitsTheText)
{
    CAxis axis(0.0f, 11.0f);
    CGUIRulerGraphics ruler(axis.config);
    ruler.SetSize(C2DSize(101, 3));
    CRedrawRecorder redraws(ruler);
    // Each of these four calls passes the value already set, so none of them may redraw.
    ruler.SetVertical(0);
    ruler.SetMargin(0);
    ruler.SetCentered(true);
    ruler.SetTextColor(ruler.GetLabelDrawer().GetTextColor());
    EXPECT_EQ(redraws.GetCount(), 0);
    // Each of these four calls is a real change and redraws once.
    ruler.SetMargin(2);
    ruler.SetCentered(false);
    ruler.SetTextColor(CColor(10, 20, 30));
    ruler.SetVertical(1);
    EXPECT_EQ(redraws.GetCount(), 4);
    EXPECT_EQ(ruler.GetLabelDrawer().GetTextColor(), CColor(10, 20, 30));
    // Setting the same font still counts as a change: the count rises to 5.
    ruler.SetFont(*ruler.GetLabelDrawer().GetFont());
    EXPECT_EQ(redraws.GetCount(), 5);
    // A change to the shared axis config reaches the ruler through its listener and redraws it.
    axis.config.SetReverse(true);
    EXPECT_EQ(redraws.GetCount(), 6);
    // Fitting keeps the width and takes the label drawer's height.
    ruler.FitHeightToText();
    EXPECT_EQ(ruler.GetSize().width, 101);
    EXPECT_GT(ruler.GetSize().height, 3);
    EXPECT_EQ(ruler.GetSize().height, ruler.GetLabelDrawer().GetSize().height);
}

TEST_F(RulerGraphics, AChildOfARulerIsDrawnInPlace)
{
    // An integer parameter over 0 to 10 gives the ruler 11 positions, hence 11 labels below.
    const Objects::CParamInfo info(Objects::kParamInteger, 0.0f, 10.0f, 0.0f, "x", "", nullptr, nullptr, 0);
    CGUIRuler ruler(info);
    EXPECT_FALSE(ruler.IsMouseSensitive());
    ruler.SetSize(C2DSize(101, 20));
    auto* child = new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(CColor(1, 2, 3), true), 1);
    child->SetSize(C2DSize(4, 4));
    child->SetPosition(C2DPoint(7, 5));
    ruler.AddChild(child, true);
    CRecordingSurface surface;
    // Drawing through the recursive graphics covers both the labels and the child.
    ruler.GetRecursiveGraphics()->Draw(surface, nullptr);
    EXPECT_EQ(surface.GetCallsNamed("DrawTextInRect").size(), 11u);
    const auto fills = surface.GetCallsNamed("FillRectangle");
    ASSERT_EQ(fills.size(), 1u);
    // The child's fill lands at its own position, (7, 5), untranslated by the ruler's labels.
    EXPECT_EQ(fills[0].origin, C2DPoint(7, 5));
}

TEST_F(RulerGraphics, CurveScalesLabelTheViewersAxes)
{
    Objects::CCaptureCurve curve;
    curve.GetCurveInfo().SetXInfo(Objects::CParamInfo(Objects::kParamInteger, 0, 4, 0, "x", "Hz", nullptr, nullptr, 0));
    curve.GetCurveInfo().SetYInfo(Objects::CParamInfo(Objects::kParamInteger, 0, 2, 0, "y", "dB", nullptr, nullptr, 0));
    // The x scale is horizontal and the y scale vertical, as checked next.
    CGUIXCurveRuler xScale(curve);
    CGUIYCurveRuler yScale(curve);
    EXPECT_EQ(xScale.GetGraphics()->GetVertical(), 0);
    EXPECT_EQ(yScale.GetGraphics()->GetVertical(), 1);
    EXPECT_FALSE(xScale.IsMouseSensitive());
    xScale.SetSize(C2DSize(101, 20));
    yScale.SetSize(C2DSize(40, 101));
    const auto xLabels = DrawRuler(*xScale.GetGraphics());
    // An integer range from 0 to 4 gives five labels, and from 0 to 2 gives three. The last label
    // of each carries the axis unit.
    ASSERT_EQ(xLabels.size(), 5u);
    EXPECT_NE(xLabels[4].text.find("Hz"), std::string::npos) << xLabels[4].text;
    const auto yLabels = DrawRuler(*yScale.GetGraphics());
    ASSERT_EQ(yLabels.size(), 3u);
    EXPECT_NE(yLabels[2].text.find("dB"), std::string::npos) << yLabels[2].text;
}

// A picture to look at: a horizontal and a vertical ruler in the test font, each wide enough for its
// labels, so that none is cut at an edge of the picture: the edges stay blank, and the widest label
// ("-120.00") starts inside it.
TEST_F(RulerGraphics, DrawsOnABitmap)
{
    constexpr int kWidth = 420, kHeight = 134;
    CAxis x(0.0f, 6.0f, 0.0f, 100.0f);
    CAxis y(0.0f, 5.0f, -120.0f, 0.0f);
    CGUIRulerGraphics bottom(x.config);
    bottom.SetSize(C2DSize(320, 20));
    bottom.SetMargin(30);
    CGUIRulerGraphics left(y.config);
    left.SetVertical(1);
    left.SetSize(C2DSize(80, 100));
    left.SetMargin(8);
    Graphics::CDIBBitmap canvas(C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    surface->SetFillColor(CColor(255, 255, 255));
    surface->FillRectangle(C2DRectangle(0, 0, kWidth, kHeight));
    // The left ruler is drawn 5 pixels down. The second Translate is applied after this one, and
    // together they place the bottom ruler below and to the right of it.
    surface->Translate(C2DPoint(0, 5));
    left.Draw(*surface, nullptr);
    surface->Translate(C2DPoint(60, 106));
    bottom.Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "rulers.png").empty());
    // A pixel counts as blank only when it is opaque white, the fill colour above.
    const auto blank = [&](int px, int py) { return TestSupport::PixelAt(canvas, px, py) == 0xFFFFFFFFu; };
    int inkedEdges = 0, firstInkColumn = kWidth;
    for (int py = 0; py < kHeight; ++py) {
        // Counts inked pixels in the left and right columns. The loop that follows adds the top
        // and bottom rows.
        inkedEdges += !blank(0, py) + !blank(kWidth - 1, py);
        for (int px = 0; px < kWidth; ++px)
            firstInkColumn = blank(px, py) ? firstInkColumn : std::min(firstInkColumn, px);
    }
    for (int px = 0; px < kWidth; ++px)
        inkedEdges += !blank(px, 0) + !blank(px, kHeight - 1);
    EXPECT_EQ(inkedEdges, 0);
    // An ink column of 2 or more means the leftmost label starts inside the picture rather than
    // being cut at its edge.
    EXPECT_GE(firstInkColumn, 2);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
