/*
 * Tests the layer that wraps a DSP filter for a plugin host, checking the parameter lists it
 * exposes, the MIDI controller sized from the filter, product-info fallback, how per-instance
 * flags gate listeners on the global settings, output pacing, the connection record handed to the
 * GUI, teardown order, and the plugin definition hooks. Most tests build instances through the
 * fixture's NewInstance around a CFakeFilter shaped by CShape, sharing m_Environment's config and
 * settings file. Initialise must be called before the pacing and the GUI record are checked, since
 * both are filled only then.
 */
#include "DSP/OrvaneMulti.h"
#include "Desktop/Services/PreferencesFolder.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/PluginDefinition.h"

#include "Support/EventRecorders.h"
#include "support/InternalsFixture.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using Testing::CFakeFilter;
using Testing::CRecordingPluginGUI;

// Gives the shared InternalsFixture a suite name for TEST_F; it adds no members.
class InternalsTest : public Testing::InternalsFixture
{
};

// Converts a value through the parameter's own converter, which allocates the text into a char
// buffer that the caller frees with delete[]; a null result is returned as an empty string.
std::string ValueText(const DataModel::Objects::IConstParamInfo& info, float value)
{
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, &text);
    const std::string result = text ? text : "";
    delete[] text;
    return result;
}

TEST_F(InternalsTest, TheAnalyserGivesThirteenInputsWithTheBypassFirst)
{
    auto gui = std::make_shared<Testing::CGUIJournal>();
    // Wraps the real filter at a 50 refresh rate with a GUI that records its calls into the
    // journal.
    CAudioPluginInternalsBase internals(new PluginsFilters::COrvaneMulti(), 50.0, new CRecordingPluginGUI(gui),
                                        GetPluginProductInfo(), &m_Environment.Config());
    auto& inputs = internals.GetInputParamInfos();
    ASSERT_EQ(inputs.GetCount(), 13);
    // The internals prepend Bypass, so the filter's 12 inputs shift to indices 1 to 12.
    const auto& bypass = inputs.GetAt(0);
    EXPECT_STREQ(bypass.GetName(), "Bypass");
    EXPECT_EQ(bypass.GetType(), DataModel::Objects::kParamBoolean);
    EXPECT_EQ(bypass.GetMin(), 0.0f);
    EXPECT_EQ(bypass.GetDefault(), 0.0f);
    EXPECT_EQ(bypass.GetMax(), 1.0f);
    EXPECT_STREQ(bypass.GetUnit(), "");
    EXPECT_EQ(ValueText(bypass, 0.0f), "Off");
    EXPECT_EQ(ValueText(bypass, 1.0f), "On");
    const char* names[] = {"Precision",     "Speed", "Attack", "Release",    "Peak Reset",    "Abs Threshold",
                           "Rel Threshold", "Slope", "Offset", "Reset Peak", "Reset Average", "Stereo Mode"};
    for (int i = 0; i < 12; ++i) {
        EXPECT_STREQ(inputs.GetAt(i + 1).GetName(), names[i]);
        // Equal addresses show the list hands out the filter's own info objects at index i + 1
        // rather than copies.
        EXPECT_EQ(&inputs.GetAt(i + 1), &internals.GetFilter()->GetInputParamInfos().GetAt(i));
    }
    EXPECT_EQ(internals.GetOutputParamInfos().GetCount(), 0);
    // One CC setting per exposed input, Bypass included: 12 + 1 = 13.
    EXPECT_EQ(internals.GetMIDIController().GetInputCCSettings().GetCount(), 13);
    EXPECT_EQ(internals.GetMIDIController().GetOutputCCSettings().GetCount(), 0);
    EXPECT_EQ(internals.GetMIDIController().GetAutomationSettings().GetCount(), 0);
    // Curves come from the filter, which has no output parameters yet still provides 12 curves.
    EXPECT_EQ(internals.GetOutputCurves().GetCount(), 12);
    EXPECT_EQ(internals.GetOutputStrings().GetCount(), 0);
    EXPECT_EQ(internals.GetOutputSurfaces().GetCount(), 0);
    EXPECT_STREQ(internals.GetProgramName(), "User");
    EXPECT_TRUE(internals.GetMIDIInputDefault().Get());
    EXPECT_TRUE(internals.GetMIDIOutputDefault().Get());
    EXPECT_TRUE(internals.GetAutomationOutputDefault().Get());
    EXPECT_STREQ(internals.GetProductInfo()->GetName(), "Vellmar's Orvane Multi");
    // Same name but a different pointer: the internals hold their own copy of the product info.
    EXPECT_NE(internals.GetProductInfo(), GetPluginProductInfo());
}

