// The parameter fine-edit dialog as the knob, the text control and the scratch pad open it, driven
// through the desktop stand-in: what the panel shows, what typed text does, every way it closes
// (each opening one gesture of the parameter), and a close still posted when the dialog goes.
#include "Widgets/FineEdit/GUISysParamFineEditDialog.h"
#include "Widgets/Meters/GUIImageParamKnob.h"
#include "Widgets/Pads/ParamScratchPad.h"
#include "Widgets/Texts/GUIParamTextControl.h"

#include "Graphics/Bitmap.h"
#include "Support/EventRecorders.h"
#include "Support/PngOutput.h"
#include "support/DialogDesktop.h"
#include "support/FontUser.h"
#include "support/InputEvents.h"
#include "support/RecordingParam.h"
#include "support/TestImages.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using Graphics::CColor;
using WidgetsTest::CDialogDesktop;
using WidgetsTest::CRecordingParam;
using WidgetsTest::CTestImages;
using WidgetsTest::CTestMouseEvent;

// The panel's pixels after a display pass, also left as a PNG to look at.
std::unique_ptr<Graphics::CDIBBitmap> PanelPicture(Desktop::CDesktopWindow& panel, const char* name)
{
    panel.Display();
    cairo_surface_t* pixels = panel.GetSurface();
    EXPECT_NE(pixels, nullptr);
    const int width = pixels != nullptr ? cairo_image_surface_get_width(pixels) : 1;
    const int height = pixels != nullptr ? cairo_image_surface_get_height(pixels) : 1;
    auto picture = std::make_unique<Graphics::CDIBBitmap>(C2DSize(width, height), 32);
    if (pixels == nullptr)
        return picture;
    cairo_surface_flush(pixels);
    for (int row = 0; row < height; ++row)
        std::memcpy(picture->GetBits() + std::size_t(row) * width * 4,
                    cairo_image_surface_get_data(pixels) + std::size_t(row) * cairo_image_surface_get_stride(pixels),
                    std::size_t(width) * 4);
    EXPECT_FALSE(TestSupport::WritePng(*picture, name).empty());
    return picture;
}

bool IsInk(std::uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF) < 110 && int((pixel >> 8) & 0xFF) < 110 && int(pixel & 0xFF) < 110;
}

// Dark pixels of a column of the field (field coordinates), its border left out.
int InkInColumn(const Graphics::CDIBBitmap& picture, const C2DPoint& field, const C2DSize& size, int column)
{
    int ink = 0;
    for (int y = field.y + 1; y < field.y + size.height - 1; ++y)
        ink += IsInk(TestSupport::PixelAt(picture, field.x + column, y)) ? 1 : 0;
    return ink;
}

// A real parameter "Gain" from -24 to 24 dB at 0, whose gesture events are counted (the host's touch
// and release), and the plug-in window at (100, 50) of the screen.
class ParamDialogFixture : public WidgetsTest::CFontTest
{
protected:
    ParamDialogFixture()
    {
        param.GetParamInfo().CopyFrom(
            Objects::CParamInfo(Objects::kParamReal, -24.0f, 24.0f, 0.0f, "Gain", "dB", nullptr, nullptr, 0));
        param.GetBeginCaptureEvent().AddListener(&begins);
        param.GetEndCaptureEvent().AddListener(&ends);
    }
    ~ParamDialogFixture() override
    {
        desk.DestroyTree();
        param.GetBeginCaptureEvent().RemoveListener(&begins);
        param.GetEndCaptureEvent().RemoveListener(&ends);
    }
    // A screen point from a point of the plug-in window.
    static C2DPoint OnScreen(int x, int y)
    {
        return {CDialogDesktop::WindowFrame().x + x, CDialogDesktop::WindowFrame().y + y};
    }

    // The parameter's gestures, leaving out the knob's own click gestures counted in clicks.
    int Begins() const { return begins.GetCount() - clicks; }
    int Ends() const { return ends.GetCount() - clicks; }

