/*
 * Tests how the plug-in internals write and read their state. It covers key order and the round
 * trip, what is left out before host initialisation, what absent keys fall back to, and stored
 * counts that disagree with the entries present. It also covers how instance MIDI and automation
 * lists fall back to the global defaults, how version-1 automation keys are handled, and undo
 * snapshots. The fixture's helpers turn data into text, wrap a body in a Preset root and read it,
 * list every host input value with the bypass first, and build the expected defaults. WithOutputs
 * gives the fake filter two output parameters.
 */
#include "Core/MemDataObject.h"
#include "Core/XmlDataObject.h"
#include "Plugin/AudioPluginInternals.h"

#include "support/InternalsFixture.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using Serialization::CXmlDataObject;
using Testing::CFakeFilter;

class PluginStateTest : public Testing::InternalsFixture
{
protected:
    static std::string Saved(const CXmlDataObject& data)
    {
        char* text = nullptr;
        data.SaveToMemory(text);
        const std::string saved(text);
        delete[] text;
        return saved;
    }
    static bool ReadText(CAudioPluginInternalsBase& internals, const std::string& body)
    {
        CXmlDataObject data("Preset");
        const std::string text = "<Preset>" + body + "</Preset>";
        EXPECT_TRUE(data.LoadFromMemory(text.c_str(), int(text.size())));
        return internals.DeSerialize(data);
    }
    static std::vector<float> Values(CInstance& instance)
    {
        std::vector<float> values;
        // Index 0 is the bypass and the filter's parameters follow it.
        for (int i = 0; i < instance.inputs->GetCount(); ++i)
            values.push_back(instance.inputs->Param(i).Get());
        return values;
    }
    // Parameter i of the fake filter defaults to i / 2 (the bypass to 0).
    static std::vector<float> Defaults()
    {
        // Thirteen values in all: bypass 0, then 0, 0.5, 1 … 5.5 for the twelve filter parameters.
        std::vector<float> values{0.0f};
        for (int i = 0; i < 12; ++i)
            values.push_back(float(i) / 2);
        return values;
    }
    static CFakeFilter::CShape WithOutputs()
    {
        CFakeFilter::CShape shape;
        // With two outputs, the MIDI output and automation lists each hold two settings.
        shape.outputParams = 2;
        return shape;
    }
};

TEST_F(PluginStateTest, WritingThenReadingGivesBackTheState)
{
    auto source = NewInstance(WithOutputs());
    source->Initialise();
    CAudioPluginInternalsBase& internals = *source->internals;
    internals.SetProgramName("Mine");
    source->inputs->Param(0).Set(1.0f);
    for (int i = 1; i < 13; ++i)
        source->inputs->Param(i).Set(float(i) + 0.25f);
    internals.GetMIDIInputDefault().Set(false);
    internals.GetMIDIController().GetInputCCSettings().GetAt(3).SetChannel(11);
    internals.GetMIDIController().GetInputCCSettings().GetAt(3).SetEnabled(true);
    internals.GetMIDIOutputDefault().Set(false);
    internals.GetMIDIController().GetOutputCCSettings().GetAt(1).SetCurve(0);
    internals.GetAutomationOutputDefault().Set(false);
    internals.GetMIDIController().GetAutomationSettings().GetAt(0).SetEnabled(true);
    source->gui->skin = "blue.xml";

    CXmlDataObject data("Preset");
    EXPECT_TRUE(internals.Serialize(data));
    const std::string saved = Saved(data);
    // The input settings hold 13 entries, one per parameter plus the bypass.
    const std::vector<std::string> order = {"<version>2</version>",
                                            "<progName>Mine</progName>",
                                            "<bypass>1</bypass>",
                                            "<inputParams><paramCount>12",
                                            "<MIDIInputDefault>0</MIDIInputDefault>",
                                            "<MIDIInputSettings><settingCount>13",
                                            "<MIDIOutputDefault>0",
                                            "<MIDIOutputSettings><settingCount>2",
                                            "<GUI><skin>blue.xml</skin></GUI>",
                                            "<model",
                                            "<AutomationOutputDefault>0",
                                            "<AutomationOutputSettings><settingCount>2"};
    std::size_t previous = 0;
    for (const std::string& key : order) {
        // Each search starts at the previous match, so a key found earlier than the one before it
        // fails the order check.
        const std::size_t at = saved.find(key, previous);
        ASSERT_NE(at, std::string::npos) << key << " in " << saved;
        previous = at;
    }

    auto target = NewInstance(WithOutputs());
    target->Initialise();
    // The skin is cleared so the read has to restore it.
    target->gui->skin = "";
    EXPECT_TRUE(target->internals->DeSerialize(data));
    EXPECT_STREQ(target->internals->GetProgramName(), "Mine");
    // All thirteen values come back, the bypass included.
    EXPECT_EQ(Values(*target), Values(*source));
    EXPECT_FALSE(target->internals->GetMIDIInputDefault().Get());
    EXPECT_FALSE(target->internals->GetMIDIOutputDefault().Get());
    EXPECT_FALSE(target->internals->GetAutomationOutputDefault().Get());
    CMIDIController& midi = target->internals->GetMIDIController();
    EXPECT_EQ(midi.GetInputCCSettings().GetAt(3).GetChannel(), 11);
    EXPECT_TRUE(midi.GetInputCCSettings().GetAt(3).IsEnabled());
    EXPECT_EQ(midi.GetOutputCCSettings().GetAt(1).GetCurve(), 0);
    EXPECT_TRUE(midi.GetAutomationSettings().GetAt(0).IsEnabled());
    // Setting 1 was never enabled in the source, so it reads back disabled.
    EXPECT_FALSE(midi.GetAutomationSettings().GetAt(1).IsEnabled());
    EXPECT_EQ(target->gui->skin, "blue.xml");
}

