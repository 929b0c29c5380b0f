/*
 * Tests the two parameter meters: the film-strip meter, which shows one frame of a strip of
 * images, and the linear meter, which lights a bar up to a position and can place a thumb on it.
 * The fixtures build each meter as a skin does: the meter is constructed on a placeholder
 * parameter, its viewer is then connected to the real one, state-slot images are set (slot 1
 * enabled, slot 0 disabled), and the size is fitted to them. A parameter value passes through the
 * viewer to a position in 0..1, which selects a frame or a lit length, and then goes to drawing.
 * Further tests cover mouse pass-through, listener cleanup and extreme counts and ranges.
 */
#include "Widgets/Meters/GUIImageParamLinearMeter.h"
#include "Widgets/Meters/GUIImageParamMeter.h"

#include "Support/PngOutput.h"
#include "Support/RecordingSurface.h"
#include "support/RedrawRecorder.h"
#include "support/TestImages.h"

#include "GUI/GraphicsLightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/support/FakeHost.h"
#include "Graphics/SharedBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CColor;
using Objects::CCaptureParam;
using Objects::CParamInfo;
using Objects::kParamReal;
using TestSupport::CRecordingSurface;
using WidgetsTest::CRedrawRecorder;
using WidgetsTest::CTestImages;
using EWidgetState = GUI::IWidgetBase::EWidgetState;

// NaN and infinity feed the test of extreme ranges and values.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Gives the parameter a real range whose default is its minimum, then sets the value. Calling it
// on a connected parameter changes the range the meter reads.
void Describe(CCaptureParam& param, float min, float max, float value)
{
    param.GetParamInfo().CopyFrom(CParamInfo(kParamReal, min, max, min, "Level", "", nullptr, nullptr, 0));
    param.Set(value);
}

// The strip's frame k is filled with the colour (10 k, 0, 0) in slot 1 and (0, 0, 10 k) in slot 0.
CColor NormalFrame(int k)
{
    // Frame k is coloured 10 k, so the drawn pixel tells which frame was shown.
    return CColor(10 * k, 0, 0);
}
CColor DisabledFrame(int k)
{
    return CColor(0, 0, 10 * k);
}

// A film-strip meter built as the skin builds one: the count and orientation first, then the real
// parameter, the two strips (the normal one in slot 1, the disabled one in slot 0) and the size.
class CMeterFixture
{
public:
    // The frame size defaults to 8 x 6, and the meter is fitted to one frame.
    CMeterFixture(int images, float value, C2DSize frame = C2DSize(8, 6))
    {
        Describe(m_Param, 0.0f, 100.0f, value);
        m_Meter = std::make_unique<CGUIImageParamMeter>(m_Default);
        Graphics().SetImagesCount(images);
        // With this orientation frame k is read at y = k times the frame height, as the drawing
        // test checks.
        Graphics().SetImageOrientation(1);
        m_Meter->GetViewer().Connect(m_Param);
        // The strip is built with 1 to 64 frames whatever count the meter is given, so zero,
        // negative or huge counts never allocate huge strips.
        const int frames = images < 1 ? 1 : std::min(images, 64);
        Graphics().SetImage(InactiveWidget::kEnabled, m_Images.MakeStrip(frame, frames, true, NormalFrame), nullptr);
        Graphics().SetImage(InactiveWidget::kDisabled, m_Images.MakeStrip(frame, frames, true, DisabledFrame), nullptr);
        Graphics().FitSizeToImages();
    }

    CGUIImageParamMeter& Meter() { return *m_Meter; }
    CGUIImageParamMeterGraphics& Graphics() { return *m_Meter->GetGraphics(); }
    CCaptureParam& Param() { return m_Param; }
    // The drawer's current frame index in the strip.
    int Frame() { return Graphics().GetDrawer().GetFrame(); }
    // The drawer's state slot, 1 when enabled and 0 when disabled.
    int Slot() { return Graphics().GetDrawer().GetImageIndex(); }

private:
    CTestImages m_Images;
    // The placeholder parameter the meter is constructed on, before the viewer is connected to
    // m_Param. Members are destroyed in reverse order, so the meter goes before the parameters and
    // images it uses.
    CCaptureParam m_Default;
    CCaptureParam m_Param;
    std::unique_ptr<CGUIImageParamMeter> m_Meter;
};

// A bar image's size and orientation, the margins before and after the travel, and the thumb
// image's size.
struct CBarShape
{
    bool horizontal;
    C2DSize bar;
    int before;
    int after;
    C2DSize thumb;  // (0, 0): no thumb image
};