TEST_F(InternalsTest, OutputParametersSizeTheOutputLists)
{
    CFakeFilter::CShape shape;
    shape.outputParams = 2;
    shape.strings = 1;
    shape.surfaces = 3;
    // Output CC and automation lists are sized by outputParams (2), while strings and surfaces
    // pass straight through (1 and 3).
    auto instance = NewInstance(shape);
    CMIDIController& midi = instance->internals->GetMIDIController();
    EXPECT_EQ(midi.GetInputCCSettings().GetCount(), 13);
    EXPECT_EQ(midi.GetOutputCCSettings().GetCount(), 2);
    EXPECT_EQ(midi.GetAutomationSettings().GetCount(), 2);
    EXPECT_EQ(instance->internals->GetOutputStrings().GetCount(), 1);
    EXPECT_EQ(instance->internals->GetOutputSurfaces().GetCount(), 3);
    // The global defaults reached the controller: inputs on any channel, numbered in order, off;
    // outputs from channel 1, number 1; automation off.
    for (int i = 0; i < 13; ++i) {
        const IMIDICCSetting& setting = midi.GetInputCCSettings().GetAt(i);
        EXPECT_EQ(setting.GetChannel(), 0);
        EXPECT_EQ(setting.GetNumber(), i);
        EXPECT_FALSE(setting.IsEnabled());
        // Each CC range takes its top from the matching input, so the Bypass entry tops out at 1.
        EXPECT_EQ(setting.GetMax(), instance->internals->GetInputParamInfos().GetAt(i).GetMax());
    }
    // Outputs are numbered one-based by index, so index 1 gets number 2, whereas inputs use the
    // index itself.
    EXPECT_EQ(midi.GetOutputCCSettings().GetAt(1).GetChannel(), 1);
    EXPECT_EQ(midi.GetOutputCCSettings().GetAt(1).GetNumber(), 2);
    EXPECT_FALSE(midi.GetAutomationSettings().GetAt(0).IsEnabled());
    // Both getters of a list answer the same list.
    const IMIDIController& constant = midi;
    EXPECT_EQ(&constant.GetInputCCSettings(), &midi.GetInputCCSettings());
    // The -1 sentinels show that GetMessage wrote every out-parameter; a zero sum is expected
    // before any CC has arrived.
    int channel = -1, number = -1, value = -1;
    midi.GetLastCCMessage().GetMessage(channel, number, value);
    EXPECT_EQ(channel + number + value, 0);
}

TEST_F(InternalsTest, ProductInformationFallsBackToTheFilters)
{
    // The legal notice is null, so the test can see that a null field survives the copy.
    const DataModel::Objects::CProductInfo given("Given", "3", nullptr, "");
    auto withCopy = NewInstance(CFakeFilter::CShape(), &given);
    EXPECT_STREQ(withCopy->internals->GetProductInfo()->GetName(), "Given");
    EXPECT_EQ(withCopy->internals->GetProductInfo()->GetLegalNotice(), nullptr);
    EXPECT_NE(withCopy->internals->GetProductInfo(), &given);
    auto withoutCopy = NewInstance();
    // Without a given product info, the internals point at the filter's own object info instead of
    // copying it.
    EXPECT_EQ(withoutCopy->internals->GetProductInfo(), &withoutCopy->filter->GetObjectInfo());
}

