// Settings that no dialog would have written (read from a damaged or hostile "global.pref" as the
// reader keeps them) and hostile typing: the dialog opens showing them, Ok leaves them as they
// are, and typed garbage changes nothing.
#include "Core/DynamicCollection.h"
#include "DataModel/ParamInfo.h"
#include "Plugin/AudioPluginConfig.h"
#include "support/SettingsFixture.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace Zephal::SettingsTest {
namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Audio::Plugin;
using CConfig = TAudioPluginConfig<CAudioPluginDllFilePaths>;

TEST(SettingsHostile, OutOfRangeMappingsAreShownAndKeptByOk)
{
    // NaN, 0 and 1e9 all lie outside the rate's 1..500 range.
    const double rates[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, 1e9};
    for (const double rate : rates) {
        CDialogFixture fixture(2, 2);
        // The reader keeps a channel of 999, a controller of -1 and a curve it could never name.
        for (CMIDICCSettings* settings : {&fixture.midiInput, &fixture.midiOutput}) {
            // The first mapping gets values outside the channel, number and curve ranges, and the
            // second an infinite max; inputs and outputs get the same values.
            settings->GetAt(0).SetChannel(999);
            settings->GetAt(0).SetNumber(-1);
            settings->GetAt(0).SetCurve(1000000000);
            settings->GetAt(1).SetMax(std::numeric_limits<float>::infinity());
        }
        Core::TValue<double> hostileRate(rate);
        // The dialog is opened over hostileRate in place of the fixture's own rate.
        fixture.ratePointer = &hostileRate;
        CPluginSettingsDialog& dialog = fixture.Open(false);
        // Each tab is selected and pumped so that every pane has been shown before Ok.
        for (int tab = 0; tab < 4; ++tab) {
            dialog.GetTabWidget().SelectTab(tab);
            fixture.desk.Pump();
        }
        // The fields show the values as held, not clamped to their ranges.
        EXPECT_STREQ(dialog.GetMIDIInputPane().GetRows()[0].channel->GetTextControl().Get(), "999");
        EXPECT_STREQ(dialog.GetMIDIOutputPane().GetRows()[0].number->GetTextControl().Get(), "-1");
        fixture.During([&] { dialog.GetOkButton().Click(); });
        EXPECT_TRUE(dialog.RunModal());
        for (CMIDICCSettings* settings : {&fixture.midiInput, &fixture.midiOutput}) {
            EXPECT_EQ(settings->GetAt(0).GetChannel(), 999);
            EXPECT_EQ(settings->GetAt(0).GetNumber(), -1);
            EXPECT_EQ(settings->GetAt(0).GetCurve(), 1000000000);
            EXPECT_EQ(settings->GetAt(1).GetMax(), std::numeric_limits<float>::infinity());
        }
        // NaN never compares equal, even to itself, so that case is checked with isnan.
        if (std::isnan(rate))
            EXPECT_TRUE(std::isnan(hostileRate.Get())) << hostileRate.Get();
        else
            EXPECT_EQ(hostileRate.Get(), rate);
        // The dialog refers to hostileRate, so it is destroyed before hostileRate goes out of
        // scope at the end of the iteration.
        fixture.dialog.reset();
    }
}

using CParamInfos =
    CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

// A mapping as "channel/number/enabled/curve/min/max".
std::string Describe(const IMIDICCSetting& setting)
{
    // The result has the form "channel/number/enabled/curve/min/max"; %g prints the ends
    // compactly, so 0 and 1 appear as "0" and "1".
    char text[128];
    std::snprintf(text, sizeof text, "%d/%d/%d/%d/%g/%g", setting.GetChannel(), setting.GetNumber(),
                  setting.IsEnabled() ? 1 : 0, setting.GetCurve(), double(setting.GetMin()), double(setting.GetMax()));
    return text;
}

std::vector<std::string> Describe(const CMIDICCSettings& settings)
{
    std::vector<std::string> all;
    for (int i = 0; i < settings.GetCount(); ++i)
        all.push_back(Describe(settings.GetAt(i)));
    return all;
}

