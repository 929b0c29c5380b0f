// VIEW_3D and its 3-D objects: the viewpoint and its publication, the scene tree the objects make,
// their attributes and published properties, the renderer's texts, the persistent viewpoint, the
// refusals that leave every stack as it was, and a drawn scene.
#include "GUI/LayoutCell.h"
#include "GUI/LightWidgetAdapter.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/EventRecorders.h"
#include "Support/GLFeedback.h"
#include "Support/PngOutput.h"
#include "Widgets/3D/3DColorSurface.h"
#include "Widgets/3D/3DGrid.h"
#include "Widgets/3D/3DXYZCurves.h"
#include "Widgets/3D/GUI3DObjectViewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using DataModel::GUIWidgets::C3DColorSurface;
using DataModel::GUIWidgets::C3DGrid;
using DataModel::GUIWidgets::C3DXYZCurves;
using GUI::OpenGL::CGUI3DObjectViewer;
using GUI::OpenGL::I3DObject;
using H = CSkinUIElementsHandler;
using CAttributes = Containers::IConstNamedAttributes;

// The model objects the elements connect to.
const char* const kModel =
    "<MODEL><PARAM id='p' min='0' max='1'/><CURVE id='c'/><FORMULA_SURFACE id='s' formula='x*y'/>"
    "</MODEL>";

// What the stacks held at one point of a parse.
struct CStackDepths
{
    // The depths of the widget, cell, text-style and 3-D container stacks; the defaulted ==
    // compares all four.
    int widgets, cells, styles, containers;
    bool operator==(const CStackDepths&) const = default;
};

// The depths are read in the order the struct declares its fields.
CStackDepths DepthsOf(const H& handler)
{
    return {handler.GetWidgetDepth(), handler.GetCellDepth(), handler.GetTextStyleDepth(), handler.Get3DDepth()};
}

// A window whose 3-D elements record what they built: the view (or the widget a refused view
// left current), each object (null when refused), and PROBE elements the depths of the stacks and
// the current widget where they stand.
class View3DSkin : public testing::Test
{
protected:
    // Each 3-D element and the image element are registered as wrappers that call the handler's
    // own element method and then record what it left. The recording happens whether the element
    // was accepted or refused, so that the tests can look at the state after a refusal.
    View3DSkin()
    {
        H& handler = window.GetFactory().GetHandler();
        handler.AddElement(
            "VIEW_3D",
            [this](H& h, const CAttributes& attributes) {
                const bool result = h.OnView3DElement(attributes);
                // After an accepted view this is the view; after a refused one it is the widget
                // that was already current, so the cast below gives null when that widget is not a
                // viewer.
                viewWidgets.push_back(h.GetCurrentWidget().first);
                views.push_back(dynamic_cast<CGUI3DObjectViewer*>(viewWidgets.back()));
                // The container is recorded only when the 3-D stack is not empty; a refused view
                // inside an accepted one records the outer view's container.
                roots.push_back(h.Get3DDepth() > 0 ? h.GetCurrent3DContainer() : nullptr);
                return result;
            },
            [](H& h) { return h.OnView3DElementEnd(); });
        // The same wrapper serves all three object elements. The init-capture copies the member
        // pointer into each lambda, and the object's end is handled by the handler's shared end
        // method.
        for (const auto& [name, open] :
             {std::pair{"GRID_3D", &H::OnGrid3DElement}, std::pair{"COLOR_SURFACE_3D", &H::OnColorSurface3DElement},
              std::pair{"XY_CURVES_3D", &H::OnXYCurves3DElement}}) {
            handler.AddElement(
                name,
                [this, open = open](H& h, const CAttributes& attributes) {
                    const bool result = (h.*open)(attributes);
                    // After an accepted object the current container is that object, which the
                    // tests cast to its type; when the 3-D stack is empty, null is recorded
                    // instead.
                    objects.push_back(h.Get3DDepth() > 0 ? h.GetCurrent3DContainer() : nullptr);
                    return result;
                },
                [](H& h) { return h.On3DObjectElementEnd(); });
        }
        handler.AddElement(
            "PROBE",
            [this](H& h, const CAttributes& attributes) {
                // A PROBE records the three kinds of state at its place in the document. With a
                // string attribute it also records that constant string's text at that moment, or
                // "(absent)" when the string does not exist.
                probes.push_back({DepthsOf(h), h.GetCurrentWidget().first, h.GetCurrent3DContainer()});
                if (const char* name = attributes.GetValue("string")) {
                    CConstString* text = FindConstString(&h.GetSkinUI()->GetSkinModel().GetObjects(), name, false);
                    probedTexts.push_back(text != nullptr ? text->Get() : "(absent)");
                }
                return true;
            },
            nullptr);
        // The image wrapper records the whole widget entry, both members of the pair, for the
        // light-widget test.
        handler.AddElement(
            "T_IMAGE",
            [this](H& h, const CAttributes& attributes) {
                const bool result = h.OnImageElement(attributes);
                images.push_back(h.GetCurrentWidget());
                return result;
            },
            [](H& h) { return h.OnWidgetElementEnd(); });
    }
    // The skin is unloaded in the destructor, before the members are destroyed.
    ~View3DSkin() override { window.Unload(); }