TEST_F(InternalsTest, TheFlagsGateTheGlobalSettingsListeners)
{
    CFakeFilter::CShape shape;
    shape.outputParams = 1;
    auto following = NewInstance(shape);
    auto own = NewInstance(shape);
    // Clearing the three flags makes this instance keep its own settings when the globals change.
    own->internals->GetMIDIInputDefault().Set(false);
    own->internals->GetMIDIOutputDefault().Set(false);
    own->internals->GetAutomationOutputDefault().Set(false);

    CAudioPluginDefaultSettings& global = m_Environment.Config().GetDefaultSettings();
    // Read, modify, write, so only entry 4 differs from the current global inputs.
    CMIDICCSettings inputs(13);
    global.GetInputCCSettings(inputs);
    inputs.GetAt(4).SetEnabled(true);
    global.SetInputCCSettings(inputs);
    CMIDICCSettings outputs(1);
    global.GetOutputCCSettings(outputs);
    outputs.GetAt(0).SetChannel(9);
    global.SetOutputCCSettings(outputs);
    // A freshly built automation list whose entry reads as enabled, unlike the global default
    // checked in the previous test.
    CAutomationSettings automation(1);
    global.SetAutomationSettings(automation);

    CMIDIController& follows = following->internals->GetMIDIController();
    EXPECT_TRUE(follows.GetInputCCSettings().GetAt(4).IsEnabled());
    EXPECT_EQ(follows.GetOutputCCSettings().GetAt(0).GetChannel(), 9);
    EXPECT_TRUE(follows.GetAutomationSettings().GetAt(0).IsEnabled());
    CMIDIController& keeps = own->internals->GetMIDIController();
    EXPECT_FALSE(keeps.GetInputCCSettings().GetAt(4).IsEnabled());
    // Channel 1 is the output default that the unfollowed instance keeps.
    EXPECT_EQ(keeps.GetOutputCCSettings().GetAt(0).GetChannel(), 1);
    EXPECT_FALSE(keeps.GetAutomationSettings().GetAt(0).IsEnabled());
}

TEST_F(InternalsTest, ASecondInstanceTakesTheCurrentGlobalsWithoutReadingTheFile)
{
    // The first instance reads this file: 44100 / 25 gives a threshold of 1764 samples.
    Testing::WriteTextFile(m_Environment.SettingsFile(),
                           "<GlobalSettings><version>3</version><outputRefreshRate>25</outputRefreshRate>"
                           "</GlobalSettings>");
    auto first = NewInstance();
    EXPECT_EQ(first->internals->GetDefaultSettings().GetOutputRefreshRate(), 25.0);
    first->Initialise(44100.0);
    EXPECT_EQ(static_cast<Audio::DSP::COutputDataSync*>(first->internals->GetOutputDataSync())->GetThreshold(), 1764);

    CMIDICCSettings inputs(13);
    first->internals->GetDefaultSettings().GetInputCCSettings(inputs);
    inputs.GetAt(0).SetChannel(3);
    first->internals->GetDefaultSettings().SetInputCCSettings(inputs);
    // These changes live only in memory; the file rewritten next would give 44100 / 10 = 4410 if
    // it were read again.
    first->internals->GetDefaultSettings().SetOutputRefreshRate(100.0);
    Testing::WriteTextFile(m_Environment.SettingsFile(), "<GlobalSettings><version>3</version>"
                                                         "<outputRefreshRate>10</outputRefreshRate></GlobalSettings>");

    auto second = NewInstance();
    // 441 = 44100 / 100 proves the second instance took the in-memory rate rather than the file's
    // 10.
    second->Initialise(44100.0);
    EXPECT_EQ(second->internals->GetMIDIController().GetInputCCSettings().GetAt(0).GetChannel(), 3);
    EXPECT_EQ(static_cast<Audio::DSP::COutputDataSync*>(second->internals->GetOutputDataSync())->GetThreshold(), 441);
}