    TestSupport::CChangeCounter begins;
    TestSupport::CChangeCounter ends;
    int clicks = 0;
    CTestImages images;
    CRecordingParam param{Objects::kParamReal, -24.0f, 24.0f, 0.0f, 0.0f};
    CDialogDesktop desk;
};

// A 40 x 40 knob on the parameter, continuous, at (0, 0) of the plug-in window.
class ParamFineEditDialog : public ParamDialogFixture
{
protected:
    ParamFineEditDialog()
    {
        knob = new CGUIImageParamKnob(param);
        knob->GetGraphics()->SetImagesCount(1);
        knob->GetParamControl().SetSteps(-1);
        for (int slot = 0; slot < CParamKnobGraphics::kStateCount; ++slot)
            knob->GetGraphics()->SetImage(slot, images.Make(C2DSize(40, 40), CColor(9, 9, 9)), nullptr);
        knob->GetGraphics()->FitSizeToImages();
        desk.Host(knob);
    }
    CGUISysParamFineEditDialog* Dialog() const { return knob->GetUserMouseTarget()->GetDialog(); }
    Desktop::CDesktopWindow* Panel() const { return CDialogDesktop::Panel(Dialog()); }
    // A double click on the knob. Its first click is a knob gesture of its own, closed before the
    // panel opens: Begins and Ends leave it out, so that they count the panel's gestures alone.
    void Open()
    {
        const int before = ends.GetCount();
        desk.DoubleClick({20, 30});
        EXPECT_EQ(ends.GetCount(), before + 1);
        ++clicks;
    }

    // Deletes the knob, and with it its dialog, then runs what waits.
    void DestroyKnob()
    {
        desk.DestroyTree();
        knob = nullptr;
        desk.Pump();
    }
    // No panel left and one gesture of the parameter, begun and ended.
    void ExpectOneGestureClosed()
    {
        EXPECT_EQ(desk.OpenPanelCount(), 0);
        EXPECT_EQ(Begins(), 1);
        EXPECT_EQ(Ends(), 1);
        EXPECT_FALSE(param.IsCaptured());
    }

    CGUIImageParamKnob* knob = nullptr;
};

TEST_F(ParamFineEditDialog, ShowsTheValueAllSelectedThenTheUnitInAPanelTitledWithTheName)
{
    Open();
    ASSERT_NE(Dialog(), nullptr);
    Desktop::CDesktopWindow* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetStyle(), Desktop::EWindowStyle::Panel);
    EXPECT_EQ(panel->GetTitle(), "Gain");
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(panel->IsKey());
    EXPECT_EQ(panel->GetParentWindow(), nullptr);
    EXPECT_EQ(panel->GetTransientFor(), &desk.Window()) << "no child, but the plug-in window's panel";
    // Its top-left corner under the knob (a frame's border apart), at the pointer across: the knob
    // stays in view.
    EXPECT_EQ(panel->GetOuterFrame().x, OnScreen(20, 44).x);
    EXPECT_EQ(panel->GetOuterFrame().y, OnScreen(20, 44).y);

    Desktop::CDesktopTextField* field = CDialogDesktop::Field(*Dialog());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "0.000000");
    EXPECT_EQ(field->GetSelectionStart(), 0u);
    EXPECT_EQ(field->GetSelectionLength(), 8u);
    EXPECT_EQ(panel->GetFirstResponder(), &field->GetView());
    EXPECT_STREQ(Dialog()->GetUnitLabel().GetViewer().Get(), "dB");

    // The field, 2 pixels, then the unit, both centred in a content that holds just them.
    const C2DSize box = Dialog()->GetParamEditBox().GetSize();
    const C2DSize label = Dialog()->GetUnitLabelHost().GetSize();
    EXPECT_EQ(box, C2DSize(75, 23));
    EXPECT_GT(label.width, 0);
    EXPECT_EQ(Dialog()->GetUnitLabelHost().GetPosition().x, 77);
    EXPECT_EQ(Dialog()->GetParamEditBox().GetPosition().x, 0);
    const C2DSize content = Dialog()->GetClientSize();
    EXPECT_EQ(content, C2DSize(77 + label.width, std::max(23, label.height)));
    EXPECT_EQ(Dialog()->GetUnitLabelHost().GetPosition().y, (content.height - label.height) / 2);
    EXPECT_EQ(Begins(), 1);
    EXPECT_EQ(Ends(), 0);

    // A picture to look at.
    const std::unique_ptr<Graphics::CDIBBitmap> shown = PanelPicture(*panel, "fine_edit_dialog.png");
    const Graphics::CDIBBitmap& picture = *shown;
    // The field shows its value selected, as typing will replace it: dark glyphs on the highlight.
    const C2DPoint at = Dialog()->GetParamEditBox().GetPosition();
    int highlight = 0, ink = 0;
    for (int y = at.y + 1; y < at.y + box.height - 1; ++y)
        for (int x = at.x + 1; x < at.x + box.width - 1; ++x) {
            const std::uint32_t pixel = TestSupport::PixelAt(picture, x, y);
            const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
            highlight += b > 230 && r > 150 && r < 215 ? 1 : 0;
            ink += r < 110 && g < 110 && b < 110 ? 1 : 0;
        }
    EXPECT_GT(highlight, 40);
    EXPECT_GT(ink, 15);
}