    // Every body is wrapped in SKIN together with the shared model. A different file name lets a
    // test write several skins.
    bool Load(const std::string& body, const std::string& name = "view.xml")
    {
        return host.Open(window, host.Write(name, "<SKIN>" + std::string(kModel) + body + "</SKIN>"));
    }
    // The parameter the skin published under that name, or null when none was published.
    CParameter* Property(const char* name) { return Published(window, name); }
    // How often the load report shows the text.
    int Reported(const std::string& report, const std::string& text)
    {
        int count = 0;
        // Each search restarts one character past the last hit, so overlapping occurrences are
        // counted: "aa" is found twice in "aaa".
        for (size_t at = report.find(text); at != std::string::npos; at = report.find(text, at + 1))
            ++count;
        return count;
    }

    // A PROBE's record: the stack depths, the current widget and the current 3-D container.
    struct CProbe
    {
        CStackDepths depths;
        GUI::IWidget* widget;
        I3DObject* container;
    };

    CSkinHost host;
    CGUISkinWindow window;
    // Per VIEW_3D: the current widget after its open (the view, or what a refused one left), the
    // view, the 3-D container it left (its root, or null).
    std::vector<GUI::IWidget*> viewWidgets;
    std::vector<CGUI3DObjectViewer*> views;
    std::vector<I3DObject*> roots;
    std::vector<I3DObject*> objects;
    std::vector<CProbe> probes;
    std::vector<std::string> probedTexts;
    std::vector<CSkinUIElementsHandler::CWidgetEntry> images;
};