TEST_F(PluginStateTest, BeforeHostInitialisationNeitherBypassNorParametersAreWritten)
{
    auto early = NewInstance();
    CXmlDataObject data("Preset");
    // Before host initialisation neither the bypass nor the parameters are written, and the input
    // list is left out while its flag still reads 1.
    EXPECT_TRUE(early->internals->Serialize(data));
    const std::string saved = Saved(data);
    EXPECT_EQ(saved.find("<bypass>"), std::string::npos);
    EXPECT_EQ(saved.find("<inputParams>"), std::string::npos);
    EXPECT_NE(saved.find("<MIDIInputDefault>1</MIDIInputDefault>"), std::string::npos);
    EXPECT_EQ(saved.find("<MIDIInputSettings>"), std::string::npos);

    auto late = NewInstance();
    late->Initialise();
    late->inputs->Param(0).Set(1.0f);
    late->inputs->Param(5).Set(9.0f);
    // Reading a state without parameters resets every parameter to its default: the bypass goes
    // from 1 to 0 and parameter 5 from 9 to 2.
    EXPECT_TRUE(late->internals->DeSerialize(data));
    EXPECT_EQ(Values(*late), Defaults());
}

TEST_F(PluginStateTest, AbsentKeysGiveTheDefaults)
{
    auto instance = NewInstance(WithOutputs());
    instance->Initialise();
    CAudioPluginInternalsBase& internals = *instance->internals;
    // The global settings as they are now: the instance copies them for absent lists.
    CAudioPluginDefaultSettings& global = m_Environment.Config().GetDefaultSettings();
    CAutomationSettings automation(2);
    automation.GetAt(1).SetEnabled(true);
    automation.GetAt(0).SetEnabled(false);
    global.SetAutomationSettings(automation);

    struct CRow
    {
        const char* name;
        std::string state;
        const char* program;
        bool followsInput;
        bool followsAutomation;
        bool guiRead;
    };
    // An absent name becomes "Default", but an empty name is kept as empty.
    const CRow rows[] = {
        {"empty", "", "Default", true, true, false},
        {"only a name", "<progName>P</progName>", "P", true, true, false},
        {"an empty name", "<progName></progName>", "", true, true, false},
        {"flags without lists",
         "<MIDIInputDefault>0</MIDIInputDefault><AutomationOutputDefault>0</AutomationOutputDefault>", "Default", false,
         true, false},
        {"version 2 automation flag", "<version>2</version><AutomationOutputDefault>0</AutomationOutputDefault>",
         "Default", true, false, false},
        {"a window state", "<GUI><skin>s</skin></GUI>", "Default", true, true, true},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.name);
        internals.SetProgramName("Before");
        for (int i = 0; i < 13; ++i)
            instance->inputs->Param(i).Set(1.0f);
        // Each flag is first set to the opposite of the expected result, so the read itself must
        // produce the expected value.
        internals.GetMIDIInputDefault().Set(!row.followsInput);
        internals.GetAutomationOutputDefault().Set(!row.followsAutomation);
        internals.GetMIDIController().GetAutomationSettings().GetAt(0).SetEnabled(true);
        instance->gui->calls.clear();
        // Every row reads successfully, the empty state included.
        EXPECT_TRUE(ReadText(internals, row.state));
        EXPECT_STREQ(internals.GetProgramName(), row.program);
        // No row has parameters, so every parameter returns to its default.
        EXPECT_EQ(Values(*instance), Defaults());
        EXPECT_EQ(internals.GetMIDIInputDefault().Get(), row.followsInput);
        // No row stores MIDIOutputDefault, so it is always true afterwards.
        EXPECT_TRUE(internals.GetMIDIOutputDefault().Get());
        EXPECT_EQ(internals.GetAutomationOutputDefault().Get(), row.followsAutomation);
        // The automation list equals the global one.
        EXPECT_FALSE(internals.GetMIDIController().GetAutomationSettings().GetAt(0).IsEnabled());
        EXPECT_TRUE(internals.GetMIDIController().GetAutomationSettings().GetAt(1).IsEnabled());
        // The window reads its own state only when a GUI key is present. Otherwise it is told to
        // take its defaults, and the skin stays empty.
        EXPECT_EQ(instance->gui->calls, (std::vector<std::string>{row.guiRead ? "read" : "read default"}));
        if (!row.guiRead) {
            EXPECT_EQ(instance->gui->skin, "");
        }
    }
}

