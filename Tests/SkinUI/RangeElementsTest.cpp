// Displays of value ranges: the three axes of a surface viewer, and the GRID, RULER, COLOR_SCALE and
// SURFACE_COLORMAP_2DPLOT elements with their connections, sizes, drawing settings and properties.
#include "Core/MessageLog.h"
#include "DataModel/SurfaceViewer.h"
#include "Graphics/DrawSurface.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/AllocationCounter.h"
#include "Support/PngOutput.h"
#include "Widgets/Curves/ColorScaleGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"
#include "Widgets/Curves/SurfaceColorMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Each axis reads its own prefix after the caller's, in the order x, y, z, and publishes under it.
TEST(SurfaceViewerAttributes, EachAxisReadsAndPublishesUnderItsPrefix)
{
    // Runs twice: once with a null prefix, so the handler must treat null as no prefix, and once
    // with "a.", which turns every name into forms such as "a.x_zoom" and "map.a.x_zoom".
    for (const char* prefix : {static_cast<const char*>(nullptr), "a."}) {
        // Turns the null prefix into an empty string so both runs build attribute and published
        // names with the same concatenation.
        const std::string p = prefix != nullptr ? prefix : "";
        SCOPED_TRACE(p);
        // Each run gets a fresh bench, so names registered in the first run cannot collide with
        // those of the second.
        CHandlerBench bench;
        CSkinModel& model = bench.window.GetSkinData().GetSkinModel();
        // The viewer starts on the model's surface placeholder; reading attributes only configures
        // its axes and does not bind a surface.
        DataModel::Controls::CSurfaceViewer viewer(*model.GetSurfacePlaceholder());
        // Publication happens only for requested names, so the three keys are requested before the
        // read; x_offset is never requested, and the check further down shows it stays
        // unpublished.
        for (const char* key : {"x_zoom", "y_offset", "z_reverse"})
            model.GetExposureRequests().Request(("map." + p + key).c_str());
        // "zoom" carries no axis letter, so it must reach no axis. The id "map" is the root of
        // every published name.
        const Containers::CNamedAttributes attributes = Attributes({{"id", "map"},
                                                                    {(p + "x_zoom").c_str(), "3"},
                                                                    {(p + "y_offset").c_str(), "0.25"},
                                                                    {(p + "z_reverse").c_str(), "true"},
                                                                    {"zoom", "5"},
                                                                    {(p + "x_scale").c_str(), "log"}});
        // Succeeds because none of the requested names is held by the model yet.
        EXPECT_TRUE(bench.handler.ReadSurfaceViewerAttributes(viewer, attributes, prefix));
        EXPECT_FLOAT_EQ(viewer.GetXViewerConfig().GetZoom(), 3.0f);
        EXPECT_FLOAT_EQ(viewer.GetYViewerConfig().GetZoom(), 1.0f);  // "zoom" without axis prefix is no axis's
        EXPECT_FLOAT_EQ(viewer.GetYViewerConfig().GetOffset(), 0.25f);
        EXPECT_TRUE(viewer.GetZViewerConfig().IsReverse());
        EXPECT_FALSE(viewer.GetXViewerConfig().IsReverse());
        // Each requested name is published once its axis has read its attributes.
        for (const char* key : {"x_zoom", "y_offset"})
            EXPECT_NE(Published(bench.window, ("map." + p + key).c_str()), nullptr) << key;
        EXPECT_NE(Published(bench.window, ("map." + p + "z_reverse").c_str()), nullptr);
        // The viewer has an x offset, but nothing requested it, so nothing is published under that
        // name.
        EXPECT_EQ(Published(bench.window, ("map." + p + "x_offset").c_str()), nullptr);

        // Names already taken fail the step; every axis is still read.
        DataModel::Controls::CSurfaceViewer again(*model.GetSurfacePlaceholder());
        // A second viewer under the same id tries to register names the model already holds, so
        // the step fails. The following checks show that each axis is still read in full.
        EXPECT_FALSE(bench.handler.ReadSurfaceViewerAttributes(again, attributes, prefix));
        EXPECT_FLOAT_EQ(again.GetXViewerConfig().GetZoom(), 3.0f);
        EXPECT_TRUE(again.GetZViewerConfig().IsReverse());
        // Unloading while both viewers exist empties the model of objects published over them. The
        // viewers are locals declared after the bench, so they are destroyed first at the end of
        // the iteration.
        bench.window.Unload();
    }
}