TEST_F(ParamFineEditDialog, TypedTextIsReadAsANumberClampedToTheRangeAndReturnCloses)
{
    const struct
    {
        const char* typed;
        float value;
    } cases[] = {
        {"30\r", 24.0f},    {"-3.5 dB\r", -3.5f}, {"volume\r", 0.0f},
        {"-100\r", -24.0f}, {"nan\r", 0.0f},      {"1e1\r", 10.0f},
    };
    int openings = 0;
    for (const auto& c : cases) {
        param.Set(0.0f);
        Open();
        ++openings;
        ASSERT_NE(Panel(), nullptr) << c.typed;
        desk.Type(c.typed);
        EXPECT_FLOAT_EQ(param.Get(), c.value) << c.typed;
        EXPECT_FALSE(Dialog()->IsCreated()) << c.typed;
        EXPECT_EQ(desk.OpenPanelCount(), 0) << c.typed;
        EXPECT_EQ(Begins(), openings) << c.typed;
        EXPECT_EQ(Ends(), openings) << c.typed;
        EXPECT_FALSE(param.IsCaptured()) << c.typed;
    }
}

// Every way the panel goes ends the gesture it began, once.
TEST_F(ParamFineEditDialog, EveryCloseEndsTheOneGestureOfTheOpening)
{
    const struct
    {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"Return", [this] { desk.Type("\r"); }},
        {"Escape", [this] { desk.Type("\x1b"); }},
        {"field loses the keyboard",
         [this] {
             Panel()->MakeFirstResponder(nullptr);
             desk.Pump();
         }},
        {"another key window",
         [this] {
             desk.Desk().PostKeyWindow(&desk.Window());
             desk.Pump();
         }},
        {"no key window",
         [this] {
             desk.Desk().PostKeyWindow(nullptr);
             desk.Pump();
         }},
    };
    int openings = 0;
    for (const auto& c : cases) {
        Open();
        ++openings;
        ASSERT_TRUE(Dialog()->IsCreated()) << c.name;
        EXPECT_TRUE(param.IsCaptured()) << c.name;
        c.close();
        EXPECT_FALSE(Dialog()->IsCreated()) << c.name;
        EXPECT_FALSE(Dialog()->IsEditing()) << c.name;
        EXPECT_EQ(desk.OpenPanelCount(), 0) << c.name;
        EXPECT_EQ(Begins(), openings) << c.name;
        EXPECT_EQ(Ends(), openings) << c.name;
        EXPECT_FALSE(param.IsCaptured()) << c.name;
    }
    // Escape in the plug-in window afterwards closes nothing more and begins nothing.
    desk.Type("\x1b");
    EXPECT_EQ(Ends(), openings);
}

