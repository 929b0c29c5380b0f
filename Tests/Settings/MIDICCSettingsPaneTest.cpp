// The MIDI input and output tabs: ranges by flavour, the "All Parameters " row, Learn, the use-global
// switch, the Min and Max texts, and the row count.
#include "Desktop/Services/PlatformCursor.h"
#include "Graphics/Cursor.h"
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;

// One flavour of the pane, opened in its dialog.
struct CFlavour
{
    // Selects the output pane, settings and use-global value instead of the input ones.
    bool output;
    // The range label expected in the channel column header.
    const char* header;
    // The lowest channel a row accepts; a typed 0 becomes this.
    float channelMin;
    // The channel the All Parameters row shows when opened.
    float allChannelsStart;
};

// Input channels run from 0 to 16 and output channels from 1 to 16.
const CFlavour kFlavours[] = {{false, "(0-16)", 0.0f, 0.0f}, {true, "(1-16)", 1.0f, 1.0f}};

class MIDIPane : public testing::TestWithParam<CFlavour>
{
protected:
    // Three input and three output parameters, so each pane has three rows.
    MIDIPane() : fixture(3, 3) {}
    CMIDICCSettingsPane& Open(bool preset = true)
    {
        CPluginSettingsDialog& dialog = fixture.Open(preset);
        CMIDICCSettingsPane& pane = GetParam().output ? dialog.GetMIDIOutputPane() : dialog.GetMIDIInputPane();
        // Input is tab 1 and output is tab 2; the rows exist only after the tab is shown and
        // pumped.
        dialog.GetTabWidget().SelectTab(GetParam().output ? 2 : 1);
        fixture.desk.Pump();
        return pane;
    }
    CMIDICCSettings& Settings() { return GetParam().output ? fixture.midiOutput : fixture.midiInput; }
    Core::TValue<bool>& UsesGlobal() { return GetParam().output ? fixture.outputUsesGlobal : fixture.inputUsesGlobal; }

    CDialogFixture fixture;
};

TEST_P(MIDIPane, TheChannelRangeFollowsTheFlavour)
{
    CMIDICCSettingsPane& pane = Open();
    const std::vector<const char*> labels = pane.GetLabelTexts();
    EXPECT_NE(std::find_if(labels.begin(), labels.end(),
                           [&](const char* text) { return std::string(text) == GetParam().header; }),
              labels.end());
    // The All Parameters channel starts at the flavour's value and shares its lower bound.
    auto* all = pane.GetAllParametersRow().channel;
    EXPECT_EQ(all->GetTextControl().GetParam().Get(), GetParam().allChannelsStart);
    EXPECT_EQ(all->GetTextControl().GetParam().GetInfo().GetMin(), GetParam().channelMin);
    // 0 typed in a row becomes the flavour's lowest channel; 200 typed as a CC gives 127.
    Type(*pane.GetRows()[0].channel, "0");
    EXPECT_EQ(Settings().GetAt(0).GetChannel(), static_cast<int>(GetParam().channelMin));
    Type(*pane.GetRows()[0].number, "200");
    // 127 is the largest CC number, so 200 is clamped to it.
    EXPECT_EQ(Settings().GetAt(0).GetNumber(), 127);
}

TEST_P(MIDIPane, TheAllParametersChannelReachesEveryRowAlsoWhenTypedAgain)
{
    CMIDICCSettingsPane& pane = Open();
    Type(*pane.GetAllParametersRow().channel, "5");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Settings().GetAt(i).GetChannel(), 5) << i;
    // The All row writes to the rows' text boxes as well as to the settings.
    EXPECT_STREQ(pane.GetRows()[2].channel->GetTextControl().Get(), "5");
    Type(*pane.GetRows()[1].channel, "7");
    EXPECT_EQ(Settings().GetAt(1).GetChannel(), 7);
    // Typing the same 5 again is still sent to every row, so row 1 goes back from 7 to 5.
    Type(*pane.GetAllParametersRow().channel, "5");
    EXPECT_EQ(Settings().GetAt(1).GetChannel(), 5);
    EXPECT_STREQ(pane.GetRows()[1].channel->GetTextControl().Get(), "5");
}

TEST_P(MIDIPane, TheAllParametersResponseStartsLinearAndSetsEveryCurve)
{
    Settings().GetAt(0).SetCurve(2);
    CMIDICCSettingsPane& pane = Open();
    auto* all = pane.GetAllParametersRow().response;
    // Thirteen response curves; the All row starts on item 6, the linear one.
    ASSERT_EQ(all->GetItemCount(), 13);
    EXPECT_EQ(all->GetSelectedItem(), 6);
    // Row 0 keeps its own curve, 2, rather than the All row's.
    EXPECT_EQ(pane.GetRows()[0].response->GetSelectedItem(), 2);
    // "Slow 2" is item 9, chosen as the user would.
    auto& list = *all;
    // The begin, select, changed and end sequence is what a user's pick sends; the change reaches
    // the rows only through it.
    list.GetListEventsHandler()->OnSelectionBegin();
    list.SelectItem(9);
    list.GetListEventsHandler()->OnSelectionChanged(9);
    list.GetListEventsHandler()->OnSelectionEnd(9);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Settings().GetAt(i).GetCurve(), 9) << i;
        EXPECT_EQ(pane.GetRows()[i].response->GetSelectedItem(), 9) << i;
    }
}

