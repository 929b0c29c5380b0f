// End to end: the analyser inside the plug-in framework's internals runs on an audio thread on a
// 1 kHz sine and publishes its twelve curves; a skin names them, as the plug-in window's host
// publishes them, in twelve curve graphs over a curve grid with a frequency and a level scale. The
// skin window sits in an isolation widget in the stand-in host's view; on the test's thread, which
// plays the GUI thread, each refresh tick that brought a change redraws once and a tick without one
// not at all. The audio thread only publishes.
#include "Core/DynamicCollection.h"
#include "GUI/GraphicsLightWidget.h"
#include "Graphics/SharedBitmap.h"
#include "Plugin/support/HostParams.h"
#include "SkinUI/PluginObjectsTesting.h"
#include "SkinUI/support/SkinHost.h"
#include "Support/AnalyserDrawing.h"
#include "Support/AnalyserThread.h"
#include "Support/PngOutput.h"
#include "Widgets/Curves/CurveGraphics.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DSize;
using Graphics::CColor;
using TestSupport::CAnalyserThread;
using TestSupport::CCountingBackground;
using TestSupport::CurveColour;

constexpr int kGraphWidth = 700, kGraphHeight = 440;
// The window: a 10-pixel margin round the level scale (60 wide), the plot and the frequency scale
// (20 high), which reaches 60 pixels past the plot on both sides so that its end labels are whole.
constexpr int kWidth = 10 + 60 + kGraphWidth + 60 + 10, kHeight = 10 + 11 + kGraphHeight + 9 + 20 + 10;
constexpr int kCurves = 12;
constexpr int kTickMs = 50;
constexpr int kFrequencyLines = 8;
const CColor kPlot(16, 20, 28);

std::string Hex(const CColor& colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

// The spectrum skin: a level scale beside a layer stack of the plot, the grid and the twelve graphs,
// the frequency scale below; every frequency axis logarithmic. Every child of a row is as high, and
// of a column as wide, as its siblings (the layout centres a smaller one); the level scale is the
// plot's height plus twice its margin, with the plot one pixel lower than its margin (the scale
// centres its labels one pixel below its positions).
std::string SpectrumSkin()
{
    const std::string axes =
        " x_scale='log' y_positions_count='7' x_positions_count='" + std::to_string(kFrequencyLines) + "' ";
    const std::string size =
        " width='" + std::to_string(kGraphWidth) + "' height='" + std::to_string(kGraphHeight) + "' ";
    std::string skin =
        "<SKIN background_color='#202020' text_color='#c8cdd7'><COLUMN h_margin='10' v_margin='10'>"
        "<ROW><CURVE_YSCALE curve_id='dsp.output_curve0' width='60' height='460' v_margin='10'"
        " text_v_align='center' value_format='.0' content='{value} dB'" +
        axes + "/><COLUMN><CELL width='700' height='11'/><LAYER_STACK width='700' height='440'><T_PLOT/>" +
        "<CURVE_GRID curve_id='dsp.output_curve0' color='#343c4c' origin_color='#5a6478'" + size + axes + "/>";
    for (int i = 0; i < kCurves; ++i)
        skin += "<CURVE_GRAPH id='curve" + std::to_string(i) + "' curve_id='dsp.output_curve" + std::to_string(i) +
                "' color='" + Hex(CurveColour(i)) + "' anti_alias='false' x_scale='log'" + size + "/>";
    skin += "</LAYER_STACK><CELL width='700' height='9'/></COLUMN><CELL width='60' height='460'/></ROW>"
            "<CURVE_XSCALE curve_id='dsp.output_curve0' width='820' height='20' h_margin='60' text_h_align='center'"
            " value_format='.0' significant_digits='2' content='{value} Hz'" +
            axes + "/></COLUMN></SKIN>";
    return skin;
}

// The window's pixels painted into a bitmap of its size.
void CopyWindow(Desktop::CDesktopWindow& window, Graphics::CDIBBitmap& picture)
{
    cairo_surface_t* target =
        cairo_image_surface_create_for_data(picture.GetBits(), CAIRO_FORMAT_ARGB32, kWidth, kHeight,
                                            cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, kWidth));
    cairo_t* cairo = cairo_create(target);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, window.GetSurface(), 0, 0);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
}

std::string Report(CSkinHost& host)
{
    std::string text;
    for (const std::string& alert : host.TakeAlerts())
        text += alert + "\n";
    return text;
}

std::uint32_t Rgb(const CColor& colour)
{
    return (std::uint32_t(colour.r) << 16) | (std::uint32_t(colour.g) << 8) | std::uint32_t(colour.b);
}

