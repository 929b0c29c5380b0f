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

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// The skin's colours: the four channel groups' and the rulers' labels'.
const std::uint32_t kGroupColours[] = {0x4FC3F7, 0xFFB74D, 0x81C784, 0xE57373};
const std::uint32_t kLabelColour = 0x8A929C;

// Whether a pixel is the colour, within the rounding of blending and anti-aliasing.
bool IsNear(std::uint32_t pixel, std::uint32_t colour, int tolerance = 6)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The pixels of the area that are near the colour.
int CountNear(const Graphics::CDIBBitmap& picture, const C2DRectangle& area, std::uint32_t colour)
{
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            count += IsNear(TestSupport::PixelAt(picture, x, y), colour) ? 1 : 0;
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
    TestSupport::CAnalyserThread analyser;  // outlives the window, whose proxies read its curves
    CFactorySkinWindow skin(analyser.Connections());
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
    for (std::uint32_t colour : kGroupColours)
        EXPECT_GT(CountNear(picture, plot, colour), 0) << std::hex << colour;

    // The sine's peak: where the frequency axis maps 1 kHz a curve rises into the top half of the plot.
    auto& viewer = dynamic_cast<DataModel::GUIWidgets::CGUICurveViewer&>(*graph->widget).GetViewer();
    const float peak = viewer.GetXViewerConfigConst().ValueToPosition(1000.0f, true);
    const int column = plot.x + int(peak * float(plot.width - 1) + 0.5f);
    int lit = 0;
    for (std::uint32_t colour : kGroupColours)
        lit += CountNear(picture, {column - 2, plot.y, 5, plot.height / 2}, colour);
    EXPECT_GT(lit, 0) << "column " << column;

    // The rulers' labels are drawn in their colour.
    EXPECT_GT(CountNear(picture, AreaOf(*xRuler->widget), kLabelColour), 20);
    EXPECT_GT(CountNear(picture, AreaOf(*yRuler->widget), kLabelColour), 20);

    skin.window.Unload();
}

}  // namespace
}  // namespace Zephal::SkinEngine::Testing
