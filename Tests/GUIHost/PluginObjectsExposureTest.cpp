#include "GUIHost/PluginObjectsExposure.h"
#include "Core/MemMessageLog.h"
#include "Plugin/MIDICCMessage.h"
#include "SkinParser/ObjectLookup.h"
#include "Support/EventRecorders.h"
#include "Support/FakeThreading.h"
#include "support/FakePlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace Zephal::Audio::Plugin {
namespace {
namespace ZEPHAL_UNITY_ID {

using SkinEngine::CSkinModel;
using SkinEngine::CSkinModelExposure;
using Testing::CFakePlugin;
using Testing::CFakePluginShape;
using TestSupport::CChangeCounter;
using Strings = std::set<std::string>;

Testing::CParamSetup Real(const char* name)
{
    return {name, DataModel::Objects::kParamReal, -24, 24, 0};
}
Testing::CParamSetup Trigger(const char* name)
{
    return {name, DataModel::Objects::kParamTrigger, 0, 1, 0};
}

class PluginObjectsExposureTest : public ::testing::Test
{
protected:
    void Build(const CFakePluginShape& shape) { m_Plugin = std::make_unique<CFakePlugin>(shape); }
    bool Expose(CSkinModelExposure* requests, Core::ICommand* midiInputEdited = nullptr)
    {
        return ExposePluginObjects(m_Plugin->Connections(), *m_Model, requests, &m_StateChanged, &m_ValueChanged,
                                   midiInputEdited, &m_MIDIOutputEdited);
    }
    SkinEngine::ISkinDynamicObjectsDictionary* Objects() { return &m_Model->GetObjects(); }
    bool Has(const char* name) { return Objects()->Find(name) != nullptr; }
    DataModel::Objects::ICaptureParam& Param(const char* name)
    {
        DataModel::Objects::ICaptureParam* param = SkinEngine::FindParameter(Objects(), name, false);
        EXPECT_NE(param, nullptr) << name;
        return param != nullptr ? *param : m_Model->GetParamPlaceholder()[0];
    }
    Strings Names()
    {
        Strings names;
        const std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(Objects()->CreateIdIterator());
        for (ids->First(); !ids->IsDone(); ids->Next())
            names.insert(ids->GetValue());
        return names;
    }

