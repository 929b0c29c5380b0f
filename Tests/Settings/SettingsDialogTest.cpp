// The settings window: which tabs it shows, how it ends, its saved state, its layout, and pictures
// of its tabs.
#include "Core/MemDataObject.h"
#include "Desktop/Controls/DesktopTabView.h"
#include "Desktop/Views/Desktop.h"
#include "Settings/SettingsDialogSizes.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>

#include <string>
#include <vector>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;

// The view is null until the dialog has a native tab view; the loop condition then returns an
// empty list.
std::vector<std::string> TabLabels(CPluginSettingsDialog& dialog)
{
    std::vector<std::string> labels;
    Desktop::CDesktopTabView* view = dialog.GetTabWidget().GetTabView();
    for (int i = 0; view != nullptr && i < view->GetItemCount(); ++i)
        labels.push_back(view->GetItemLabel(i));
    return labels;
}

// General is always shown, MIDI Input only when there are inputs, and the two output tabs only
// when there are outputs; the first tab is selected in each case.
TEST(SettingsDialog, TheTabsFollowTheSettingsGiven)
{
    const struct
    {
        int inputs;
        int outputs;
        std::vector<std::string> tabs;
    } cases[] = {
        {2, 0, {"General", "MIDI Input"}},
        {0, 2, {"General", "MIDI Output", "Automation Output"}},
        {2, 3, {"General", "MIDI Input", "MIDI Output", "Automation Output"}},
        {0, 0, {"General"}},
    };
    for (const auto& c : cases) {
        // A new fixture per case builds each dialog from its own counts.
        CDialogFixture fixture(c.inputs, c.outputs);
        // True opens the current-preset dialog and false the global one, as the picture names
        // below show.
        CPluginSettingsDialog& dialog = fixture.Open(true);
        EXPECT_EQ(TabLabels(dialog), c.tabs) << c.inputs << " inputs, " << c.outputs << " outputs";
        EXPECT_EQ(dialog.GetTabWidget().GetSelectedIndex(), 0);
    }
}

TEST(SettingsDialog, TheLayoutHoldsTheTabWidgetAndTheButtonsBelowIt)
{
    CDialogFixture fixture(1, 1);
    CPluginSettingsDialog& dialog = fixture.Open(false);
    // The tab widget sits 4 pixels in from the content's top-left corner.
    EXPECT_EQ(dialog.GetTabWidget().GetSize(), Core::C2DSize(kSettingsTabWidgetWidth, kSettingsTabWidgetHeight));
    EXPECT_EQ(dialog.GetTabWidget().GetPosition(), Core::C2DPoint(4, 4));
    // The three panes are cast to their shared scrollable base so that one loop can check their
    // size and place.
    for (GUI::Widgets::CScrollablePane* pane :
         {static_cast<GUI::Widgets::CScrollablePane*>(&dialog.GetGeneralPane()),
          static_cast<GUI::Widgets::CScrollablePane*>(&dialog.GetMIDIOutputPane()),
          static_cast<GUI::Widgets::CScrollablePane*>(&dialog.GetAutomationPane())}) {
        EXPECT_EQ(pane->GetSize(), Core::C2DSize(kSettingsPaneWidth, kSettingsPaneHeight));
        // Placed in the tab's area, which lies at (5, 24) of the tab widget.
        Core::C2DPoint origin = Desktop::AsDesktopView(pane->GetNativeHandle())->GetOriginInWindow();
        // Both origins are in window coordinates, so their difference is the pane's offset inside
        // the tab widget.
        Core::C2DPoint tabs = Desktop::AsDesktopView(dialog.GetTabWidget().GetNativeHandle())->GetOriginInWindow();
        EXPECT_EQ(Core::C2DPoint(origin.x - tabs.x, origin.y - tabs.y), Core::C2DPoint(5, 24));
    }
    // Ok left of Cancel, both 80 x 25, right-aligned under the tab widget.
    const GUI::Widgets::CButton& ok = dialog.GetOkButton();
    // The checks below place Cancel 85 pixels right of Ok, which is the 80 width plus a 5-pixel
    // gap.
    const GUI::Widgets::CButton& cancel = dialog.GetCancelButton();
    EXPECT_EQ(ok.GetSize(), Core::C2DSize(80, 25));
    EXPECT_STREQ(ok.GetTitle(), "Ok");
    EXPECT_STREQ(cancel.GetTitle(), "Cancel");
    EXPECT_EQ(cancel.GetPosition().x - ok.GetPosition().x, 85);
    // 4 top margin + tab widget height + 4 gap + 2 more puts the buttons just under the tab
    // widget.
    EXPECT_EQ(ok.GetPosition().y, 4 + kSettingsTabWidgetHeight + 4 + 2);
    // Cancel's right edge plus 2 + 4 reaches the content width, so the buttons end 6 pixels in
    // from the right.
    EXPECT_EQ(cancel.GetPosition().x + 80 + 2 + 4, dialog.GetContentWidget()->GetSize().width);
}