// A horizontal 100 x 10 bar with 10-pixel margins, so its travel is 80, and an 11 x 21 thumb.
const CBarShape kBar{true, {100, 10}, 10, 10, {11, 21}};

// A linear meter built as the skin builds one: unlit, lit and thumb images per state slot, then the
// size the bar and the thumb need.
class CLinearMeterFixture
{
public:
    CLinearMeterFixture(const CBarShape& shape, float value)
    {
        Describe(m_Param, 0.0f, 1.0f, value);
        m_Meter = std::make_unique<CGUIImageParamLinearMeter>(m_Default);
        CGUIImageParamLinearMeterGraphics& graphics = Graphics();
        graphics.GetBar().SetHorizontal(shape.horizontal);
        graphics.GetBar().SetMarginBefore(shape.before);
        graphics.GetBar().SetMarginAfter(shape.after);
        m_Meter->GetViewer().Connect(m_Param);
        // Both slots get unlit, lit and thumb images. The colours differ by slot in one channel,
        // so drawn pixels show which slot was used.
        for (int slot = 0; slot < 2; ++slot) {
            graphics.GetBar().GetOffCatalog().SetImage(slot, m_Images.Make(shape.bar, CColor(0, 0, 90 + slot)),
                                                       nullptr);
            graphics.GetBar().GetOnCatalog().SetImage(slot, m_Images.Make(shape.bar, CColor(250, 200, slot)), nullptr);
            if (shape.thumb.width != 0)
                graphics.GetThumb().GetCatalog().SetImage(slot, m_Images.Make(shape.thumb, CColor(200, 200, 200)),
                                                          nullptr);
        }
        graphics.GetBar().FitSizeToImages();
        graphics.GetThumb().FitSizeToImages();
        // Bar and thumb are fitted first because ComputeSize works from their sizes.
        graphics.SetSize(graphics.ComputeSize());
    }

    CGUIImageParamLinearMeter& Meter() { return *m_Meter; }
    CGUIImageParamLinearMeterGraphics& Graphics() { return *m_Meter->GetGraphics(); }
    CCaptureParam& Param() { return m_Param; }

private:
    CTestImages m_Images;
    CCaptureParam m_Default;
    CCaptureParam m_Param;
    std::unique_ptr<CGUIImageParamLinearMeter> m_Meter;
};

// ---- the film-strip meter ----

TEST(ImageParamMeter, TheFrameIsThePositionSnappedToTheImagesCount)
{
    struct
    {
        int images;
        float value;  // of 0..100
        float position;
        int frame;
    } const cases[] = {
        // 37 % snaps to 0.4 on 11 positions, and 0.4 x 10 + 0.5 gives frame 4.
        {11, 37.0f, 0.4f, 4}, {11, 100.0f, 1.0f, 10}, {64, 50.0f, 32.0f / 63, 32},
        {2, 49.0f, 0.0f, 0},  {2, 51.0f, 1.0f, 1},    {1, 70.0f, 0.0f, 0},
    };
    // The other cases use the same rule. With 64 images, 0.5 x 63 = 31.5 rounds to frame 32 at
    // position 32/63. With 2 images, 49 % and 51 % fall either side of the middle. A single image
    // always gives frame 0.
    for (const auto& c : cases) {
        CMeterFixture fixture(c.images, c.value);
        EXPECT_FLOAT_EQ(fixture.Meter().GetViewer().GetValue(), c.position) << c.images << " at " << c.value;
        EXPECT_EQ(fixture.Frame(), c.frame) << c.images << " at " << c.value;
        EXPECT_EQ(fixture.Slot(), InactiveWidget::kEnabled);
    }
}