TEST(CurveDisplaysThreadsTest, TheAnalysersCurvesReachASkinBuiltSpectrumWindow)
{
    const std::thread::id gui = std::this_thread::get_id();
    CAnalyserThread analyser;  // outlives the window, whose proxies read its curves
    CSkinHost host;
    host.window->SetSize(C2DSize(kWidth, kHeight));
    host.parent->SetSize(C2DSize(kWidth, kHeight));
    CGUISkinWindow window;
    CCountingBackground* plot = nullptr;
    std::vector<DataModel::GUIWidgets::CGUICurveViewer*> graphs;
    CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
    handler.AddElement(
        "T_PLOT",
        [&](CSkinUIElementsHandler& h, const Containers::IConstNamedAttributes& attributes) {
            h.PushTextStyle(attributes);
            plot = new CCountingBackground(kPlot, gui);
            auto* widget = new GUI::LightWidgets::CGraphicsLightWidget(plot, 1);
            return h.OpenWidgetCommon(widget, attributes, false, C2DSize(kGraphWidth, kGraphHeight), false, false,
                                      true);
        },
        [](CSkinUIElementsHandler& h) { return h.OnWidgetElementEnd(); });
    handler.AddElement(
        "CURVE_GRAPH",
        [&](CSkinUIElementsHandler& h, const Containers::IConstNamedAttributes& attributes) {
            const bool result = h.OnCurveGraphElement(attributes);
            graphs.push_back(dynamic_cast<DataModel::GUIWidgets::CGUICurveViewer*>(h.GetCurrentWidget().second));
            return result;
        },
        [](CSkinUIElementsHandler& h) { return h.OnWidgetElementEnd(); });

    // As the plug-in window's host does: the pre-parse, the DSP objects the skin asks for, the build.
    const std::string path = host.Write("spectrum.xml", SpectrumSkin());
    ISkinModelExposure* requests = window.PreParse(path.c_str());
    ASSERT_NE(requests, nullptr) << Report(host);
    // The instance is hosted without parameters; as a host binding would, it gets an empty collection
    // of output parameters, without which nothing but the inputs is published.
    const CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> none;
    Zephal::Testing::CHostOutputParams noOutputs(none);
    Audio::Plugin::CGUIConnections connections;
    connections.CopyFrom(analyser.Connections());
    connections.m_OutputParams = &noOutputs;
    const CPublishedObjects exposure =
        PublishInstanceObjects(connections, window.GetSkinData().GetSkinModel(), requests);
    EXPECT_EQ(exposure.curves, kCurves);
    EXPECT_EQ(exposure.inputs, 0);
    ASSERT_TRUE(host.Open(window, path)) << Report(host);
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(graphs.size(), size_t(kCurves));
    for (auto* graph : graphs) {
        ASSERT_NE(graph, nullptr);
        EXPECT_STRNE(graph->GetViewer().GetCurve().GetInfo().GetName(), "?");
    }

    host.desktop->Display();
    plot->TakeDraws();
    // A refresh tick: the proxies poll, what changed invalidates, the display pass draws.
    const auto tick = [&] {
        host.loop->RunForMs(kTickMs);
        return plot->TakeDraws();
    };
    // While the analyser publishes, every tick finds a change and redraws once.
    analyser.Start();
    std::vector<int> draws;
    for (int t = 0; t < 20; ++t) {
        ASSERT_TRUE(analyser.WaitForPublicationAfter(analyser.Publications(), 20000)) << t;
        draws.push_back(tick());
    }
    EXPECT_EQ(draws, std::vector<int>(20, 1));
    // Once it stops, a last tick takes what was pending; after it nothing redraws.
    analyser.Stop();
    EXPECT_LE(tick(), 1);
    draws.clear();
    for (int t = 0; t < 10; ++t)
        draws.push_back(tick());
    EXPECT_EQ(draws, std::vector<int>(10, 0));
    EXPECT_EQ(plot->OffThread(), 0);

    Graphics::CDIBBitmap picture(C2DSize(kWidth, kHeight), 32);
    CopyWindow(*host.window, picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, "skin-spectrum-end-to-end.png").empty());
    // Every curve's colour is somewhere on the plot.
    std::set<std::uint32_t> seen;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            seen.insert(TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu);
    for (int i = 0; i < kCurves; ++i)
        EXPECT_TRUE(seen.count(Rgb(CurveColour(i))) != 0) << "curve " << i << " " << Hex(CurveColour(i));
    // The sine's peak: in the column where the frequency axis maps 1 kHz the curves rise well
    // above the floor, in the top half of the plot.
    DataModel::GUIWidgets::CGUICurveViewer& first = *graphs[0];
    const Core::C2DPoint origin = first.GetPositionInHost();
    const float peak = first.GetViewer().GetXViewerConfigConst().ValueToPosition(1000.0f, true);
    const int column = origin.x + int(peak * float(kGraphWidth - 1) + 0.5f);
    int lit = 0;
    for (int y = origin.y; y < origin.y + kGraphHeight / 2; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            lit += (TestSupport::PixelAt(picture, column + dx, y) & 0x00FFFFFFu) != Rgb(kPlot) ? 1 : 0;
    EXPECT_GT(lit, 0) << "column " << column;

    // Every pixel drawn (the desktop paints white what no view draws), and the frequency labels apart:
    // one run of label pixels per grid line, none touching the picture's edges.
    int white = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            white += (TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu) == 0xFFFFFFu ? 1 : 0;
    EXPECT_EQ(white, 0);
    std::vector<int> runs;  // first and last column of each
    int gap = 1000;
    for (int x = 0; x < kWidth; ++x) {
        bool inked = false;
        for (int y = kHeight - 30; y < kHeight - 10 && !inked; ++y) {
            const std::uint32_t pixel = TestSupport::PixelAt(picture, x, y);
            inked = ((pixel >> 8) & 0xFF) > 120;  // the labels' light grey on the dark ground
        }
        if (inked && gap > 12) {
            runs.push_back(x);
            runs.push_back(x);
        } else if (inked) {
            runs.back() = x;
        }
        gap = inked ? 0 : gap + 1;
    }
    ASSERT_EQ(runs.size(), size_t(2 * kFrequencyLines));
    EXPECT_GT(runs.front(), 0);
    EXPECT_LT(runs.back(), kWidth - 1);

    // The clear puts every viewer back on the placeholder before the model deletes the proxies; a
    // viewer left on a proxy would read freed memory at its next look (ASan).
    window.Unload();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
