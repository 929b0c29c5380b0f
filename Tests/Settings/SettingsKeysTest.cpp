// The settings window from the keyboard: Tab moves the keys through the MIDI table's fields and on
// to the buttons, each field committing its edit as the keys leave it.
#include "Desktop/Controls/DesktopTabView.h"
#include "Desktop/Views/Desktop.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;

Desktop::CDesktopView* ViewOf(GUI::IWidget& widget)
{
    return Desktop::AsDesktopView(widget.GetNativeHandle());
}

// The "Global Settings" window of a plug-in with two inputs, its MIDI Input tab chosen by a click.
class SettingsKeys : public testing::Test
{
protected:
    SettingsKeys() : fixture(2, 0)
    {
        for (int i = 0; i < 2; ++i)
            fixture.midiInput.GetAt(i).SetNumber(65);
        CPluginSettingsDialog& dialog = fixture.Open(false);
        Desktop::CDesktopTabView& tabs = *dialog.GetTabWidget().GetTabView();
        const Core::C2DRectangle tab = tabs.GetTabRect(1);
        Click(tabs.GetView().ConvertToWindow({tab.x + tab.width / 2, tab.y + tab.height / 2}));
        pane = &dialog.GetMIDIInputPane();
    }

    void Click(const Core::C2DPoint& at)
    {
        fixture.desk.desktop->PostMouseDown(*fixture.Native(), at);
        fixture.desk.desktop->PostMouseUp(*fixture.Native(), at);
        fixture.desk.Pump();
    }
    void Type(const char* text)
    {
        fixture.desk.desktop->PostTyping(text);
        fixture.desk.Pump();
    }
    GUI::IWidget* KeysAt() const
    {
        Desktop::CDesktopView* responder = fixture.Native()->GetFirstResponder();
        const CMIDICCSettingsPane::CRow& row = pane->GetRows()[0];
        for (GUI::IWidget* widget : {static_cast<GUI::IWidget*>(row.channel), static_cast<GUI::IWidget*>(row.number),
                                     static_cast<GUI::IWidget*>(row.enable)}) {
            if (ViewOf(*widget) == responder)
                return widget;
        }
        return nullptr;
    }

    CDialogFixture fixture;
    CMIDICCSettingsPane* pane = nullptr;
};

// The keystrokes: a click in the first row's Channel field (after its "0"), "5", Tab, "6".
// The Channel commits 5 as Tab leaves it; the CC field takes the keys with its text selected, so
// "6" replaces its "65" and reaches the settings when Tab leaves it in turn.
TEST_F(SettingsKeys, TabCommitsTheChannelAndTheNextFieldTakesTheTyping)
{
    const CMIDICCSettingsPane::CRow& row = pane->GetRows()[0];
    ASSERT_EQ(fixture.midiInput.GetAt(0).GetChannel(), 0);
    ASSERT_EQ(row.number->GetShownText(), "65");
    Desktop::CDesktopView& channel = *ViewOf(*row.channel);
    const Core::C2DPoint corner = channel.GetOriginInWindow();
    Click({corner.x + channel.GetSize().width - 3, corner.y + channel.GetSize().height / 2});
    ASSERT_EQ(KeysAt(), row.channel);

    Type("5\t6");
    EXPECT_EQ(row.channel->GetShownText(), "5");
    EXPECT_EQ(fixture.midiInput.GetAt(0).GetChannel(), 5);
    EXPECT_EQ(KeysAt(), row.number);
    EXPECT_EQ(row.number->GetShownText(), "6");
    EXPECT_EQ(fixture.midiInput.GetAt(0).GetNumber(), 65);
    EXPECT_EQ(fixture.midiInput.GetAt(1).GetNumber(), 65);

    Type("\t");
    EXPECT_EQ(fixture.midiInput.GetAt(0).GetNumber(), 6);
    EXPECT_EQ(fixture.midiInput.GetAt(0).GetChannel(), 5);
    EXPECT_EQ(KeysAt(), row.enable);
    // Space ticks the check box that has the keys.
    const bool enabled = fixture.midiInput.GetAt(0).IsEnabled();
    Type(" ");
    EXPECT_NE(fixture.midiInput.GetAt(0).IsEnabled(), enabled);
}

// The loop runs down the table row by row and ends with Ok and Cancel; Shift+Tab from Ok goes back
// to the last row's last control; the tab strip leads it.
TEST_F(SettingsKeys, TheLoopRunsRowByRowThenToTheButtons)
{
    const std::vector<Desktop::CDesktopView*> loop = fixture.Native()->GetKeyViewLoop();
    CPluginSettingsDialog& dialog = *fixture.dialog;
    const auto at = [&](GUI::IWidget& widget) {
        return std::find(loop.begin(), loop.end(), ViewOf(widget)) - loop.begin();
    };
    ASSERT_FALSE(loop.empty());
    EXPECT_EQ(loop.front(), ViewOf(dialog.GetTabWidget()));
    const CMIDICCSettingsPane::CRow& all = pane->GetAllParametersRow();
    const CMIDICCSettingsPane::CRow& first = pane->GetRows()[0];
    const CMIDICCSettingsPane::CRow& second = pane->GetRows()[1];
    const std::vector<GUI::IWidget*> order{
        all.channel,   all.enable,   all.response,    first.channel,         first.number,
        first.enable,  first.learn,  first.response,  second.channel,        second.number,
        second.enable, second.learn, second.response, &dialog.GetOkButton(), &dialog.GetCancelButton()};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_EQ(at(*order[i]) + 1, at(*order[i + 1])) << i;
    EXPECT_EQ(loop.back(), ViewOf(dialog.GetCancelButton()));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
