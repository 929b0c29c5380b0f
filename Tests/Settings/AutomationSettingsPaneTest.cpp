// The "Automation Output" tab: the All Parameters switch, the use-global switch and the rows.
#include "support/SettingsFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;

class AutomationPane : public testing::Test
{
protected:
    CAutomationSettingsPane& Open(bool preset)
    {
        CPluginSettingsDialog& dialog = fixture.Open(preset);
        // The table is built only when its tab is shown, so tab 3 is selected and pumped before
        // any box is read.
        dialog.GetTabWidget().SelectTab(3);
        fixture.desk.Pump();
        return dialog.GetAutomationPane();
    }
    std::vector<bool> Switches() const
    {
        std::vector<bool> on;
        for (int i = 0; i < fixture.automation.GetCount(); ++i)
            on.push_back(fixture.automation.GetAt(i).IsEnabled());
        return on;
    }

    // One input and three output parameters, so the automation table has three rows.
    CDialogFixture fixture{1, 3};
};

TEST_F(AutomationPane, TheAllParametersBoxSetsEveryRowIncludingRowsChangedInBetween)
{
    for (int i = 0; i < 3; ++i)
        fixture.automation.GetAt(i).SetEnabled(false);
    CAutomationSettingsPane& pane = Open(false);
    ASSERT_EQ(pane.GetRowBoxes().size(), 3u);
    EXPECT_FALSE(pane.GetAllParametersBox()->IsChecked());
    fixture.Click(*pane.GetAllParametersBox());
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(pane.GetRowBoxes()[2]->IsChecked());
    fixture.Click(*pane.GetRowBoxes()[1]);
    EXPECT_EQ(Switches(), (std::vector<bool>{true, false, true}));
    // The first click left the All box checked, so this click clears every row, including the two
    // that were still on.
    fixture.Click(*pane.GetAllParametersBox());
    EXPECT_EQ(Switches(), (std::vector<bool>{false, false, false}));
    fixture.Click(*pane.GetRowBoxes()[1]);
    // With only row 1 on, the All box is unchecked, so clicking it turns all three rows on again.
    fixture.Click(*pane.GetAllParametersBox());
    EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true}));
}

TEST_F(AutomationPane, UseGlobalDisablesEveryBoxOfTheTable)
{
    fixture.automationUsesGlobal.Set(true);
    CAutomationSettingsPane& pane = Open(true);
    ASSERT_NE(pane.GetUseGlobalCheckBox(), nullptr);
    EXPECT_TRUE(pane.GetUseGlobalCheckBox()->IsEnabled());
    EXPECT_FALSE(pane.GetAllParametersBox()->IsEnabled());
    for (auto* box : pane.GetRowBoxes())
        EXPECT_FALSE(box->IsEnabled());
    // Clearing use-global enables the All box and each row together.
    fixture.Click(*pane.GetUseGlobalCheckBox());
    EXPECT_TRUE(pane.GetAllParametersBox()->IsEnabled());
    for (auto* box : pane.GetRowBoxes())
        EXPECT_TRUE(box->IsEnabled());
}

TEST(AutomationPaneRows, NoOutputParametersNoRowAndNoTab)
{
    CDialogFixture fixture(1, 0);
    // Two automation entries but no output parameters: rows follow the output parameters, not the
    // settings.
    fixture.automation.GetVector().Resize(2, true);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    // Only two tabs remain, because the automation tab is left out.
    EXPECT_EQ(dialog.GetTabWidget().GetTabView()->GetItemCount(), 2);
    // Never opened: no table at all.
    EXPECT_TRUE(dialog.GetAutomationPane().GetRowBoxes().empty());
    EXPECT_EQ(dialog.GetAutomationPane().GetNativeHandle(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