TEST_F(PluginStateTest, TheStoredCountLimitsNothingMissingValuesDo)
{
    auto instance = NewInstance();
    instance->Initialise();
    // The count and five values fit, so the bypass becomes 1, parameters 1–5 become 3–7, and the
    // rest take their defaults.
    std::string five = "<inputParams><paramCount>5</paramCount>";
    for (int i = 0; i < 5; ++i)
        five += "<param" + std::to_string(i) + ">" + std::to_string(i + 3) + "</param" + std::to_string(i) + ">";
    EXPECT_TRUE(ReadText(*instance->internals, "<bypass>1</bypass>" + five + "</inputParams>"));
    std::vector<float> expected = Defaults();
    expected[0] = 1.0f;
    for (int i = 0; i < 5; ++i)
        expected[static_cast<std::size_t>(i + 1)] = float(i + 3);
    EXPECT_EQ(Values(*instance), expected);

    // More values than parameters, and a count that claims even more: the extra ones are ignored.
    std::string many = "<inputParams><paramCount>2147483647</paramCount>";
    for (int i = 0; i < 40; ++i)
        many += "<param" + std::to_string(i) + ">1</param" + std::to_string(i) + ">";
    EXPECT_TRUE(ReadText(*instance->internals, many + "</inputParams>"));
    // There is no bypass key, so the bypass goes back to 0 while every filter parameter takes 1.
    EXPECT_EQ(Values(*instance), (std::vector<float>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

    // Without "paramCount" the values are not taken: every parameter goes to its default.
    EXPECT_TRUE(ReadText(*instance->internals, "<inputParams><param0>7</param0></inputParams>"));
    EXPECT_EQ(Values(*instance), Defaults());
}

TEST_F(PluginStateTest, HostileCountsCostNoMoreThanTheEntriesPresent)
{
    auto instance = NewInstance(WithOutputs());
    instance->Initialise();
    // The counts claim far more entries than are present, or a negative number.
    const std::string hostile =
        "<version>2</version><inputParams><paramCount>2147483647</paramCount></inputParams>"
        "<MIDIInputDefault>0</MIDIInputDefault><MIDIInputSettings><settingCount>2147483647</settingCount>"
        "<setting2><channel>5</channel></setting2><setting99999><channel>5</channel></setting99999>"
        "</MIDIInputSettings><AutomationOutputDefault>0</AutomationOutputDefault>"
        "<AutomationOutputSettings><settingCount>-7</settingCount></AutomationOutputSettings>";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadText(*instance->internals, hostile));
    // The time bound shows that reading costs as much as the entries present, not as much as the
    // count claims.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // The input list keeps its 13 entries. setting2 is applied, setting99999 is ignored, and the
    // negative count leaves the automation list at two.
    EXPECT_EQ(instance->internals->GetMIDIController().GetInputCCSettings().GetCount(), 13);
    EXPECT_EQ(instance->internals->GetMIDIController().GetInputCCSettings().GetAt(2).GetChannel(), 5);
    EXPECT_EQ(instance->internals->GetMIDIController().GetAutomationSettings().GetCount(), 2);
}

TEST_F(PluginStateTest, OwnSettingsWithoutAListKeepTheGlobalOnesOfThatMoment)
{
    auto instance = NewInstance();
    instance->Initialise();
    CAudioPluginDefaultSettings& global = m_Environment.Config().GetDefaultSettings();
    CMIDICCSettings inputs(13);
    // The current global input list is copied out, changed at setting 1, and stored back.
    global.GetInputCCSettings(inputs);
    inputs.GetAt(1).SetChannel(6);
    global.SetInputCCSettings(inputs);

    // The instance uses its own settings (flag 0) but no list is stored, so it copies the global
    // list as it is at this moment.
    EXPECT_TRUE(ReadText(*instance->internals, "<MIDIInputDefault>0</MIDIInputDefault>"));
    CMIDIController& midi = instance->internals->GetMIDIController();
    EXPECT_EQ(midi.GetInputCCSettings().GetAt(1).GetChannel(), 6);
    inputs.GetAt(1).SetChannel(7);
    global.SetInputCCSettings(inputs);
    // Later global changes do not reach the instance, so it holds a copy rather than a reference.
    EXPECT_EQ(midi.GetInputCCSettings().GetAt(1).GetChannel(), 6);
}

TEST_F(PluginStateTest, AVersionOneStateFollowsTheGlobalAutomationSettings)
{
    auto instance = NewInstance(WithOutputs());
    instance->Initialise();
    CAudioPluginDefaultSettings& global = m_Environment.Config().GetDefaultSettings();
    CAutomationSettings automation(2);
    automation.GetAt(0).SetEnabled(false);
    global.SetAutomationSettings(automation);
    instance->internals->GetAutomationOutputDefault().Set(false);

    // In a version-1 state the automation flag and the stored automation list are ignored. The
    // flag becomes true and the list equals the global one.
    EXPECT_TRUE(ReadText(*instance->internals,
                         "<version>1</version><AutomationOutputDefault>0</AutomationOutputDefault>"
                         "<AutomationOutputSettings><setting0><enabled>1</enabled></setting0>"
                         "</AutomationOutputSettings>"));
    EXPECT_TRUE(instance->internals->GetAutomationOutputDefault().Get());
    EXPECT_FALSE(instance->internals->GetMIDIController().GetAutomationSettings().GetAt(0).IsEnabled());
    EXPECT_TRUE(instance->internals->GetMIDIController().GetAutomationSettings().GetAt(1).IsEnabled());
}

TEST_F(PluginStateTest, TheUndoHistoryKeepsSnapshotsOfTheState)
{
    auto instance = NewInstance();
    instance->Initialise();
    auto& history = instance->internals->GetHistoryManager();
    history.StoreState();
    instance->internals->SetProgramName("Changed");
    history.StoreState();
    history.StoreState();
    // The third StoreState follows no change and adds no snapshot, so there are two.
    EXPECT_EQ(history.GetCount(), 2);
    history.Undo();
    // Undo restores the first snapshot, which was taken while the program name was "User".
    EXPECT_STREQ(instance->internals->GetProgramName(), "User");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
