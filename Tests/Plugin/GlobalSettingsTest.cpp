/*
 * Checks the process's global plug-in settings. Loading from a global.pref XML file of version 1,
 * 2 or 3 falls back to defaults field by field. Saving writes a fixed element order, with the skin
 * stored relative to the data folder, and a failed save is reported once. Other tests cover
 * default MIDI CC mappings for many inputs, change events, and the rule that only the first load
 * reads the file. Snapshots turn the settings into text, so one table can compare whole states
 * built from Defaults() and adjusted per row. The fixture makes 13 inputs and 2 outputs over a
 * scratch preferences folder for a module at "/A/B/Name".
 */
#include "Core/XmlDataObject.h"
#include "Desktop/Services/PreferencesFolder.h"
#include "Plugin/AudioPluginConfig.h"

#include "Support/EventRecorders.h"
#include "support/ParamInfoLists.h"
#include "support/TextFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::Plugin;
using Zephal::Testing::CParamInfoList;
using Zephal::Testing::FillParamInfos;
using Zephal::Testing::PathIn;
using Zephal::Testing::WriteTextFile;
using Zephal::TestSupport::CChangeCounter;
using Zephal::TestSupport::CScratchFolder;
using Zephal::TestSupport::ReadTestFile;

using CConfig = TAudioPluginConfig<CAudioPluginDllFilePaths>;

// The default skin in the data folder beside the module; loading and resetting both give this path
// when nothing else is stored.
constexpr const char* kFactorySkin = "/A/B/Name data/Skins/default.xml";

// One setting as "channel/number/enabled/curve/min/max".
std::string Describe(const IMIDICCSetting& setting)
{
    // 128 bytes hold the six fields, and snprintf cuts anything longer instead of overflowing.
    char text[128];
    std::snprintf(text, sizeof text, "%d/%d/%d/%d/%g/%g", setting.GetChannel(), setting.GetNumber(),
                  setting.IsEnabled() ? 1 : 0, setting.GetCurve(), double(setting.GetMin()), double(setting.GetMax()));
    return text;
}

// What the global settings hold, as comparable text.
struct CSnapshot
{
    std::string skin;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    std::vector<bool> automation;
    double rate = 0.0;

