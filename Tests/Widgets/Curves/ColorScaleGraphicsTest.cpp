#include "Widgets/Curves/ColorScaleGraphics.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/DrawingProbes.h"
#include "support/PlotFunctions.h"
#include "support/RedrawRecorder.h"

#include "Graphics/DrawSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using TestSupport::PixelAt;
using WidgetsTest::CRedrawRecorder;
using WidgetsTest::CStretchProbe;
using WidgetsTest::RealAxis;
using WidgetsTest::StepAxis;

// A scale over one axis description, black to white unless a test sets other colours.
struct CScaleFixture
{
    explicit CScaleFixture(const Objects::CParamInfo& axis, C2DSize size) : info(axis), config(info), scale(config)
    {
        scale.SetSize(size);
    }

    // Draws on a probe and returns its single stretch.
    WidgetsTest::CStretch DrawOnce()
    {
        probe = std::make_unique<CStretchProbe>();
        scale.Draw(*probe, nullptr);
        EXPECT_EQ(probe->GetStretches().size(), 1u);
        return probe->GetStretches().empty() ? WidgetsTest::CStretch{} : probe->GetStretches()[0];
    }

    Objects::CParamInfo info;
    Controls::CParamViewerConfig config;
    CColorScaleGraphics scale;
    std::unique_ptr<CStretchProbe> probe;
};

std::uint32_t Grey(int level)
{
    return OpaquePixelWord(CColor(level, level, level));
}

TEST(ColorScaleGraphics, ContinuousHorizontalScaleComputesOneColourPerPixel)
{
    CScaleFixture fixture(RealAxis(0.0f, 1.0f), C2DSize(100, 20));
    const WidgetsTest::CStretch stretch = fixture.DrawOnce();
    EXPECT_EQ(stretch.source, C2DRectangle(0, 0, 100, 1));
    EXPECT_EQ(stretch.destination, C2DRectangle(0, 0, 100, 20));
    ASSERT_NE(stretch.bitmap, nullptr);
    float position = 0.0f;  // positions 0, 1/99, ..., 1 by running sum
    for (int i = 0; i < 100; ++i, position += 1.0f / 99.0f)
        ASSERT_EQ(PixelAt(*stretch.bitmap, i, 0), Grey(int(255.0f * position))) << i;
    EXPECT_EQ(PixelAt(*stretch.bitmap, 0, 0), Grey(0));
    EXPECT_EQ(PixelAt(*stretch.bitmap, 50, 0), Grey(128));  // 50/99 x 255 = 128.8
    // Clipped to the scale and left as it was found.
    const auto& call = fixture.probe->GetCalls().at(0);
    EXPECT_EQ(call.clip, C2DRectangle(0, 0, 100, 20));
    EXPECT_EQ(fixture.probe->GetStateDepth(), 0);
}

TEST(ColorScaleGraphics, VerticalScaleOfElevenPositionsHasTheHighEndOnTop)
{
    CScaleFixture fixture(StepAxis(11), C2DSize(10, 50));
    fixture.scale.SetVertical(1);
    const WidgetsTest::CStretch stretch = fixture.DrawOnce();
    EXPECT_EQ(stretch.source, C2DRectangle(0, 0, 1, 11));
    EXPECT_EQ(stretch.destination, C2DRectangle(0, 0, 10, 50));
    ASSERT_NE(stretch.bitmap, nullptr);
    EXPECT_EQ(PixelAt(*stretch.bitmap, 0, 0), Grey(255));  // position 1 on top
    EXPECT_EQ(PixelAt(*stretch.bitmap, 0, 5), Grey(127));  // value 5 of 0..10
    EXPECT_EQ(PixelAt(*stretch.bitmap, 0, 10), Grey(0));
}

TEST(ColorScaleGraphics, ColoursFollowTheValueAtEachPositionNotThePosition)
{
    // A logarithmic axis from 1 to 100: the middle position is the value 10, a tenth of the way
    // along the range (normalised linearly), so the middle pixel is dark.
    CScaleFixture fixture(RealAxis(1.0f, 100.0f), C2DSize(101, 4));
    fixture.config.SetLogScale(true);
    WidgetsTest::CStretch stretch = fixture.DrawOnce();
    ASSERT_NE(stretch.bitmap, nullptr);
    EXPECT_EQ(PixelAt(*stretch.bitmap, 50, 0), Grey(int(255.0f * (9.0f / 99.0f))));
    // Reversed: the high end at the left.
    fixture.config.SetLogScale(false);
    fixture.config.SetReverse(true);
    stretch = fixture.DrawOnce();
    EXPECT_EQ(PixelAt(*stretch.bitmap, 0, 0), Grey(255));
    EXPECT_EQ(PixelAt(*stretch.bitmap, 100, 0), Grey(0));
}

TEST(ColorScaleGraphics, SettersAndTheConfigurationRedrawTheWholeScale)
{
    CScaleFixture fixture(RealAxis(0.0f, 1.0f), C2DSize(30, 8));
    CRedrawRecorder redraws(fixture.scale);
    fixture.scale.SetLowColor(CColor(0, 0, 0));  // equal: still redraws
    fixture.scale.SetHighColor(CColor(255, 0, 0));
    fixture.scale.SetVertical(0);  // equal: nothing
    fixture.scale.SetVertical(1);
    fixture.config.SetZoom(2.0f);
    fixture.config.SetOffset(0.5f);
    EXPECT_GE(redraws.GetCount(), 5);
    for (const C2DRectangle& rect : redraws.GetRects())
        EXPECT_EQ(rect, C2DRectangle(0, 0, 30, 8));
    redraws.Clear();
    fixture.scale.SetVertical(1);
    EXPECT_EQ(redraws.GetCount(), 0);
    EXPECT_TRUE(fixture.scale.HitTest({0, 0}));
    EXPECT_FALSE(fixture.scale.IsTransparent());
}

TEST(ColorScaleGraphics, ASinglePositionFillsTheScaleWithItsColour)
{
    CScaleFixture fixture(RealAxis(0.0f, 1.0f), C2DSize(1, 12));
    fixture.scale.SetHighColor(CColor(0, 0, 255));
    fixture.scale.SetLowColor(CColor(255, 0, 0));
    TestSupport::CRecordingSurface surface;
    fixture.scale.Draw(surface, nullptr);
    const auto fills = surface.GetCallsNamed("FillRectangle");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].rect, C2DRectangle(0, 0, 1, 12));
    EXPECT_EQ(fills[0].colour, CColor(255, 0, 0));  // position 0 of a horizontal scale
    EXPECT_TRUE(surface.GetCallsNamed("DrawBitmapStretched").empty());
}

TEST(ColorScaleGraphics, TheWidgetIsNotMouseSensitiveAndFollowsItsConfiguration)
{
    const Objects::CParamInfo placeholder = RealAxis(0.0f, 1.0f);
    const Objects::CParamInfo named = StepAxis(5);  // outlives the widget that follows it
    CGUIColorScaleViewer viewer(placeholder);
    EXPECT_FALSE(viewer.IsMouseSensitive());
    viewer.SetSize(C2DSize(40, 10));
    EXPECT_EQ(viewer.GetGraphics()->GetSize(), C2DSize(40, 10));
    CRedrawRecorder redraws(*viewer.GetGraphics());
    viewer.GetConfig().SetParamInfo(named);
    EXPECT_GE(redraws.GetCount(), 1);
    CStretchProbe probe;
    viewer.GetGraphics()->Draw(probe, nullptr);
    ASSERT_EQ(probe.GetStretches().size(), 1u);
    EXPECT_EQ(probe.GetStretches()[0].source, C2DRectangle(0, 0, 5, 1));
}

// A picture to look at: a horizontal hue scale from red to blue and a vertical grey one beside it.
TEST(ColorScaleGraphics, DrawsOnABitmap)
{
    Graphics::CDIBBitmap canvas(C2DSize(220, 60), 32);
    std::unique_ptr<Graphics::IDrawSurface> surface(canvas.CreateDrawSurface());
    ASSERT_NE(surface, nullptr);
    CScaleFixture hues(RealAxis(0.0f, 1.0f), C2DSize(200, 60));
    hues.scale.SetLowColor(CColor(255, 0, 0));
    hues.scale.SetHighColor(CColor(0, 0, 255));
    hues.scale.Draw(*surface, nullptr);
    CScaleFixture greys(StepAxis(6), C2DSize(20, 60));
    greys.scale.SetVertical(1);
    surface->Translate({200, 0});
    greys.scale.Draw(*surface, nullptr);
    surface.reset();
    EXPECT_FALSE(TestSupport::WritePng(canvas, "color-scales.png").empty());
    EXPECT_EQ(PixelAt(canvas, 0, 30) & 0xFFFFFFu, 0xFF0000u);    // red at the left
    EXPECT_EQ(PixelAt(canvas, 199, 30) & 0xFFFFFFu, 0x0000FFu);  // blue at the right
    EXPECT_EQ(PixelAt(canvas, 100, 30) & 0x00FF00u, 0x00FF00u);  // green in the middle
    EXPECT_EQ(PixelAt(canvas, 210, 2) & 0xFFFFFFu, 0xFFFFFFu);   // white on top of the grey scale
    EXPECT_EQ(PixelAt(canvas, 210, 57) & 0xFFFFFFu, 0x000000u);  // black at its bottom
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
