// The factory skin's window as a user reads it, checked on its pixels and left as a PNG: every label
// centred on its grid line and none overlapping another, label texts without false precision and
// with a space before the unit, a legend in the curves' colours, the buttons and the menu framed as
// controls, and nothing left undrawn.
#include "SkinUI/FactorySkinPicture.h"
#include "Graphics/SharedBitmap.h"
#include "SkinUI/FactorySkinTesting.h"
#include "SkinUI/SkinElementsTesting.h"
#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "Widgets/Curves/CurveGraphics.h"
#include "Widgets/Curves/GridGraphics.h"
#include "Widgets/Curves/RulerGraphics.h"
#include "Widgets/Texts/TextControlGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;

const std::uint32_t kLabelColour = 0x8A929C;
const std::uint32_t kGridColour = 0x2E343D, kOriginColour = 0x4A525E;
const std::uint32_t kFrameColour = 0x5A6573;
// The legend: the four groups' colours and channel 1's three shades.
const std::uint32_t kLegendColours[] = {0x4FC3F7, 0xFFB74D, 0x81C784, 0xE57373, 0x3E90B6, 0x2F657F};

int RoundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

class FactorySkinPictureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecordBuiltElements(skin.window, built);
        ASSERT_TRUE(skin.Load(ZEPHAL_FACTORY_SKIN)) << Report(skin.host);
        skin.host.desktop->Display();
        CopyWindow(*skin.host.window, C2DSize(kFactoryWidth, kFactoryHeight), picture);
        EXPECT_FALSE(TestSupport::WritePng(picture, "factory-skin-window.png").empty());
        const CBuiltElement* grid = First(built, "CURVE_GRID");
        ASSERT_NE(grid, nullptr);
        plot = AreaOf(*grid->widget);
    }
    void TearDown() override { skin.window.Unload(); }

    // The rows of the level lines, from 0 dB down, and the columns of the frequency lines, from
    // 10 Hz up, where the grid draws them.
    int LevelLine(int k) const
    {
        return plot.y + plot.height - 1 - RoundHalfUp(double(6 - k) / 6.0 * (plot.height - 1));
    }
    int FrequencyLine(int k) const { return plot.x + RoundHalfUp(double(k) / 11.0 * (plot.width - 1)); }
    // The band under the plot where the frequency labels are, across the window.
    C2DRectangle FrequencyLabelBand() const
    {
        const CBuiltElement* xRuler = First(built, "CURVE_XSCALE");
        const C2DRectangle ruler = AreaOf(*xRuler->widget);
        return {0, ruler.y, kFactoryWidth, ruler.height};
    }

    CPluginInstance plugin;
    CFactorySkinWindow skin{plugin.Connections()};
    std::vector<CBuiltElement> built;
    Graphics::CDIBBitmap picture{C2DSize(kFactoryWidth, kFactoryHeight), 32};
    C2DRectangle plot;
};

TEST_F(FactorySkinPictureTest, TheGridLinesLieWhereTheLabelsAreChecked)
{
    // (The 0 dB line lies under the curves, which read 0 dB before the analyser has run.)
    for (int k = 1; k < 7; ++k) {
        const std::uint32_t pixel = Rgb(picture, plot.x + 3, LevelLine(k));
        EXPECT_TRUE(pixel == kGridColour || pixel == kOriginColour) << k << " " << std::hex << pixel;
    }
    for (int k = 0; k < 12; ++k) {
        const std::uint32_t pixel = Rgb(picture, FrequencyLine(k), plot.y + 3);
        EXPECT_TRUE(pixel == kGridColour || pixel == kOriginColour) << k << " " << std::hex << pixel;
    }
}

TEST_F(FactorySkinPictureTest, EachLevelLabelIsCentredOnItsLine)
{
    const CBuiltElement* yRuler = First(built, "CURVE_YSCALE");
    ASSERT_NE(yRuler, nullptr);
    const C2DRectangle area = AreaOf(*yRuler->widget);
    const std::vector<CInkRun> labels = InkRuns(picture, area, kLabelColour, Ground(picture, area), true, 2);
    ASSERT_EQ(labels.size(), 7u);
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(labels[size_t(k)].Middle(), float(LevelLine(k)), 1.0f) << k;
}

