// End to end: the factory skin over the analyser running on an audio thread on a 1 kHz sine. After a
// few refresh ticks on the test's thread (the GUI thread) the window's picture holds every curve
// colour of the skin inside the graph, the sine's peak where the frequency axis maps 1 kHz, and the
// axes' labels; the picture is left in the tests' picture folder to be looked at.
#include "Graphics/SharedBitmap.h"
#include "SkinUI/FactorySkinPicture.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/AnalyserThread.h"
#include "Support/PngOutput.h"
#include "Widgets/Curves/CurveGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// The skin's colours: the four channel groups' Instant curves and the rulers' labels'; the Max and
// Average shades of channel 1.
const std::uint32_t kGroupColours[] = {0x4FC3F7, 0xFFB74D, 0x81C784, 0xE57373};
const std::uint32_t kChannel1Max = 0x2F657F, kChannel1Average = 0x3E90B6;
// Each group's Instant, Average and Max shades.
const std::uint32_t kGroupShades[4][3] = {{0x4FC3F7, 0x3E90B6, 0x2F657F},
                                          {0xFFB74D, 0xB9873F, 0x7E6033},
                                          {0x81C784, 0x619265, 0x46674B},
                                          {0xE57373, 0xA75859, 0x734144}};
const std::uint32_t kLabelColour = 0xA0A8B2;

TEST(FactorySkinWindowThreadsTest, TheAnalysersSineShowsInTheFactorySkinsPicture)
{
    // The analyser's internals run without host parameters: the controls read those of a second
    // instance, the curves come from the analyser. Both outlive the window, whose proxies read them.
    TestSupport::CAnalyserThread analyser;
    CPluginInstance controls;
    Audio::Plugin::CGUIConnections connections;
    connections.CopyFrom(analyser.Connections());
    connections.m_InputParams = controls.Connections().GetInputParams();
    // The host's (empty) collection of output parameters: without one nothing but the inputs is published.
    connections.m_OutputParams = controls.Connections().GetOutputParams();
    CFactorySkinWindow skin(connections);
    std::vector<CBuiltElement> built;
    RecordBuiltElements(skin.window, built);
    ASSERT_TRUE(skin.Load(ZEPHAL_FACTORY_SKIN)) << Report(skin.host);
    EXPECT_EQ(Report(skin.host), "");
    const CBuiltElement* graph = First(built, "CURVE_GRAPH");
    const CBuiltElement* yRuler = First(built, "CURVE_YSCALE");
    ASSERT_TRUE(graph != nullptr && yRuler != nullptr);

    analyser.Start();
    for (int tick = 0; tick < 20; ++tick) {
        ASSERT_TRUE(analyser.WaitForPublicationAfter(analyser.Publications(), 20000)) << tick;
        skin.host.loop->RunForMs(CGUISkinWindow::kModelThreadPeriodMs);
    }
    analyser.Stop();
    skin.host.loop->RunForMs(CGUISkinWindow::kModelThreadPeriodMs);
    skin.host.desktop->Display();

    Graphics::CDIBBitmap picture(C2DSize(kFactoryWidth, kFactoryHeight), 32);
    CopyWindow(*skin.host.window, C2DSize(kFactoryWidth, kFactoryHeight), picture);
    EXPECT_FALSE(TestSupport::WritePng(picture, "factory-skin-end-to-end.png").empty());

    const C2DRectangle plot = AreaOf(*graph->widget);
    const std::uint32_t plotGround = Ground(picture, plot);
    // Every group shows somewhere in one of its shades; the (Max) group's Instant curve is always one
    // channel's, which lies over it, so that group shows in its Average and Max shades.
    for (const auto& shades : kGroupShades) {
        int covered = 0;
        for (std::uint32_t colour : shades)
            covered += CountCovered(picture, plot, colour, plotGround);
        EXPECT_GT(covered, 20) << std::hex << shades[0];
    }

    // The sine's peak: where the frequency axis maps 1 kHz a curve rises into the top half of the plot.
    auto& viewer = dynamic_cast<DataModel::GUIWidgets::CGUICurveViewer&>(*graph->widget).GetViewer();
    const float peak = viewer.GetXViewerConfigConst().ValueToPosition(1000.0f, true);
    const int column = plot.x + int(peak * float(plot.width - 1) + 0.5f);
    int peakPixels = 0;
    for (std::uint32_t colour : kGroupColours)
        peakPixels += CountCovered(picture, {column - 2, plot.y, 5, plot.height / 2}, colour, plotGround);
    EXPECT_GT(peakPixels, 0) << "column " << column;

    // The kinds are told apart: channel 1's Max and Average curves show in their dimmer shades. At the
    // sine's peak channel 1's Instant curve and the (Max) group's, which is the same curve there, meet:
    // the channel's lies on top, so its bright blue shows and the red not at all.
    EXPECT_GT(CountCovered(picture, plot, kChannel1Max, plotGround), 20);
    EXPECT_GT(CountCovered(picture, plot, kChannel1Average, plotGround), 20);
    // (Steep anti-aliased lines blend with the curves beside them: pixels are told by their tint.)
    int bright = 0, red = 0;
    for (int y = plot.y; y < plot.y + plot.height / 2; ++y)
        for (int x = column - 4; x <= column + 4; ++x) {
            const std::uint32_t pixel = Rgb(picture, x, y);
            bright += Channel(pixel, 0) > 200 && Channel(pixel, 0) > Channel(pixel, 16) + 100 ? 1 : 0;
            red += Channel(pixel, 16) > Channel(pixel, 0) + 40 ? 1 : 0;
        }
    EXPECT_GT(bright, 0);
    EXPECT_EQ(red, 0);

    // The level ruler's labels and the frequency labels (six pixels below the plot) are drawn in
    // their colour.
    for (const C2DRectangle& area :
         {AreaOf(*yRuler->widget), C2DRectangle{0, plot.y + plot.height + 6, kFactoryWidth, 16}})
        EXPECT_GT(CountCovered(picture, area, kLabelColour, Ground(picture, area)), 50) << area.y;

    skin.window.Unload();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