TEST_F(InternalsTest, ARefreshRateChangeReachesThePacingOnTheAudioThread)
{
    CFakeFilter::CShape shape;
    // The fake filter supplies its own sync object, which the internals use instead of creating
    // one.
    shape.ownSync = true;
    auto own = NewInstance(shape);
    auto plain = NewInstance();
    own->Initialise(48000.0);
    plain->Initialise(48000.0);
    EXPECT_EQ(own->internals->GetOutputDataSync(), own->filter->GetOwnSync());
    EXPECT_EQ(own->filter->GetOwnSync()->GetRefreshRate(), 50.0);

    m_Environment.Config().GetDefaultSettings().SetOutputRefreshRate(20.0);
    auto* plainSync = static_cast<Audio::DSP::COutputDataSync*>(plain->internals->GetOutputDataSync());
    // The global change has not yet reached the sync, because the new rate is applied only during
    // sample counting.
    EXPECT_EQ(plainSync->GetRefreshRate(), 50.0);
    // Counting zero samples is enough to apply the pending rate: 48000 / 20 = 2400.
    plain->internals->CountProcessedSamples(0);
    own->internals->CountProcessedSamples(0);
    EXPECT_EQ(plainSync->GetRefreshRate(), 20.0);
    EXPECT_EQ(plainSync->GetThreshold(), 2400);
    EXPECT_EQ(own->filter->GetOwnSync()->GetRefreshRate(), 20.0);
}

TEST_F(InternalsTest, HostInitialisationFillsTheRecordAndHandsItToTheWindow)
{
    CFakeFilter::CShape shape;
    shape.strings = 2;
    auto instance = NewInstance(shape);
    const IPluginGUIConnections& record = instance->internals->GetConnections();
    // Before host initialisation the record is empty and the window has not been called.
    EXPECT_EQ(record.GetInputParams(), nullptr);
    EXPECT_EQ(record.GetOutputCurves(), nullptr);
    EXPECT_TRUE(instance->gui->calls.empty());

    instance->Initialise();
    // Initialise fills the record and passes it to the window in a single connect call.
    EXPECT_EQ(instance->gui->calls, (std::vector<std::string>{"connect"}));
    EXPECT_EQ(instance->gui->connections, &record);
    EXPECT_EQ(record.GetProductInfo(), instance->internals->GetProductInfo());
    EXPECT_EQ(record.GetProcessInfo(), &instance->filter->GetProcessInfo());
    ASSERT_EQ(record.GetInputParams(), instance->inputs.get());
    EXPECT_EQ(record.GetInputParams()->GetCount(), 13);
    EXPECT_STREQ(record.GetInputParams()->GetAt(0).GetInfo().GetName(), "Bypass");
    EXPECT_EQ(record.GetOutputParams(), instance->outputs.get());
    EXPECT_EQ(record.GetOutputCurves(), &instance->internals->GetOutputCurves());
    EXPECT_EQ(record.GetOutputCurves()->GetCount(), 12);
    EXPECT_EQ(record.GetOutputStrings()->GetCount(), 2);
    EXPECT_EQ(record.GetOutputSurfaces()->GetCount(), 0);
    // The internals object itself serves as the plugin state seen by the GUI.
    EXPECT_EQ(record.GetPluginState(), instance->internals.get());
    EXPECT_EQ(record.GetHistoryManager(), &instance->internals->GetHistoryManager());
    EXPECT_EQ(record.GetMIDIController(), &instance->internals->GetMIDIController());
    EXPECT_EQ(record.GetDefaultSettings(), &m_Environment.Config().GetDefaultSettings());
    EXPECT_EQ(record.GetMIDIInputDefault(), &instance->internals->GetMIDIInputDefault());
    EXPECT_EQ(record.GetMIDIOutputDefault(), &instance->internals->GetMIDIOutputDefault());
    EXPECT_EQ(record.GetAutomationOutputDefault(), &instance->internals->GetAutomationOutputDefault());
    EXPECT_EQ(record.GetDataPath(), &m_Environment.Config().GetFilePaths());

    // Detaching is an explicit step that reaches the window as a disconnect.
    instance->internals->DetachGUI();
    EXPECT_EQ(instance->gui->calls.back(), "disconnect");
}