TEST_F(View3DSkin, TheViewpointStartsAtItsResetValuesAndIsPublished)
{
    ASSERT_TRUE(Load("<VIEW_3D id='v' width='120' height='90'/>"
                     "<VIEW_3D id='w' width='10' height='10' transform.rx='90' transform.tx='1.5' x_ratio='0.5'/>"
                     "<PARAM_TEXT param_id='w.transform.rx'/><PARAM_TEXT param_id='w.transform.tz'/>"
                     "<PARAM_TEXT param_id='w.x_ratio'/><RULER param_info_id='w.transform.ty.info'/>"))
        << Report(host);
    ASSERT_EQ(views.size(), 2u);
    ASSERT_NE(views[0], nullptr);
    // The first view names no transform attributes, so its viewpoint holds the starting values.
    CGUI3DObjectViewer& plain = *views[0];
    EXPECT_EQ(plain.GetSize(), Core::C2DSize(120, 90));
    // The viewpoint is compared as position x, y, z followed by rotation x, y, z.
    const auto viewpoint = [](CGUI3DObjectViewer& view) {
        return std::vector<float>{view.GetPositionX(), view.GetPositionY(), view.GetPositionZ(),
                                  view.GetRotationX(), view.GetRotationY(), view.GetRotationZ()};
    };
    EXPECT_EQ(viewpoint(plain), (std::vector<float>{0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f}));
    plain.SetRotationY(30.0f);
    plain.SetPositionZ(-6.0f);
    // ResetView goes back to the starting viewpoint and discards the rotation and position set
    // just before it.
    plain.ResetView();
    EXPECT_EQ(viewpoint(plain), (std::vector<float>{0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f}));
    // Only what the skin names is published.
    EXPECT_EQ(Property("v.transform.rx"), nullptr);

    CGUI3DObjectViewer& turned = *views[1];
    // The rotation is compared within a tolerance, while the translation is compared with
    // EXPECT_FLOAT_EQ.
    EXPECT_NEAR(turned.GetRotationX(), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(turned.GetPositionX(), 1.5f);
    // w.transform.rx is published because a PARAM_TEXT names it; its range is -180 to 180 and its
    // value follows the attribute's 90.
    CParameter* rx = Property("w.transform.rx");
    ASSERT_NE(rx, nullptr);
    EXPECT_NEAR(rx->Get(), 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rx->GetInfo().GetMin(), -180.0f);
    EXPECT_FLOAT_EQ(rx->GetInfo().GetMax(), 180.0f);
    CParameter* tz = Property("w.transform.tz");
    ASSERT_NE(tz, nullptr);
    // The published z range is -20 to 0, and setting the parameter to -5 moves the view.
    EXPECT_FLOAT_EQ(tz->GetInfo().GetMin(), -20.0f);
    EXPECT_FLOAT_EQ(tz->GetInfo().GetMax(), 0.0f);
    tz->Set(-5.0f);
    EXPECT_FLOAT_EQ(turned.GetPositionZ(), -5.0f);
    // The view's own changes reach the published value.
    turned.SetRotationX(-45.0f);
    EXPECT_NEAR(rx->Get(), -45.0f, 1e-4f);
    CParameter* ratio = Property("w.x_ratio");
    ASSERT_NE(ratio, nullptr);
    EXPECT_FLOAT_EQ(ratio->Get(), 0.5f);
    // x_ratio is published from the attribute's 0.5 and works both ways: setting the parameter
    // changes the view.
    ratio->Set(0.25f);
    EXPECT_FLOAT_EQ(turned.GetXRatio(), 0.25f);
    // Made for its ".info" form only.
    EXPECT_EQ(Property("w.transform.ty"), nullptr);
    EXPECT_NE(FindParameterInfo(&window.GetSkinData().GetSkinModel().GetObjects(), "w.transform.ty.info", false),
              nullptr);
}

// A mouse event at a point with the left button held.
class CLeftButtonEvent : public virtual GUI::IMouseEvent
{
public:
    // The event reports only the left button as down, no modifiers and no native event, at the
    // point it was given.
    explicit CLeftButtonEvent(Core::C2DPoint point) : m_Point(point) {}
    GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    Core::C2DPoint GetPosition() const override { return m_Point; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int button) const override { return button == GUI::kButtonLeft; }
    bool IsAnyButtonDown() const override { return true; }

private:
    Core::C2DPoint m_Point;
};

// All six transforms are named, so all six are published. Each one has a listener counting its
// begin-capture and end-capture events, and each count must be exactly one for the whole press,
// drag and release.
TEST_F(View3DSkin, ADragIsOneGestureOfTheSkinAndOfEveryTransform)
{
    std::string requests;
    for (const char* key : {"tx", "ty", "tz", "rx", "ry", "rz"})
        requests += std::string("<PARAM_TEXT param_id='v.transform.") + key + "'/>";
    ASSERT_TRUE(Load("<VIEW_3D id='v' width='200' height='200'/>" + requests)) << Report(host);
    CGUI3DObjectViewer& view = *views.at(0);
    std::vector<CParameter*> transforms;
    std::vector<std::unique_ptr<TestSupport::CChangeCounter>> begun, ended;
    for (const char* key : {"tx", "ty", "tz", "rx", "ry", "rz"}) {
        transforms.push_back(Property((std::string("v.transform.") + key).c_str()));
        ASSERT_NE(transforms.back(), nullptr) << key;
        begun.push_back(std::make_unique<TestSupport::CChangeCounter>());
        ended.push_back(std::make_unique<TestSupport::CChangeCounter>());
        // The listeners are removed at the end, so the parameters, which belong to the skin and
        // live on, keep no pointers to the counters after they are destroyed.
        transforms.back()->GetBeginCaptureEvent().AddListener(begun.back().get());
        transforms.back()->GetEndCaptureEvent().AddListener(ended.back().get());
    }
    ISkinUI& skin = window.GetSkinData();
    EXPECT_FALSE(skin.IsCapturing());
    view.GetMouseTarget()->OnLButtonDown(CLeftButtonEvent({100, 100}));
    EXPECT_TRUE(skin.IsCapturing());
    // A drag 30 pixels to the right and 10 down, from the centre of a 200-by-200 view, is expected
    // to turn the view by more than a degree around y.
    view.GetMouseTarget()->OnMouseDrag(CLeftButtonEvent({130, 110}));
    for (CParameter* transform : transforms)
        EXPECT_TRUE(transform->IsCaptured());
    // The release ends the skin's capture and every transform's capture together.
    view.GetMouseTarget()->OnLButtonUp(CLeftButtonEvent({130, 110}));
    EXPECT_FALSE(skin.IsCapturing());
    EXPECT_GT(std::fabs(view.GetRotationY()), 1.0f);
    for (size_t i = 0; i < transforms.size(); ++i) {
        EXPECT_FALSE(transforms[i]->IsCaptured()) << i;
        EXPECT_EQ(begun[i]->GetCount(), 1) << i;
        EXPECT_EQ(ended[i]->GetCount(), 1) << i;
        transforms[i]->GetBeginCaptureEvent().RemoveListener(begun[i].get());
        transforms[i]->GetEndCaptureEvent().RemoveListener(ended[i].get());
    }
}

// The primitives the scene draws in a test context.
std::vector<TestSupport::CFeedbackPrimitive> Drawn(TestSupport::CGLTestContext& gl, I3DObject& root)
{
    // The GL state is reset before each recording, so that successive recordings of the same scene
    // can be compared.
    gl.ResetState();
    return gl.Record([&root] { root.Render(); });
}

float LeastX(const std::vector<TestSupport::CFeedbackPrimitive>& primitives)
{
    // The search starts at 1e9 so that any vertex lowers it; an empty list gives 1e9.
    float least = 1e9f;
    for (const auto& primitive : primitives)
        for (const auto& vertex : primitive.vertices)
            least = std::min(least, vertex.x);
    return least;
}

// The grid sits inside the curves. The expected shift of 1.5 is the curves' x of 1 plus the grid's
// own 0.5, so a child's position adds to its parent's.
TEST_F(View3DSkin, AnObjectInsideAnotherIsItsChild)
{
    // The curves draw nothing with one position: what is drawn is the grid's.
    ASSERT_TRUE(Load("<VIEW_3D width='50' height='50'><XY_CURVES_3D positions_count='1' x_position='1'"
                     " x_curve_id='c' y_curve_id='c'><GRID_3D x_position='0.5' x_param_info_id='p.info'"
                     " y_param_info_id='p.info' z_param_info_id='p.info'/></XY_CURVES_3D></VIEW_3D>"))
        << Report(host);
    ASSERT_EQ(objects.size(), 2u);
    auto* curves = dynamic_cast<C3DXYZCurves*>(objects[0]);
    auto* grid = dynamic_cast<C3DGrid*>(objects[1]);
    ASSERT_NE(curves, nullptr);
    ASSERT_NE(grid, nullptr);
    I3DObject& root = views.at(0)->GetRoot();

    TestSupport::CGLTestContext gl;
    const auto nested = Drawn(gl, root);
    ASSERT_FALSE(nested.empty());
    curves->SetPosition({0.0f, 0.0f, 0.0f});
    grid->SetPosition({0.0f, 0.0f, 0.0f});
    const auto alone = Drawn(gl, root);
    EXPECT_NEAR(LeastX(nested) - LeastX(alone), 1.5f, 1e-3f);
    // Hiding the parent also hides the grid inside it: nothing is drawn at all.
    curves->SetVisible(false);
    EXPECT_TRUE(Drawn(gl, root).empty());
}

TEST_F(View3DSkin, DrawStylesAndTheirPublication)
{
    // Each style name is paired with the style number expected: "points" gives 0 and "wireframe"
    // gives 1, while "Wireframe", "solid" and an empty value all give 2.
    const std::pair<const char*, int> cases[] = {
        {"points", 0}, {"wireframe", 1}, {"Wireframe", 2}, {"solid", 2}, {"", 2}};
    std::string body = "<VIEW_3D width='20' height='20'>";
    for (const auto& [style, expected] : cases)
        body += std::string("<COLOR_SURFACE_3D surface_id='s' draw_style='") + style + "'/>";
    body += "<COLOR_SURFACE_3D id='s' surface_id='s' draw_style='points' low_color='#102030'/>"
            "<COLOR_SURFACE_3D id='t' surface_id='s' draw_style='wireframe'/></VIEW_3D>"
            "<PARAM_TEXT param_id='s.draw_style'/><PARAM_TEXT param_id='t.draw_style'/>";
    ASSERT_TRUE(Load(body)) << Report(host);
    // The loop adds one surface per case, and two named ones follow them.
    ASSERT_EQ(objects.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(dynamic_cast<C3DColorSurface&>(*objects[i]).GetDrawStyle(), cases[i].second) << cases[i].first;
    auto& points = dynamic_cast<C3DColorSurface&>(*objects[std::size(cases)]);
    EXPECT_EQ(points.GetLowColor(), Graphics::CColor(0x10, 0x20, 0x30));
    // The low colour comes from the attribute; with no high_color given, the high colour is white.
    EXPECT_EQ(points.GetHighColor(), Graphics::CColor(255, 255, 255));
    // Points lie below the published range.
    CParameter* style = Property("s.draw_style");
    ASSERT_NE(style, nullptr);
    EXPECT_FLOAT_EQ(style->Get(), 0.0f);
    // The published range is 1 to 2, so the points value of 0 lies below it.
    EXPECT_FLOAT_EQ(style->GetInfo().GetMin(), 1.0f);
    EXPECT_FLOAT_EQ(style->GetInfo().GetMax(), 2.0f);
    CParameter* wire = Property("t.draw_style");
    ASSERT_NE(wire, nullptr);
    char* text = nullptr;
    // The converter writes into a buffer that the caller frees with delete[], as the next lines
    // do.
    wire->GetInfo().GetValueToText()->ValueToText(wire->Get(), &text);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "wireframe");
    delete[] text;
    // Setting the published style to 2 changes the object's style.
    wire->Set(2.0f);
    EXPECT_EQ(dynamic_cast<C3DColorSurface&>(*objects.back()).GetDrawStyle(), 2);
}

TEST_F(View3DSkin, CurvesTakeTheViewsTextColourAndABoundedPositionsCount)
{
    struct CCase
    {
        const char* attributes;
        Graphics::CColor colour;
        int positions;
        bool warned;
    };
    // The first view's text colour (1, 2, 3) is taken by curves with no color of their own, while
    // an own color wins. positions_count defaults to 1024, keeps 500, holds 2147483647 at the
    // class maximum, and raises -1 and 0 to 1; the last three cases log a warning.
    const CCase cases[] = {
        {"", Graphics::CColor(1, 2, 3), 1024, false},
        {"color='#0A0B0C' positions_count='500'", Graphics::CColor(10, 11, 12), 500, false},
        {"positions_count='2147483647'", Graphics::CColor(1, 2, 3), C3DXYZCurves::kMaxPositionsCount, true},
        {"positions_count='-1'", Graphics::CColor(1, 2, 3), 1, true},
        {"positions_count='0'", Graphics::CColor(1, 2, 3), 1, true},
    };
    // The second view has no text_color, so its curves take the COLUMN's red.
    std::string body = "<COLUMN text_color='#FF0000'><VIEW_3D text_color='#010203' width='20' height='20'>";
    for (const CCase& c : cases)
        body += std::string("<XY_CURVES_3D x_curve_id='c' y_curve_id='c' ") + c.attributes + "/>";
    body += "</VIEW_3D><VIEW_3D width='20' height='20'><XY_CURVES_3D id='c' x_curve_id='c' y_curve_id='c'/>"
            "</VIEW_3D></COLUMN><PARAM_TEXT param_id='c.positions_count'/>";
    ASSERT_TRUE(Load(body)) << Report(host);
    ASSERT_EQ(objects.size(), std::size(cases) + 1);
    const std::string report = Report(host);
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto& curves = dynamic_cast<C3DXYZCurves&>(*objects[i]);
        EXPECT_EQ(curves.GetColor(), cases[i].colour) << cases[i].attributes;
        EXPECT_EQ(curves.GetPositionsCount(), cases[i].positions) << cases[i].attributes;
        if (cases[i].warned) {
            // The value lies between the case's first quote and its closing quote:
            // "positions_count='-1'" gives "-1". Each warned case holds one attribute, so the
            // closing quote is its last character.
            std::string value = std::strchr(cases[i].attributes, '\'') + 1;
            value.pop_back();
            EXPECT_EQ(Reported(report, "XY_CURVES_3D: attribute \"positions_count\" = \"" + value + "\""), 1) << report;
        }
    }
    // The inherited colour where the view has none of its own.
    EXPECT_EQ(dynamic_cast<C3DXYZCurves&>(*objects.back()).GetColor(), Graphics::CColor(255, 0, 0));
    CParameter* positions = Property("c.positions_count");
    ASSERT_NE(positions, nullptr);
    // The published value starts at the default 1024, and its maximum, 2147483648, lies above the
    // int range; setting the parameter to that maximum gives the object 2147483647.
    EXPECT_FLOAT_EQ(positions->Get(), 1024.0f);
    EXPECT_FLOAT_EQ(positions->GetInfo().GetMax(), 2147483648.0f);
    positions->Set(2147483648.0f);
    EXPECT_EQ(dynamic_cast<C3DXYZCurves&>(*objects.back()).GetPositionsCount(), 2147483647);
}