// Only the Ok row expects RunModal to return true; Cancel, Escape and the close box all return
// false.
TEST(SettingsDialog, OnlyOkConfirms)
{
    const struct
    {
        const char* how;
        std::function<void(CDialogFixture&)> close;
        bool result;
    } cases[] = {
        {"Ok", [](CDialogFixture& f) { f.dialog->GetOkButton().Click(); }, true},
        {"Cancel", [](CDialogFixture& f) { f.dialog->GetCancelButton().Click(); }, false},
        {"Escape", [](CDialogFixture& f) { f.desk.desktop->PostKeyDown(Desktop::EKey::Escape); }, false},
        {"close box", [](CDialogFixture& f) { f.Native()->PostClose(); }, false},
    };
    for (const auto& c : cases) {
        CDialogFixture fixture(1, 1);
        fixture.Open(true);
        // The close action is passed to During so that it happens while RunModal below is running;
        // each case then expects RunModal to return.
        fixture.During([&] { c.close(fixture); });
        EXPECT_EQ(fixture.dialog->RunModal(), c.result) << c.how;
        // However it is closed, the dialog keeps no native window afterwards.
        EXPECT_EQ(fixture.dialog->GetNativeHandle(), nullptr) << c.how;
    }
}

TEST(SettingsDialog, TitlesNameTheProductAndTheKind)
{
    // The title is the product name, a space and the kind, then "Settings"; a null or empty
    // product name drops the name and its space.
    EXPECT_STREQ(MakeSettingsDialogTitle("Orvane", false).GetString(), "Orvane Current Preset Settings");
    EXPECT_STREQ(MakeSettingsDialogTitle("Orvane", true).GetString(), "Orvane Global Settings");
    EXPECT_STREQ(MakeSettingsDialogTitle(nullptr, false).GetString(), "Current Preset Settings");
    EXPECT_STREQ(MakeSettingsDialogTitle("", true).GetString(), "Global Settings");
    CDialogFixture fixture(1, 1);
    CPluginSettingsDialog& dialog = fixture.Open(false);
    dialog.SetTitle(MakeSettingsDialogTitle("Orvane", true).GetString());
    // The title set on the dialog reaches the native window.
    EXPECT_EQ(fixture.Native()->GetTitle(), "Orvane Global Settings");
}

TEST(SettingsDialog, OpeningAgainAddsNoSecondListener)
{
    CDialogFixture fixture(1, 1);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    const Core::ICommand* ok = dialog.GetOkCommand();
    ASSERT_NE(ok, nullptr);
    // A second CreateInWindow, with no parent, keeps the same Ok command object.
    ASSERT_TRUE(dialog.CreateInWindow(nullptr));
    EXPECT_EQ(dialog.GetOkCommand(), ok);
    const auto listeners = [](GUI::Widgets::CButton& button, const Core::ICommand* command) {
        return dynamic_cast<Core::CEventProvider&>(button.GetClickedEventProvider()).GetListenerCount(command);
    };
    // Each button still lists its command exactly once after the second opening.
    EXPECT_EQ(listeners(dialog.GetOkButton(), ok), 1);
    EXPECT_EQ(listeners(dialog.GetCancelButton(), dialog.GetCancelCommand()), 1);
}