TEST_P(MIDIPane, TheAllParametersEnableSwitchesEveryRow)
{
    CMIDICCSettingsPane& pane = Open();
    fixture.Click(*pane.GetAllParametersRow().enable);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Settings().GetAt(i).IsEnabled()) << i;
    fixture.Click(*pane.GetRows()[1].enable);
    EXPECT_FALSE(Settings().GetAt(1).IsEnabled());
    // With row 1 off, the first click clears every row and the second turns all three on.
    fixture.Click(*pane.GetAllParametersRow().enable);
    fixture.Click(*pane.GetAllParametersRow().enable);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Settings().GetAt(i).IsEnabled()) << i;
}

TEST_P(MIDIPane, LearnIsExclusiveAndCopiesTheLastMessageAtOnce)
{
    // The message is present before the dialog opens, so Learn has something to copy at once.
    fixture.lastMessage.Set(11, 42, 90, false);
    CMIDICCSettingsPane& pane = Open();
    // Lets one poll run before any row learns.
    fixture.desk.clock.AdvanceMs(60);
    fixture.desk.Pump();
    const auto& rows = pane.GetRows();
    fixture.Click(*rows[0].learn);
    EXPECT_EQ(Settings().GetAt(0).GetChannel(), 11);
    EXPECT_EQ(Settings().GetAt(0).GetNumber(), 42);
    // Row 2 on: row 1 off (not every row: the exclusion link does not re-enter its own transfer).
    fixture.Click(*rows[1].learn);
    EXPECT_EQ(rows[0].learnSwitch->Get(), 0.0f);
    EXPECT_EQ(rows[1].learnSwitch->Get(), 1.0f);
    EXPECT_TRUE(rows[1].learn->IsChecked());
    EXPECT_FALSE(rows[0].learn->IsChecked());
    // Row 2 gets the last message at once when it starts learning, without waiting for a poll.
    EXPECT_EQ(Settings().GetAt(1).GetChannel(), 11);
    EXPECT_EQ(Settings().GetAt(1).GetNumber(), 42);
    // The next message reaches the learning row only, within one poll.
    fixture.lastMessage.Set(3, 7, 1, false);
    // 50 ms is one poll period, enough for the new message to reach the learning row.
    fixture.desk.clock.AdvanceMs(50);
    fixture.desk.Pump();
    EXPECT_EQ(Settings().GetAt(1).GetNumber(), 7);
    EXPECT_EQ(Settings().GetAt(0).GetNumber(), 42);
    // Off again: the values copied stay.
    fixture.Click(*rows[1].learn);
    fixture.lastMessage.Set(4, 8, 1, false);
    fixture.desk.clock.AdvanceMs(50);
    fixture.desk.Pump();
    EXPECT_EQ(Settings().GetAt(1).GetNumber(), 7);
}

TEST_P(MIDIPane, UseGlobalDisablesEveryControlOfTheTable)
{
    UsesGlobal().Set(true);
    CMIDICCSettingsPane& pane = Open();
    ASSERT_NE(pane.GetUseGlobalCheckBox(), nullptr);
    // Gathers the three All-row controls and then seven controls per row, in a fixed order.
    const auto enabledStates = [&] {
        std::vector<bool> states;
        const auto& all = pane.GetAllParametersRow();
        for (Core::IEnable* control :
             {static_cast<Core::IEnable*>(all.channel), static_cast<Core::IEnable*>(all.enable),
              static_cast<Core::IEnable*>(all.response)})
            states.push_back(control->IsEnabled());
        for (const auto& row : pane.GetRows()) {
            for (Core::IEnable* control :
                 {static_cast<Core::IEnable*>(row.channel), static_cast<Core::IEnable*>(row.number),
                  static_cast<Core::IEnable*>(row.enable), static_cast<Core::IEnable*>(row.learn),
                  static_cast<Core::IEnable*>(row.response), static_cast<Core::IEnable*>(row.min),
                  static_cast<Core::IEnable*>(row.max)})
                states.push_back(control->IsEnabled());
        }
        return states;
    };
    // 3 + 3 × 7 = 24 controls, all disabled while the global settings are in use.
    EXPECT_EQ(enabledStates(), std::vector<bool>(3 + 3 * 7, false));
    EXPECT_TRUE(pane.GetUseGlobalCheckBox()->IsEnabled());
    fixture.Click(*pane.GetUseGlobalCheckBox());
    EXPECT_FALSE(UsesGlobal().Get());
    EXPECT_EQ(enabledStates(), std::vector<bool>(3 + 3 * 7, true));
}