    // Defaulted equality compares every field, so EXPECT_EQ reports any difference through the
    // operator<< below.
    bool operator==(const CSnapshot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const CSnapshot& snapshot)
{
    out << "skin " << snapshot.skin << "; inputs";
    for (const std::string& input : snapshot.inputs)
        out << " " << input;
    out << "; outputs";
    for (const std::string& output : snapshot.outputs)
        out << " " << output;
    out << "; automation";
    for (bool on : snapshot.automation)
        out << " " << on;
    return out << "; rate " << snapshot.rate;
}

// Reads each part through the settings interface into lists of the given sizes. The skin comes
// back as a new[] buffer that is freed here.
CSnapshot Take(IAudioPluginDefaultSettings& settings, int inputCount, int outputCount)
{
    CSnapshot snapshot;
    char* skin = nullptr;
    settings.GetSkinFile(skin);
    snapshot.skin = skin;
    delete[] skin;
    CMIDICCSettings inputs(inputCount);
    settings.GetInputCCSettings(inputs);
    for (int i = 0; i < inputCount; ++i)
        snapshot.inputs.push_back(Describe(inputs.GetAt(i)));
    CMIDICCSettings outputs(outputCount);
    settings.GetOutputCCSettings(outputs);
    for (int i = 0; i < outputCount; ++i)
        snapshot.outputs.push_back(Describe(outputs.GetAt(i)));
    CAutomationSettings automation(outputCount);
    settings.GetAutomationSettings(automation);
    for (int i = 0; i < outputCount; ++i)
        snapshot.automation.push_back(automation.GetAt(i).IsEnabled());
    snapshot.rate = settings.GetOutputRefreshRate();
    return snapshot;
}

// The settings a plug-in with 13 inputs and 2 outputs has without a file, the default rate 40.
CSnapshot Defaults()
{
    CSnapshot snapshot;
    snapshot.skin = kFactorySkin;
    // Default input i is channel 0, number i, off, curve 6, min -i and max 10 + i; for example,
    // input 3 is "0/3/0/6/-3/13".
    for (int i = 0; i < 13; ++i)
        snapshot.inputs.push_back("0/" + std::to_string(i) + "/0/6/" + std::to_string(-i) + "/" +
                                  std::to_string(10 + i));
    // The outputs start on channel 1 at number 1, each with its own range; output 1 has -1 to 11.
    snapshot.outputs = {"1/1/0/6/0/10", "1/2/0/6/-1/11"};
    snapshot.automation = {false, false};
    snapshot.rate = 40.0;
    return snapshot;
}

// Names the element after its index: Item(1, b) gives "<item1>b</item1>".
std::string Item(int index, const std::string& body)
{
    const std::string name = "item" + std::to_string(index);
    return "<" + name + ">" + body + "</" + name + ">";
}

// One CC setting body, in the element order the file uses, carrying its own version 1 tag.
std::string CC(int channel, int number, int enabled, const std::string& curve, const std::string& min,
               const std::string& max)
{
    return "<channel>" + std::to_string(channel) + "</channel><version>1</version><number>" + std::to_string(number) +
           "</number><enabled>" + std::to_string(enabled) + "</enabled><curve>" + curve + "</curve><min>" + min +
           "</min><max>" + max + "</max>";
}

// A file of the given version whose first input and both automation switches differ from the
// defaults, with a rate of 20 Hz unless another text is given (an empty one leaves it out).
std::string File(const std::string& version, const std::string& rate = "20", const std::string& root = "GlobalSettings")
{
    // The declaration and root are written by hand, so rows can rename the root and leave out the
    // version.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<" + root + ">";
    if (!version.empty())
        text += "<version>" + version + "</version>";
    text += "<skinFile>/skins/a.xml</skinFile>";
    // itemCount 1 with item0: only the first input changes, to channel 2, number 9, on, Exp, 1 to
    // 2.
    text += "<inputCCSettings><itemCount>1</itemCount>" + Item(0, CC(2, 9, 1, "Exp", "1", "2")) + "</inputCCSettings>";
    // Only item1 is given, though itemCount is 2, so output 0 keeps its default and only output 1
    // changes.
    text += "<outputCCSettings><itemCount>2</itemCount>" + Item(1, CC(16, 100, 1, "Log", "-5", "5")) +
            "</outputCCSettings>";
    text += "<outputAutomationSettings><itemCount>2</itemCount>" + Item(0, "<version>1</version><enabled>1</enabled>") +
            Item(1, "<version>1</version><enabled>1</enabled>") + "</outputAutomationSettings>";
    if (!rate.empty())
        text += "<outputRefreshRate>" + rate + "</outputRefreshRate>";
    return text + "</" + root + ">";
}

class GlobalSettingsTest : public ::testing::Test
{
protected:
    GlobalSettingsTest()
    {
        FillParamInfos(m_Inputs, 13);
        FillParamInfos(m_Outputs, 2, "Q");
    }

    // Where the settings for module "Name" live under the scratch preferences folder.
    std::string SettingsFile() const { return PathIn(m_Preferences, "Vellmar Audio/Name/global.pref"); }
    std::unique_ptr<CConfig> NewConfig() const
    {
        return std::make_unique<CConfig>("/A/B/Name", m_Preferences.GetPath().c_str());
    }
    // A new configuration, loaded as the first instance of a process loads it.
    std::unique_ptr<CConfig> LoadedConfig(double defaultRate = 40.0) const
    {
        auto config = NewConfig();
        // The default rate is set before loading; rows with a missing or rejected rate expect this
        // 40.
        config->GetDefaultSettings().SetDefaultOutputRefreshRate(defaultRate);
        config->LoadGlobalSettings(m_Inputs, m_Outputs);
        return config;
    }