// 39 % gives 0.39 x 10 = 3.9, which snaps to the same 0.4 as 37 %, so the frame stays 4 and no
// redraw is asked for.
TEST(ImageParamMeter, FollowsItsParameterAndDrawsTheFrameOfTheEnabledStrip)
{
    CMeterFixture fixture(11, 0.0f);
    EXPECT_EQ(fixture.Meter().GetSize(), C2DSize(8, 6));
    CRedrawRecorder redraws(fixture.Graphics());
    fixture.Param().Set(37.0f);
    EXPECT_EQ(fixture.Frame(), 4);
    EXPECT_EQ(redraws.GetCount(), 1);
    fixture.Param().Set(39.0f);  // still 0.4: no new frame, no redraw
    EXPECT_EQ(redraws.GetCount(), 1);
    CRecordingSurface surface;
    fixture.Meter().GetRecursiveGraphics()->Draw(surface, nullptr);
    ASSERT_EQ(surface.GetCalls().size(), 1u) << surface.Describe();
    // Frame 4 of 6-pixel frames is copied from y = 24 into the meter's top-left, one frame in
    // size.
    EXPECT_EQ(surface.GetCalls()[0].from, C2DPoint(0, 4 * 6));
    EXPECT_EQ(surface.GetCalls()[0].to, C2DPoint(0, 0));
    EXPECT_EQ(surface.GetCalls()[0].rect.width, 8);
    EXPECT_EQ(surface.GetCalls()[0].rect.height, 6);
}

// Hover, focus and normal states leave the slot and ask for no redraw. Only disabling moves to
// slot 0, keeping the frame and asking for one redraw.
TEST(ImageParamMeter, OnlyTheEnabledFlagChangesTheStrip)
{
    CMeterFixture fixture(11, 37.0f);
    CRedrawRecorder redraws(fixture.Graphics());
    CGUIImageParamMeter& meter = fixture.Meter();
    // What hovering and focusing do to a widget's state value; the meter shows none of it.
    for (EWidgetState state : {GUI::IWidgetBase::kMouseOver, GUI::IWidgetBase::kFocused, GUI::IWidgetBase::kNormal}) {
        meter.GetState().Set(state);
        EXPECT_EQ(meter.GetInactiveState().Get(), InactiveWidget::kEnabled);
        EXPECT_EQ(fixture.Slot(), InactiveWidget::kEnabled);
    }
    EXPECT_EQ(redraws.GetCount(), 0);
    meter.SetEnabled(false);
    EXPECT_EQ(meter.GetInactiveState().Get(), InactiveWidget::kDisabled);
    EXPECT_EQ(fixture.Slot(), 0);
    EXPECT_EQ(fixture.Frame(), 4);
    EXPECT_EQ(redraws.GetCount(), 1);
    meter.SetEnabled(true);
    EXPECT_EQ(fixture.Slot(), 1);
}

// The meter has only an enabled strip. Once disabled it has no image for slot 0, so it draws
// nothing and no point hits it.
TEST(ImageParamMeter, ADisabledMeterWithoutADisabledStripDrawsNothing)
{
    CTestImages images;
    CCaptureParam param;
    CGUIImageParamMeter meter(param);
    meter.GetGraphics()->SetImagesCount(4);
    meter.GetGraphics()->SetImage(InactiveWidget::kEnabled, images.MakeStrip(C2DSize(5, 5), 4, true, NormalFrame),
                                  nullptr);
    meter.GetGraphics()->FitSizeToImages();
    CRecordingSurface enabled;
    meter.GetRecursiveGraphics()->Draw(enabled, nullptr);
    EXPECT_EQ(enabled.GetCalls().size(), 1u);
    meter.SetEnabled(false);
    CRecordingSurface disabled;
    meter.GetRecursiveGraphics()->Draw(disabled, nullptr);
    EXPECT_TRUE(disabled.GetCalls().empty()) << disabled.Describe();
    EXPECT_FALSE(meter.GetRecursiveGraphics()->HitTest(C2DPoint(2, 2)));
}

// ---- the linear meter ----

TEST(ImageParamLinearMeter, PlacesBarAndThumbAsTheSliderDoes)
{
    // In the first case the travel is 100 - 10 - 10 = 80 and its middle is 10 + 40 = 50. The
    // 11-wide thumb starts 5 before that, at 45, and the height is the thumb's 21.
    struct
    {
        const char* name;
        CBarShape shape;
        C2DSize size;
        C2DPoint thumbAtHalf;
    } const cases[] = {
        {"margins 10 and 10", kBar, {100, 21}, {45, 0}},
        {"vertical", {false, {10, 100}, 20, 0, {21, 10}}, {21, 104}, {0, 40}},
        // No thumb: the preferred size is the bar's own, whatever the margins.
        {"no thumb", {true, {100, 10}, 10, 10, {0, 0}}, {100, 10}, {0, 0}},
        {"no thumb, vertical", {false, {10, 100}, 20, 5, {0, 0}}, {10, 100}, {0, 0}},
    };
    for (const auto& c : cases) {
        CLinearMeterFixture fixture(c.shape, 0.5f);
        EXPECT_EQ(fixture.Graphics().ComputeSize(), c.size) << c.name;
        EXPECT_EQ(fixture.Meter().GetSize(), c.size) << c.name;
        // Cases without a thumb check only the size.
        if (c.shape.thumb.width != 0) {
            EXPECT_EQ(fixture.Graphics().GetThumbPosition(), c.thumbAtHalf) << c.name;
        }
    }
}

