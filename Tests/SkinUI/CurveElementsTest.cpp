// The curve displays of skins: the drawing attributes each element passes to its drawer, sizes,
// published properties (names, ranges, texts, defaults, writes), links by identifier and the
// viewers' return to the placeholder curve.
#include "SkinUI/SkinElementsTesting.h"
#include "Support/EventRecorders.h"
#include "Support/RecordingSurface.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"
#include "Widgets/Curves/XYCurvesGraphics.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using H = CSkinUIElementsHandler;
using DataModel::GUIWidgets::CGUICurveGridViewer;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CGUIXCurveRuler;
using DataModel::GUIWidgets::CGUIYCurveRuler;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::GUIWidgets::CXYCurvesViewer;
using Graphics::CColor;

// The tests give each enclosing COLUMN the text colour '#00ff00', so a drawer that reports kGreen
// took that inherited colour; kRed and kBlue match the '#ff0000' and '#0000ff' attributes the
// skins set.
const CColor kGreen(0, 255, 0);
const CColor kRed(255, 0, 0);
const CColor kBlue(0, 0, 255);

// Asks the parameter's value-to-text converter to format value. The buffer it hands back belongs
// to the caller and is released with delete[], and a null buffer gives an empty string, so a
// missing text compares as "".
std::string ValueText(CConstParameter& parameter, float value)
{
    char* text = nullptr;
    parameter.GetInfo().GetValueToText()->ValueToText(value, &text);
    const std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// Only the exact words "dash", "dot", "dash_dot" and "dash_dot_dot" map to styles 1 to 4. An
// absent attribute, "solid", a wrong case, a trailing space or an empty value all give style 0.
TEST(CurvePenStyle, OnlyTheExactLowerCaseWordsNameAStyle)
{
    const struct
    {
        const char* value;
        int style;
    } cases[] = {
        {nullptr, 0},    {"solid", 0},        {"Dash", 0},         {"dash", 1},  {"dot", 2},
        {"dash_dot", 3}, {"dash_dot_dot", 4}, {"DASH_DOT_DOT", 0}, {"dash ", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        // A null value builds attributes without any pen_style entry at all, so the absent case is
        // kept apart from the empty-string case.
        const Containers::CNamedAttributes attributes =
            c.value != nullptr ? Attributes({{"pen_style", c.value}}) : Attributes({});
        EXPECT_EQ(H::ReadPenStyle(attributes, "pen_style"), c.style) << (c.value != nullptr ? c.value : "absent");
    }
}

// A window whose skin's curve elements are recorded (under their own names, so that the pre-pass
// still asks the model for the curves they name). The skin's model has the curves "c" and "d" and a
// parameter "p".
class CurveElementsTest : public ::testing::Test
{
protected:
    // The five curve elements are routed through the recorders here, before any Load, so every
    // skin a test opens goes through them.
    CurveElementsTest()
    {
        Record("CURVE_GRAPH", &H::OnCurveGraphElement);
        Record("XY_CURVES_GRAPH", &H::OnXYCurvesGraphElement);
        Record("CURVE_GRID", &H::OnCurveGridElement);
        Record("CURVE_XSCALE", &H::OnCurveXScaleElement);
        Record("CURVE_YSCALE", &H::OnCurveYScaleElement);
        MakeParamTextInert(window);
    }
    // The element runs its handler; what it opened and its result are recorded (the widgets live
    // only as long as the skin is loaded).
    void Record(const char* name, bool (H::*open)(const Containers::IConstNamedAttributes&))
    {
        // The opening callback runs the handler's own method through the member pointer and then
        // records. The closing callback is the usual OnWidgetElementEnd, so each element is closed
        // as it would be without recording.
        window.GetFactory().GetHandler().AddElement(
            name,
            [this, open](H& handler, const Containers::IConstNamedAttributes& attributes) {
                const bool result = (handler.*open)(attributes);
                // Recorded after the handler returns, so the current widget and group are the ones
                // this element just opened. This happens even when the handler returns false,
                // which keeps opened and results index-aligned (see
                // ANameTakenTwiceFailsTheSecondElementWhichIsStillBuilt).
                opened.push_back({handler.GetCurrentWidget(), handler.GetCurrentGroup()});
                results.push_back(result);
                return result;
            },
            [](H& handler) { return handler.OnWidgetElementEnd(); });
    }
    // Unloads each test's skin, including after a failed assertion, because the widget pointers in
    // opened are valid only while a skin is loaded.
    ~CurveElementsTest() override { window.Unload(); }

    // Clears the records first, so index 0 in opened is the body's first recorded element.
    // skinAttributes is pasted inside the SKIN tag. Returns what host.Open returns, which is false
    // when the skin fails to load.
    bool Load(const std::string& body, const char* skinAttributes = "")
    {
        opened.clear();
        results.clear();
        return host.Open(window, host.Write("curves.xml", std::string("<SKIN ") + skinAttributes +
                                                              "><MODEL><CURVE id='c'/><CURVE id='d'/><PARAM id='p'/>"
                                                              "</MODEL>" +
                                                              body + "</SKIN>"));
    }
    // at() throws on an index past the records, and dynamic_cast to a reference throws
    // std::bad_cast on a widget of another type. Either way the test fails instead of reading the
    // wrong object.
    template <class Widget>
    Widget& WidgetAt(size_t index)
    {
        return dynamic_cast<Widget&>(*opened.at(index).widget.second);
    }
    // The model's placeholder curve: the one a viewer stays on when no curve was linked to it.
    ICaptureCurve* Placeholder() { return window.GetSkinData().GetSkinModel().GetCurvePlaceholder(); }

    // host is declared before window, so the window is destroyed first while the host still
    // exists.
    CSkinHost host;
    CGUISkinWindow window;
    // One entry per recorded element, in the order the skin opens them; results[i] is the
    // handler's return for opened[i].
    std::vector<COpened> opened;
    std::vector<bool> results;
};

TEST_F(CurveElementsTest, CurveGraphPassesItsAttributesToTheDrawer)
{
    const struct
    {
        const char* attributes;
        int bargraph;
        bool antiAlias;
        int penStyle;
        bool vertical;
        CColor colour;
        float sampleRate;
    } cases[] = {
        {"", 0, true, 0, false, kGreen, 1.0f},
        {"graph_style='bargraph'", 1, true, 0, false, kGreen, 1.0f},
        {"graph_style='curve'", 0, true, 0, false, kGreen, 1.0f},
        {"graph_style='Bargraph'", 0, true, 0, false, kGreen, 1.0f},
        {"anti_alias='false'", 0, false, 0, false, kGreen, 1.0f},
        {"anti_alias='False'", 0, true, 0, false, kGreen, 1.0f},
        {"pen_style='dash_dot_dot'", 0, true, 4, false, kGreen, 1.0f},
        {"pen_style='Dash'", 0, true, 0, false, kGreen, 1.0f},
        {"orientation='vertical'", 0, true, 0, true, kGreen, 1.0f},
        {"orientation='Vertical'", 0, true, 0, false, kGreen, 1.0f},
        {"color='#ff0000'", 0, true, 0, false, kRed, 1.0f},
        {"color='red'", 0, true, 0, false, kGreen, 1.0f},
        {"text_color='#0000ff'", 0, true, 0, false, kBlue, 1.0f},
        {"sample_rate='2.5'", 0, true, 0, false, kGreen, 2.5f},
        {"sample_rate='fast'", 0, true, 0, false, kGreen, 1.0f},
    };
    // The column's text colour is the default every graph inherits. So "color='red'", which is no
    // hex value, leaves green, and an element's own text_color gives blue.
    std::string body = "<COLUMN text_color='#00ff00'>";
    for (const auto& c : cases)
        body += std::string("<CURVE_GRAPH curve_id='c' ") + c.attributes + "/>";
    ASSERT_TRUE(Load(body + "</COLUMN>")) << Report(host);
    // One record per case, so record i belongs to case i.
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        CGUICurveViewer& graph = WidgetAt<CGUICurveViewer>(i);
        const auto& drawer = *graph.GetGraphics();
        EXPECT_EQ(drawer.GetBargraph(), c.bargraph) << c.attributes;
        EXPECT_EQ(drawer.IsAntiAliased(), c.antiAlias) << c.attributes;
        EXPECT_EQ(drawer.GetPenStyle(), c.penStyle) << c.attributes;
        EXPECT_EQ(graph.GetViewer().IsVertical(), c.vertical) << c.attributes;
        EXPECT_EQ(drawer.GetColor(), c.colour) << c.attributes;
        EXPECT_FLOAT_EQ(drawer.GetSampleRate(), c.sampleRate) << c.attributes;
        // No attribute in the table makes a curve graph mouse sensitive.
        EXPECT_FALSE(graph.IsMouseSensitive()) << c.attributes;
    }
}

// The default style is dots. "bargraph" is no XY style and also leaves dots. The positions count
// defaults to 1024, and orientation turns the X and Y viewers together.
TEST_F(CurveElementsTest, XYCurvesGraphPassesItsAttributesToTheDrawerAndTurnsBothViewers)
{
    const struct
    {
        const char* attributes;
        CXYCurvesGraphics::EGraphStyle style;
        bool antiAlias;
        int penStyle;
        bool vertical;
        int positions;
    } cases[] = {
        {"", CXYCurvesGraphics::kDots, true, 0, false, 1024},
        {"graph_style='curve'", CXYCurvesGraphics::kCurve, true, 0, false, 1024},
        {"graph_style='bargraph'", CXYCurvesGraphics::kDots, true, 0, false, 1024},
        {"anti_alias='false' pen_style='dot'", CXYCurvesGraphics::kDots, false, 2, false, 1024},
        {"orientation='vertical'", CXYCurvesGraphics::kDots, true, 0, true, 1024},
        {"orientation='Vertical'", CXYCurvesGraphics::kDots, true, 0, false, 1024},
        {"positions_count='16'", CXYCurvesGraphics::kDots, true, 0, false, 16},
        {"positions_count='1'", CXYCurvesGraphics::kDots, true, 0, false, 1},
    };
    std::string body;
    for (const auto& c : cases)
        body += std::string("<XY_CURVES_GRAPH x_curve_id='c' y_curve_id='d' ") + c.attributes + "/>";
    ASSERT_TRUE(Load(body)) << Report(host);
    ASSERT_EQ(opened.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        CXYCurvesViewer& graph = WidgetAt<CXYCurvesViewer>(i);
        const CXYCurvesGraphics& drawer = *graph.GetGraphics();
        EXPECT_EQ(drawer.GetGraphStyle(), c.style) << c.attributes;
        EXPECT_EQ(drawer.IsAntiAliased(), c.antiAlias) << c.attributes;
        EXPECT_EQ(drawer.GetPenStyle(), c.penStyle) << c.attributes;
        EXPECT_EQ(graph.GetXViewer().IsVertical(), c.vertical) << c.attributes;
        EXPECT_EQ(graph.GetYViewer().IsVertical(), c.vertical) << c.attributes;
        EXPECT_EQ(drawer.GetPositionsCount(), c.positions) << c.attributes;
    }
    // None of these attributes drew a warning, not even the unsupported "bargraph".
    EXPECT_EQ(Report(host), "");
    // Each viewer follows its own curve.
    EXPECT_NE(&WidgetAt<CXYCurvesViewer>(0).GetXViewer().GetCurve(),
              &WidgetAt<CXYCurvesViewer>(0).GetYViewer().GetCurve());
}

TEST_F(CurveElementsTest, AnAbsentDimensionIsLeftToTheLayoutAndTheDrawerGetsZero)
{
    ASSERT_TRUE(Load("<COLUMN><CURVE_GRAPH curve_id='c' width='200'/><CURVE_GRID curve_id='c' height='30'/>"
                     "<CURVE_XSCALE curve_id='c'/><CURVE_YSCALE curve_id='c' width='40' height='90'/></COLUMN>"))
        << Report(host);
    ASSERT_EQ(opened.size(), 4u);
    // In element order: the graph gave only a width, the grid only a height, the x scale neither,
    // and the y scale both.
    const Core::C2DSize drawers[] = {{200, 0}, {0, 30}, {0, 0}, {40, 90}};
    for (size_t i = 0; i < std::size(drawers); ++i) {
        EXPECT_EQ(opened[i].widget.second->GetGraphics()->GetSize(), drawers[i]) << i;
        EXPECT_EQ(opened[i].cell->GetSize(), drawers[i]) << i;  // nothing inside: automatic sides stay 0
    }
}

// The colours of the lines a curve grid draws, as counts per colour.
struct CGridColours
{
    // Counts lines in kGreen, the text colour the tests give the column around the grids.
    int text = 0;
    int red = 0;
    int blue = 0;
    int other = 0;
};

// Draws the grid onto a recording surface and classifies only the DrawLine and DrawLineF calls by
// colour. Any other recorded call, such as text, is ignored.
CGridColours CountGridColours(DataModel::GUIWidgets::CGridGraphics& drawer)
{
    TestSupport::CRecordingSurface surface;
    drawer.Draw(surface, nullptr);
    CGridColours counts;
    for (const auto& call : surface.GetCalls()) {
        if (call.name != "DrawLine" && call.name != "DrawLineF")
            continue;
        // A colour matching none of the three tests' colours lands in other, which the test
        // expects to stay at 0.
        int& count = call.colour == kGreen  ? counts.text
                     : call.colour == kRed  ? counts.red
                     : call.colour == kBlue ? counts.blue
                                            : counts.other;
        ++count;
    }
    return counts;
}

TEST_F(CurveElementsTest, GridSubdivisionsTakeTheMainColourWhichDefaultsToTheTextColour)
{
    // Grid 0 colours only its subdivisions blue. Grid 1 has subdivisions but no colours. Grid 2
    // sets the main colour red. Grid 3 has no subdivisions at all.
    const char* const grids[] = {
        "x_subdiv_count='3' subdiv_color='#0000ff'",
        "x_subdiv_count='3'",
        "x_subdiv_count='3' color='#ff0000'",
        "",
    };
    std::string body = "<COLUMN text_color='#00ff00'>";
    for (const char* attributes : grids)
        body += std::string("<CURVE_GRID curve_id='c' width='200' height='100' ") + attributes + "/>";
    ASSERT_TRUE(Load(body + "</COLUMN>")) << Report(host);
    ASSERT_EQ(opened.size(), std::size(grids));
    CGridColours counts[std::size(grids)];
    for (size_t i = 0; i < std::size(grids); ++i)
        counts[i] = CountGridColours(*WidgetAt<CGUICurveGridViewer>(i).GetGraphics());
    // In grid 0 only the subdivisions have a colour of their own, so its blue lines count them
    // exactly. Its text-coloured lines are the main lines and the origin.
    const int subdivisions = counts[0].blue;
    ASSERT_GT(subdivisions, 0);
    EXPECT_EQ(counts[0].other + counts[1].other + counts[2].other, 0);
    // Without colours every line is the text colour, the subdivisions among them.
    EXPECT_EQ(counts[1].text, counts[0].text + subdivisions);
    EXPECT_EQ(counts[1].red + counts[1].blue, 0);
    // A red "color" colours the main lines and the subdivisions; the origin keeps the text colour.
    EXPECT_EQ(counts[2].red, counts[0].text + subdivisions - counts[2].text);
    EXPECT_GT(counts[2].text, 0);
    // Without x_subdiv_count, grid 3 draws only grid 0's T text lines, so x_subdiv_count='3' adds
    // exactly the S subdivision lines.
    EXPECT_EQ(counts[3].text, counts[0].text);
}

// An x scale takes h_margin and a y scale takes v_margin, ignoring the other margin. Centring
// comes from the alignment along the scale's own axis: text_h_align for x, text_v_align for y.
TEST_F(CurveElementsTest, ScalesReadTheirOwnMarginAndAlignment)
{
    ASSERT_TRUE(Load("<CURVE_XSCALE curve_id='c' h_margin='4' v_margin='9' text_h_align='center'/>"
                     "<CURVE_XSCALE curve_id='c' text_v_align='center'/>"
                     "<CURVE_YSCALE curve_id='c' v_margin='2' h_margin='9' text_v_align='center'/>"
                     "<CURVE_YSCALE curve_id='c' text_h_align='center'/>"))
        << Report(host);
    ASSERT_EQ(opened.size(), 4u);
    const struct
    {
        int margin;
        bool centred;
        int vertical;
    } expected[] = {{4, true, 0}, {0, false, 0}, {2, true, 1}, {0, false, 1}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        auto& drawer = dynamic_cast<DataModel::GUIWidgets::CGUIRulerGraphics&>(*opened[i].widget.second->GetGraphics());
        EXPECT_EQ(drawer.GetMargin(), expected[i].margin) << i;
        EXPECT_EQ(drawer.IsCentered(), expected[i].centred) << i;
        EXPECT_EQ(drawer.GetVertical(), expected[i].vertical) << i;
    }
    // Each scale graduates its own axis of the curve.
    EXPECT_NE(dynamic_cast<CGUIXCurveRuler*>(opened[0].widget.second), nullptr);
    EXPECT_NE(dynamic_cast<CGUIYCurveRuler*>(opened[2].widget.second), nullptr);
}

// --- Published properties -------------------------------------------------------------------------------

TEST_F(CurveElementsTest, CurveGraphPublishesItsExtraPixelsAndAntiAliasing)
{
    // The PARAM_TEXT elements name the properties to publish; a property no element names is not
    // made, as the last check shows.
    ASSERT_TRUE(Load("<CURVE_GRAPH id='g' curve_id='c' width='100' height='50'/>"
                     "<PARAM_TEXT param_id='g.anti_alias'/><PARAM_TEXT param_id='g.x_extra_pixels'/>"
                     "<PARAM_TEXT param_id='g.orientation'/>"))
        << Report(host);
    ASSERT_EQ(opened.size(), 1u);
    CGUICurveViewer& graph = WidgetAt<CGUICurveViewer>(0);

    // Published finds a writable parameter and PublishedConst a read-only one; each gives null
    // when nothing of that kind was made under the name.
    CParameter* antiAlias = Published(window, "g.anti_alias");
    ASSERT_NE(antiAlias, nullptr);
    EXPECT_STREQ(antiAlias->GetInfo().GetName(), "g.anti_alias");
    EXPECT_EQ(ValueText(*antiAlias, 0.0f), "Off");
    EXPECT_EQ(ValueText(*antiAlias, 1.0f), "On");
    EXPECT_FLOAT_EQ(antiAlias->GetInfo().GetDefault(), 1.0f);
    // A write through the published parameter reaches the drawer at once.
    antiAlias->Set(0.0f);
    EXPECT_FALSE(graph.GetGraphics()->IsAntiAliased());

    // Read-only, over the drawer, announcing what the drawer announces.
    EXPECT_EQ(Published(window, "g.x_extra_pixels"), nullptr);
    CConstParameter* extra = PublishedConst(window, "g.x_extra_pixels");
    ASSERT_NE(extra, nullptr);
    EXPECT_FLOAT_EQ(extra->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(extra->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_FLOAT_EQ(extra->GetInfo().GetDefault(), 0.0f);  // the drawer had no size yet
    EXPECT_EQ(ValueText(*extra, 1024.0f), "1024.00");
    TestSupport::CChangeCounter changes;
    extra->GetValueChangedEvent().AddListener(&changes);
    // Zooming the 100-pixel-wide graph three times gives 300 pixels, 200 more than are shown,
    // which matches the value read below.
    graph.GetViewer().GetXViewerConfig().SetZoom(3.0f);
    // At least one notification, since the zoom change may announce more than once.
    EXPECT_GE(changes.GetCount(), 1);
    EXPECT_FLOAT_EQ(extra->Get(), 200.0f);
    extra->GetValueChangedEvent().RemoveListener(&changes);

    CParameter* orientation = Published(window, "g.orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(ValueText(*orientation, 0.0f), "horizontal");
    EXPECT_EQ(ValueText(*orientation, 1.0f), "vertical");
    // Writing 1 ("vertical") turns the viewer itself.
    orientation->Set(1.0f);
    EXPECT_TRUE(graph.GetViewer().IsVertical());

    // Named nowhere in the skin: not made.
    EXPECT_EQ(PublishedConst(window, "g.y_extra_pixels"), nullptr);
}

TEST_F(CurveElementsTest, XYCurvesGraphPublishesItsPropertiesUnderTheViewersPrefixes)
{
    ASSERT_TRUE(Load("<XY_CURVES_GRAPH id='xy' x_curve_id='c' y_curve_id='d' graph_style='curve'/>"
                     "<PARAM_TEXT param_id='xy.positions_count'/><PARAM_TEXT param_id='xy.graph_style'/>"
                     "<PARAM_TEXT param_id='xy.x_curve.orientation'/><PARAM_TEXT param_id='xy.y_curve.orientation'/>"
                     "<PARAM_TEXT param_id='xy.anti_alias'/><PARAM_TEXT param_id='xy.y_extra_pixels'/>"))
        << Report(host);
    ASSERT_EQ(opened.size(), 1u);
    CXYCurvesViewer& graph = WidgetAt<CXYCurvesViewer>(0);

    CParameter* positions = Published(window, "xy.positions_count");
    ASSERT_NE(positions, nullptr);
    // With no positions_count in the skin, the value and the default are both 1024.
    EXPECT_FLOAT_EQ(positions->Get(), 1024.0f);
    EXPECT_FLOAT_EQ(positions->GetInfo().GetDefault(), 1024.0f);
    EXPECT_FLOAT_EQ(positions->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_EQ(ValueText(*positions, 1024.0f), "1024.00");
    // The float written arrives at the drawer as the integer positions count.
    positions->Set(64.0f);
    EXPECT_EQ(graph.GetGraphics()->GetPositionsCount(), 64);

    CParameter* style = Published(window, "xy.graph_style");
    ASSERT_NE(style, nullptr);
    // The default is 1 ("Curve") because the skin set graph_style='curve'. The published default
    // follows the element's attribute.
    EXPECT_FLOAT_EQ(style->GetInfo().GetDefault(), 1.0f);
    EXPECT_EQ(ValueText(*style, 0.0f), "Dots");
    EXPECT_EQ(ValueText(*style, 1.0f), "Curve");
    style->Set(0.0f);
    EXPECT_EQ(graph.GetGraphics()->GetGraphStyle(), CXYCurvesGraphics::kDots);

    CParameter* xOrientation = Published(window, "xy.x_curve.orientation");
    CParameter* yOrientation = Published(window, "xy.y_curve.orientation");
    ASSERT_NE(xOrientation, nullptr);
    ASSERT_NE(yOrientation, nullptr);
    // Orientation exists only under the viewers' prefixes x_curve. and y_curve., and each viewer
    // turns on its own.
    EXPECT_EQ(Published(window, "xy.orientation"), nullptr);
    yOrientation->Set(1.0f);
    EXPECT_TRUE(graph.GetYViewer().IsVertical());
    EXPECT_FALSE(graph.GetXViewer().IsVertical());

    // A published integer that is no number goes to the drawer as 0 (dots), never as an undefined style.
    style->Set(1.0f);
    // Set to 1 (curve) first, so dots afterwards shows that the NaN was turned into 0 rather than
    // ignored.
    style->Set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(graph.GetGraphics()->GetGraphStyle(), CXYCurvesGraphics::kDots);

    // The anti-aliasing of the XY drawer is published without a viewer prefix; y_extra_pixels only
    // as read-only.
    ASSERT_NE(Published(window, "xy.anti_alias"), nullptr);
    EXPECT_NE(PublishedConst(window, "xy.y_extra_pixels"), nullptr);
}

TEST_F(CurveElementsTest, EachViewersAxesAreReadAndPublishedUnderItsPrefix)
{
    // Prefixed attributes go to their viewer. The XY graph's unprefixed x_zoom='8' reaches neither
    // viewer. The unprefixed orientation turns both viewers.
    ASSERT_TRUE(Load("<XY_CURVES_GRAPH id='xy' x_curve_id='c' y_curve_id='d' x_curve.x_zoom='2' y_curve.y_zoom='4' "
                     "x_zoom='8' orientation='vertical'/>"
                     "<CURVE_GRAPH id='g' curve_id='c' x_zoom='3' y_offset='0.25'/>"
                     "<PARAM_TEXT param_id='xy.x_curve.x_zoom'/><PARAM_TEXT param_id='xy.y_curve.y_zoom'/>"
                     "<PARAM_TEXT param_id='xy.x_zoom'/><PARAM_TEXT param_id='g.x_zoom'/>"
                     "<PARAM_TEXT param_id='g.y_offset'/><PARAM_TEXT param_id='xy.x_curve.orientation'/>"))
        << Report(host);
    ASSERT_EQ(opened.size(), 2u);
    CXYCurvesViewer& xy = WidgetAt<CXYCurvesViewer>(0);
    EXPECT_FLOAT_EQ(xy.GetXViewer().GetXViewerConfig().GetZoom(), 2.0f);
    EXPECT_FLOAT_EQ(xy.GetYViewer().GetYViewerConfig().GetZoom(), 4.0f);
    // The y viewer's x zoom stays 1: no prefixed attribute named it, and the unprefixed x_zoom='8'
    // was not applied.
    EXPECT_FLOAT_EQ(xy.GetYViewer().GetXViewerConfig().GetZoom(), 1.0f);
    CParameter* zoom = Published(window, "xy.x_curve.x_zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_FLOAT_EQ(zoom->Get(), 2.0f);
    EXPECT_NE(Published(window, "xy.y_curve.y_zoom"), nullptr);
    EXPECT_EQ(Published(window, "xy.x_zoom"), nullptr);  // the XY graph has no unprefixed axes
    // The orientation attribute takes no prefix, its published name does.
    CParameter* orientation = Published(window, "xy.x_curve.orientation");
    ASSERT_NE(orientation, nullptr);
    EXPECT_FLOAT_EQ(orientation->Get(), 1.0f);
    // The default is 1 because the skin's value was vertical.
    EXPECT_FLOAT_EQ(orientation->GetInfo().GetDefault(), 1.0f);

    CGUICurveViewer& graph = WidgetAt<CGUICurveViewer>(1);
    EXPECT_FLOAT_EQ(graph.GetViewer().GetXViewerConfig().GetZoom(), 3.0f);
    EXPECT_FLOAT_EQ(graph.GetViewer().GetYViewerConfig().GetOffset(), 0.25f);
    ASSERT_NE(Published(window, "g.x_zoom"), nullptr);
    ASSERT_NE(Published(window, "g.y_offset"), nullptr);
    // A write through the published zoom reaches the viewer's configuration.
    Published(window, "g.x_zoom")->Set(5.0f);
    EXPECT_FLOAT_EQ(graph.GetViewer().GetXViewerConfig().GetZoom(), 5.0f);
}

TEST_F(CurveElementsTest, AFormOfAPropertyNamedAloneIsAllThatIsMade)
{
    // Only the ".max" form is named. The base property is not made in either kind, while the
    // maximum of the on/off anti-aliasing reads 1.
    ASSERT_TRUE(Load("<CURVE_GRAPH id='g' curve_id='c'/><PARAM_TEXT param_id='g.anti_alias.max'/>")) << Report(host);
    EXPECT_EQ(Published(window, "g.anti_alias"), nullptr);
    EXPECT_EQ(PublishedConst(window, "g.anti_alias"), nullptr);
    CConstParameter* maximum = PublishedConst(window, "g.anti_alias.max");
    ASSERT_NE(maximum, nullptr);
    EXPECT_FLOAT_EQ(maximum->Get(), 1.0f);
}

TEST_F(CurveElementsTest, WithoutAnIdNothingIsPublishedAndTheElementSucceeds)
{
    // Each element has no id or an empty one. The PARAM_TEXT names begin with "." as an empty id
    // would leave them, yet the load still succeeds.
    ASSERT_TRUE(Load("<CURVE_GRAPH curve_id='c'/><CURVE_GRAPH id='' curve_id='c'/>"
                     "<XY_CURVES_GRAPH id='' x_curve_id='c' y_curve_id='d'/><CURVE_GRID curve_id='c'/>"
                     "<PARAM_TEXT param_id='.anti_alias'/><PARAM_TEXT param_id='.positions_count'/>"
                     "<PARAM_TEXT param_id='.orientation'/><PARAM_TEXT param_id='.x_extra_pixels'/>"))
        << Report(host);
    // Two curve graphs, the XY graph and the grid; PARAM_TEXT elements are not recorded.
    EXPECT_EQ(opened.size(), 4u);
    for (const char* name : {".anti_alias", ".positions_count", ".orientation", ".x_curve.orientation"})
        EXPECT_EQ(Published(window, name), nullptr) << name;
    EXPECT_EQ(PublishedConst(window, ".x_extra_pixels"), nullptr);
    EXPECT_EQ(Report(host), "");
}

TEST_F(CurveElementsTest, ANameTakenTwiceFailsTheSecondElementWhichIsStillBuilt)
{
    // Both elements take the id "g", so the grid's published names collide with the graph's, and
    // the load fails.
    EXPECT_FALSE(Load("<CURVE_GRAPH id='g' curve_id='c'/><CURVE_GRID id='g' curve_id='c'/>"
                      "<PARAM_TEXT param_id='g.x_extra_pixels'/>"));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));  // both built, the second refused
    // The report names the property that was published twice.
    EXPECT_NE(Report(host).find("g.x_extra_pixels"), std::string::npos);
}

// --- Links ---------------------------------------------------------------------------------------------

TEST_F(CurveElementsTest, EveryViewerIsOnItsNamedCurveAfterTheLoad)
{
    // Five elements give six viewers, because the XY graph has one viewer per axis.
    ASSERT_TRUE(Load("<CURVE_GRAPH curve_id='c'/><XY_CURVES_GRAPH x_curve_id='c' y_curve_id='d'/>"
                     "<CURVE_GRID curve_id='d'/><CURVE_XSCALE curve_id='c'/><CURVE_YSCALE curve_id='d'/>"))
        << Report(host);
    ASSERT_EQ(opened.size(), 5u);
    auto* c = FindConstCurve(&window.GetSkinData().GetSkinModel().GetObjects(), "c", false);
    auto* d = FindConstCurve(&window.GetSkinData().GetSkinModel().GetObjects(), "d", false);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(d, nullptr);
    // Each viewer is paired with the curve its element names.
    const std::vector<std::pair<DataModel::Controls::CCurveViewer*, CConstCurve*>> viewers = {
        {&WidgetAt<CGUICurveViewer>(0).GetViewer(), c},  {&WidgetAt<CXYCurvesViewer>(1).GetXViewer(), c},
        {&WidgetAt<CXYCurvesViewer>(1).GetYViewer(), d}, {&WidgetAt<CGUICurveGridViewer>(2).GetViewer(), d},
        {&WidgetAt<CGUIXCurveRuler>(3).GetViewer(), c},  {&WidgetAt<CGUIYCurveRuler>(4).GetViewer(), d},
    };
    for (size_t i = 0; i < viewers.size(); ++i) {
        EXPECT_EQ(&viewers[i].first->GetCurve(), viewers[i].second) << i;
        // Besides the identity check, the curve each viewer ends on must not be named "?".
        EXPECT_STRNE(viewers[i].first->GetCurve().GetInfo().GetName(), "?") << i;
    }
    // One clear command per viewer puts it back on the placeholder before the model's objects go.
    EXPECT_EQ(window.GetSkinData().GetClearCommandCount(), 6);
}

TEST_F(CurveElementsTest, AnUnknownOrWrongKindOfCurveFailsTheLoadWithAReport)
{
    // No object in the model is called "nothing".
    EXPECT_FALSE(Load("<CURVE_GRAPH curve_id='nothing'/>"));
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_NE(Report(host).find("nothing: Unknown identifier (object does not exist)."), std::string::npos);

    // "p" exists in the model, but as a PARAM, so it fails as the wrong object type rather than as
    // unknown.
    EXPECT_FALSE(Load("<XY_CURVES_GRAPH x_curve_id='c' y_curve_id='p'/>"));
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_NE(Report(host).find("p: Unknown read only curve identifier (wrong object type)."), std::string::npos);
}

TEST_F(CurveElementsTest, TheLinkPassReportsAtLevelZero)
{
    // The factory alone, as the window runs it, with the log kept.
    CSkinHost::InstallTestRoot(window);
    // The skin is parsed directly by the factory instead of through host.Open, so the messages
    // stay in the window's own log to be read here.
    window.GetFactory().Reset();
    EXPECT_FALSE(
        window.GetFactory().ParseSkin(host.Write("bad.xml", "<SKIN><CURVE_GRAPH curve_id='nothing'/></SKIN>").c_str()));
    const CoreUtilities::CMemMessageLog& log = window.GetLog();
    // Only the error entries; the first must be the link report for the unknown curve.
    const std::vector<std::string> errors = Messages(log, Core::IMessageLog::kError);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "nothing: Unknown identifier (object does not exist).");
    // Every error entry in the log, not only the first, is at level 0.
    for (int i = 0; i < log.GetAllMessagesCount(); ++i)
        if (log.GetEntry(i).type == Core::IMessageLog::kError) {
            EXPECT_EQ(log.GetEntry(i).level, 0u) << log.GetEntry(i).text.GetString();
        }
    // Unloads whatever the direct parse left behind.
    window.Unload();
}

TEST_F(CurveElementsTest, AMissingCurveIdentifierWarnsAndKeepsThePlaceholder)
{
    // The graph has no curve_id and the XY graph lacks x_curve_id. The load still succeeds, with
    // warnings.
    ASSERT_TRUE(Load("<CURVE_GRAPH/><XY_CURVES_GRAPH y_curve_id='d'/>"));
    const std::string report = Report(host);
    ASSERT_EQ(opened.size(), 2u);
    // Viewers whose identifier is missing stay on the model's placeholder, while the XY graph's
    // named y viewer is linked away from it.
    EXPECT_EQ(&WidgetAt<CGUICurveViewer>(0).GetViewer().GetCurve(), Placeholder());
    EXPECT_EQ(&WidgetAt<CXYCurvesViewer>(1).GetXViewer().GetCurve(), Placeholder());
    EXPECT_NE(&WidgetAt<CXYCurvesViewer>(1).GetYViewer().GetCurve(), Placeholder());
    // Each warning names the attribute that is missing.
    EXPECT_NE(report.find("\"curve_id\" is missing"), std::string::npos) << report;
    EXPECT_NE(report.find("\"x_curve_id\" is missing"), std::string::npos) << report;
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
