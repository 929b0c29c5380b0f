// The "General" tab: the use-global coupling of the path controls, the refresh rate row and the
// skin file choice.
#include "Core/CharString.h"
#include "support/SettingsFixture.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;

// Answers the file panel with a scripted path (or a cancel) and remembers what it was asked.
class CScriptedChooser : public ISkinFileChooser
{
public:
    // Records how it was asked and answers with the scripted path; returning false for a cancel
    // leaves the chosen string as it was.
    bool ChooseFile(const char* typeName, const char* extension, const char* initialPath, GUI::IWidget*,
                    Core::CCharString& chosen) override
    {
        ++calls;
        asked = std::string(typeName) + " / " + extension;
        // nullopt rather than "" tells "no starting path given" apart from an empty one.
        initial = initialPath != nullptr ? std::optional<std::string>(initialPath) : std::nullopt;
        if (!answer)
            return false;
        chosen = answer->c_str();
        return true;
    }

    std::optional<std::string> answer;
    std::optional<std::string> initial;
    std::string asked;
    int calls = 0;
};

TEST(GeneralSettingsPane, TheGlobalSkinSwitchDisablesThePathControlsFromTheStart)
{
    CDialogFixture fixture(1, 1);
    fixture.useGlobalSkin.Set(true);
    fixture.skinPath.SetText("/my/skin.xml");
    CGeneralSettingsPane& pane = fixture.Open(true).GetGeneralPane();
    ASSERT_NE(pane.GetUseGlobalCheckBox(), nullptr);
    // A preset dialog has no refresh rate row, only the global one does.
    EXPECT_EQ(pane.GetRefreshRateEditBox(), nullptr);
    EXPECT_TRUE(pane.GetUseGlobalCheckBox()->IsChecked());
    EXPECT_FALSE(pane.GetSkinPathEditBox().IsEnabled());
    EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
    // Clearing the box enables both at once; the path keeps its text.
    fixture.Click(*pane.GetUseGlobalCheckBox());
    EXPECT_FALSE(fixture.useGlobalSkin.Get());
    EXPECT_TRUE(pane.GetSkinPathEditBox().IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
    EXPECT_STREQ(fixture.skinPath.GetText(), "/my/skin.xml");
    fixture.Click(*pane.GetUseGlobalCheckBox());
    EXPECT_TRUE(fixture.useGlobalSkin.Get());
    EXPECT_FALSE(pane.GetBrowseButton().IsEnabled());
}

TEST(GeneralSettingsPane, TheGlobalDialogShowsTheRateWithoutDecimalsAndNoSwitch)
{
    CDialogFixture fixture(1, 1);
    // Opening with false gives the global dialog, which has no use-global switch, so the path
    // controls start enabled.
    CGeneralSettingsPane& pane = fixture.Open(false).GetGeneralPane();
    EXPECT_EQ(pane.GetUseGlobalCheckBox(), nullptr);
    EXPECT_TRUE(pane.GetSkinPathEditBox().IsEnabled());
    EXPECT_TRUE(pane.GetBrowseButton().IsEnabled());
    auto* rate = pane.GetRefreshRateEditBox();
    ASSERT_NE(rate, nullptr);
    EXPECT_STREQ(rate->GetTextControl().Get(), "50");
    EXPECT_EQ(rate->GetSize().width, 35);
    EXPECT_EQ(pane.GetSkinPathEditBox().GetSize(), Core::C2DSize(450, 20));
    // A typed rate is clamped to 1 ... 500 and written at once.
    Type(*rate, "750");
    // 750 is above the top of the 1 to 500 range, so both the value and the text end at 500.
    EXPECT_EQ(fixture.rate.Get(), 500.0);
    EXPECT_STREQ(rate->GetTextControl().Get(), "500");
}

TEST(GeneralSettingsPane, BrowseStartsAtAnExistingFileAndAlwaysReplacesThePath)
{
    // A real file, so the pane's check for an existing file finds it.
    TestSupport::CScratchFolder folder;
    const std::string skin = folder.GetPath() + "/skin.xml";
    std::ofstream(skin) << "<SKIN/>";
    CDialogFixture fixture(1, 1);
    CScriptedChooser chooser;
    CPluginSettingsDialog& dialog = fixture.Open(false);
    dialog.SetSkinFileChooser(&chooser);
    TestSupport::CChangeCounter pathChanges;
    fixture.skinPath.GetValueChangedEvent().AddListener(&pathChanges);

    const struct
    {
        const char* what;
        std::string current;
        std::optional<std::string> answer;
        std::optional<std::string> initial;
        std::string after;
        int changes;
    } cases[] = {
        {"no such file", "/nowhere/skin.xml", skin, std::nullopt, skin, 1},
        {"the same file again", skin, skin, skin, skin, 1},
        {"cancelled", skin, std::nullopt, skin, skin, 0},
        {"empty path", "", std::nullopt, std::nullopt, "", 0},
    };
    for (const auto& c : cases) {
        fixture.skinPath.SetText(c.current.c_str());
        // Takes away the change caused by SetText, so only the browse's own changes are counted.
        pathChanges.Take();
        chooser.answer = c.answer;
        fixture.Click(dialog.GetGeneralPane().GetBrowseButton());
        EXPECT_EQ(chooser.initial, c.initial) << c.what;
        EXPECT_EQ(fixture.skinPath.GetText(), c.after) << c.what;
        EXPECT_EQ(pathChanges.Take(), c.changes) << c.what;
    }
    // Every click reached the chooser, the empty-path case included.
    EXPECT_EQ(chooser.calls, 4);
    EXPECT_EQ(chooser.asked, "Skin Files (*.xml) / xml");
    // The counter is destroyed before the fixture, so it must leave the event before then.
    fixture.skinPath.GetValueChangedEvent().RemoveListener(&pathChanges);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