TEST_F(ParamFineEditDialog, DestroyingTheKnobDeletesItsOpenPanelAndEndsTheGesture)
{
    Open();
    ASSERT_EQ(desk.OpenPanelCount(), 1);
    DestroyKnob();
    ExpectOneGestureClosed();
}

TEST_F(ParamFineEditDialog, AClickIntoThePluginWindowClosesThePanelAfterTheClickIsHandled)
{
    Open();
    ASSERT_TRUE(Dialog()->IsCreated());
    desk.Desk().PostMouseDown(desk.Window(), {20, 30});
    desk.RunOnce();
    // The knob has taken the press; the panel's close waits for the next pass.
    EXPECT_EQ(knob->GetPushableState().Get(), PushableWidget::kPushed);
    EXPECT_TRUE(Dialog()->IsCreated());
    EXPECT_EQ(desk.Desk().GetKeyWindow(), &desk.Window());
    desk.Pump();
    EXPECT_FALSE(Dialog()->IsCreated());
    desk.Desk().PostMouseUp(desk.Window(), {20, 30});
    desk.Pump();
    ExpectOneGestureClosed();
}

TEST_F(ParamFineEditDialog, ASecondOpeningDeletesTheFirstPanelStillOpen)
{
    CParamKnobMouseControl& mouse = *knob->GetUserMouseTarget();
    mouse.OnLButtonDblClick(CTestMouseEvent({5, 6}));
    CGUISysParamFineEditDialog* first = Dialog();
    ASSERT_TRUE(first->IsCreated());
    mouse.OnLButtonDblClick(CTestMouseEvent({7, 8}));
    desk.Pump();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->IsCreated());
    EXPECT_EQ(desk.OpenPanelCount(), 1);
    EXPECT_EQ(Panel()->GetOuterFrame().x, OnScreen(7, 8).x);
    // The first gesture ended with its dialog; the second is open.
    EXPECT_EQ(Begins(), 2);
    EXPECT_EQ(Ends(), 1);
    EXPECT_TRUE(param.IsCaptured());
}

// The close that deactivation posts may still wait when the panel's owner goes: it then does
// nothing (the sanitizer sees any use of the deleted dialog).
TEST_F(ParamFineEditDialog, AClosePostedByDeactivationDoesNothingOnceTheDialogIsDeleted)
{
    Open();
    desk.Desk().PostKeyWindow(&desk.Window());
    desk.RunOnce();
    ASSERT_TRUE(Dialog()->IsCreated());
    DestroyKnob();
    ExpectOneGestureClosed();
}

TEST_F(ParamFineEditDialog, TheEKeyOpensThePanelUnderTheKnobAtItsLeftEdge)
{
    desk.Desk().PostMouseMove(desk.Window(), {20, 30});  // auto focus
    desk.Pump();
    desk.Type("e");
    ASSERT_NE(knob->GetUserKeyboardTarget()->GetDialog(), nullptr);
    Desktop::CDesktopWindow* panel = CDialogDesktop::Panel(knob->GetUserKeyboardTarget()->GetDialog());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetOuterFrame().x, OnScreen(0, 44).x);
    EXPECT_EQ(panel->GetOuterFrame().y, OnScreen(0, 44).y);
    EXPECT_TRUE(panel->IsKey());
    EXPECT_EQ(Dialog(), nullptr);  // the mouse control keeps its own
    desk.Type("E");                // the panel's field has the keyboard now: it types there
    EXPECT_EQ(desk.OpenPanelCount(), 1);
}