TEST_F(InternalsTest, DestructionDetachesTheWindowThenDeletesItBeforeTheFilter)
{
    auto instance = NewInstance();
    instance->Initialise();
    bool filterGone = false;
    instance->filter->m_Destroyed = &filterGone;
    // Keeps the journal alive, since the recording GUI is deleted along with the internals.
    std::shared_ptr<Testing::CGUIJournal> gui = instance->gui;
    instance->internals.reset();
    // Teardown disconnects the window, deletes it, and only then deletes the filter.
    EXPECT_EQ(gui->calls, (std::vector<std::string>{"connect", "disconnect", "destroyed"}));
    EXPECT_TRUE(filterGone);
    // The global settings no longer call the instance.
    CMIDICCSettings inputs(13);
    inputs.GetAt(0).SetEnabled(true);
    m_Environment.Config().GetDefaultSettings().SetInputCCSettings(inputs);
    m_Environment.Config().GetDefaultSettings().SetOutputRefreshRate(33.0);
}

TEST(PluginInternalsTest, InstancesOfTheModuleShareTheProcessWideSettings)
{
    // Points the preferences folder at a scratch folder so the shared settings file lands there.
    const TestSupport::CScratchFolder preferences;
    Desktop::SetPreferencesFolderOverride(preferences.GetPath().c_str());
    {
        // The module-level class needs no GUI or product info; both are passed as null.
        CAudioPluginInternals first(new CFakeFilter(CFakeFilter::CShape()), 50.0, nullptr, nullptr);
        first.GetDefaultSettings().SetOutputRefreshRate(75.0);
        CAudioPluginInternals second(new CFakeFilter(CFakeFilter::CShape()), 50.0, nullptr, nullptr);
        // Both instances hold the one process-wide settings object, so the 75 set through the
        // first is seen by the second.
        EXPECT_EQ(&first.GetDefaultSettings(), &second.GetDefaultSettings());
        EXPECT_EQ(second.GetDefaultSettings().GetOutputRefreshRate(), 75.0);
        EXPECT_EQ(std::string(second.GetFilePaths().GetGlobalSettingsFilePath()),
                  Testing::PathIn(preferences, "Vellmar Audio/plugin_tests/global.pref"));
    }
    // Runs after the block has destroyed both instances and clears the override before the scratch
    // folder goes away.
    Desktop::SetPreferencesFolderOverride(nullptr);
}

TEST(PluginDefinitionTest, TheHooksDescribeThePlugin)
{
    const DataModel::Objects::CProductInfo* info = GetPluginProductInfo();
    // Repeated calls return the same object.
    EXPECT_EQ(info, GetPluginProductInfo());
    EXPECT_STREQ(info->GetName(), "Vellmar's Orvane Multi");
    EXPECT_STREQ(info->GetVersion(), "1.91");
    EXPECT_NE(std::string(info->GetLegalNotice()).find("2007-2011"), std::string::npos);
    EXPECT_NE(info->GetDescription(), nullptr);
    EXPECT_TRUE(IsMonoVariantSupported());
    EXPECT_EQ(GetDefaultOutputRefreshRate(), 50.0);
    const std::uint32_t id = static_cast<std::uint32_t>(GetPluginID());
    // Unpacks the identifier high byte first into a four-character, null-terminated code.
    const char code[5] = {char(id >> 24), char((id >> 16) & 0xFF), char((id >> 8) & 0xFF), char(id & 0xFF), 0};
    EXPECT_STREQ(code, "7qx3");
    EXPECT_EQ(GetPluginID(), GetPluginID());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