// At 0.5 the lit part of the travel runs from 10 to 10 + 0.5 x 80 = 50 and the unlit part from 50
// to 90. The margins come from the same images as their neighbours, copies 0 and 3.
TEST(ImageParamLinearMeter, LightsTheBarToThePositionAndMirrorsAReversedOne)
{
    CLinearMeterFixture fixture(kBar, 0.25f);
    EXPECT_FLOAT_EQ(fixture.Graphics().GetBar().GetValue(), 0.25f);
    fixture.Param().Set(0.5f);
    EXPECT_FLOAT_EQ(fixture.Graphics().GetBar().GetValue(), 0.5f);
    CRecordingSurface surface;
    fixture.Meter().GetRecursiveGraphics()->Draw(surface, nullptr);
    // The lit margin and travel up to 10 + 0.5 x 80, the unlit rest and margin, then the thumb at
    // the middle of its travel.
    const auto copies = surface.GetCallsNamed("DrawImage");
    ASSERT_EQ(copies.size(), 5u) << surface.Describe();
    EXPECT_EQ(copies[0].source, copies[1].source);
    EXPECT_EQ(copies[2].source, copies[3].source);
    EXPECT_NE(copies[1].source, copies[2].source);
    EXPECT_EQ(copies[1].rect, C2DRectangle(10, 0, 40, 10));
    EXPECT_EQ(copies[2].rect, C2DRectangle(50, 0, 40, 10));
    EXPECT_EQ(copies[4].origin, C2DPoint(45, 0));
    EXPECT_EQ(copies[4].rect, C2DRectangle(0, 0, 11, 21));
    // A reversed viewer shows 1 minus the position: 0.5 stays 0.5 and 0.25 becomes 0.75.
    fixture.Meter().GetViewer().SetReverse(true);
    EXPECT_TRUE(fixture.Graphics().GetBar().IsReversed());
    EXPECT_FLOAT_EQ(fixture.Graphics().GetBar().GetValue(), 0.5f);
    fixture.Param().Set(0.25f);
    EXPECT_FLOAT_EQ(fixture.Graphics().GetBar().GetValue(), 0.75f);
}

// The unlit, lit and thumb catalogs each hold only the two state slots. Hover and focus leave bar
// and thumb on slot 1, and disabling moves both to 0, which still has images to draw.
TEST(ImageParamLinearMeter, DisabledShowsSlotZeroOfItsThreeCatalogsAndHoverNothing)
{
    CLinearMeterFixture fixture(kBar, 0.5f);
    CGUIImageParamLinearMeter& meter = fixture.Meter();
    EXPECT_EQ(fixture.Graphics().GetBar().GetOffCatalog().GetCount(), 2);
    EXPECT_EQ(fixture.Graphics().GetThumb().GetCatalog().GetCount(), 2);
    for (EWidgetState state : {GUI::IWidgetBase::kMouseOver, GUI::IWidgetBase::kFocused, GUI::IWidgetBase::kNormal}) {
        meter.GetState().Set(state);
        EXPECT_EQ(fixture.Graphics().GetBar().GetImageIndex(), 1) << state;
        EXPECT_EQ(fixture.Graphics().GetThumb().GetImageIndex(), 1) << state;
    }
    meter.SetEnabled(false);
    EXPECT_EQ(fixture.Graphics().GetBar().GetImageIndex(), 0);
    EXPECT_EQ(fixture.Graphics().GetThumb().GetImageIndex(), 0);
    CRecordingSurface surface;
    meter.GetRecursiveGraphics()->Draw(surface, nullptr);
    for (const auto& call : surface.GetCallsNamed("DrawImage"))
        EXPECT_NE(call.source, nullptr);
    meter.SetEnabled(true);
    EXPECT_EQ(fixture.Graphics().GetBar().GetImageIndex(), 1);
}

// ---- both ----