// Item(0, "x") gives "<item0>x</item0>".
std::string Item(int index, const std::string& body)
{
    return "<item" + std::to_string(index) + ">" + body + "</item" + std::to_string(index) + ">";
}

std::string Mapping(const std::string& channel, const std::string& number, const std::string& curve)
{
    // Channel, number and curve are pasted in as given, so they may be text the reader cannot take
    // as a number, such as "1e9" or "Exp3". Version, enabled and the 0..1 ends are fixed.
    return "<channel>" + channel + "</channel><version>1</version><number>" + number +
           "</number><enabled>1</enabled><curve>" + curve + "</curve><min>0</min><max>1</max>";
}

// The global settings of a plug-in with two inputs and two outputs, read from a "global.pref" in a
// scratch preferences folder, as the first instance reads them.
class CGlobalFile
{
public:
    explicit CGlobalFile(const std::string& content)
    {
        // Each list gets two parameters, matching the dialog fixture's two inputs and two outputs.
        FillParams(m_Inputs, "In");
        FillParams(m_Outputs, "Out");
        const std::filesystem::path file =
            std::filesystem::path(m_Preferences.GetPath()) / "Vellmar Audio/Name/global.pref";
        // The scratch folder starts empty, so the folders leading to the file are made first.
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load reads it.
        std::ofstream(file) << content;
        m_Config = Load();
    }
    // Each call builds a new config that reads the file as it is on disk now.
    std::unique_ptr<CConfig> Load() const
    {
        auto config = std::make_unique<CConfig>("/A/B/Name", m_Preferences.GetPath().c_str());
        // The default of 40 is set before loading, so a rate the reader rejects leaves 40; the
        // test below expects 40 for "nan", "0" and "1e9".
        config->GetDefaultSettings().SetDefaultOutputRefreshRate(40.0);
        config->LoadGlobalSettings(m_Inputs, m_Outputs);
        return config;
    }
    CAudioPluginDefaultSettings& Settings() { return m_Config->GetDefaultSettings(); }

private:
    static void FillParams(CParamInfos& list, const std::string& prefix)
    {
        list.GetVector().Resize(2, true);
        for (int i = 0; i < 2; ++i)
            list.GetVector()[i].CopyFrom(DataModel::Objects::CParamInfo(
                2, 0.0f, 1.0f, 0.0f, (prefix + std::to_string(i)).c_str(), "", "", nullptr, 0));
    }

    TestSupport::CScratchFolder m_Preferences;
    CParamInfos m_Inputs;
    CParamInfos m_Outputs;
    // Settings() reaches into this config.
    std::unique_ptr<CConfig> m_Config;
};

