// The factory skin's window as a user reads it, checked on its pixels and left as a PNG: frequency
// lines on round numbers, every label centred on its grid line and none overlapping another, label
// texts without false precision and with a space before the unit, a legend in the curves' colours,
// every text standing out from what is behind it, the buttons and the menu framed as controls, and
// nothing left undrawn.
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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;

const std::uint32_t kLabelColour = 0xA0A8B2;
const std::uint32_t kGridColour = 0x2E343D, kOriginColour = 0x4A525E;
const std::uint32_t kFrameColour = 0x5A6573;
// The legend: the four groups' colours and channel 1's three shades.
const std::uint32_t kLegendColours[] = {0x4FC3F7, 0xFFB74D, 0x81C784, 0xE57373, 0x3E90B6, 0x2F657F};

// The frequency lines from the left edge, and their labels.
const double kFrequencies[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
const char* const kFrequencyTexts[] = {"10 Hz", "20 Hz", "50 Hz", "100 Hz", "200 Hz", "500 Hz",
                                       "1 kHz", "2 kHz", "5 kHz", "10 kHz", "20 kHz"};
constexpr int kFrequencyLines = int(std::size(kFrequencies));
// The curves' frequency axis: 10 Hz to 22 kHz, logarithmic.
constexpr double kLowestFrequency = 10.0, kHighestFrequency = 22000.0;

int RoundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

// The relative luminance of a colour and the contrast of two, as the accessibility guidelines for
// the web measure them: 1:1 for equal colours, 21:1 for black on white.
double Luminance(std::uint32_t rgb)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(Channel(rgb, 16)) + 0.7152 * linear(Channel(rgb, 8)) + 0.0722 * linear(Channel(rgb, 0));
}

double Contrast(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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

    // The rows of the level lines, from 0 dB down, and the columns where the curves' logarithmic
    // axis puts the round frequencies.
    int LevelLine(int k) const
    {
        return plot.y + plot.height - 1 - RoundHalfUp(double(6 - k) / 6.0 * (plot.height - 1));
    }
    int FrequencyLine(int k) const
    {
        const double position =
            std::log(kFrequencies[k] / kLowestFrequency) / std::log(kHighestFrequency / kLowestFrequency);
        return plot.x + RoundHalfUp(position * (plot.width - 1));
    }
    // The band under the plot where the frequency labels are, across the window: six pixels below
    // the plot, a label's height.
    C2DRectangle FrequencyLabelBand() const { return {0, plot.y + plot.height + 6, kFactoryWidth, 16}; }

    CPluginInstance plugin;
    CFactorySkinWindow skin{plugin.Connections()};
    std::vector<CBuiltElement> built;
    Graphics::CDIBBitmap picture{C2DSize(kFactoryWidth, kFactoryHeight), 32};
    C2DRectangle plot;
};

// The level lines where their labels are checked; the frequency lines at the round frequencies
// (10 Hz the left edge) and at no other column.
TEST_F(FactorySkinPictureTest, TheGridLinesLieOnRoundValues)
{
    // (The 0 dB line lies under the curves, which read 0 dB before the analyser has run.)
    for (int k = 1; k < 7; ++k) {
        const std::uint32_t pixel = Rgb(picture, plot.x + 3, LevelLine(k));
        EXPECT_TRUE(pixel == kGridColour || pixel == kOriginColour) << k << " " << std::hex << pixel;
    }
    std::vector<int> expected, drawn;
    for (int k = 0; k < kFrequencyLines; ++k)
        expected.push_back(FrequencyLine(k));
    EXPECT_EQ(expected.front(), plot.x);
    for (int x = plot.x; x < plot.x + plot.width; ++x) {
        const std::uint32_t pixel = Rgb(picture, x, plot.y + 3);
        if (pixel == kGridColour || pixel == kOriginColour)
            drawn.push_back(x);
    }
    EXPECT_EQ(drawn, expected);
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
    ASSERT_EQ(labels.size(), size_t(kFrequencyLines));
    for (int k = 0; k < kFrequencyLines; ++k)
        EXPECT_NEAR(labels[size_t(k)].Middle(), float(FrequencyLine(k)), 1.0f) << kFrequencyTexts[k];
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

// The texts the level ruler draws: whole numbers of at most two significant digits and a space
// before the unit; the frequency labels as a user reads them.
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
    std::vector<std::string> frequencies;
    for (const CBuiltElement* text : AllNamed(built, "TEXT")) {
        const C2DRectangle area = AreaOf(*text->widget);
        if (area.y == FrequencyLabelBand().y)
            for (const std::string& drawn : texts(*text->widget))
                frequencies.push_back(drawn);
    }
    std::sort(frequencies.begin(), frequencies.end());
    std::vector<std::string> expected(std::begin(kFrequencyTexts), std::end(kFrequencyTexts));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(frequencies, expected);
}

TEST_F(FactorySkinPictureTest, TheLegendAboveThePlotShowsEveryCurveColour)
{
    const C2DRectangle legend{0, 0, kFactoryWidth, plot.y - 10};
    const std::uint32_t ground = Ground(picture, legend);
    for (std::uint32_t colour : kLegendColours)
        EXPECT_GT(CountCovered(picture, legend, colour, ground), 15) << std::hex << colour;
}

// Every text and label (the legend, the rulers, the controls' titles and values, the buttons'
// captions) stands out from what is behind it by 4.5:1 or more: its strongest pixel against the
// colour that most of its area shows.
TEST_F(FactorySkinPictureTest, EveryTextStandsOutFromWhatIsBehindIt)
{
    int texts = 0;
    for (const CBuiltElement& element : built) {
        if (element.name != "TEXT" && element.name != "PARAM_TEXT" && element.name != "PARAM_TEXT_CONTROL" &&
            element.name != "CURVE_YSCALE" && element.name != "CURVE_XSCALE")
            continue;
        const C2DRectangle area = AreaOf(*element.widget);
        const std::uint32_t ground = Ground(picture, area);
        std::uint32_t ink = ground;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                if (Contrast(Rgb(picture, x, y), ground) > Contrast(ink, ground))
                    ink = Rgb(picture, x, y);
        ++texts;
        EXPECT_GE(Contrast(ink, ground), 4.5)
            << element.name << " at " << area.x << "," << area.y << ": " << std::hex << ink << " on " << ground;
    }
    EXPECT_GT(texts, 30);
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