TEST(SettingsDialog, TheStateRestoresTheTabAmongThoseShown)
{
    const struct
    {
        // Each row gives the tab counts, the saved index, the label expected to show, and the
        // index WriteState should give back.
        int inputs, outputs, savedTab;
        std::string shown;
        int written;
    } cases[] = {
        {0, 2, 1, "MIDI Output", 1},
        // Stored and ignored with only two tabs, and written back as it was read: the tab view
        // never told of another selection.
        {2, 0, 3, "General", 3},
        {2, 2, 3, "Automation Output", 3},
        {2, 2, -1, "General", -1},
    };
    for (const auto& c : cases) {
        CDialogFixture fixture(c.inputs, c.outputs);
        CPluginSettingsDialog& dialog = fixture.Open(false);
        Serialization::CMemDataObject saved;
        // The state needs both the "v" and "tab" entries; without "v" ReadState fails, as the next
        // test shows.
        saved.WriteInt("v", 0);
        saved.WriteInt("tab", c.savedTab);
        EXPECT_TRUE(dialog.ReadState(saved));
        Desktop::CDesktopTabView* view = dialog.GetTabWidget().GetTabView();
        // With outputs only, index 1 is MIDI Output; with four tabs, index 3 is Automation Output;
        // -1 falls back to General.
        EXPECT_EQ(view->GetItemLabel(view->GetSelectedIndex()), c.shown) << c.savedTab;
        // Ok closes the dialog before its state is written.
        fixture.During([&] { dialog.GetOkButton().Click(); });
        dialog.RunModal();
        Serialization::CMemDataObject written;
        EXPECT_TRUE(dialog.WriteState(written));
        // The starting values differ from every expected value, so the checks pass only when
        // ReadInt overwrites them.
        int version = -1, tab = -2;
        EXPECT_TRUE(written.ReadInt("v", version));
        EXPECT_TRUE(written.ReadInt("tab", tab));
        EXPECT_EQ(version, 0);
        EXPECT_EQ(tab, c.written) << c.savedTab;
    }
}

// A state without "v" makes ReadState return false and leaves the first tab selected.
TEST(SettingsDialog, AStateWithoutBothValuesSelectsNothingAndANeverShownDialogWritesNone)
{
    CDialogFixture fixture(2, 2);
    CPluginSettingsDialog& dialog = fixture.Open(false);
    Serialization::CMemDataObject onlyTab;
    onlyTab.WriteInt("tab", 2);
    EXPECT_FALSE(dialog.ReadState(onlyTab));
    EXPECT_EQ(dialog.GetTabWidget().GetSelectedIndex(), 0);

    // This dialog is built with no collaborators and never opened.
    CPluginSettingsDialog unopened(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
    Serialization::CMemDataObject written;
    // It still writes a state, with tab -1, and RunModal returns false for it.
    EXPECT_TRUE(unopened.WriteState(written));
    // tab starts at 0, so the expected -1 has to come from the written data.
    int tab = 0;
    written.ReadInt("tab", tab);
    EXPECT_EQ(tab, -1);
    EXPECT_FALSE(unopened.RunModal());
}

// Dark pixels (black text) inside a rectangle of the window's pixels.
int InkIn(cairo_surface_t* surface, const Core::C2DRectangle& box)
{
    // The flush makes cairo finish pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);
    // Rows are stride bytes apart, which may be more than width × 4, so the address uses the
    // stride rather than the width.
    const int stride = cairo_image_surface_get_stride(surface);
    const auto* pixels = cairo_image_surface_get_data(surface);
    int ink = 0;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            // Each pixel is read as one 32-bit word with red in bits 16–23, green in 8–15 and blue
            // in 0–7; it counts as ink only when all three are below 110.
            const std::uint32_t pixel = *reinterpret_cast<const std::uint32_t*>(pixels + y * stride + x * 4);
            ink += ((pixel >> 16) & 0xFF) < 110 && ((pixel >> 8) & 0xFF) < 110 && (pixel & 0xFF) < 110 ? 1 : 0;
        }
    return ink;
}