TEST_F(View3DSkin, ObjectPropertiesAndAxesArePublishedWhenNamed)
{
    // The grid sets opacity, visibility, a y position and an x zoom; the curves set a y-curve zoom
    // and an orientation; the surface sets a z offset. Only some of these are named for
    // publication.
    ASSERT_TRUE(Load("<VIEW_3D width='20' height='20'><GRID_3D id='g' opacity='0.5' visible='false'"
                     " y_position='2' x_param_info_id='p.info' y_param_info_id='p.info' z_param_info_id='p.info'"
                     " x_zoom='2'/>"
                     "<XY_CURVES_3D id='c' x_curve_id='c' y_curve_id='c' y_curve.x_zoom='3' orientation='vertical'/>"
                     "<COLOR_SURFACE_3D id='s' surface_id='s' z_offset='0.25'/></VIEW_3D>"
                     "<PARAM_TEXT param_id='g.opacity'/><PARAM_TEXT param_id='g.visible'/>"
                     "<PARAM_TEXT param_id='g.z_zoom'/><PARAM_TEXT param_id='c.y_curve.x_zoom'/>"
                     "<PARAM_TEXT param_id='c.x_curve.orientation'/><PARAM_TEXT param_id='s.z_offset'/>"))
        << Report(host);
    ASSERT_EQ(objects.size(), 3u);
    auto& grid = dynamic_cast<C3DGrid&>(*objects[0]);
    EXPECT_FLOAT_EQ(grid.GetOpacity(), 0.5f);
    EXPECT_FALSE(grid.IsVisible());
    // y_position alone moves the grid to (0, 2, 0); the other coordinates stay at 0.
    EXPECT_EQ(grid.GetPosition(), VMath::Vector3<float>(0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(grid.GetXConfig().GetZoom(), 2.0f);
    CParameter* visible = Property("g.visible");
    ASSERT_NE(visible, nullptr);
    visible->Set(1.0f);
    EXPECT_TRUE(grid.IsVisible());
    CParameter* opacity = Property("g.opacity");
    ASSERT_NE(opacity, nullptr);
    opacity->Set(0.75f);
    EXPECT_FLOAT_EQ(grid.GetOpacity(), 0.75f);
    // The axes publish what the skin names of theirs, under the axis prefixes.
    ASSERT_NE(Property("g.z_zoom"), nullptr);
    EXPECT_EQ(Property("g.x_zoom"), nullptr);
    auto& curves = dynamic_cast<C3DXYZCurves&>(*objects[1]);
    EXPECT_FLOAT_EQ(curves.GetYCurveViewer().GetXViewerConfig().GetZoom(), 3.0f);
    // The prefixed y_curve.x_zoom reaches only the y curve's viewer; the x curve keeps a zoom of
    // 1.
    EXPECT_FLOAT_EQ(curves.GetXCurveViewer().GetXViewerConfig().GetZoom(), 1.0f);
    ASSERT_NE(Property("c.y_curve.x_zoom"), nullptr);
    CParameter* orientation = Property("c.x_curve.orientation");
    ASSERT_NE(orientation, nullptr);
    // The unprefixed orientation attribute is expected to appear as the x curve's published
    // orientation, with the value 1.
    EXPECT_FLOAT_EQ(orientation->Get(), 1.0f);
    auto& surface = dynamic_cast<C3DColorSurface&>(*objects[2]);
    // z_offset goes to the surface viewer's z axis and is published with the same value.
    EXPECT_FLOAT_EQ(surface.GetSurfaceViewer().GetZViewerConfig().GetOffset(), 0.25f);
    CParameter* offset = Property("s.z_offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_FLOAT_EQ(offset->Get(), 0.25f);
}

TEST_F(View3DSkin, TheRendererTextsAreMadeWhenNamedAndFilledWhenTheViewOpens)
{
    // A PROBE's string attribute only reads the string. Only the TEXT element's string_id names
    // v.vendor, so v.version is never made.
    ASSERT_TRUE(Load("<VIEW_3D id='v' width='20' height='20'/><PROBE string='v.vendor'/><PROBE string='v.version'/>"
                     "<TEXT string_id='v.vendor'/>"))
        << Report(host);
    // During the parse the view has no context yet; "version" was never named.
    EXPECT_EQ(probedTexts, (std::vector<std::string>{"", "(absent)"}));
    // After loading, the vendor text has been filled from the view's renderer and carries the name
    // "v.vendor". v.renderer was never named, so it does not exist.
    CConstString* vendor = FindConstString(&window.GetSkinData().GetSkinModel().GetObjects(), "v.vendor", false);
    ASSERT_NE(vendor, nullptr);
    EXPECT_STRNE(vendor->Get(), "");
    EXPECT_STREQ(vendor->Get(), views.at(0)->GetVendor());
    EXPECT_STREQ(vendor->GetInfo().GetName(), "v.vendor");
    EXPECT_EQ(FindConstString(&window.GetSkinData().GetSkinModel().GetObjects(), "v.renderer", false), nullptr);
}

TEST_F(View3DSkin, APersistentViewpointSurvivesCloseAndReopen)
{
    // Without the attribute first: the state a persistent viewpoint saves would restore it.
    for (const bool persistent : {false, true}) {
        views.clear();
        const std::string body = std::string("<VIEW_3D id='v' width='20' height='20' persistent_viewpoint='") +
                                 (persistent ? "true" : "false") + "'/>";
        ASSERT_TRUE(Load(body)) << Report(host);
        // The transforms are published only for the persistent view.
        for (const char* key : {"tx", "ty", "tz", "rx", "ry", "rz"})
            EXPECT_EQ(Property((std::string("v.transform.") + key).c_str()) != nullptr, persistent) << key;
        views.at(0)->SetRotationX(90.0f);
        // Destroying the native view closes the skin. The next Load reopens it, and its view is
        // added to views as the second entry.
        window.DestroyNativeView();
        ASSERT_TRUE(Load(body)) << Report(host);
        ASSERT_EQ(views.size(), 2u);
        // The persistent view comes back at the 90 degrees it was turned to, and the other view
        // comes back at its starting 0.
        EXPECT_NEAR(views[1]->GetRotationX(), persistent ? 90.0f : 0.0f, 1e-3f) << persistent;
        if (persistent) {
            EXPECT_NEAR(Property("v.transform.rx")->Get(), 90.0f, 1e-3f);
        }
        window.DestroyNativeView();
    }
}

TEST_F(View3DSkin, RefusedElementsAreReportedAndLeaveTheStacksAsTheyFoundThem)
{
    // The outer view holds a second view, and a grid inside that refused view; a top-level GRID_3D
    // holds a curves object and a view. Two views are refused as nested, the inner one and the one
    // in the grid. Three objects are refused as outside any viewer.
    EXPECT_FALSE(
        Load("<PROBE/><VIEW_3D id='outer' width='30' height='30'><PROBE/>"
             "<VIEW_3D id='inner' text_color='#FF0000'><GRID_3D/><PROBE/></VIEW_3D>"
             "<PROBE/><GRID_3D x_param_info_id='p.info' y_param_info_id='p.info' z_param_info_id='p.info'/></VIEW_3D>"
             "<GRID_3D><XY_CURVES_3D/><VIEW_3D/></GRID_3D><PROBE/>"));
    const std::string report = Report(host);
    EXPECT_EQ(Reported(report, "error: Cannot instantiate a 3D viewer within another"), 2) << report;
    EXPECT_EQ(Reported(report, "error: Cannot create 3D Object outside of a 3D Viewer"), 3) << report;
    // The probes, in document order: before the outer view, inside it, inside the refused view,
    // after the refused view, and at the end.
    ASSERT_EQ(probes.size(), 5u);
    // Inside the outer view, before and after the refused one: the same widget, 3-D container,
    // stacks; the object after it hangs in the outer scene.
    EXPECT_EQ(probes[1].depths, probes[3].depths);
    // viewWidgets[0] is the outer view, which stays the current widget on both sides of the
    // refused view.
    EXPECT_EQ(probes[1].widget, viewWidgets.at(0));
    EXPECT_EQ(probes[3].widget, viewWidgets.at(0));
    EXPECT_EQ(probes[3].container, roots.at(0));
    // Inside the refused view nothing is a container.
    EXPECT_EQ(probes[2].container, nullptr);
    // Inside the refused view the outer view is still the current widget, but no 3-D container is
    // current, so the grid there is refused.
    EXPECT_EQ(probes[2].widget, viewWidgets.at(0));
    // The objects, in order: the grid in the refused view, the grid in the outer view (the only
    // one built), the top-level grid and the curves inside it.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], nullptr);
    EXPECT_NE(objects[1], nullptr);
    EXPECT_EQ(objects[2], nullptr);
    EXPECT_EQ(objects[3], nullptr);
    // The document ends as it began.
    EXPECT_EQ(probes[0].depths, probes[4].depths);
}

TEST_F(View3DSkin, ALightElementInsideAViewGetsItsOwnAdapter)
{
    CopyFixtures(host);
    // The image is a light element, and inside the view it is expected to be wrapped in an
    // adapter.
    ASSERT_TRUE(Load("<VIEW_3D width='40' height='40'><T_IMAGE image='plain.png'/></VIEW_3D>")) << Report(host);
    ASSERT_EQ(images.size(), 1u);
    auto* adapter = dynamic_cast<GUI::CLightWidgetAdapter*>(images[0].first);
    ASSERT_NE(adapter, nullptr);
    // The adapter's root is the second member of the entry recorded for the image.
    EXPECT_EQ(adapter->GetRoot(), images[0].second);
}

TEST_F(View3DSkin, ASkinBrokenInsideAViewLeavesNoContainerBehind)
{
    // The tags are never closed, so the parse fails while the view and two objects are still open.
    EXPECT_FALSE(Load("<VIEW_3D id='v' width='20' height='20'><GRID_3D><XY_CURVES_3D>", "broken.xml"));
    window.DestroyNativeView();
    // An object outside every view is refused, not hung in the deleted scene.
    EXPECT_FALSE(Load("<GRID_3D/>", "outside.xml"));
    EXPECT_EQ(Reported(Report(host), "error: Cannot create 3D Object outside of a 3D Viewer"), 1);
    EXPECT_EQ(objects.back(), nullptr);
    window.DestroyNativeView();
    // A well-formed skin then loads, and its grid is built.
    ASSERT_TRUE(Load("<VIEW_3D width='20' height='20'><GRID_3D x_param_info_id='p.info' y_param_info_id='p.info'"
                     " z_param_info_id='p.info'/></VIEW_3D>",
                     "good.xml"))
        << Report(host);
    EXPECT_NE(objects.back(), nullptr);
}

TEST_F(View3DSkin, AViewDrawsItsScene)
{
    // The ramp surface runs from 0 to 1 in x with z from 0 to 4. The curves are a sine and a
    // cosine over x from 0 to 1. Surface and curves are moved by -0.5 on each axis, and the grid
    // sits inside the curves.
    ASSERT_TRUE(Load("<MODEL><FORMULA_CURVE id='cx' formula='sin(x*6.28)' x_min='0' x_max='1' y_min='-1' y_max='1'/>"
                     "<FORMULA_CURVE id='cy' formula='cos(x*6.28)' x_min='0' x_max='1' y_min='-1' y_max='1'/>"
                     "<FORMULA_SURFACE id='ramp' formula='x' x_min='0' x_max='1' y_min='0' y_max='1' z_min='0'"
                     " z_max='4'/></MODEL>"
                     "<VIEW_3D width='200' height='150' transform.rx='-60' transform.rz='25' transform.tz='-3.2'"
                     " text_color='#E0C000'>"
                     "<COLOR_SURFACE_3D surface_id='ramp' low_color='#0000FF' high_color='#FF0000'"
                     " x_position='-0.5' y_position='-0.5' z_position='-0.5'/>"
                     "<XY_CURVES_3D x_curve_id='cx' y_curve_id='cy' x_position='-0.5' y_position='-0.5'"
                     " z_position='-0.5'><GRID_3D x_param_info_id='p.info' y_param_info_id='p.info'"
                     " z_param_info_id='p.info'/></XY_CURVES_3D></VIEW_3D>"))
        << Report(host);
    // Display draws the desktop before the window is copied into a 32-bit bitmap, which is also
    // written out as a PNG.
    host.desktop->Display();
    ASSERT_EQ(views.at(0)->GetSize(), Core::C2DSize(200, 150));
    const Core::C2DSize size = window.GetSize();
    Graphics::CDIBBitmap picture(size, 32);
    CopyWindow(*host.window, size, picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, "view-3d.png").empty());
    // The surface's low end, the curves in the view's text colour (the line and its translucent
    // ribbon), the grid's grey lines.
    int blue = 0, line = 0, grid = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // The frame keeps its alpha: the colour is the premultiplied one over it.
            const std::uint32_t pixel = TestSupport::PixelAt(picture, x, y);
            const int a = int(pixel >> 24);
            // Pixels with an alpha below 32 are skipped, which also keeps the division in channel
            // away from zero and from small alphas.
            if (a < 32)
                continue;
            // Each channel is divided by alpha to undo the premultiplication: at alpha 128 a
            // stored red of 112 gives 112 * 255 / 128 = 223, close to 0xE0.
            const auto channel = [&](int shift) { return int((pixel >> shift) & 0xFF) * 255 / a; };
            const int r = channel(16), g = channel(8), b = channel(0);
            // Blue counts the surface's low end, line counts colours within 32 of the view's text
            // colour with little blue, and grid counts bright greys whose channels differ by less
            // than 4. Each count must exceed 20 pixels.
            blue += b > 200 && r < 40 ? 1 : 0;
            line += std::abs(r - 0xE0) < 32 && std::abs(g - 0xC0) < 32 && b < 40 ? 1 : 0;
            grid += std::abs(r - g) < 4 && std::abs(g - b) < 4 && r > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_GT(line, 20);
    EXPECT_GT(grid, 20);
}

// A handler whose root state lends it a scene it does not own (as a collection item's does): its
// top objects leave that scene, deleted, when its skin UI is cleared; the ones inside them go with
// them; a view is refused there.
TEST(View3DItem, ObjectsAddedToALentSceneLeaveItWhenTheSkinIsCleared)
{
    CHandlerBench bench;
    // The scene belongs to the test and is lent to the handler through its root state's 3-D
    // container.
    GUI::OpenGL::C3DCompositeObject scene;
    CSkinUIElementsHandler::CHandlerState state = bench.handler.GetHandlerState();
    state.container3D = &scene;
    bench.handler.SetHandlerState(state);
    const auto curvesIds = Attributes({{"x_curve_id", "c"}, {"y_curve_id", "c"}});
    ASSERT_TRUE(bench.handler.OnXYCurves3DElement(curvesIds));
    // Right after its open the current container is the curves object, which is kept for the
    // RemoveChild check at the end.
    I3DObject* curves = bench.handler.GetCurrent3DContainer();
    ASSERT_TRUE(bench.handler.OnGrid3DElement(
        Attributes({{"x_param_info_id", "p"}, {"y_param_info_id", "p"}, {"z_param_info_id", "p"}})));
    // The two ends close the grid first and then the curves, and the surface then opens at the top
    // level of the lent scene.
    EXPECT_TRUE(bench.handler.On3DObjectElementEnd());
    EXPECT_TRUE(bench.handler.On3DObjectElementEnd());
    ASSERT_TRUE(bench.handler.OnColorSurface3DElement(Attributes({{"surface_id", "s"}})));
    I3DObject* surface = bench.handler.GetCurrent3DContainer();
    EXPECT_TRUE(bench.handler.On3DObjectElementEnd());
    EXPECT_EQ(bench.handler.Get3DDepth(), 0);
    // A view is refused under the lent scene, yet its end still returns true.
    EXPECT_FALSE(bench.handler.OnView3DElement(Attributes({})));
    EXPECT_TRUE(bench.handler.OnView3DElementEnd());

    TestSupport::CGLTestContext gl;
    // Before the clear, the lent scene draws the handler's objects.
    EXPECT_FALSE(Drawn(gl, scene).empty());
    // Clearing the skin UI takes both top objects out of the lent scene. The scene then draws
    // nothing, and RemoveChild no longer finds either object.
    bench.window.GetSkinData().Clear();
    // Both top objects left the scene; the addresses are only compared.
    EXPECT_TRUE(Drawn(gl, scene).empty());
    EXPECT_FALSE(scene.RemoveChild(curves));
    EXPECT_FALSE(scene.RemoveChild(surface));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