    CScratchFolder m_Preferences;
    CParamInfoList m_Inputs;
    CParamInfoList m_Outputs;
};

TEST_F(GlobalSettingsTest, FixtureTable)
{
    struct CRow
    {
        const char* name;
        std::optional<std::string> file;
        std::function<void(CSnapshot&)> expected;
    };
    // What a version 1 file gives: the skin, the first input and the second output, with Exp read
    // as curve 7 and Log as 5. Version 2 adds the automation switches, and version 3 adds the
    // rate. A rate in an older file is ignored, and a file without a version reads as version 1.
    const auto readV1 = [](CSnapshot& s) {
        s.skin = "/skins/a.xml";
        s.inputs[0] = "2/9/1/7/1/2";
        s.outputs[1] = "16/100/1/5/-5/5";
    };
    const auto readV2 = [readV1](CSnapshot& s) {
        readV1(s);
        s.automation = {true, true};
    };
    const auto readV3 = [readV2](CSnapshot& s) {
        readV2(s);
        s.rate = 20.0;
    };
    // A version 3 head for rows that give only some elements; the elements left out keep their
    // defaults.
    const std::string head = "<GlobalSettings><version>3</version>";
    const std::vector<CRow> rows = {
        {"absent", std::nullopt, [](CSnapshot&) {}},
        {"empty", "", [](CSnapshot&) {}},
        {"malformed", "<GlobalSettings><version>3</version><skinFile>x</skin", [](CSnapshot&) {}},
        {"not XML", "\x01\x02garbage", [](CSnapshot&) {}},
        {"version 1 with a rate", File("1"), readV1},
        {"version 2 with a rate", File("2"), readV2},
        {"version 3", File("3"), readV3},
        {"version 3 without rate", File("3", ""), readV2},
        {"no version", File(""), readV1},
        {"foreign root", File("3", "20", "Anything"), readV3},
        {"rate inf", File("3", "inf"), readV2},
        {"rate nan", File("3", "nan"), readV2},
        {"rate 1e400", File("3", "1e400"), readV2},
        {"rate 0", File("3", "0"), readV2},
        {"rate negative", File("3", "-20"), readV2},
        {"rate too high", File("3", "5000"), readV2},
        {"rate at the limit", File("3", "1000"),
         [readV2](CSnapshot& s) {
             readV2(s);
             // 1000 is the highest rate taken. The rows above show that inf, nan, the overflowing
             // 1e400, 0, -20 and 5000 are all rejected, leaving the default 40.
             s.rate = 1000.0;
         }},
        {"fewer items than inputs",
         head + "<inputCCSettings><itemCount>13</itemCount>" + Item(0, CC(3, 1, 1, "Linear", "0", "1")) +
             Item(1, CC(3, 2, 1, "Linear", "0", "1")) + "</inputCCSettings></GlobalSettings>",
         [](CSnapshot& s) {
             // itemCount 13 with only two items: items 0 and 1 are read and the rest keep their
             // defaults. A file with no skin element keeps the factory skin, and Linear reads as
             // curve 6.
             s.skin = kFactorySkin;
             s.inputs[0] = "3/1/1/6/0/1";
             s.inputs[1] = "3/2/1/6/0/1";
         }},
        {"more items than inputs",
         [&] {
             // Fifteen items but itemCount 2. The expected result has every one of the 13 inputs
             // read and the two extra items dropped, so the stored count does not limit reading.
             // Square reads as curve 8.
             std::string items;
             for (int i = 0; i < 15; ++i)
                 items += Item(i, CC(4, 50 + i, 0, "Square", "0", "1"));
             return head + "<inputCCSettings><itemCount>2</itemCount>" + items + "</inputCCSettings></GlobalSettings>";
         }(),
         [](CSnapshot& s) {
             for (int i = 0; i < 13; ++i)
                 s.inputs[i] = "4/" + std::to_string(50 + i) + "/0/8/0/1";
         }},
        {"unknown curve names",
         head + "<inputCCSettings>" + Item(0, CC(1, 1, 0, "linear", "0", "1")) +
             Item(1, CC(1, 2, 0, "Bogus", "0", "1")) + Item(2, CC(1, 3, 0, "Exp3", "0", "1")) +
             "</inputCCSettings></GlobalSettings>",
         [](CSnapshot& s) {
             // Lowercase "linear" and the unknown "Bogus" both end at curve 6, the default, while
             // "Exp3" is a curve of its own, 12.
             s.inputs[0] = "1/1/0/6/0/1";
             s.inputs[1] = "1/2/0/6/0/1";
             s.inputs[2] = "1/3/0/12/0/1";
         }},
        {"numbers that do not parse keep the defaults",
         head + "<inputCCSettings>" + Item(0, CC(1, 1, 0, "Linear", "nan", "1e99")) +
             "</inputCCSettings><outputRefreshRate>fast</outputRefreshRate></GlobalSettings>",
         [](CSnapshot& s) { s.inputs[0] = "1/1/0/6/0/10"; }},
        {"out-of-range channels and numbers are kept as stored",
         head + "<inputCCSettings>" + Item(0, CC(40, 300, 1, "Linear", "0", "1")) +
             "</inputCCSettings></GlobalSettings>",
         [](CSnapshot& s) { s.inputs[0] = "40/300/1/6/0/1"; }},
        {"a relative skin lies in the data folder", head + "<skinFile>Skins/other.xml</skinFile></GlobalSettings>",
         [](CSnapshot& s) { s.skin = "/A/B/Name data/Skins/other.xml"; }},
        {"an empty skin names the data folder", head + "<skinFile></skinFile></GlobalSettings>",
         [](CSnapshot& s) { s.skin = "/A/B/Name data/"; }},
    };
    // Each row starts from no file or the row's text, loads a new configuration and compares the
    // whole snapshot. Absent, empty, broken and non-XML files all give the defaults, and a foreign
    // root name is read like the usual one. A min of "nan" and a max of "1e99" keep 0 and 10, as
    // the rate "fast" keeps 40. Channel 40 and number 300 are kept unchecked. A relative skin is
    // joined to the data folder, and an empty one gives the folder with a trailing slash.
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.name);
        // std::remove clears the previous row's file; it just returns an error when there is none.
        std::remove(SettingsFile().c_str());
        if (row.file)
            WriteTextFile(SettingsFile(), *row.file);
        // A new configuration per row, so the first-load-only rule cannot carry the previous row's
        // values over.
        const auto config = LoadedConfig();
        CSnapshot expected = Defaults();
        row.expected(expected);
        EXPECT_EQ(Take(config->GetDefaultSettings(), 13, 2), expected);
    }
}

TEST_F(GlobalSettingsTest, SaveThenLoadRoundTrips)
{
    {
        const auto config = LoadedConfig();
        CAudioPluginDefaultSettings& settings = config->GetDefaultSettings();
        CMIDICCSettings inputs(13);
        settings.GetInputCCSettings(inputs);
        // Input 5 changes its channel, switch, curve and min. Its number 5 and max 15 stay, giving
        // "9/5/1/11/0.125/15" on reload.
        inputs.GetAt(5).SetChannel(9);
        inputs.GetAt(5).SetEnabled(true);
        inputs.GetAt(5).SetCurve(11);
        inputs.GetAt(5).SetMin(0.125f);
        inputs.GetAt(12).SetNumber(99);
        settings.SetInputCCSettings(inputs);
        CMIDICCSettings outputs(2);
        settings.GetOutputCCSettings(outputs);
        outputs.GetAt(0).SetMax(3.5f);
        settings.SetOutputCCSettings(outputs);
        CAutomationSettings automation(2);
        automation.GetAt(1).SetEnabled(true);
        automation.GetAt(0).SetEnabled(false);
        settings.SetAutomationSettings(automation);
        settings.SetOutputRefreshRate(25.5);
        settings.SetSkinFile("/A/B/Name data/Skins/Blue/blue.xml");
        // Saved inside this block, so the configuration is gone before the file is read.
        settings.Save();
    }
    const std::string saved = ReadTestFile(SettingsFile());
    EXPECT_NE(saved.find("<GlobalSettings>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<version>3</version>"), std::string::npos);
    // A skin inside the data folder is stored relative to it.
    EXPECT_NE(saved.find("<skinFile>Skins/Blue/blue.xml</skinFile>"), std::string::npos);
    EXPECT_NE(saved.find("<itemCount>13</itemCount>"), std::string::npos);
    EXPECT_NE(saved.find("<outputRefreshRate>25.5</outputRefreshRate>"), std::string::npos);
    const std::vector<std::string> order = {
        "<version>",          "<skinFile>", "<inputCCSettings>", "<outputCCSettings>", "<outputAutomationSettings>",
        "<outputRefreshRate>"};
    // Each element's first position must not be before the previous one's, so the elements appear
    // in this order. A missing one gives npos, which makes every later key fail.
    std::size_t previous = 0;
    for (const std::string& key : order) {
        const std::size_t at = saved.find(key);
        EXPECT_GE(at, previous) << key;
        previous = at;
    }

    // Reloading from the saved file gives the defaults with each change above.
    const auto reloaded = LoadedConfig();
    CSnapshot expected = Defaults();
    expected.skin = "/A/B/Name data/Skins/Blue/blue.xml";
    expected.inputs[5] = "9/5/1/11/0.125/15";
    // Only the number of input 12 changed; its min -12 and max 22 stay at their defaults.
    expected.inputs[12] = "0/99/0/6/-12/22";
    expected.outputs[0] = "1/1/0/6/0/3.5";
    expected.automation = {false, true};
    expected.rate = 25.5;
    EXPECT_EQ(Take(reloaded->GetDefaultSettings(), 13, 2), expected);
}

// The data folder is compared letter by letter, as the window's preset state compares it: a folder
// that differs in letter case alone is another folder on this system.
TEST_F(GlobalSettingsTest, TheSkinIsStoredRelativeToTheDataFolderInItsOwnLetterCase)
{
    struct CRow
    {
        const char* skin;
        const char* stored;
        const char* readBack;
    };
    // Only a path that starts with "/A/B/Name data/" in this exact case is stored relative.
    // Slashes are normalised either way, and "Name database" does not count as inside "Name data".
    const CRow rows[] = {
        {kFactorySkin, "Skins/default.xml", kFactorySkin},
        {"/a/b/NAME DATA/Skins/x.xml", "/a/b/NAME DATA/Skins/x.xml", "/a/b/NAME DATA/Skins/x.xml"},
        {"/A/B/Name Data/Skins/x.xml", "/A/B/Name Data/Skins/x.xml", "/A/B/Name Data/Skins/x.xml"},
        {"/A/B/Name data//Skins\\y.xml", "Skins/y.xml", "/A/B/Name data/Skins/y.xml"},
        {"/elsewhere//skin.xml", "/elsewhere/skin.xml", "/elsewhere/skin.xml"},
        {"/A/B/Name database/z.xml", "/A/B/Name database/z.xml", "/A/B/Name database/z.xml"},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.skin);
        {
            // The configuration is dropped after saving, and the check below reloads the file with
            // a new one to read the skin back.
            const auto config = LoadedConfig();
            config->GetDefaultSettings().SetSkinFile(row.skin);
            config->GetDefaultSettings().Save();
        }
        EXPECT_NE(ReadTestFile(SettingsFile()).find(std::string("<skinFile>") + row.stored + "</skinFile>"),
                  std::string::npos)
            << ReadTestFile(SettingsFile());
        EXPECT_EQ(Take(LoadedConfig()->GetDefaultSettings(), 13, 2).skin, row.readBack);
    }
}

// A save that cannot replace "global.pref" leaves what stands there alone, never blocks (a FIFO
// opened for writing would wait for a reader for ever), and reports one line naming the path and
// the cause; the settings in memory stay as they were.
TEST_F(GlobalSettingsTest, ASaveThatCannotBeDoneIsReportedOnceAndLeavesTheOldFile)
{
    const std::string file = SettingsFile();
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        const char* cause;
        std::function<bool()> leftAlone;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "a FIFO stands there",
         [&] { return std::filesystem::is_fifo(file); }},
        {"a folder", [&] { std::filesystem::create_directory(file); }, "a folder stands there",
         [&] { return std::filesystem::is_directory(file); }},
        {"a link to a full device", [&] { std::filesystem::create_symlink("/dev/full", file); },
         "a device stands there", [&] { return std::filesystem::is_symlink(file); }},
        {"a folder that is a file",
         [&] {
             // The settings folder is replaced by a regular file of the same name, so the save
             // fails with ENOTDIR, whose message "Not a directory" the report must contain.
             std::filesystem::remove_all(std::filesystem::path(file).parent_path());
             WriteTextFile(std::filesystem::path(file).parent_path().string(), "not a folder");
         },
         "Not a directory",
         [&] { return std::filesystem::is_regular_file(std::filesystem::path(file).parent_path()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto config = LoadedConfig();
        // The obstacle is put in place after loading, so the load sees an ordinary folder.
        c.prepare();
        // A changed rate gives the save something to write, and the check afterwards shows the
        // rate stays in memory.
        config->GetDefaultSettings().SetOutputRefreshRate(25.5);
        testing::internal::CaptureStderr();
        // Every opening of a window saves: the same failure is reported the first time only.
        config->GetDefaultSettings().Save();
        config->GetDefaultSettings().Save();
        const std::string report = testing::internal::GetCapturedStderr();
        // rfind at position 0 checks that the report begins with this text: the path, then the
        // cause.
        EXPECT_EQ(report.rfind("The global settings were not saved to " + file + ": ", 0), 0u) << report;
        EXPECT_NE(report.find(c.cause), std::string::npos) << report;
        // Exactly one line for the two failed saves.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_TRUE(c.leftAlone());
        EXPECT_EQ(config->GetDefaultSettings().GetOutputRefreshRate(), 25.5);
        // The folder is rebuilt empty, so the next save can succeed.
        std::filesystem::remove_all(std::filesystem::path(file).parent_path());
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // Once a save succeeds, a later failure is reported again.
        testing::internal::CaptureStderr();
        config->GetDefaultSettings().Save();
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        std::filesystem::remove(file);
        c.prepare();
        config->GetDefaultSettings().Save();
        // The same report again: the successful save re-armed the once-only report, so the new
        // failure is printed exactly as before.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), report);
        std::filesystem::remove_all(std::filesystem::path(file).parent_path());
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    }
}

// With more than 128 inputs the defaults spread over channels from 1 up, 128 numbers per channel,
// so input 128 is channel 2 number 0. Outputs start at number 1, so output 127 is the first on
// channel 2.
TEST_F(GlobalSettingsTest, DefaultMappingsFor130Inputs)
{
    CParamInfoList inputs;
    FillParamInfos(inputs, 130);
    CParamInfoList outputs;
    FillParamInfos(outputs, 130, "Q");
    auto config = NewConfig();
    config->LoadGlobalSettings(inputs, outputs);
    CMIDICCSettings in(130);
    config->GetDefaultSettings().GetInputCCSettings(in);
    EXPECT_EQ(Describe(in.GetAt(0)), "1/0/0/6/0/10");
    EXPECT_EQ(Describe(in.GetAt(127)), "1/127/0/6/-127/137");
    EXPECT_EQ(Describe(in.GetAt(128)), "2/0/0/6/-128/138");
    EXPECT_EQ(Describe(in.GetAt(129)), "2/1/0/6/-129/139");
    CMIDICCSettings out(130);
    config->GetDefaultSettings().GetOutputCCSettings(out);
    EXPECT_EQ(Describe(out.GetAt(0)), "1/1/0/6/0/10");
    EXPECT_EQ(Describe(out.GetAt(126)), "1/127/0/6/-126/136");
    EXPECT_EQ(Describe(out.GetAt(127)), "2/0/0/6/-127/137");

    // Exactly 128 inputs still use any channel.
    CParamInfoList exactly;
    FillParamInfos(exactly, 128);
    CMIDICCSettings settings(128);
    auto other = NewConfig();
    other->LoadGlobalSettings(exactly, outputs);
    other->GetDefaultSettings().ResetInputCCSettings(settings);
    // With exactly 128 inputs the channel stays 0, as in the 13-input defaults.
    EXPECT_EQ(Describe(settings.GetAt(127)), "0/127/0/6/-127/137");
}

TEST_F(GlobalSettingsTest, ResettingCoversTheShorterListAndSwitchesAutomationOff)
{
    const auto config = LoadedConfig();
    CAudioPluginDefaultSettings& settings = config->GetDefaultSettings();
    CMIDICCSettings longer(15);
    longer.GetAt(14).SetChannel(7);
    longer.GetAt(3).SetCurve(2);
    // A list longer than the 13 inputs: each input's item gets back its default channel, number,
    // switch, min and max, but keeps its curve. Item 14, beyond the inputs, keeps what it had.
    settings.ResetInputCCSettings(longer);
    EXPECT_EQ(Describe(longer.GetAt(3)), "0/3/0/2/-3/13");  // the curve is not reset
    EXPECT_EQ(Describe(longer.GetAt(14)), "7/0/0/6/0/0");
    CAutomationSettings automation(3);
    // Only the first two switches, one per output, are turned off; the third keeps its on state.
    settings.ResetAutomationSettings(automation);
    EXPECT_FALSE(automation.GetAt(0).IsEnabled());
    EXPECT_FALSE(automation.GetAt(1).IsEnabled());
    EXPECT_TRUE(automation.GetAt(2).IsEnabled());
    char* factory = nullptr;
    settings.GetDefaultSkinFile(factory);
    EXPECT_STREQ(factory, kFactorySkin);
    delete[] factory;
}

TEST_F(GlobalSettingsTest, EventsFireOnceAndOnlyOnARealChange)
{
    const auto config = LoadedConfig();
    CAudioPluginDefaultSettings& settings = config->GetDefaultSettings();
    CChangeCounter input, output, automation, rate;
    settings.GetInputCCSettingsChangedEvent().AddListener(&input);
    settings.GetOutputCCSettingsChangedEvent().AddListener(&output);
    settings.GetAutomationSettingsChangedEvent().AddListener(&automation);
    settings.GetOutputRefreshRateChangedEvent().AddListener(&rate);

    // Only the first 60 is a change. The repeat, NaN and the negative rate are all ignored, so
    // there is one event and the rate stays 60.
    settings.SetOutputRefreshRate(60.0);
    settings.SetOutputRefreshRate(60.0);
    settings.SetOutputRefreshRate(NAN);
    settings.SetOutputRefreshRate(-1.0);
    EXPECT_EQ(rate.Take(), 1);
    EXPECT_EQ(settings.GetOutputRefreshRate(), 60.0);

    CMIDICCSettings inputs(13);
    settings.GetInputCCSettings(inputs);
    // Setting the same list back fires nothing, and two changed items in one call fire only once.
    settings.SetInputCCSettings(inputs);
    EXPECT_EQ(input.Take(), 0);
    inputs.GetAt(2).SetEnabled(true);
    inputs.GetAt(3).SetEnabled(true);
    settings.SetInputCCSettings(inputs);
    EXPECT_EQ(input.Take(), 1);

    CMIDICCSettings outputs(2);
    settings.GetOutputCCSettings(outputs);
    outputs.GetAt(1).SetNumber(77);
    settings.SetOutputCCSettings(outputs);
    settings.SetOutputCCSettings(outputs);
    EXPECT_EQ(output.Take(), 1);

    CAutomationSettings switches(2);
    settings.GetAutomationSettings(switches);
    settings.SetAutomationSettings(switches);
    EXPECT_EQ(automation.Take(), 0);
    switches.GetAt(0).SetEnabled(true);
    settings.SetAutomationSettings(switches);
    EXPECT_EQ(automation.Take(), 1);

    // Setting the skin, saving and loading fire none of the four events; GetCount reads what was
    // counted since the last Take.
    settings.SetSkinFile("/other.xml");
    settings.Save();
    settings.Load();
    EXPECT_EQ(input.GetCount() + output.GetCount() + automation.GetCount() + rate.GetCount(), 0);

    // Listeners are removed before the counters go out of scope.
    settings.GetInputCCSettingsChangedEvent().RemoveListener(&input);
    settings.GetOutputCCSettingsChangedEvent().RemoveListener(&output);
    settings.GetAutomationSettingsChangedEvent().RemoveListener(&automation);
    settings.GetOutputRefreshRateChangedEvent().RemoveListener(&rate);
}

TEST_F(GlobalSettingsTest, TheFileIsLoadedOnceWhateverLaterInstancesBring)
{
    WriteTextFile(SettingsFile(), File("3"));
    auto config = NewConfig();
    config->LoadGlobalSettings(m_Inputs, m_Outputs);
    // IsLoaded turns true after the first load.
    EXPECT_TRUE(config->IsLoaded());
    config->GetDefaultSettings().SetOutputRefreshRate(33.0);
    WriteTextFile(SettingsFile(), File("3", "44"));
    CParamInfoList more;
    FillParamInfos(more, 20);
    // A second load, with other lists and a changed file, leaves the settings alone: the rate
    // stays 33 instead of the file's 44.
    config->LoadGlobalSettings(more, more);
    EXPECT_EQ(config->GetDefaultSettings().GetOutputRefreshRate(), 33.0);
    CMIDICCSettings inputs(20);
    config->GetDefaultSettings().GetInputCCSettings(inputs);
    // The lists keep the size of the first load: settings beyond it are not touched.
    EXPECT_EQ(Describe(inputs.GetAt(13)), "0/0/0/6/0/0");
}

// GetStaticSettings hands out one shared configuration while a pointer to it is held. Its settings
// path follows the preferences override and the executable name.
TEST_F(GlobalSettingsTest, TheProcessWideConfigurationIsSharedWhileHeld)
{
    Zephal::Desktop::SetPreferencesFolderOverride(m_Preferences.GetPath().c_str());
    const std::shared_ptr<IStaticSettings> first = GetStaticSettings();
    const std::shared_ptr<IStaticSettings> second = GetStaticSettings();
    EXPECT_EQ(first.get(), second.get());
    const std::string file = first->GetFilePaths().GetGlobalSettingsFilePath();
    EXPECT_EQ(file, PathIn(m_Preferences, "Vellmar Audio/plugin_tests/global.pref"));

    first->LoadGlobalSettings(m_Inputs, m_Outputs);
    first->GetDefaultSettings().SetOutputRefreshRate(70.0);
    // Loading through the second pointer does not read the file again; it sees the rate set
    // through the first.
    second->LoadGlobalSettings(m_Inputs, m_Outputs);
    EXPECT_EQ(second->GetDefaultSettings().GetOutputRefreshRate(), 70.0);
    // The override is cleared at the end, so later tests see none.
    Zephal::Desktop::SetPreferencesFolderOverride(nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