TEST(SettingsHostile, AHostileGlobalPrefOpensAsReadAndOkWritesItBack)
{
    for (const char* rate : {"nan", "0", "1e9"}) {
        SCOPED_TRACE(rate);
        // Out-of-range numbers, a curve no name gives, and counts far beyond the few items present.
        const std::string items = Item(0, Mapping("999", "-1", "1e9")) + Item(1, Mapping("3", "200", "Exp3"));
        // The item counts claim a million and -5 entries, yet the reader yields exactly two
        // mappings, one per parameter.
        CGlobalFile file("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<GlobalSettings><version>3</version>"
                         "<inputCCSettings><itemCount>1000000</itemCount>" +
                         items +
                         "</inputCCSettings>"
                         "<outputCCSettings><itemCount>-5</itemCount>" +
                         items +
                         "</outputCCSettings>"
                         "<outputRefreshRate>" +
                         rate + "</outputRefreshRate></GlobalSettings>");
        CAudioPluginDefaultSettings& global = file.Settings();

        // The window's host makes working copies, opens the global dialog over them and applies Ok.
        CDialogFixture fixture(2, 2);
        // Working copies of the global settings fill the fixture's values, and the dialog is
        // opened over them.
        global.GetInputCCSettings(fixture.midiInput);
        global.GetOutputCCSettings(fixture.midiOutput);
        global.GetAutomationSettings(fixture.automation);
        fixture.rate.Set(global.GetOutputRefreshRate());
        const std::vector<std::string> read = Describe(fixture.midiInput);
        // Channel 999 and number -1 are kept; the curve "1e9" reads as 6 and "Exp3" as 12.
        EXPECT_EQ(read, (std::vector<std::string>{"999/-1/1/6/0/1", "3/200/1/12/0/1"}));
        CPluginSettingsDialog& dialog = fixture.Open(false);
        for (int tab = 0; tab < 4; ++tab) {
            dialog.GetTabWidget().SelectTab(tab);
            fixture.desk.Pump();
        }
        EXPECT_STREQ(dialog.GetMIDIInputPane().GetRows()[0].channel->GetTextControl().Get(), "999");
        EXPECT_STREQ(dialog.GetMIDIOutputPane().GetRows()[1].number->GetTextControl().Get(), "200");
        // The rate field shows 40 for every hostile rate text.
        EXPECT_STREQ(dialog.GetGeneralPane().GetRefreshRateEditBox()->GetTextControl().Get(), "40");
        fixture.During([&] { dialog.GetOkButton().Click(); });
        ASSERT_TRUE(dialog.RunModal());
        // Ok's values are applied back and saved to the same file.
        global.SetInputCCSettings(fixture.midiInput);
        global.SetOutputCCSettings(fixture.midiOutput);
        global.SetAutomationSettings(fixture.automation);
        global.SetOutputRefreshRate(fixture.rate.Get());
        global.Save();

        // A later first instance reads back what was read before.
        const auto again = file.Load();
        CMIDICCSettings inputs(2), outputs(2);
        again->GetDefaultSettings().GetInputCCSettings(inputs);
        again->GetDefaultSettings().GetOutputCCSettings(outputs);
        // Reading the file again gives back the first read unchanged, and the outputs match what
        // the dialog held.
        EXPECT_EQ(Describe(inputs), read);
        EXPECT_EQ(Describe(outputs), Describe(fixture.midiOutput));
        EXPECT_EQ(again->GetDefaultSettings().GetOutputRefreshRate(), 40.0);
    }
}

// Even a million mappings or automation entries give one row per parameter: 2 with two parameters.
TEST(SettingsHostile, AMillionSettingsShowOnlyTheParametersRows)
{
    CDialogFixture fixture(2, 2);
    fixture.midiInput.GetVector().Resize(1000000, true);
    fixture.automation.GetVector().Resize(1000000, true);
    CPluginSettingsDialog& dialog = fixture.Open(true);
    EXPECT_EQ(dialog.GetMIDIInputPane().GetRows().size(), 2u);
    EXPECT_EQ(dialog.GetAutomationPane().GetRowBoxes().size(), 2u);
}

TEST(SettingsHostile, TypedGarbageLeavesTheValueShownFormatted)
{
    CDialogFixture fixture(1, 1);
    CPluginSettingsDialog& dialog = fixture.Open(false);
    // The channel is set to 4 after the dialog opens, and the field is still expected to show "4".
    fixture.midiInput.GetAt(0).SetChannel(4);
    auto* channel = dialog.GetMIDIInputPane().GetRows()[0].channel;
    auto* rate = dialog.GetGeneralPane().GetRefreshRateEditBox();
    // These million-character strings, one of digits and one of letters, are not valid floats
    // either.
    const std::string huge(1 << 20, '7');
    const std::string hugeText(1 << 20, 'x');
    // A megabyte of digits is no float either.
    for (const char* text : {"", "abc", "1e400", "-1e400", "nan", hugeText.c_str(), huge.c_str()}) {
        // For each rejected text, the setting keeps 4 and the field shows it formatted again.
        Type(*channel, text);
        EXPECT_EQ(fixture.midiInput.GetAt(0).GetChannel(), 4) << text;
        EXPECT_STREQ(channel->GetTextControl().Get(), "4") << text;
        Type(*rate, text);
        // The rate keeps 50.0, and its field returns to "50".
        EXPECT_EQ(fixture.rate.Get(), 50.0);
        EXPECT_STREQ(rate->GetTextControl().Get(), "50");
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SettingsTest