    std::unique_ptr<CFakePlugin> m_Plugin;
    CoreUtilities::CMemMessageLog m_Log;
    TestSupport::CManualTimerProvider m_Timers;
    TestSupport::CQueueInvoker m_Invoker;
    CChangeCounter m_StateChanged;
    CChangeCounter m_ValueChanged;
    CChangeCounter m_MIDIOutputEdited;
    std::unique_ptr<CSkinModel> m_Model = std::make_unique<CSkinModel>(&m_Timers, &m_Invoker, &m_Log);
};

// A model document is loaded with every name asked for: each object of the table with its object,
// its description and its default, no minimum or maximum.
TEST_F(PluginObjectsExposureTest, WithoutRequestsEveryNameIsPublishedWithMaskSeven)
{
    Build({{Real("Gain"), Trigger("Reset")}, {Real("Level")}, 2, 1, 1});
    EXPECT_TRUE(Expose(nullptr));
    Strings expected;
    const char* params[] = {"dsp.input0", "dsp.input1", "dsp.output0", "midi.last_message.channel",
                            "midi.last_message.cc"};
    for (const char* name : params)
        for (const char* suffix : {"", ".info", ".default"})
            expected.insert(std::string(name) + suffix);
    for (const char* name : {"dsp.input0", "dsp.input1", "dsp.output0", "dsp.output_curve0", "dsp.output_curve1",
                             "dsp.output_string0", "dsp.output_surface0"})
        for (const char* suffix : {".paused", ".paused.info", ".paused.default"})
            expected.insert(std::string(name) + suffix);
    for (const char* prefix : {"midi.input0.", "midi.input1.", "midi.output0."})
        for (const char* field : {"channel", "cc", "min", "max", "enabled"})
            for (const char* suffix : {"", ".info", ".default"})
                expected.insert(std::string(prefix) + field + suffix);
    for (const char* name :
         {"dsp.output_curve0", "dsp.output_curve1", "dsp.output_string0", "dsp.output_surface0", "midi.last_message"})
        expected.insert(name);
    Strings names = Names();
    for (const std::string& name : expected)
        EXPECT_EQ(names.erase(name), 1u) << name;
    // What remains are the curves' and surfaces' axis descriptions.
    for (const std::string& name : names)
        EXPECT_NE(name.find("_info"), std::string::npos) << name;

    EXPECT_NE(SkinEngine::FindConstCurve(Objects(), "dsp.output_curve1", false), nullptr);
    EXPECT_NE(SkinEngine::FindConstString(Objects(), "dsp.output_string0", false), nullptr);
    EXPECT_NE(SkinEngine::FindConstSurface(Objects(), "dsp.output_surface0", false), nullptr);
    EXPECT_EQ(SkinEngine::FindParameter(Objects(), "dsp.output0", false), nullptr);  // read-only
    auto* message = static_cast<CConstMIDICCMessageTimerProxy*>(
        Objects()->Find("midi.last_message")->GetMember(kLastMessageMemberName));
    ASSERT_NE(message, nullptr);
    dynamic_cast<CMIDICCMessage&>(m_Plugin->MIDI().GetLastCCMessage()).Set(5, 7, 9, false);
    EXPECT_EQ(message->GetChannel(), 5);
    m_Timers.TickAll();
    EXPECT_EQ(SkinEngine::FindConstParameter(Objects(), "midi.last_message.cc", false)->Get(), 7.0f);
}

// A skin that uses only a pause switch gets a live proxy behind it, published under no name.
TEST_F(PluginObjectsExposureTest, APauseSwitchAloneKeepsItsProxyAliveUnpublished)
{
    Build({{Real("A"), Real("B"), Real("C"), Real("D")}, {}});
    CSkinModelExposure requests;
    requests.Request("dsp.input3.paused");
    EXPECT_TRUE(Expose(&requests));
    EXPECT_FALSE(Has("dsp.input3"));
    EXPECT_EQ(Names(), (Strings{"dsp.input3.paused", "midi.last_message"}));

    DataModel::Objects::ICaptureParam& pauseSwitch = Param("dsp.input3.paused");
    pauseSwitch.Set(0.4f);
    EXPECT_EQ(pauseSwitch.Get(), 1.0f);
    m_Plugin->Input(3).Set(12.0f);
    m_Timers.TickAll();
    EXPECT_EQ(m_StateChanged.Take(), 0);  // paused: the proxy republishes nothing
    pauseSwitch.Set(0.0f);
    m_Timers.TickAll();
    EXPECT_EQ(m_StateChanged.Take(), 1);
    EXPECT_EQ(m_ValueChanged.Take(), 1);
    m_Model.reset();
    m_Plugin->Input(3).Set(3.0f);  // nothing listens any more
    EXPECT_TRUE(m_Timers.timers.empty());
}

TEST_F(PluginObjectsExposureTest, WithoutAnOutputCollectionOnlyTheInputsArePublished)
{
    Build({{Real("A"), Real("B")}, {Real("Out")}, 1, 1, 1, true, false});
    EXPECT_TRUE(Expose(nullptr));
    for (const std::string& name : Names())
        EXPECT_EQ(name.rfind("dsp.input", 0), 0u) << name;
    EXPECT_TRUE(Has("dsp.input1"));
    EXPECT_TRUE(Has("dsp.input1.paused"));
}

// What each published edit reaches: trigger parameters do not mark the edit gesture as changed, and
// mapping fields reach their own side's MIDI listener.
TEST_F(PluginObjectsExposureTest, EditsReachTheListenersOfTheirKind)
{
    Build({{Real("Gain"), Trigger("Reset")}, {Real("Level")}});
    CChangeCounter midiInputEdited;
    EXPECT_TRUE(Expose(nullptr, &midiInputEdited));
    const struct
    {
        const char* name;
        float value;
        int state, value_, input, output;
    } edits[] = {
        {"dsp.input0", 3.0f, 1, 1, 0, 0},        {"dsp.input1", 1.0f, 1, 0, 0, 0},
        {"midi.input1.cc", 12.0f, 1, 1, 1, 0},   {"midi.output0.enabled", 1.0f, 1, 1, 0, 1},
        {"dsp.input0.paused", 1.0f, 0, 0, 0, 0}, {"midi.input0.channel", 0.0f, 0, 0, 0, 0},  // unchanged
    };
    for (const auto& edit : edits) {
        Param(edit.name).Set(edit.value);
        EXPECT_EQ(m_StateChanged.Take(), edit.state) << edit.name;
        EXPECT_EQ(m_ValueChanged.Take(), edit.value_) << edit.name;
        EXPECT_EQ(midiInputEdited.Take(), edit.input) << edit.name;
        EXPECT_EQ(m_MIDIOutputEdited.Take(), edit.output) << edit.name;
    }
    EXPECT_EQ(m_Plugin->InputMapping(1).GetNumber(), 12);
    EXPECT_TRUE(m_Plugin->OutputMapping(0).IsEnabled());
}

// The preset's flag that its MIDI input follows the global settings is cleared by an edit made in a
// gesture, as the window's MIDI listener does; a change from elsewhere (a preset load) leaves it.
TEST_F(PluginObjectsExposureTest, EditingAMappingInAGestureClearsTheMIDIInputDefaultFlag)
{
    Build({{Real("Gain")}, {}});
    bool inGesture = false;
    bool usesGlobalSettings = true;
    CChangeCounter flagListener([&] {
        if (inGesture)
            usesGlobalSettings = false;
    });
    EXPECT_TRUE(Expose(nullptr, &flagListener));
    DataModel::Objects::ICaptureParam& cc = Param("midi.input0.cc");
    m_Plugin->InputMapping(0).SetNumber(40);  // a preset load
    m_Timers.TickAll();
    EXPECT_EQ(flagListener.Take(), 4);  // the mapping's channel, controller, minimum and maximum
    EXPECT_EQ(cc.Get(), 40.0f);
    cc.Set(41.0f);  // an edit outside any gesture
    EXPECT_TRUE(usesGlobalSettings);

    inGesture = true;
    cc.BeginCapture();
    cc.Set(70.0f);
    cc.EndCapture();
    inGesture = false;
    EXPECT_FALSE(usesGlobalSettings);
    EXPECT_EQ(m_Plugin->InputMapping(0).GetNumber(), 70);
}

TEST_F(PluginObjectsExposureTest, TheMappingDescriptionsFollowTheTable)
{
    Build({{Real("Gain")}, {Real("Level")}});
    EXPECT_TRUE(Expose(nullptr));
    const struct
    {
        const char* name;
        const char* shown;
        int type;
        float min, max, defaultValue;
    } cases[] = {
        {"midi.input0.channel", "Gain Channel", 1, 0, 16, 0},
        {"midi.input0.cc", "Gain CC", 1, 0, 127, 65},
        {"midi.input0.min", "Gain min", 2, -24, 24, 0},
        {"midi.input0.enabled", "Gain Enabled", 0, 0, 1, 0},
        {"midi.output0.channel", "Level Channel", 1, 0, 16, 0},
        {"midi.output0.max", "Level max", 2, -24, 24, 0},
        {"midi.last_message.channel", "Channel", 1, 1, 16, 1},
        {"dsp.output0.paused", "dsp.output0.paused", 0, 0, 1, 0},
    };
    for (const auto& expected : cases) {
        SkinEngine::CConstParameter* param = SkinEngine::FindConstParameter(Objects(), expected.name, false);
        ASSERT_NE(param, nullptr) << expected.name;
        const DataModel::Objects::IConstParamInfo* info = &param->GetInfo();
        EXPECT_EQ(SkinEngine::FindParameterInfo(Objects(), (std::string(expected.name) + ".info").c_str(), false),
                  info);
        EXPECT_STREQ(info->GetName(), expected.shown);
        EXPECT_EQ(info->GetType(), expected.type) << expected.name;
        EXPECT_EQ(info->GetMin(), expected.min) << expected.name;
        EXPECT_EQ(info->GetMax(), expected.max) << expected.name;
        EXPECT_EQ(info->GetDefault(), expected.defaultValue) << expected.name;
    }
}

// The model owns everything: once it is gone the plug-in's objects have no listener of it left
// (AddressSanitizer sees any) and keep their values; no timer is left running.
TEST_F(PluginObjectsExposureTest, DestroyingTheModelLeavesThePluginsObjectsAlone)
{
    Build({{Real("Gain")}, {Real("Level")}, 1, 1, 1});
    EXPECT_TRUE(Expose(nullptr));
    Param("midi.input0.channel").Set(5.0f);
    Param("midi.output0.min").Set(-3.0f);
    Param("dsp.input0").Set(6.0f);
    m_Model.reset();
    EXPECT_TRUE(m_Timers.timers.empty());
    IMIDICCSetting& input = m_Plugin->InputMapping(0);
    EXPECT_EQ(input.GetChannel(), 5);
    EXPECT_EQ(m_Plugin->OutputMapping(0).GetMin(), -3.0f);
    EXPECT_EQ(m_Plugin->Input(0).Get(), 6.0f);
    input.SetChannel(9);
    input.SetEnabled(true);
    m_Plugin->Output(0).Set(0.5f);
    m_Plugin->Curve(0).SetValue(Math::CConstantFunction(2.0f));
    m_Plugin->String(0).SetValue("changed");
    dynamic_cast<CMIDICCMessage&>(m_Plugin->MIDI().GetLastCCMessage()).Set(1, 2, 3, false);
    EXPECT_EQ(m_StateChanged.GetCount(), 3);  // the three edits above, none after
}

// Requests come from skins: however many names or whatever texts they hold, only the plug-in's own
// objects are made, and an id is never used as a format.
TEST_F(PluginObjectsExposureTest, HostileRequestsMakeNothingBeyondThePluginsObjects)
{
    Build({{Real("Gain"), Real("Q")}, {Real("Level")}, 1});
    CSkinModelExposure requests;
    for (int index = 0; index < 100000; ++index)
        requests.Request(("dsp.input" + std::to_string(index)).c_str());
    requests.Request(std::string(200, 'x').c_str());
    requests.Request(("dsp.input0." + std::string(200, 'p')).c_str());
    requests.Request("dsp.input%n");
    requests.Request("%n%n%s%s");
    requests.Request("midi.input%d.cc");
    requests.Request("dsp.output_curve-1");
    requests.Request(nullptr);
    EXPECT_TRUE(Expose(&requests));
    EXPECT_EQ(Names(), (Strings{"dsp.input0", "dsp.input1", "midi.last_message"}));
    EXPECT_EQ(m_Timers.timers.size(), 3u);  // two parameter proxies and the message proxy
}

// A name the model holds already is refused, and the refused proxy is still the model's.
TEST_F(PluginObjectsExposureTest, ANameTakenAlreadyIsReportedAndLeaksNothing)
{
    Build({{Real("Gain")}, {}});
    ASSERT_TRUE(m_Model->RegisterParam("dsp.input0", new DataModel::Objects::CCaptureParam(), 1, 1));
    EXPECT_FALSE(Expose(nullptr));
    EXPECT_TRUE(Has("dsp.input0.paused"));
    Param("dsp.input0.paused").Set(1.0f);
    EXPECT_GT(m_Log.GetMessagesCount(Core::IMessageLog::kError), 0);
    // A second publication into the same model is refused name by name; what it made goes with the
    // model (the leak checker sees the rest).
    const Strings before = Names();
    EXPECT_FALSE(Expose(nullptr));
    EXPECT_EQ(Names(), before);
    Param("dsp.input0.paused").Set(0.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin
