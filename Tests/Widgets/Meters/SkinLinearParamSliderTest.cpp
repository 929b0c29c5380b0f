/*
 * Tests for CSkinLinearParamSlider, a bar with lit and unlit image catalogs plus a thumb.
 * CSliderFixture builds it as a skin would: margins are set, images fill four state slots, both
 * parts are fitted to their images, and the widget is sized to the computed total. The tests check
 * placement of the bar and thumb, how clicks, drags and keys become positions and gestures on the
 * recording parameter, and how the pixel range tracks the bar's moving length. They also cover the
 * state slot each part shows, mirroring on a reversed display, extreme margins and a drawn PNG.
 */
#include "Widgets/Meters/SkinLinearParamSlider.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/InputScript.h"
#include "support/RecordingParam.h"
#include "support/TestImages.h"

#include "Graphics/SharedBitmap.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using DataModel::Objects::kParamReal;
using Graphics::CColor;
using namespace WidgetsTest;

// Bar and thumb sizes, and the bar's margins before and after along the direction of travel; the
// moving length is the bar length minus both margins.
struct CSliderShape
{
    bool horizontal;
    C2DSize bar;
    int before;
    int after;
    C2DSize thumb;
};

// A slider built as the skin builds one, on a real parameter 0..1 with default 0.8.
class CSliderFixture
{
public:
    // The parameter runs 0..1 with default 0.8. Parts are fitted before ComputeSize, since the
    // total is derived from their fitted sizes. The log is cleared last so setup is not counted.
    CSliderFixture(const CSliderShape& shape, float value)
        : m_Param(kParamReal, 0.0f, 1.0f, 0.8f, value), m_Default(kParamReal, 0.0f, 1.0f, 0.0f, 0.0f)
    {
        m_Slider = std::make_unique<CSkinLinearParamSlider>(m_Default);
        CSkinParamLinearSliderGraphics& graphics = *m_Slider->GetGraphics();
        m_Slider->SetHorizontal(shape.horizontal);
        m_Slider->GetParamControl().Connect(m_Param);
        graphics.GetBar().SetMarginBefore(shape.before);
        graphics.GetBar().SetMarginAfter(shape.after);
        // The state test below shows slot 0 disabled, 1 normal and 3 hovered. Each slot gets its
        // own colour so drawn pixels reveal the slot used.
        for (int slot = 0; slot < 4; ++slot) {
            graphics.GetBar().GetOffCatalog().SetImage(slot, m_Images.Make(shape.bar, CColor(0, 0, 90 + slot)),
                                                       nullptr);
            graphics.GetBar().GetOnCatalog().SetImage(slot, m_Images.Make(shape.bar, CColor(250, 200, slot)), nullptr);
            graphics.GetThumb().GetCatalog().SetImage(slot, m_Images.Make(shape.thumb, CColor(200, 200, 200)), nullptr);
        }
        graphics.GetBar().FitSizeToImages();
        graphics.GetThumb().FitSizeToImages();
        graphics.SetSize(graphics.ComputeSize());
        m_Param.ClearLog();
    }

    CSkinLinearParamSlider& Slider() { return *m_Slider; }
    CSkinParamLinearSliderGraphics& Graphics() { return *m_Slider->GetGraphics(); }
    CRecordingParam& Param() { return m_Param; }
    float Position() { return m_Slider->GetParamControl().GetValue(); }

private:
    // Declared first, so the test images are destroyed after the slider that was given them.
    CTestImages m_Images;
    CRecordingParam m_Param;
    CRecordingParam m_Default;
    std::unique_ptr<CSkinLinearParamSlider> m_Slider;
};

// Moving length 100 − 10 − 10 = 80 pixels, the basis of the click and key numbers below.
const CSliderShape kHorizontal{true, {100, 10}, 10, 10, {11, 21}};

// With kHorizontal the thumb's left edge at 0.5 is margin 10 + 0.5 × 80 − hot spot 5 = 45. Without
// margins the bar starts at the hot spot's x 5, the widget widens to 110, and the thumb sits at 5
// + 50 − 5 = 50. The vertical bar moves over 100 − 20 = 80 pixels.
TEST(SkinLinearParamSlider, PlacesBarAndThumb)
{
    struct
    {
        const char* name;
        CSliderShape shape;
        C2DPoint hotSpot;
        C2DPoint origin;
        C2DSize size;
        C2DPoint thumbAtHalf;
    } const cases[] = {
        {"margins 10 and 10", kHorizontal, {5, 10}, {0, 6}, {100, 21}, {45, 0}},
        {"no margins", {true, {100, 10}, 0, 0, {11, 21}}, {5, 10}, {5, 6}, {110, 21}, {5 + 50 - 5, 0}},
        {"vertical", {false, {10, 100}, 20, 0, {21, 10}}, {10, 4}, {6, 4}, {21, 104}, {0, 4 + 0 - 4 + 40}},
    };
    for (const auto& c : cases) {
        CSliderFixture fixture(c.shape, 0.5f);
        EXPECT_EQ(fixture.Graphics().GetThumbHotSpot(), c.hotSpot) << c.name;
        EXPECT_EQ(fixture.Graphics().GetBarOrigin(), c.origin) << c.name;
        EXPECT_EQ(fixture.Graphics().ComputeSize(), c.size) << c.name;
        EXPECT_EQ(fixture.Slider().GetSize(), c.size) << c.name;
        EXPECT_EQ(fixture.Graphics().GetThumbPosition(), c.thumbAtHalf) << c.name;
    }
}

// A click at x 50 jumps to (50 − 10)/80 = 0.5, and dragging to 90 reaches 1.0; x 5 lies before the
// margin and clamps to 0. A press on the thumb keeps 0.25 and the drag adds 40/80. Alt resets to
// the default 0.8. The right arrow moves one pixel, 1/80, to 0.2625. Each script is exactly one
// gesture.
TEST(SkinLinearParamSlider, ClicksJumpBesideTheThumbAndDragOn)
{
    struct
    {
        const char* name;
        std::vector<CStep> steps;
    } const scripts[] = {
        {"click at 50 then drag", {Down(50, 10, false, false, 0.5f), Drag(90, 10, 1.0f), Up(90, 10)}},
        {"click at 5 clamps", {Down(5, 10, false, false, 0.0f), Up(5, 10)}},
        // At 0.25 the thumb covers x 25..35.
        {"click on the thumb", {Down(30, 10, false, false, 0.25f), Drag(70, 10, 0.75f), Up(70, 10)}},
        {"Alt anywhere resets", {Down(50, 10, false, true, 0.8f), Up(50, 10)}},
        {"keys step one pixel", {KeyDown(GUI::kKeyRight, 0.2625f), KeyUp(GUI::kKeyRight)}},
    };
    for (const auto& script : scripts) {
        CSliderFixture fixture(kHorizontal, 0.25f);
        CSkinLinearParamSlider& slider = fixture.Slider();
        RunScript(
            *slider.GetMouseTarget(), *slider.GetKeyboardTarget(), script.steps, [&] { return fixture.Position(); },
            script.name);
        EXPECT_EQ(fixture.Param().CountOf("begin"), 1) << script.name;
        EXPECT_TRUE(fixture.Param().GesturesPaired()) << script.name;
    }
}

// The position here is 1 − (y − 4)/80, so y 44 gives 0.5 and y 4 gives 1.0. The press at y 60
// lands on the thumb and keeps 0.25. Two presses make two gestures.
TEST(SkinLinearParamSlider, AVerticalClickMeasuresFromTheBottom)
{
    // Bar origin (6, 4), moving length 80; at 0.25 the thumb covers y 59..68.
    CSliderFixture fixture({false, {10, 100}, 20, 0, {21, 10}}, 0.25f);
    CSkinLinearParamSlider& slider = fixture.Slider();
    RunScript(
        *slider.GetMouseTarget(), *slider.GetKeyboardTarget(),
        {Down(11, 60, false, false, 0.25f), Up(11, 60), Down(11, 44, false, false, 0.5f), Drag(11, 4, 1.0f), Up(11, 4)},
        [&] { return fixture.Position(); }, "vertical");
    EXPECT_EQ(fixture.Param().CountOf("begin"), 2);
}

// The range starts at 80, the bar's moving length, and SetPixelRange(33) takes effect. Resizing to
// 200 wide stretches the bar and resets both targets to 200 − 20 = 180, replacing the 33.
TEST(SkinLinearParamSlider, TheBarsMovingLengthIsThePixelRange)
{
    CSliderFixture fixture(kHorizontal, 0.5f);
    CSkinLinearParamSlider& slider = fixture.Slider();
    EXPECT_EQ(slider.GetUserMouseTarget()->GetPixelRange(), 80.0f);
    slider.SetPixelRange(33);
    EXPECT_EQ(slider.GetUserKeyboardTarget()->GetPixelRange(), 33.0f);
    fixture.Graphics().SetSize(C2DSize(200, 21));
    EXPECT_EQ(fixture.Graphics().GetBar().GetSize(), C2DSize(200, 10));
    EXPECT_EQ(slider.GetUserMouseTarget()->GetPixelRange(), 180.0f);
    EXPECT_EQ(slider.GetUserKeyboardTarget()->GetPixelRange(), 180.0f);
}

// Hovering switches both bar and thumb from slot 1 to 3; disabling moves both to slot 0.
TEST(SkinLinearParamSlider, StateSlotsFollowTheWidgetState)
{
    CSliderFixture fixture(kHorizontal, 0.5f);
    CSkinLinearParamSlider& slider = fixture.Slider();
    EXPECT_EQ(fixture.Graphics().GetBar().GetImageIndex(), 1);
    slider.GetMouseTarget()->OnMouseEnter(CTestMouseEvent({50, 10}));
    EXPECT_EQ(fixture.Graphics().GetBar().GetImageIndex(), 3);
    EXPECT_EQ(fixture.Graphics().GetThumb().GetImageIndex(), 3);
    slider.SetEnabled(false);
    EXPECT_EQ(fixture.Graphics().GetBar().GetImageIndex(), 0);
    EXPECT_EQ(fixture.Graphics().GetThumb().GetImageIndex(), 0);
}

// Reversing the control mirrors the bar, which then shows 1 − 0.25.
TEST(SkinLinearParamSlider, AReversedDisplayMirrorsTheBar)
{
    CSliderFixture fixture(kHorizontal, 0.25f);
    fixture.Slider().GetParamControl().SetReverse(true);
    EXPECT_TRUE(fixture.Graphics().GetBar().IsReversed());
    EXPECT_FLOAT_EQ(fixture.Graphics().GetBar().GetValue(), 0.75f);
}

TEST(SkinLinearParamSlider, HostileMarginsAndRanges)
{
    // Margins larger than the bar, negative, or at the int limits, in both orientations. Draw,
    // HitTest and IsTransparent run with their results unused, so only their completing is tested;
    // the position must stay within 0..1.
    const int margins[] = {60, 200, -30, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (bool horizontal : {true, false})
        for (int margin : margins) {
            CSliderShape shape = kHorizontal;
            shape.horizontal = horizontal;
            shape.before = shape.after = margin;
            CSliderFixture fixture(shape, 0.5f);
            TestSupport::CRecordingSurface surface;
            fixture.Slider().GetRecursiveGraphics()->Draw(surface, nullptr);
            fixture.Slider().GetRecursiveGraphics()->HitTest(C2DPoint(50, 5));
            fixture.Graphics().IsTransparent();
            RunScript(
                *fixture.Slider().GetMouseTarget(), *fixture.Slider().GetKeyboardTarget(),
                {Down(50, 60), Drag(-1000, 5, NAN), Up(0, 0), KeyDown(GUI::kKeyPageUp, NAN), KeyUp(GUI::kKeyPageUp)},
                [&] { return fixture.Position(); }, "margins");
            EXPECT_TRUE(fixture.Param().GesturesPaired());
            const float position = fixture.Position();
            EXPECT_TRUE(position >= 0.0f && position <= 1.0f) << margin;
        }
}

// A picture to look at: the horizontal slider at 0.5 in the normal state.
TEST(SkinLinearParamSlider, DrawsOnCairo)
{
    CSliderFixture fixture(kHorizontal, 0.5f);
    Graphics::CDIBBitmap target(C2DSize(100, 21), 32);
    {
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        // The white background makes the pixel above the bar show that nothing was drawn there.
        surface->SetFillColor(CColor(255, 255, 255));
        surface->FillRectangle(Core::C2DRectangle(0, 0, 100, 21));
        fixture.Slider().GetRecursiveGraphics()->Draw(*surface, nullptr);
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "slider_half.png").empty());
    // The expected words are the fixture's colours with full alpha: lit slot 1 is (250, 200, 1),
    // unlit slot 1 is (0, 0, 91), the thumb (200, 200, 200).
    EXPECT_EQ(TestSupport::PixelAt(target, 20, 10), 0xFFFA'C801u);  // lit, slot 1
    EXPECT_EQ(TestSupport::PixelAt(target, 80, 10), 0xFF00'005Bu);  // unlit, slot 1
    EXPECT_EQ(TestSupport::PixelAt(target, 50, 1), 0xFFC8'C8C8u);   // the thumb at 45..55
    EXPECT_EQ(TestSupport::PixelAt(target, 20, 1), 0xFFFF'FFFFu);   // above the bar
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