// A native widget's view inside its border, in window coordinates.
Core::C2DRectangle Inside(GUI::IWidget& widget)
{
    // The 2-pixel inset on each side keeps the button's border out of the ink count.
    const Desktop::CDesktopView* view = Desktop::AsDesktopView(widget.GetNativeHandle());
    const Core::C2DPoint origin = view->GetOriginInWindow();
    return {origin.x + 2, origin.y + 2, view->GetSize().width - 4, view->GetSize().height - 4};
}

// What a user reads on every picture: the buttons' titles and each tab's label.
void ExpectTitlesRead(CPluginSettingsDialog& dialog, cairo_surface_t* surface)
{
    // More than 10 dark pixels is taken as a title drawn inside the button.
    EXPECT_GT(InkIn(surface, Inside(dialog.GetOkButton())), 10) << "Ok";
    EXPECT_GT(InkIn(surface, Inside(dialog.GetCancelButton())), 10) << "Cancel";
    Desktop::CDesktopTabView* tabs = dialog.GetTabWidget().GetTabView();
    ASSERT_NE(tabs, nullptr);
    // Label rectangles are in the tab view's coordinates, so each one is shifted by the view's
    // window origin before sampling.
    const Core::C2DPoint origin = tabs->GetView().GetOriginInWindow();
    for (int i = 0; i < tabs->GetItemCount(); ++i) {
        Core::C2DRectangle label = tabs->GetLabelRect(i);
        label.x += origin.x;
        label.y += origin.y;
        EXPECT_GT(InkIn(surface, label), 10) << tabs->GetItemLabel(i);
    }
}

TEST(SettingsDialog, PicturesOfEveryTab)
{
    // Both kinds of dialog are photographed.
    for (const bool preset : {true, false}) {
        // 3 inputs and 2 outputs make all four tabs exist, matching the four names below.
        CDialogFixture fixture(3, 2);
        CPluginSettingsDialog& dialog = fixture.Open(preset);
        // The desk is pumped before the first picture so that the window has drawn.
        fixture.desk.Pump();
        const char* names[] = {"general", "midi-input", "midi-output", "automation"};
        for (int tab = 0; tab < 4; ++tab) {
            dialog.GetTabWidget().SelectTab(tab);
            // Pumping after each selection lets the surface show the newly chosen tab.
            fixture.desk.Pump();
            const std::string name = std::string("settings-") + (preset ? "preset-" : "global-") + names[tab] + ".png";
            // Each of the four tabs, in both dialogs, must give a non-empty result from WritePng.
            EXPECT_FALSE(fixture.WritePng(name.c_str()).empty()) << name;
            ExpectTitlesRead(dialog, fixture.Native()->GetSurface());
        }
        // The selected tab's content lies over the tab view's grey: the white text background.
        cairo_surface_t* surface = fixture.Native()->GetSurface();
        ASSERT_NE(surface, nullptr);
        cairo_surface_flush(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const auto* pixels = cairo_image_surface_get_data(surface);
        // The mask drops the alpha byte and leaves the RGB value.
        const auto pixel = [&](int x, int y) {
            return *reinterpret_cast<const std::uint32_t*>(pixels + y * stride + x * 4) & 0xFFFFFFu;
        };
        // At (11, 30), which is tab widget 4 + content offset 5/24 + 2, the last selected tab's
        // content is white.
        EXPECT_EQ(pixel(4 + 5 + 2, 4 + 24 + 2), 0xFFFFFFu);
        // At (6, 228) the point lies left of the content at x 9, inside the tab view's own area,
        // which must not be white.
        EXPECT_NE(pixel(4 + 2, 4 + 24 + 200), 0xFFFFFFu);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