// The plug-in window near the bottom of a low screen (the knob lies from 50 to 90 down, the screen
// ends at 120): the panel opens above the knob, whole on the screen.
TEST_F(ParamFineEditDialog, NearTheScreensBottomThePanelOpensAboveTheKnob)
{
    desk.Desk().SetScreenSize({1024, 120});
    Open();
    ASSERT_NE(Panel(), nullptr);
    const Core::C2DRectangle frame = Panel()->GetOuterFrame();
    EXPECT_EQ(frame.x, OnScreen(20, 0).x);
    EXPECT_EQ(frame.y + frame.height, OnScreen(0, -4).y) << "its bottom a border's width above the knob";
    EXPECT_GE(frame.y, 0);
    EXPECT_EQ(frame.height, Desktop::kTitleBarHeight + 23);
}

TEST_F(ParamFineEditDialog, FollowsTheControlConnectedToAnotherParameter)
{
    Open();
    CRecordingParam other(Objects::kParamReal, 0.0f, 100.0f, 0.0f, 40.0f);
    other.GetParamInfo().CopyFrom(
        Objects::CParamInfo(Objects::kParamReal, 0.0f, 100.0f, 0.0f, "Mix", "%", nullptr, nullptr, 0));
    knob->GetParamControl().Connect(other);
    EXPECT_EQ(&Dialog()->GetParamEditBox().GetTextControl().GetParam(), &other);
    EXPECT_EQ(&Dialog()->GetUnitLabel().GetViewer().GetParam(), &other);
    EXPECT_STREQ(Dialog()->GetUnitLabel().GetViewer().Get(), "%");
    // The field shows the new value; the user selects it to type over it.
    Desktop::CDesktopTextField* field = CDialogDesktop::Field(*Dialog());
    EXPECT_EQ(field->GetText(), "40.000000");
    field->SelectAll();
    desk.Type("55\r");
    EXPECT_FLOAT_EQ(other.Get(), 55.0f);
    EXPECT_FLOAT_EQ(param.Get(), 0.0f);
    EXPECT_FALSE(other.IsCaptured());
    EXPECT_FALSE(param.IsCaptured());
    desk.DestroyTree();  // the knob goes before the parameter it now holds
}

// Where a panel of 100 x 45 goes for a control and a point (screen coordinates). The control is the
// value the user chose: the panel never covers it while the screen has room, and never leaves the
// screen when it fits on it.
TEST(PlaceFineEditPanel, KeepsTheControlInViewAndThePanelOnTheScreen)
{
    using Core::C2DRectangle;
    struct CCase
    {
        const char* name;
        C2DRectangle control;
        C2DPoint point;
        C2DRectangle screen;
        C2DPoint placed;
    };
    const C2DRectangle screen{0, 0, 800, 570};
    const CCase cases[] = {
        {"room below: under the control, at the point across", {100, 200, 60, 16}, {130, 208}, screen, {130, 220}},
        // A window filling the screen, the value at 540: the panel goes above it.
        {"no room below: above the control", {100, 532, 60, 16}, {130, 540}, screen, {130, 483}},
        {"at the right edge: pulled left onto the screen", {740, 200, 60, 16}, {790, 208}, screen, {700, 220}},
        {"at the left edge of a screen not at the origin",
         {-300, 200, 60, 16},
         {-290, 208},
         {-400, 0, 400, 570},
         {-290, 220}},
        // A control as high as the screen: beside it, level with the point.
        {"neither: right of the control", {100, 0, 60, 570}, {130, 300}, screen, {164, 278}},
        {"neither, no room right: left of it", {720, 0, 60, 570}, {750, 300}, screen, {616, 278}},
        {"neither, as wide as the screen: past the point", {0, 0, 800, 570}, {300, 300}, screen, {316, 278}},
        {"neither, the point at the right: before it", {0, 0, 800, 570}, {750, 300}, screen, {634, 278}},
        {"level with a point near the top: kept on the screen", {100, 0, 60, 570}, {130, 5}, screen, {164, 0}},
        {"a screen smaller than the panel: its top-left corner on it", {0, 0, 10, 10}, {5, 5}, {0, 0, 50, 30}, {0, 0}},
        {"far coordinates do not overflow",
         {2147483000, 2147483000, 600, 600},
         {2147483100, 2147483100},
         {2147482000, 2147482000, 1600, 1600},
         {2147483100, 2147482951}},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PlaceFineEditPanel(test.control, test.point, C2DSize(100, 45), test.screen), test.placed);
    }
}