TEST_P(MIDIPane, TheGlobalDialogHasNoUseGlobalRow)
{
    // The global dialog has no switch, so the rows are enabled.
    CMIDICCSettingsPane& pane = Open(false);
    EXPECT_EQ(pane.GetUseGlobalCheckBox(), nullptr);
    EXPECT_TRUE(pane.GetRows()[0].channel->IsEnabled());
}

TEST_P(MIDIPane, TheEndsShowTheUnitOnlyWhenTheParameterHasOne)
{
    CMIDICCSettingsPane& pane = Open();
    // Output parameter 0 has the unit "dB", input parameters none.
    const auto& rows = pane.GetRows();
    // Row 0's Min and row 1's Max show the two cases, with a unit and without one.
    auto& withUnit = rows[0].min->GetTextViewer().GetValueToText();
    auto& withoutUnit = rows[1].max->GetTextViewer().GetValueToText();
    EXPECT_STREQ(withUnit.GetTemplate(), GetParam().output ? "{text_value} {unit}" : "{text_value}");
    EXPECT_STREQ(withoutUnit.GetTemplate(), "{text_value}");
    // The ends show SI prefixes whether or not there is a unit.
    EXPECT_TRUE(withUnit.GetSIPrefix());
    EXPECT_EQ(rows[0].min->GetSize().width, 70);
    ASSERT_NE(rows[0].min->GetCursor(), nullptr);
    // The ends can be dragged up and down, shown by the vertical resize cursor.
    EXPECT_EQ(rows[0].min->GetCursor()->GetNativeCursor()->GetShape(), Desktop::ECursorShape::ResizeUpDown);
}

// Names the two instances Output and Input rather than by index.
INSTANTIATE_TEST_SUITE_P(Flavours, MIDIPane, testing::ValuesIn(kFlavours),
                         [](const testing::TestParamInfo<CFlavour>& info) {
                             return info.param.output ? "Output" : "Input";
                         });

TEST(MIDIPaneRows, TheRowsAreTheSmallerCount)
{
    // Two input parameters and three input settings give min(2, 3) = 2 rows.
    CDialogFixture fixture(2, 0);
    fixture.midiInput.GetVector().Resize(3, true);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    EXPECT_EQ(dialog.GetMIDIInputPane().GetRows().size(), 2u);
}

TEST(MIDIPaneRows, MessagesAfterTheDialogWentReachNothing)
{
    CDialogFixture fixture(2, 2);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    dialog.GetTabWidget().SelectTab(1);
    fixture.desk.Pump();
    // One row is learning in each pane when the dialog goes.
    fixture.Click(*dialog.GetMIDIInputPane().GetRows()[0].learn);
    fixture.Click(*dialog.GetMIDIOutputPane().GetRows()[1].learn);
    // The links go before the controls and the values; the poll goes on without listeners.
    fixture.dialog.reset();
    fixture.lastMessage.Set(5, 6, 7, false);
    fixture.desk.clock.AdvanceMs(100);
    fixture.desk.Pump();
    // The message arrives after the dialog went, so both numbers stay at their start value 0.
    EXPECT_EQ(fixture.midiInput.GetAt(0).GetNumber(), 0);
    EXPECT_EQ(fixture.midiOutput.GetAt(1).GetNumber(), 0);
}

TEST(MIDIPaneRows, ALearningRowFollowsAMessageArrivingWhileTheDialogRunsModally)
{
    CDialogFixture fixture(2, 0);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    dialog.GetTabWidget().SelectTab(1);
    fixture.desk.Pump();
    const auto& rows = dialog.GetMIDIInputPane().GetRows();
    int numberAfterOneTick = -1;
    // The click is queued, so it happens inside the modal loop and not before it starts.
    fixture.PostClick(*rows[1].learn);
    fixture.During([&] {
        // A control change arrives from the host; the poll due 50 ms later fires in this pass, and
        // the next pass looks at the row.
        fixture.lastMessage.Set(9, 33, 64, false);
        // Advancing 50 ms makes the poll due in this pass; the nested During runs in the next pass
        // and sees its result.
        fixture.desk.clock.AdvanceMs(50);
        fixture.During([&] {
            numberAfterOneTick = fixture.midiInput.GetAt(1).GetNumber();
            // OK ends the modal loop, so RunModal returns true.
            dialog.GetOkButton().Click();
        });
    });
    EXPECT_TRUE(dialog.RunModal());
    // One poll was enough for the learning row to take CC 33 on channel 9.
    EXPECT_EQ(numberAfterOneTick, 33);
    EXPECT_EQ(fixture.midiInput.GetAt(1).GetChannel(), 9);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