// A click on a meter reaches the widget behind it.
TEST(Meters, ClicksPassThroughToTheWidgetBehind)
{
    // Both meters sit at (5, 5), and each covers (30, 12): the strip's frame is 40 x 40 and the
    // bar is 100 x 21.
    CMeterFixture strip(11, 50.0f, C2DSize(40, 40));
    CLinearMeterFixture bar(kBar, 0.5f);
    for (GUI::CLightWidget* meter :
         {static_cast<GUI::CLightWidget*>(&strip.Meter()), static_cast<GUI::CLightWidget*>(&bar.Meter())}) {
        EXPECT_FALSE(meter->IsMouseSensitive());
        GUI::LightWidgets::CGraphicsLightWidget root(new Graphics::CColorDrawer(CColor(0, 0, 0), false), 1);
        root.SetSize(C2DSize(200, 100));
        GUITest::CFakeHost host;
        root.SetHost(&host, nullptr);
        auto* behind =
            new GUI::LightWidgets::CGraphicsLightWidget(new Graphics::CColorDrawer(CColor(1, 1, 1), true), 1);
        behind->SetSize(C2DSize(150, 80));
        root.AddChild(behind, true);
        meter->SetPosition(C2DPoint(5, 5));
        root.AddChild(meter, false);
        // The meters are not mouse sensitive, so the hit test passes through the meter to the
        // widget added before it.
        EXPECT_EQ(GUI::CLightWidgetAdapter::HitTest(&root, C2DPoint(30, 12)), behind);
        // The children are detached and the host cleared before scope ends, because host is
        // declared after root and so is destroyed first.
        root.RemoveAllChildren();
        root.SetHost(nullptr, nullptr);
    }
}

// Asks the concrete event provider whether anything still listens.
bool Listened(Core::IEventProvider& event)
{
    return static_cast<Core::CEventProvider&>(event).HasListeners();
}

// Connecting moves each viewer's listener from the placeholder to the real parameter. Once both
// meters are destroyed, neither the value-changed event nor the begin-capture event has a
// listener, and a later Set reaches no meter.
TEST(Meters, LeaveNoListenerOnTheirParameters)
{
    CCaptureParam param;
    Describe(param, 0.0f, 1.0f, 0.5f);
    {
        CCaptureParam placeholder;
        auto strip = std::make_unique<CGUIImageParamMeter>(placeholder);
        auto bar = std::make_unique<CGUIImageParamLinearMeter>(placeholder);
        strip->GetViewer().Connect(param);
        bar->GetViewer().Connect(param);
        EXPECT_TRUE(Listened(param.GetValueChangedEvent()));
        EXPECT_FALSE(Listened(placeholder.GetValueChangedEvent()));
    }
    EXPECT_FALSE(Listened(param.GetValueChangedEvent()));
    EXPECT_FALSE(Listened(param.GetBeginCaptureEvent()));
    param.Set(0.75f);
}

// Skin counts and parameter descriptions that no sane skin gives: bounded frames and bar values,
// bounded memory, drawing and hit tests without undefined behaviour.
TEST(Meters, HostileCountsRangesAndValues)
{
    // The ranges include empty, infinite, NaN and inverted ones, and the values include NaN, the
    // infinities and values near the float limit. The counts include zero, negative, one and huge
    // ones.
    struct
    {
        float min;
        float max;
        float value;
    } const params[] = {
        {0.0f, 100.0f, kNaN}, {0.0f, 100.0f, kInf}, {0.0f, 100.0f, -kInf}, {5.0f, 5.0f, 5.0f},
        {-kInf, kInf, 0.0f},  {kNaN, kNaN, 1.0f},   {100.0f, 0.0f, 50.0f}, {0.0f, 3e38f, 3e38f},
    };
    const int counts[] = {0, -3, 1, 1000000000, std::numeric_limits<int>::max()};
    for (const auto& p : params)
        for (int count : counts) {
            const std::string name = std::to_string(p.min) + ".." + std::to_string(p.max) + " at " +
                                     std::to_string(p.value) + ", " + std::to_string(count) + " images";
            // The strip is built on an ordinary parameter, then given the extreme description, and
            // UpdateFrame recomputes the frame from it.
            CMeterFixture strip(count, 0.0f);
            Describe(strip.Param(), p.min, p.max, p.value);
            strip.Graphics().UpdateFrame();
            const float position = strip.Meter().GetViewer().GetValue();
            // The position, the images count and the frame must each stay in range for every
            // combination.
            EXPECT_TRUE(position >= 0.0f && position <= 1.0f) << name;
            EXPECT_GE(strip.Graphics().GetImagesCount(), 1) << name;
            EXPECT_GE(strip.Frame(), 0) << name;
            EXPECT_LE(strip.Frame(), strip.Graphics().GetImagesCount() - 1) << name;
            // The catalog holds the two state slots, not two per image.
            EXPECT_EQ(strip.Graphics().GetDrawer().GetCatalog().GetCount(), 2) << name;
            // Drawing and hit testing only need to run to completion. One surface collects the
            // calls of both meters.
            CRecordingSurface surface;
            strip.Meter().GetRecursiveGraphics()->Draw(surface, nullptr);
            strip.Meter().GetRecursiveGraphics()->HitTest(C2DPoint(3, 3));

            CLinearMeterFixture bar(kBar, 0.0f);
            Describe(bar.Param(), p.min, p.max, p.value);
            const float lit = bar.Graphics().GetBar().GetValue();
            EXPECT_TRUE(lit >= 0.0f && lit <= 1.0f) << name;
            // The thumb must stay within the bar's 100-pixel length.
            const C2DPoint thumb = bar.Graphics().GetThumbPosition();
            EXPECT_TRUE(thumb.x >= 0 && thumb.x <= 100) << name;
            bar.Meter().GetRecursiveGraphics()->Draw(surface, nullptr);
            bar.Meter().GetRecursiveGraphics()->HitTest(C2DPoint(50, 5));
        }
}