// Abs Threshold at -120 dB: a value longer than the field opens selected and shown from its start,
// its sign and leading digits in sight, not its tail; typed on at its end, the caret stays in sight.
TEST_F(ParamDialogFixture, ALongValueOpensSelectedAndShownFromItsStart)
{
    CRecordingParam threshold(Objects::kParamReal, -120.0f, 0.0f, -120.0f, -120.0f);
    threshold.GetParamInfo().CopyFrom(
        Objects::CParamInfo(Objects::kParamReal, -120.0f, 0.0f, -120.0f, "Abs Threshold", "dB", nullptr, nullptr, 0));
    auto* control = new CGUIParamTextControl(threshold, true);
    desk.Host(control);
    desk.DoubleClick({1, 1});
    CGUISysParamFineEditDialog* dialog = control->GetUserMouseTarget()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    Desktop::CDesktopTextField* field = CDialogDesktop::Field(*dialog);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetText(), "-120.000000");
    EXPECT_EQ(field->GetSelectionLength(), field->GetText().size());
    EXPECT_EQ(field->GetScrollOffset(), 0.0);

    const C2DPoint at = dialog->GetParamEditBox().GetPosition();
    const C2DSize box = dialog->GetParamEditBox().GetSize();
    const std::unique_ptr<Graphics::CDIBBitmap> opened =
        PanelPicture(*CDialogDesktop::Panel(dialog), "fine_edit_dialog_long_value.png");
    // The text is wider than the field: nothing of it lies in the padding left of its start, where a
    // scrolled text's cut glyph would; the minus sign starts the text.
    ASSERT_GT(Desktop::MeasureControlTitle(field->GetText(), box.height - 2), box.width - 8.0);
    for (int column = 1; column < 4; ++column)
        EXPECT_EQ(InkInColumn(*opened, at, box, column), 0) << column;
    EXPECT_GT(InkInColumn(*opened, at, box, 5), 0);

    // End and typing: the caret, just after the last digit, inside the field's right edge.
    desk.Desk().PostKeyDown(Desktop::EKey::End);
    desk.Type("5");
    EXPECT_EQ(field->GetText(), "-120.0000005");
    EXPECT_GT(field->GetScrollOffset(), 0.0);
    const std::unique_ptr<Graphics::CDIBBitmap> typing =
        PanelPicture(*CDialogDesktop::Panel(dialog), "fine_edit_dialog_caret_at_end.png");
    int caret = 0;
    for (int column = box.width - 2; column > 0 && caret == 0; --column)
        caret = InkInColumn(*typing, at, box, column) >= box.height - 10 ? column : 0;
    EXPECT_GT(caret, box.width - 8);
    EXPECT_LT(caret, box.width - 1);
    desk.Type("\r");
    EXPECT_FLOAT_EQ(threshold.Get(), -120.0f);
    desk.DestroyTree();
}

// Parameters that are not real keep the edit box's whole-number format.
TEST_F(ParamDialogFixture, AnIntegerParameterShowsItsWholeNumber)
{
    CRecordingParam steps(Objects::kParamInteger, 0.0f, 10.0f, 0.0f, 3.0f);
    auto* knob = new CGUIImageParamKnob(steps);
    desk.Host(knob);
    knob->GetUserKeyboardTarget()->OnKeyDown(WidgetsTest::CTestKeyEvent::Character('e'));
    CGUISysParamFineEditDialog* dialog = knob->GetUserKeyboardTarget()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(CDialogDesktop::Field(*dialog), nullptr);
    EXPECT_EQ(CDialogDesktop::Field(*dialog)->GetText(), "3");
    desk.DestroyTree();
}

TEST_F(ParamDialogFixture, TheTextControlOpensThePanelOnADoubleClick)
{
    auto* control = new CGUIParamTextControl(param, true);
    desk.Host(control);
    ASSERT_GT(control->GetSize().width, 2);
    desk.DoubleClick({1, 1});
    CGUISysParamFineEditDialog* dialog = control->GetUserMouseTarget()->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(CDialogDesktop::Panel(dialog)->GetOuterFrame().x, OnScreen(1, 1).x);
    desk.Type("12\r");
    EXPECT_FLOAT_EQ(param.Get(), 12.0f);
    EXPECT_EQ(Begins(), Ends());
}

// A 60 x 40 scratch pad whose z is the parameter.
class ScratchPadDialog : public ParamDialogFixture
{
protected:
    ScratchPadDialog()
    {
        pad = new CParamScratchPad(x, y, param);
        pad->SetSize(C2DSize(60, 40));
        desk.Host(pad);
    }
    // The pad goes before the parameters it holds.
    ~ScratchPadDialog() override { desk.DestroyTree(); }

    CRecordingParam x{Objects::kParamReal, 0.0f, 1.0f, 0.5f, 0.5f};
    CRecordingParam y{Objects::kParamReal, 0.0f, 1.0f, 0.5f, 0.5f};
    CParamScratchPad* pad = nullptr;
};

TEST_F(ScratchPadDialog, ADoubleClickOpensZsPanelUnderThePadAtThePointerAndEAtTheCentre)
{
    desk.DoubleClick({10, 12});
    CGUISysParamFineEditDialog* clicked = pad->GetUserMouseTarget()->GetDialog();
    ASSERT_NE(clicked, nullptr);
    EXPECT_EQ(CDialogDesktop::Panel(clicked)->GetTitle(), "Gain");
    EXPECT_EQ(CDialogDesktop::Panel(clicked)->GetOuterFrame().x, OnScreen(10, 44).x);
    EXPECT_EQ(CDialogDesktop::Panel(clicked)->GetOuterFrame().y, OnScreen(10, 44).y);
    desk.Type("\r");

    desk.Desk().PostKeyWindow(&desk.Window());
    desk.Desk().PostMouseMove(desk.Window(), {11, 12});
    desk.Pump();
    desk.Type("E");
    CGUISysParamFineEditDialog* typed = pad->GetUserKeyboardTarget()->GetDialog();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(CDialogDesktop::Panel(typed)->GetOuterFrame().x, OnScreen(30, 44).x);
    EXPECT_EQ(CDialogDesktop::Panel(typed)->GetOuterFrame().y, OnScreen(30, 44).y);
    EXPECT_EQ(desk.OpenPanelCount(), 1);
    desk.Type("-2\r");
    EXPECT_FLOAT_EQ(param.Get(), -2.0f);
    EXPECT_EQ(Begins(), 2);
    EXPECT_EQ(Ends(), 2);
}

TEST_F(ScratchPadDialog, WithoutZNeitherTheDoubleClickNorEOpensAPanel)
{
    pad->SetZEnabled(false);
    desk.DoubleClick({10, 12});
    desk.Type("e");
    EXPECT_EQ(pad->GetUserMouseTarget()->GetDialog(), nullptr);
    EXPECT_EQ(pad->GetUserKeyboardTarget()->GetDialog(), nullptr);
    EXPECT_EQ(desk.OpenPanelCount(), 0);
    EXPECT_EQ(Begins(), 0);
}

TEST_F(ScratchPadDialog, DestroyingThePadDeletesBothPanels)
{
    pad->GetUserMouseTarget()->OnLButtonDblClick(CTestMouseEvent({1, 1}));
    pad->GetUserKeyboardTarget()->OnKeyDown(WidgetsTest::CTestKeyEvent::Character('e'));
    EXPECT_EQ(desk.OpenPanelCount(), 2);
    desk.DestroyTree();
    pad = nullptr;
    desk.Pump();
    EXPECT_EQ(desk.OpenPanelCount(), 0);
    EXPECT_FALSE(param.IsCaptured());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