using DataModel::GUIWidgets::CGUIColorScaleViewer;
using DataModel::GUIWidgets::CGUIGrid;
using DataModel::GUIWidgets::CGUIRuler;
using DataModel::GUIWidgets::CGUISurfaceColorMap;
using H = CSkinUIElementsHandler;

// A model with a parameter "level" (0 to 100) and a surface "map"; the range elements are recorded
// as they open (under their own names, so that the pre-pass requests what they name), and a grid's
// line flags as it opens, which a failed load would otherwise take away with the grid.
const char* const kModel = "<MODEL><PARAM id='level' name='Level' min='0' max='100' default='0'/>"
                           "<FORMULA_SURFACE id='map' formula='x+y'/></MODEL>";

// One host and window per test. The constructor wraps the range elements so that each load
// records, in opening order, the widget and group each one creates, plus each grid's line flags.
class RangeElementsTest : public ::testing::Test
{
protected:
    // The wrappers are installed before any Load, so every skin these tests write goes through
    // them.
    RangeElementsTest()
    {
        // GRID gets its own wrapper instead of AddRecordedElement, because its line flags must be
        // sampled while the grid exists. A load that later fails in the link pass still leaves the
        // recorded flags behind.
        window.GetFactory().GetHandler().AddElement(
            "GRID",
            [this](H& handler, const Containers::IConstNamedAttributes& attributes) {
                // The real handler runs first, so the current widget and group are the new grid's
                // when they are recorded.
                const bool result = handler.OnGridElement(attributes);
                opened.push_back({handler.GetCurrentWidget(), handler.GetCurrentGroup()});
                // The cast to a reference throws std::bad_cast if the current widget is not a
                // grid, so OnGridElement must create a grid even for attributes that later fail
                // the load.
                const auto& drawer = *dynamic_cast<CGUIGrid&>(*handler.GetCurrentWidget().second).GetGraphics();
                gridLines.emplace_back(drawer.AreXLinesVisible(), drawer.AreYLinesVisible());
                return result;
            },
            &H::OnWidgetElementEnd);
        // The other three elements record into the same vector, so indexes into opened follow
        // document order across all four kinds.
        AddRecordedElement(window, "RULER", &H::OnRulerElement, &H::OnWidgetElementEnd, opened);
        AddRecordedElement(window, "COLOR_SCALE", &H::OnColorScaleElement, &H::OnWidgetElementEnd, opened);
        AddRecordedElement(window, "SURFACE_COLORMAP_2DPLOT", &H::OnSurfaceColormap2DPlotElement,
                           &H::OnWidgetElementEnd, opened);
    }
    // Runs before any member is destroyed, so the skin goes while window and host still exist.
    // Looping tests also unload between cases.
    ~RangeElementsTest() override { window.Unload(); }