TEST_F(FactorySkinPictureTest, EachFrequencyLabelIsCentredOnItsLineAndNoneOverlaps)
{
    const C2DRectangle band = FrequencyLabelBand();
    // Labels more than 6 empty columns apart are separate; the gaps inside one are narrower.
    const std::vector<CInkRun> labels = InkRuns(picture, band, kLabelColour, Ground(picture, band), false, 6);
    ASSERT_EQ(labels.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_NEAR(labels[size_t(k)].Middle(), float(FrequencyLine(k)), 1.0f) << k;
    // All of each label inside the window.
    EXPECT_GT(labels.front().first, 0);
    EXPECT_LT(labels.back().last, kFactoryWidth - 1);
}

// The corner: the lowest level label ("-120 dB") ends above the first frequency label ("10 Hz").
TEST_F(FactorySkinPictureTest, TheCornerLabelsDoNotMeet)
{
    const CBuiltElement* yRuler = First(built, "CURVE_YSCALE");
    const C2DRectangle ruler = AreaOf(*yRuler->widget);
    const C2DRectangle band = FrequencyLabelBand();
    const C2DRectangle corner{ruler.x, plot.y + plot.height / 2, plot.x + 40 - ruler.x,
                              band.y + band.height - (plot.y + plot.height / 2)};
    const std::vector<CInkRun> rows = InkRuns(picture, corner, kLabelColour, Ground(picture, corner), true, 1);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_GE(rows.back().first - rows[rows.size() - 2].last, 3) << "rows between the two labels";
}

// The texts the rulers draw: whole numbers of at most two significant digits and a space before
// the unit; with the kHz labels beside them, the frequency labels as a user reads them.
TEST_F(FactorySkinPictureTest, LabelTextsAreWrittenAsAUserReadsThem)
{
    const auto texts = [](GUI::ILightWidget& widget) {
        TestSupport::CRecordingSurface surface;
        widget.GetGraphics()->Draw(surface, nullptr);
        std::vector<std::string> drawn;
        for (const TestSupport::CDrawCall& call : surface.GetCalls())
            if (!call.text.empty())
                drawn.push_back(call.text);
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    };
    std::vector<std::string> levels = texts(*First(built, "CURVE_YSCALE")->widget);
    EXPECT_EQ(levels, (std::vector<std::string>{"-100 dB", "-120 dB", "-20 dB", "-40 dB", "-60 dB", "-80 dB", "0 dB"}));
    std::vector<std::string> frequencies = texts(*First(built, "CURVE_XSCALE")->widget);
    for (const CBuiltElement* text : AllNamed(built, "TEXT")) {
        const C2DRectangle area = AreaOf(*text->widget);
        if (area.y == FrequencyLabelBand().y)
            for (const std::string& drawn : texts(*text->widget))
                frequencies.push_back(drawn);
    }
    std::sort(frequencies.begin(), frequencies.end());
    EXPECT_EQ(frequencies, (std::vector<std::string>{"1.3 kHz", "10 Hz", "11 kHz", "160 Hz", "2.7 kHz", "20 Hz",
                                                     "22 kHz", "330 Hz", "41 Hz", "5.4 kHz", "670 Hz", "82 Hz"}));
}

TEST_F(FactorySkinPictureTest, TheLegendAboveThePlotShowsEveryCurveColour)
{
    const C2DRectangle legend{0, 0, kFactoryWidth, plot.y - 10};
    const std::uint32_t ground = Ground(picture, legend);
    for (std::uint32_t colour : kLegendColours)
        EXPECT_GT(CountCovered(picture, legend, colour, ground), 15) << std::hex << colour;
}

// The two buttons and the menu have a frame all round, a face unlike the window's ground and their
// title inside.
TEST_F(FactorySkinPictureTest, ButtonsAndTheMenuAreFramedAsControls)
{
    std::vector<const CBuiltElement*> controls = AllNamed(built, "INVISIBLE_PARAM_TOGGLE_SWITCH");
    const auto menus = AllNamed(built, "INVISIBLE_PARAM_MENU_BUTTON");
    controls.insert(controls.end(), menus.begin(), menus.end());
    ASSERT_EQ(controls.size(), 3u);
    const std::uint32_t windowGround = Rgb(picture, 2, kFactoryHeight - 2);
    for (const CBuiltElement* control : controls) {
        const C2DRectangle area = AreaOf(*control->widget);
        SCOPED_TRACE(control->name + " at " + std::to_string(area.x) + "," + std::to_string(area.y));
        int framed = 0;
        for (int x = area.x + 1; x < area.x + area.width - 1; ++x)
            framed +=
                (Rgb(picture, x, area.y) == kFrameColour) + (Rgb(picture, x, area.y + area.height - 1) == kFrameColour);
        for (int y = area.y + 1; y < area.y + area.height - 1; ++y)
            framed +=
                (Rgb(picture, area.x, y) == kFrameColour) + (Rgb(picture, area.x + area.width - 1, y) == kFrameColour);
        EXPECT_EQ(framed, 2 * (area.width - 2) + 2 * (area.height - 2));
        EXPECT_NE(Rgb(picture, area.x + 4, area.y + 4), windowGround);
        const C2DRectangle inside{area.x + 2, area.y + 2, area.width - 4, area.height - 4};
        EXPECT_GT(CountCovered(picture, inside, 0xD0D5DC, Ground(picture, inside)), 10) << "the title";
    }
}

// The desktop paints white what no view draws: no white pixel is left.
TEST_F(FactorySkinPictureTest, NothingIsLeftUndrawn)
{
    int white = 0;
    for (int y = 0; y < kFactoryHeight; ++y)
        for (int x = 0; x < kFactoryWidth; ++x)
            white += Rgb(picture, x, y) == 0xFFFFFF ? 1 : 0;
    EXPECT_EQ(white, 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
