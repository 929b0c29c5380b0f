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

// The "Global Settings" window of a plug-in with thirteen inputs, as many as the analyser's, its
// MIDI Input tab chosen by a click.
class SettingsKeys : public testing::Test
{
protected:
    static constexpr int kInputs = 13;

    SettingsKeys() : fixture(kInputs, 0)
    {
        for (int i = 0; i < kInputs; ++i)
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

// The loop: the tab strip, then the table row by row, each row left to right (the tab widget, which
// holds the table, stands in no row), then Ok and Cancel.
TEST_F(SettingsKeys, TheLoopRunsRowByRowThenToTheButtons)
{
    CPluginSettingsDialog& dialog = *fixture.dialog;
    const CMIDICCSettingsPane::CRow& all = pane->GetAllParametersRow();
    std::vector<Desktop::CDesktopView*> expected{ViewOf(dialog.GetTabWidget()), ViewOf(*all.channel),
                                                 ViewOf(*all.enable), ViewOf(*all.response)};
    for (const CMIDICCSettingsPane::CRow& row : pane->GetRows()) {
        for (GUI::IWidget* widget : {static_cast<GUI::IWidget*>(row.channel), static_cast<GUI::IWidget*>(row.number),
                                     static_cast<GUI::IWidget*>(row.enable), static_cast<GUI::IWidget*>(row.learn),
                                     static_cast<GUI::IWidget*>(row.response)})
            expected.push_back(ViewOf(*widget));
    }
    expected.push_back(ViewOf(dialog.GetOkButton()));
    expected.push_back(ViewOf(dialog.GetCancelButton()));
    EXPECT_EQ(fixture.Native()->GetKeyViewLoop(), expected);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