    // The body goes in a COLUMN after the model; "refers" are names the skin reads (so published).
    bool Load(const std::string& body, const std::string& refers = "")
    {
        // Builds one PARAM_TEXT per space-separated name. For example, "g.y_zoom r.zoom" gives two
        // elements, whose param_ids make the pre-pass request those names.
        std::string references;
        for (size_t start = 0; start < refers.size();) {
            // find returns npos for the last name; min clamps it to the string's end, so the last
            // name runs to the end of refers.
            const size_t end = std::min(refers.find(' ', start), refers.size());
            references += "<PARAM_TEXT param_id='" + refers.substr(start, end - start) + "'/>";
            // After the last name, start passes refers.size(), which ends the loop. An empty
            // refers adds nothing.
            start = end + 1;
        }
        // The model precedes the references and the COLUMN, so the names the references read exist
        // when they are linked. The file name "range.xml" is what warnings are expected to name.
        const bool loaded = host.Open(window, host.Write("range.xml", std::string("<SKIN>") + kModel + references +
                                                                          "<COLUMN>" + body + "</COLUMN></SKIN>"));
        // Captured right after each open, replacing the previous one, so Reported only ever sees
        // the latest load.
        report = Report(host);
        return loaded;
    }
    template <class Widget>
    Widget& WidgetOf(size_t index)
    {
        // at() throws std::out_of_range past the recorded count, and the cast throws std::bad_cast
        // when the widget at that index is of another kind.
        return dynamic_cast<Widget&>(*opened.at(index).widget.second);
    }
    // Whether the load report has a line of the kind ("error" or "warning") holding the text.
    bool Reported(const char* kind, const std::string& part) const
    {
        // Scans the report one newline-separated line at a time. The last line needs no trailing
        // newline, because end is clamped to the size.
        size_t start = 0;
        while (start < report.size()) {
            const size_t end = std::min(report.find('\n', start), report.size());
            const std::string line = report.substr(start, end - start);
            // rfind at position 0 is a prefix test: the line must begin with "- " plus the kind
            // and a colon, and may hold the text anywhere.
            if (line.rfind(std::string("- ") + kind + ":", 0) == 0 && line.find(part) != std::string::npos)
                return true;
            start = end + 1;
        }
        return false;
    }

    CSkinHost host;
    CGUISkinWindow window;
    // Cleared by tests that need index 0 to be the current load's first element; otherwise it
    // accumulates across loads.
    std::vector<COpened> opened;
    // One (x lines, y lines) pair per grid opened.
    std::vector<std::pair<bool, bool>> gridLines;
    // Text of the latest load's report, as read by Reported.
    std::string report;
};

TEST_F(RangeElementsTest, AGridDrawsTheLinesOfTheAxesItNamesAndWarnsWithoutAny)
{
    // Each case gives the grid's attributes, whether the load succeeds, the expected x and y line
    // flags, and whether the "not connected" warning appears.
    const struct
    {
        const char* attributes;
        bool loads;
        bool xLines;
        bool yLines;
        bool warns;
    } cases[] = {
        {"y_param_info_id='level.info'", true, false, true, false},
        {"x_param_info_id='level.info' y_param_info_id='level.info'", true, true, true, false},
        {"x_param_info_id='' y_param_info_id='level.info'", false, true, true, false},  // the link pass reports ""
        {"", true, false, false, true},
    };
    // The third case shows that the flag follows the attribute's presence: the x lines are on even
    // though the link pass rejects the name and the load fails. The last case has neither axis, so
    // it draws no lines and warns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Cleared per case so that the single grid of this load is entry 0.
        gridLines.clear();
        EXPECT_EQ(Load(std::string("<GRID ") + c.attributes + "/>"), c.loads);
        // Exactly one grid is opened even when the load fails.
        ASSERT_EQ(gridLines.size(), 1u);
        EXPECT_EQ(gridLines[0], std::make_pair(c.xLines, c.yLines));
        const std::string warning = ", not connected to any parameter information (x or y)";
        EXPECT_EQ(Reported("warning", warning), c.warns);
        if (c.warns) {
            // The warning is expected to begin with the skin's file name.
            EXPECT_TRUE(Reported("warning", "range.xml" + warning));
        }
        // The unknown-identifier error appears exactly when the load fails.
        EXPECT_EQ(Reported("error", ": Unknown identifier (object does not exist)."), !c.loads);
        window.Unload();
    }
}

