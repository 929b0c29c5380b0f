// End to end: the factory skin over the analyser running on an audio thread on a 1 kHz sine. After a
// few refresh ticks on the test's thread (the GUI thread) the window's picture holds every curve
// colour of the skin inside the graph, the sine's peak where the frequency axis maps 1 kHz, and the
// rulers' labels; the picture is left in the tests' picture folder to be looked at.
#include "Graphics/SharedBitmap.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/AnalyserThread.h"
#include "Support/PngOutput.h"
#include "Widgets/CurveGraphics.h"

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

// The skin's colours: the four channel groups' and the rulers' labels'.
const std::uint32_t kGroupColours[] = {0x4FC3F7, 0xFFB74D, 0x81C784, 0xE57373};
const std::uint32_t kLabelColour = 0x8A929C;

int Channel(std::uint32_t colour, int shift)
{
    return int((colour >> shift) & 0xFF);
}

// Whether a pixel is the colour laid at least half over the ground (anti-aliased lines and glyphs
// cover their pixels in part): ground + a * (colour - ground) in every channel, a from 0.5 to 1.
bool Covers(std::uint32_t pixel, std::uint32_t colour, std::uint32_t ground)
{
    int widest = 0;
    for (int shift : {0, 8, 16})
        if (std::abs(Channel(colour, shift) - Channel(ground, shift)) >
            std::abs(Channel(colour, widest) - Channel(ground, widest)))
            widest = shift;
    const float span = float(Channel(colour, widest) - Channel(ground, widest));
    const float a = (float(Channel(pixel, widest)) - float(Channel(ground, widest))) / span;
    if (a < 0.5f || a > 1.05f)
        return false;
    for (int shift : {0, 8, 16}) {
        const float expected =
            float(Channel(ground, shift)) + a * float(Channel(colour, shift) - Channel(ground, shift));
        if (std::abs(float(Channel(pixel, shift)) - expected) > 10.0f)
            return false;
    }
    return true;
}

// The most frequent colour of the area: what the lines and labels are drawn over.
std::uint32_t Ground(const Graphics::CDIBBitmap& picture, const C2DRectangle& area)
{
    std::map<std::uint32_t, int> counts;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            ++counts[TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The pixels of the area that the colour covers at least half, over the area's ground.
int CountCovered(const Graphics::CDIBBitmap& picture, const C2DRectangle& area, std::uint32_t colour,
                 std::uint32_t ground)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            count += Covers(TestSupport::PixelAt(picture, x, y) & 0x00FFFFFFu, colour, ground) ? 1 : 0;
    return count;
}

C2DRectangle AreaOf(const GUI::ILightWidget& widget)
{
    const C2DPoint at = widget.GetPositionInHost();
    return {at.x, at.y, widget.GetSize().width, widget.GetSize().height};
}

const CBuiltElement* First(const std::vector<CBuiltElement>& built, const std::string& name)
{
    for (const CBuiltElement& element : built)
        if (element.name == name)
            return &element;
    return nullptr;
}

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
    const CBuiltElement* xRuler = First(built, "CURVE_XSCALE");
    const CBuiltElement* yRuler = First(built, "CURVE_YSCALE");
    ASSERT_TRUE(graph != nullptr && xRuler != nullptr && yRuler != nullptr);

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
    for (std::uint32_t colour : kGroupColours)
        EXPECT_GT(CountCovered(picture, plot, colour, plotGround), 20) << std::hex << colour;

    // The sine's peak: where the frequency axis maps 1 kHz a curve rises into the top half of the plot.
    auto& viewer = dynamic_cast<DataModel::GUIWidgets::CGUICurveViewer&>(*graph->widget).GetViewer();
    const float peak = viewer.GetXViewerConfigConst().ValueToPosition(1000.0f, true);
    const int column = plot.x + int(peak * float(plot.width - 1) + 0.5f);
    int lit = 0;
    for (std::uint32_t colour : kGroupColours)
        lit += CountCovered(picture, {column - 2, plot.y, 5, plot.height / 2}, colour, plotGround);
    EXPECT_GT(lit, 0) << "column " << column;

    // The rulers' labels are drawn in their colour.
    for (const CBuiltElement* ruler : {xRuler, yRuler}) {
        const C2DRectangle area = AreaOf(*ruler->widget);
        EXPECT_GT(CountCovered(picture, area, kLabelColour, Ground(picture, area)), 50) << ruler->name;
    }

    skin.window.Unload();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