// A picture to look at: an 11-frame strip meter at 37 % (frame 4), the same meter disabled, and
// linear meters at 0.25 (enabled, with its thumb) and 0.75 (disabled, no thumb).
TEST(Meters, DrawOnCairo)
{
    // The strips use 20 x 20 frames. The plain bar has no margins or thumb and is disabled, so its
    // slot 0 images are lit up to 75 of its 100 pixels.
    CMeterFixture strip(11, 37.0f, C2DSize(20, 20));
    CMeterFixture disabledStrip(11, 37.0f, C2DSize(20, 20));
    disabledStrip.Meter().SetEnabled(false);
    CLinearMeterFixture bar(kBar, 0.25f);
    CLinearMeterFixture plainBar({true, {100, 10}, 0, 0, {0, 0}}, 0.75f);
    plainBar.Meter().SetEnabled(false);
    Graphics::CDIBBitmap target(C2DSize(160, 60), 32);
    {
        // The block ends the surface before the pixels are read and the PNG is written.
        std::unique_ptr<Graphics::IDrawSurface> surface(target.CreateDrawSurface());
        surface->SetFillColor(CColor(255, 255, 255));
        surface->FillRectangle(C2DRectangle(0, 0, 160, 60));
        // Each meter is drawn at its own offset, and the translation is undone so the next offset
        // starts from the canvas origin.
        const auto drawAt = [&](GUI::CLightWidget& meter, C2DPoint at) {
            surface->Translate(at);
            meter.GetRecursiveGraphics()->Draw(*surface, nullptr);
            surface->Translate(C2DPoint(-at.x, -at.y));
        };
        drawAt(strip.Meter(), C2DPoint(5, 5));
        drawAt(disabledStrip.Meter(), C2DPoint(30, 5));
        drawAt(bar.Meter(), C2DPoint(55, 5));
        drawAt(plainBar.Meter(), C2DPoint(55, 40));
    }
    EXPECT_FALSE(TestSupport::WritePng(target, "meters.png").empty());
    EXPECT_EQ(TestSupport::PixelAt(target, 15, 15), 0xFF28'0000u);            // frame 4 of the normal strip
    EXPECT_EQ(TestSupport::PixelAt(target, 40, 15), 0xFF00'0028u);            // frame 4 of the disabled strip
    EXPECT_EQ(TestSupport::PixelAt(target, 55 + 12, 5 + 10), 0xFFFA'C801u);   // lit, slot 1
    EXPECT_EQ(TestSupport::PixelAt(target, 55 + 80, 5 + 10), 0xFF00'005Bu);   // unlit, slot 1
    EXPECT_EQ(TestSupport::PixelAt(target, 55 + 30, 5 + 1), 0xFFC8'C8C8u);    // the thumb at 25..35
    EXPECT_EQ(TestSupport::PixelAt(target, 55 + 70, 40 + 5), 0xFFFA'C800u);   // lit, slot 0
    EXPECT_EQ(TestSupport::PixelAt(target, 55 + 80, 40 + 5), 0xFF00'005Au);   // unlit, slot 0
    EXPECT_EQ(TestSupport::PixelAt(target, 55 + 80, 40 + 12), 0xFFFF'FFFFu);  // below the plain bar
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