// Records the name of what a display follows each time its axis announces a change.
class CFollowedName : public Core::ICommand
{
public:
    // Keeps a getter rather than a name, so each event records the name current at that moment.
    explicit CFollowedName(std::function<const char*()> name) : m_Name(std::move(name)) {}
    void Execute() override
    {
        const char* name = m_Name();
        // A null name is stored as an empty string, since a std::string cannot be built from a
        // null pointer.
        names.emplace_back(name != nullptr ? name : "");
    }
    std::vector<std::string> names;

private:
    std::function<const char*()> m_Name;
};

// The link pass sets the named descriptions and surface; the clear puts the placeholders back
// before the widgets go.
TEST_F(RangeElementsTest, AxesFollowTheNamedObjectsUntilTheClear)
{
    // Four range elements, each linking to "level.info" or to the surface "map".
    ASSERT_TRUE(Load("<GRID x_param_info_id='level.info' y_param_info_id='level.info'/>"
                     "<RULER param_info_id='level.info'/><COLOR_SCALE param_info_id='level.info'/>"
                     "<SURFACE_COLORMAP_2DPLOT surface_id='map'/>"));
    ASSERT_EQ(opened.size(), 4u);
    // Four parameter axes: the grid's x and y, the ruler's and the colour scale's, all expected to
    // follow "level".
    std::vector<DataModel::Controls::CParamViewerConfig*> configs = {
        &WidgetOf<CGUIGrid>(0).GetXConfig(), &WidgetOf<CGUIGrid>(0).GetYConfig(), &WidgetOf<CGUIRuler>(1).GetConfig(),
        &WidgetOf<CGUIColorScaleViewer>(2).GetConfig()};
    std::vector<std::unique_ptr<CFollowedName>> followed;
    for (auto* config : configs) {
        // "Level" and the maximum of 100 come from the PARAM in kModel, which shows the link pass
        // replaced each placeholder.
        EXPECT_STREQ(config->GetParamInfo().GetName(), "Level");
        EXPECT_FLOAT_EQ(config->GetParamInfo().GetMax(), 100.0f);
        followed.push_back(std::make_unique<CFollowedName>([config] { return config->GetParamInfo().GetName(); }));
        // Added only after the load, so these listeners see the replacements the clear makes, not
        // the ones the link pass made.
        config->GetParamInfoReplacedEvent().AddListener(followed.back().get());
    }
    DataModel::Controls::CSurfaceViewer& viewer = WidgetOf<CGUISurfaceColorMap>(3).GetViewer();
    CSkinModel& model = window.GetSkinData().GetSkinModel();
    // The viewer's surface is the model's own "map" object, not a copy.
    EXPECT_EQ(&viewer.GetSurface(), FindConstSurface(&model.GetObjects(), "map", false));
    const DataModel::Objects::IConstCaptureSurface* placeholder = model.GetSurfacePlaceholder();
    // Records "?" while the viewer shows the placeholder and "map" otherwise, so the same
    // last-name check covers the surface.
    followed.push_back(std::make_unique<CFollowedName>(
        [&viewer, placeholder] { return &viewer.GetSurface() == placeholder ? "?" : "map"; }));
    // The test expects the x axis's changed event to be raised when the surface is put back.
    viewer.GetXViewerConfig().GetChangedEvent().AddListener(followed.back().get());

    // The unload is the clear. Each listener's last record must be "?", meaning placeholders were
    // restored while the widgets still existed to raise events.
    window.Unload();
    for (const auto& names : followed) {
        // Fails if a replacement raised no event at all.
        ASSERT_FALSE(names->names.empty());
        EXPECT_EQ(names->names.back(), "?");
    }
}

TEST_F(RangeElementsTest, ARulerReadsTheMarginAndAlignmentOfItsOrientation)
{
    // Derived from the cases: a vertical ruler takes v_margin, otherwise margin, and centres on
    // text_v_align. A horizontal one takes h_margin, otherwise margin, and centres on
    // text_h_align. "Vertical" with a capital letter yields a horizontal ruler.
    const struct
    {
        const char* attributes;
        int vertical;
        int margin;
        bool centered;
    } cases[] = {
        {"orientation='vertical' margin='4'", 1, 4, false},
        {"orientation='vertical' margin='4' v_margin='2' h_margin='9'", 1, 2, false},
        {"orientation='vertical' margin='4' h_margin='9' text_h_align='center'", 1, 4, false},
        {"orientation='vertical' text_v_align='center'", 1, 0, true},
        {"orientation='Vertical' margin='4' h_margin='7' text_h_align='center'", 0, 7, true},
        {"h_margin='7' v_margin='3' text_v_align='center'", 0, 7, false},
        {"", 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Cleared so the ruler of this case sits at index 0.
        opened.clear();
        ASSERT_TRUE(Load(std::string("<RULER param_info_id='level.info' ") + c.attributes + "/>"));
        ASSERT_EQ(opened.size(), 1u);
        const auto& drawer = *WidgetOf<CGUIRuler>(0).GetGraphics();
        EXPECT_EQ(drawer.GetVertical(), c.vertical);
        EXPECT_EQ(drawer.GetMargin(), c.margin);
        EXPECT_EQ(drawer.IsCentered(), c.centered);
        window.Unload();
    }
}

// The height is the font's line height unless given, fixed either way; an absent width is the
// layout's (here the column's widest child).
TEST_F(RangeElementsTest, ARulerIsAsHighAsItsFontUnlessGiven)
{
    // Rulers 0 and 1 use the default font, 2 and 3 a 30-point font. Ruler 1 gives its height and
    // ruler 2 its width. The CELL is the column's widest child.
    ASSERT_TRUE(Load("<RULER param_info_id='level.info'/><RULER param_info_id='level.info' height='30'/>"
                     "<RULER param_info_id='level.info' width='120' font_size='30'/>"
                     "<RULER param_info_id='level.info' font_size='30'/><CELL width='200' height='5'/>"));
    ASSERT_EQ(opened.size(), 4u);
    // Measured from the label drawer rather than a constant, so the test holds for any font
    // metrics.
    const int lineHeight = WidgetOf<CGUIRuler>(0).GetGraphics()->GetLabelDrawer().GetSize().height;
    const int bigLineHeight = WidgetOf<CGUIRuler>(2).GetGraphics()->GetLabelDrawer().GetSize().height;
    EXPECT_GT(lineHeight, 0);
    EXPECT_GT(bigLineHeight, lineHeight);
    EXPECT_EQ(opened[0].cell->GetSize().height, lineHeight);
    EXPECT_EQ(opened[1].cell->GetSize().height, 30);
    // A given width of 120 is kept, while the height still comes from the bigger font.
    EXPECT_EQ(opened[2].cell->GetSize(), Core::C2DSize(120, bigLineHeight));
    EXPECT_EQ(opened[3].cell->GetSize().height, bigLineHeight);
    // A given height reaches the drawer as well as the layout cell.
    EXPECT_EQ(WidgetOf<CGUIRuler>(1).GetGraphics()->GetSize().height, 30);
}

// Without colours the scale runs from black at the minimum to white at the maximum.
TEST_F(RangeElementsTest, AColourScaleRunsFromItsLowToItsHighColour)
{
    ASSERT_TRUE(Load("<COLOR_SCALE param_info_id='level.info' width='100' height='10'/>"
                     "<COLOR_SCALE param_info_id='level.info' width='10' height='100' orientation='vertical' "
                     "low_color='#FF0000' high_color='#0000FF'/>"));
    ASSERT_EQ(opened.size(), 2u);
    const struct
    {
        Core::C2DPoint low;
        Core::C2DPoint high;
        std::uint32_t lowColour;
        std::uint32_t highColour;
    } expected[] = {{{0, 5}, {99, 5}, 0x000000u, 0xFFFFFFu}, {{5, 99}, {5, 0}, 0xFF0000u, 0x0000FFu}};
    for (size_t i = 0; i < 2; ++i) {
        auto& drawer = *WidgetOf<CGUIColorScaleViewer>(i).GetGraphics();
        EXPECT_EQ(drawer.GetVertical(), int(i));
        // A 100 by 100 canvas covers both scales' sizes, 100 by 10 and 10 by 100.
        Graphics::CDIBBitmap canvas(Core::C2DSize(100, 100), 32);
        std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
        ASSERT_NE(surface, nullptr);
        drawer.Draw(*surface, nullptr);
        // The draw surface is released before any pixel is read from the bitmap.
        surface.reset();
        const auto& e = expected[i];
        // The mask drops the top byte of the 32-bit pixel, so only the colour channels are
        // compared.
        EXPECT_EQ(TestSupport::PixelAt(canvas, e.low.x, e.low.y) & 0xFFFFFFu, e.lowColour) << i;
        EXPECT_EQ(TestSupport::PixelAt(canvas, e.high.x, e.high.y) & 0xFFFFFFu, e.highColour) << i;
    }
}

TEST_F(RangeElementsTest, TheColourMapTakesItsDrawingAttributes)
{
    ASSERT_TRUE(Load("<SURFACE_COLORMAP_2DPLOT surface_id='map'/><SURFACE_COLORMAP_2DPLOT surface_id='map' "
                     "low_color='#102030' high_color='#405060' "
                     "anti_alias='false' sample_rate='2.5' width='40' height='30'/>"
                     "<SURFACE_COLORMAP_2DPLOT surface_id='map' anti_alias='False' sample_rate='nan'/>"
                     "<SURFACE_COLORMAP_2DPLOT surface_id='map' sample_rate='-1'/>"));
    ASSERT_EQ(opened.size(), 4u);
    const auto& plain = *WidgetOf<CGUISurfaceColorMap>(0).GetGraphics();
    // Defaults: black to white, anti-aliased, sample rate 1.
    EXPECT_EQ(plain.GetLowColor(), Graphics::CColor(0, 0, 0));
    EXPECT_EQ(plain.GetHighColor(), Graphics::CColor(255, 255, 255));
    EXPECT_TRUE(plain.IsAntiAliased());
    EXPECT_FLOAT_EQ(plain.GetSampleRate(), 1.0f);
    const auto& set = *WidgetOf<CGUISurfaceColorMap>(1).GetGraphics();
    EXPECT_EQ(set.GetLowColor(), Graphics::CColor(0x10, 0x20, 0x30));
    EXPECT_EQ(set.GetHighColor(), Graphics::CColor(0x40, 0x50, 0x60));
    EXPECT_FALSE(set.IsAntiAliased());
    EXPECT_FLOAT_EQ(set.GetSampleRate(), 2.5f);
    EXPECT_EQ(opened[1].cell->GetSize(), Core::C2DSize(40, 30));
    // "False" with a capital letter is not read as false. A NaN sample rate falls back to 1 with a
    // warning.
    const auto& capital = *WidgetOf<CGUISurfaceColorMap>(2).GetGraphics();
    EXPECT_TRUE(capital.IsAntiAliased());
    EXPECT_FLOAT_EQ(capital.GetSampleRate(), 1.0f);
    EXPECT_TRUE(Reported("warning", "attribute \"sample_rate\" = \"nan\""));
    // A negative sample rate also falls back to 1 and is reported.
    EXPECT_FLOAT_EQ(WidgetOf<CGUISurfaceColorMap>(3).GetGraphics()->GetSampleRate(), 1.0f);
    EXPECT_TRUE(Reported("warning", "attribute \"sample_rate\" = \"-1\""));
}

// Extra pixels are read-only integers up to 2^31 that follow the drawer; each exists only when the
// skin names it, and the axes publish under their prefixes.
TEST_F(RangeElementsTest, PropertiesExistOnlyWhenNamed)
{
    // The second argument names what the skin reads. Only those names are published, which the
    // checks on g.x_zoom, m.x_extra_pixels and r.offset confirm.
    ASSERT_TRUE(
        Load("<GRID id='g' x_param_info_id='level.info' y_param_info_id='level.info' width='50' height='40'/>"
             "<SURFACE_COLORMAP_2DPLOT id='m' surface_id='map' width='60' height='20'/>"
             "<RULER id='r' param_info_id='level.info' max_zoom='4'/><COLOR_SCALE id='s' param_info_id='level.info'/>",
             "g.x_extra_pixels g.y_zoom m.y_extra_pixels m.z_offset r.zoom s.positions_count"));
    CConstParameter* gridExtra = PublishedConst(window, "g.x_extra_pixels");
    ASSERT_NE(gridExtra, nullptr);
    EXPECT_EQ(gridExtra->GetInfo().GetType(), DataModel::Objects::kParamInteger);
    // The upper bound is 2^31, i.e. 2147483648.
    EXPECT_FLOAT_EQ(gridExtra->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_FLOAT_EQ(gridExtra->Get(), 0.0f);
    WidgetOf<CGUIGrid>(0).GetXConfig().SetZoom(3.0f);
    // The extra pixels follow the zoom at once: zoom 3 on the 50-pixel-wide grid gives (3 - 1) x
    // 50 = 100.
    EXPECT_FLOAT_EQ(gridExtra->Get(), 100.0f);  // (3 - 1) x 50
    EXPECT_EQ(PublishedConst(window, "g.y_extra_pixels"), nullptr);
    EXPECT_NE(Published(window, "g.y_zoom"), nullptr);
    EXPECT_EQ(Published(window, "g.x_zoom"), nullptr);

    EXPECT_EQ(PublishedConst(window, "m.x_extra_pixels"), nullptr);
    CConstParameter* mapExtra = PublishedConst(window, "m.y_extra_pixels");
    ASSERT_NE(mapExtra, nullptr);
    WidgetOf<CGUISurfaceColorMap>(1).GetViewer().GetYViewerConfig().SetZoom(2.0f);
    // The map is 20 pixels high, so zoom 2 gives (2 - 1) x 20 = 20.
    EXPECT_FLOAT_EQ(mapExtra->Get(), 20.0f);
    EXPECT_NE(Published(window, "m.z_offset"), nullptr);

    CParameter* zoom = Published(window, "r.zoom");
    ASSERT_NE(zoom, nullptr);
    // The zoom's maximum comes from max_zoom='4'.
    EXPECT_FLOAT_EQ(zoom->GetInfo().GetMax(), 4.0f);
    EXPECT_NE(Published(window, "s.positions_count"), nullptr);
    EXPECT_EQ(Published(window, "r.offset"), nullptr);
}

// Hostile counts are pinned with a warning naming file, element and attribute.
TEST_F(RangeElementsTest, SubdivisionCountsArePinned)
{
    ASSERT_TRUE(Load("<GRID y_param_info_id='level.info' x_subdiv_count='1000000000' y_subdiv_count='-1'/>"
                     "<GRID y_param_info_id='level.info' x_subdiv_count='4' y_subdiv_count='1000'/>"));
    ASSERT_EQ(opened.size(), 2u);
    // 1000000000 is pinned to 1000 and -1 to 0, each with a warning. The second grid's 4 and 1000
    // are kept as given.
    EXPECT_EQ(WidgetOf<CGUIGrid>(0).GetGraphics()->GetXSubdivCount(), 1000);
    EXPECT_EQ(WidgetOf<CGUIGrid>(0).GetGraphics()->GetYSubdivCount(), 0);
    EXPECT_EQ(WidgetOf<CGUIGrid>(1).GetGraphics()->GetXSubdivCount(), 4);
    EXPECT_EQ(WidgetOf<CGUIGrid>(1).GetGraphics()->GetYSubdivCount(), 1000);
    // The warning names the file, the element, the attribute and the raw value.
    EXPECT_TRUE(Reported("warning", "range.xml: GRID: attribute \"x_subdiv_count\" = \"1000000000\""));
    EXPECT_TRUE(Reported("warning", "GRID: attribute \"y_subdiv_count\" = \"-1\""));
}

// Hostile numbers load with a clear report naming the file, the element and the attribute, and
// draw in bounded time and memory.
TEST_F(RangeElementsTest, HostileNumbersArePinnedOrIgnoredWithAReport)
{
    constexpr double kMaxSeconds = 60.0;
    // 512 MiB of peak allocation above the level held before the case.
    constexpr int64_t kMaxBytes = 512LL * 1024 * 1024;
    const struct
    {
        const char* body;
        const char* reported;  // a part of the report, or null where the drawer's own limits suffice
    } cases[] = {
        {"<SURFACE_COLORMAP_2DPLOT surface_id='map' sample_rate='1e30'/>", nullptr},
        {"<SURFACE_COLORMAP_2DPLOT surface_id='map' sample_rate='nan'/>",
         "SURFACE_COLORMAP_2DPLOT: attribute \"sample_rate\" = \"nan\""},
        {"<SURFACE_COLORMAP_2DPLOT surface_id='map' sample_rate='-1'/>",
         "SURFACE_COLORMAP_2DPLOT: attribute \"sample_rate\" = \"-1\""},
        {"<SURFACE_COLORMAP_2DPLOT surface_id='map' x_positions_count='2147483647' y_zoom='1e30'/>", nullptr},
        {"<GRID x_param_info_id='level.info' x_subdiv_count='1000000000'/>",
         "GRID: attribute \"x_subdiv_count\" = \"1000000000\""},
        {"<GRID y_param_info_id='level.info' y_subdiv_count='-1'/>", "GRID: attribute \"y_subdiv_count\" = \"-1\""},
        {"<RULER param_info_id='level.info' zoom='inf' positions_count='2147483647'/>",
         "RULER: attribute \"zoom\" = \"inf\""},
        {"<COLOR_SCALE id='h' param_info_id='level.info' max_zoom='nan'/><PARAM_TEXT param_id='h.zoom'/>",
         "COLOR_SCALE: attribute \"max_zoom\" = \"nan\""},
        {"<RULER param_info_id='level.info' width='2147483647' margin='-1000000000'/>", "RULER: attribute \"width\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // The peak is reset after the baseline is taken, so the peak growth measures this case
        // alone.
        const int64_t before = TestSupport::GetAllocatedBytes();
        TestSupport::ResetPeakAllocatedBytes();
        const double start = ProcessCpuSeconds();
        // The case body sits in a 300 by 200 column inside the column Load adds.
        EXPECT_TRUE(Load(std::string("<COLUMN width='300' height='200'>") + c.body + "</COLUMN>"));
        // Drawing is included, so the time and memory bounds cover rendering as well as loading.
        host.desktop->Display();
        EXPECT_LT(ProcessCpuSeconds() - start, kMaxSeconds);
        EXPECT_LT(TestSupport::GetPeakAllocatedBytes() - before, kMaxBytes);
        if (c.reported != nullptr) {
            EXPECT_TRUE(Reported("warning", c.reported)) << report;
            EXPECT_TRUE(Reported("warning", "range.xml")) << report;
        }
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        // Both depths back at zero show that every widget and text style opened by the case was
        // closed, even where values were pinned or rejected.
        EXPECT_EQ(handler.GetWidgetDepth(), 0);
        EXPECT_EQ(handler.GetTextStyleDepth(), 0);
        window.Unload();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
