/*
 * Tests the drivers that load and publish a plug-in's skin model. LoadPluginSkin pre-parses a
 * document, publishes the plug-in objects it names and substitutes constants such as
 * $PLUGIN_NAME$. PublishPluginObjects fills a window's model with the plug-in's objects, host
 * actions, named objects and other models' exposed objects. Further tests cover
 * GetStemChannelCounts and loading the analyser's model document through the plug-in internals.
 * The fixture supplies a fake plug-in, a scratch folder for documents, a message log and a skin
 * model driven by manual timers and a queue invoker.
 */
#include "GUIHost/PluginSkinDrivers.h"
#include "Core/MemMessageLog.h"
#include "DSP/OrvaneMulti.h"
#include "DataModel/Action.h"
#include "DataModel/ProductInfo.h"
#include "Plugin/AudioPluginConfig.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/AudioPluginModel.h"
#include "Plugin/support/HostParams.h"
#include "SkinParser/ObjectLookup.h"
#include "Support/EventRecorders.h"
#include "Support/FakeThreading.h"
#include "Support/TestFiles.h"
#include "support/FakePlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zephal::Audio::Plugin {
namespace {
namespace ZEPHAL_UNITY_ID {

using SkinEngine::CSkinModel;

class PluginSkinDriversTest : public ::testing::Test
{
protected:
    // Every call writes the same file name, model.model, so each document replaces the one before.
    std::string Write(const std::string& text) { return m_Scratch.Write("model.model", text); }
    // Joins only the error entries, one per line, to explain a failed ASSERT.
    std::string Errors() const
    {
        std::string errors;
        for (int i = 0; i < m_Log.GetAllMessagesCount(); ++i)
            if (m_Log.GetEntry(i).type == Core::IMessageLog::kError)
                errors += std::string(m_Log.GetEntry(i).text.GetString()) + "\n";
        return errors;
    }
    // Returns -1 when FindParameter finds no writable parameter; every value the tests expect is
    // non-negative, so -1 shows up as a mismatch.
    float ParamValue(const char* id)
    {
        DataModel::Objects::ICaptureParam* param = SkinEngine::FindParameter(&m_Model.GetObjects(), id, false);
        return param != nullptr ? param->Get() : -1.0f;
    }

    TestSupport::CScratchFolder m_Scratch;
    // The plug-in has three inputs (Gain, Q, Mode) and one output (Level). The single output is
    // why $PLUGIN_OUTPUT_PARAMS_COUNT$ becomes 1.
    Testing::CFakePlugin m_Plugin{Testing::CFakePluginShape{
        {{"Gain", 2, -24, 24, 0}, {"Q", 2, 0, 10, 1}, {"Mode", 1, 0, 3, 0}}, {{"Level", 2, 0, 1, 0}}, 2}};
    // Two audio inputs and no outputs; the constants test checks that the raw 0 is used for
    // outputs.
    DSP::CProcessInfo m_Process{2, 0};
    DataModel::Objects::CProductInfo m_Product{"Orvane Multi", "1.0", "", ""};
    CoreUtilities::CMemMessageLog m_Log;
    TestSupport::CManualTimerProvider m_Timers;
    TestSupport::CQueueInvoker m_Invoker;
    CSkinModel m_Model{&m_Timers, &m_Invoker, &m_Log};
};

// The constants take the raw counts (no output channel is 0, unlike the stem counts) and are there in
// both passes; without a source a constant is left undefined, its reference untouched.
TEST_F(PluginSkinDriversTest, TheConstantsAreDefinedForBothPasses)
{
    // '1$PLUGIN_AUDIO_OUTPUTS_COUNT$' becomes "10" because the output count is 0, so outs reads
    // 10. The link source 'dsp.input$PLUGIN_OUTPUT_PARAMS_COUNT$' becomes "dsp.input1", which the
    // pre-pass then requests.
    const std::string path = Write("<MODEL>"
                                   "<PARAM id='ins' max='100' default='$PLUGIN_AUDIO_INPUTS_COUNT$'/>"
                                   "<PARAM id='outs' max='100' default='1$PLUGIN_AUDIO_OUTPUTS_COUNT$'/>"
                                   "<PARAM id='inParams' max='100' default='$PLUGIN_INPUT_PARAMS_COUNT$'/>"
                                   "<PARAM id='outParams' max='100' default='$PLUGIN_OUTPUT_PARAMS_COUNT$'/>"
                                   "<STRING id='name' default='$PLUGIN_NAME$'/>"
                                   "<PARAM_LINK from='dsp.input$PLUGIN_OUTPUT_PARAMS_COUNT$' to='inParams'/>"
                                   "</MODEL>");
    CGUIConnections& connections = m_Plugin.Connections();
    // The process and product info supply the constants' values; the second load nulls both to
    // check that the constants are then left undefined.
    connections.m_ProcessInfo = &m_Process;
    connections.m_ProductInfo = &m_Product;
    ASSERT_TRUE(LoadPluginSkin(path.c_str(), m_Model, connections, m_Log, nullptr, nullptr, nullptr)) << Errors();
    EXPECT_EQ(ParamValue("ins"), 2.0f);
    EXPECT_EQ(ParamValue("outs"), 10.0f);
    EXPECT_EQ(ParamValue("outParams"), 1.0f);
    EXPECT_EQ(ParamValue("inParams"), 1.0f);  // linked to "dsp.input1" ("Q"), which the pre-pass asked for
    EXPECT_STREQ(SkinEngine::FindConstString(&m_Model.GetObjects(), "name", false)->Get(), "Orvane Multi");
    EXPECT_NE(m_Model.GetObjects().Find("dsp.input1"), nullptr);
    EXPECT_EQ(m_Model.GetObjects().Find("dsp.input0"), nullptr);  // not named by the document

    // Clear empties the model so the second load starts with no ids already registered.
    m_Model.Clear();
    connections.m_ProcessInfo = nullptr;
    connections.m_ProductInfo = nullptr;
    ASSERT_TRUE(LoadPluginSkin(path.c_str(), m_Model, connections, m_Log, nullptr, nullptr, nullptr));
    // The load still succeeds; the string simply keeps the literal reference text.
    EXPECT_STREQ(SkinEngine::FindConstString(&m_Model.GetObjects(), "name", false)->Get(), "$PLUGIN_NAME$");
}

TEST_F(PluginSkinDriversTest, AFailedPreParsePublishesNothing)
{
    // Three documents fail the pre-parse: a malformed one, one without a MODEL root and an empty
    // file. After each, the model must hold no entries and no timer may be running.
    for (const char* text : {"<MODEL><PARAM id='a'</MODEL>", "<SKIN/>", ""}) {
        const std::string path = Write(text);
        EXPECT_FALSE(LoadPluginSkin(path.c_str(), m_Model, m_Plugin.Connections(), m_Log, nullptr, nullptr, nullptr))
            << text;
        // The caller owns the iterator; calling First and then finding IsDone already true shows
        // that the dictionary is empty.
        std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject*>> entries(m_Model.GetObjects().CreateIterator());
        entries->First();
        EXPECT_TRUE(entries->IsDone()) << text;
        EXPECT_TRUE(m_Timers.timers.empty()) << text;
    }
    // A path that was never written is refused as well.
    EXPECT_FALSE(LoadPluginSkin((m_Scratch.GetPath() + "/missing.model").c_str(), m_Model, m_Plugin.Connections(),
                                m_Log, nullptr, nullptr, nullptr));
}

// A document's edits of the plug-in's objects reach the listeners the model's owner gave.
TEST_F(PluginSkinDriversTest, TheDocumentsEditsReachTheGivenListeners)
{
    // gain's default of 6 is pushed through the first link into the plug-in's first input. The
    // input mapping's controller number is read through the second link into 'cc'.
    const std::string path = Write("<MODEL>"
                                   "<PARAM id='gain' min='-24' max='24' default='6'/>"
                                   "<PARAM_LINK from='gain' to='dsp.input0'/>"
                                   "<PARAM_LINK from='midi.input2.cc' to='cc'/>"
                                   "<PARAM id='cc' max='127'/>"
                                   "</MODEL>");
    TestSupport::CChangeCounter stateChanged;
    TestSupport::CChangeCounter valueChanged;
    // Set before the load, so 'cc' must read 33 once the load has run.
    m_Plugin.InputMapping(2).SetNumber(33);
    ASSERT_TRUE(
        LoadPluginSkin(path.c_str(), m_Model, m_Plugin.Connections(), m_Log, &stateChanged, &valueChanged, nullptr));
    EXPECT_EQ(m_Plugin.Input(0).Get(), 6.0f);
    EXPECT_EQ(ParamValue("cc"), 33.0f);
    // The load produces exactly one state notification and one value notification.
    EXPECT_EQ(stateChanged.GetCount(), 1);
    EXPECT_EQ(valueChanged.GetCount(), 1);
}

// The window's publication: the plug-in's objects, the host's actions (kept by the host), named
// objects in dynamic objects, and the exposed objects of the other models through cross-thread proxies.
TEST_F(PluginSkinDriversTest, TheWindowsPublicationAddsActionsObjectsAndOtherModels)
{
    // The other model runs on its own invoker, so its exposed "gain" reaches m_Model through a
    // cross-thread proxy.
    TestSupport::CQueueInvoker sharedThread;
    CSkinModel shared(&m_Timers, &sharedThread, nullptr);
    shared.SetName("shared");
    ASSERT_TRUE(shared.RegisterParam("gain", new DataModel::Objects::CCaptureParam(), 1, 1));
    ASSERT_TRUE(shared.Expose("gain"));
    DataModel::Objects::CAction undo;
    DataModel::Objects::CAction manual;
    // An empty IDestroy is enough to be published as a named object.
    struct CHostObject : Core::IDestroy
    {
    } object;
    SkinEngine::CSkinModelExposure requests;
    // The requests name one plug-in input, the other model's parameter and one action;
    // "dsp.input1" is not requested and so stays absent.
    for (const char* name : {"dsp.input0", "shared.gain", "Undo"})
        requests.Request(name);
    TestSupport::CChangeCounter stateChanged;
    CPluginSkinListeners listeners;
    listeners.stateChanged = &stateChanged;
    const CNamedObjects objects = {{"function", &object}, {"nothing", nullptr}};
    // The nullptr in the model list, the null "nothing" object and the null "Redo" action are all
    // skipped and publish no entry.
    PublishPluginObjects(m_Model, m_Plugin.Connections(), &requests, {&shared, nullptr}, &objects,
                         {{"Undo", &undo}, {"OpenManual", &manual}, {"Redo", nullptr}}, listeners);

    EXPECT_EQ(SkinEngine::FindAction(&m_Model.GetObjects(), "Undo", false), &undo);
    EXPECT_EQ(SkinEngine::FindAction(&m_Model.GetObjects(), "OpenManual", false), &manual);
    EXPECT_EQ(m_Model.GetObjects().Find("Redo"), nullptr);
    ASSERT_NE(m_Model.GetObjects().Find("function"), nullptr);
    // The named object is reached as the member kLastMessageMemberName of its published entry.
    EXPECT_EQ(m_Model.GetObjects().Find("function")->GetMember(kLastMessageMemberName),
              static_cast<Core::IDestroy*>(&object));
    EXPECT_EQ(m_Model.GetObjects().Find("nothing"), nullptr);
    ASSERT_NE(SkinEngine::FindParameter(&m_Model.GetObjects(), "shared.gain", false), nullptr);
    EXPECT_EQ(m_Model.GetObjects().Find("dsp.input1"), nullptr);
    SkinEngine::FindParameter(&m_Model.GetObjects(), "dsp.input0", false)->Set(3.0f);
    // A write through the published input reaches the stateChanged listener given in listeners.
    EXPECT_EQ(stateChanged.GetCount(), 1);
    m_Model.Clear();  // the actions and the object stay the caller's (AddressSanitizer)
    // Discards whatever is still queued on the shared model's invoker without running it, since
    // m_Model has already been cleared.
    sharedThread.DropPosted();
}

// A side with no channels takes the other side's count, and no channels on either side gives 2 and
// 2. For example, 0 inputs and 2 outputs give 2 and 2, and 1 input with 0 outputs gives 1 and 1.
TEST(StemChannelCountsTest, ASideWithoutChannelsTakesTheOthersAndNoneGivesStereo)
{
    const struct
    {
        int inputs, outputs;
        unsigned stemInputs, stemOutputs;
    } cases[] = {{0, 2, 2, 2}, {1, 0, 1, 1}, {0, 0, 2, 2}, {2, 6, 2, 6}, {8, 1, 8, 1}};
    for (const auto& c : cases) {
        const DSP::CProcessInfo info(c.inputs, c.outputs);
        // The starting value 99 shows that both outputs are written in every case.
        unsigned inputs = 99, outputs = 99;
        GetStemChannelCounts(info, inputs, outputs);
        EXPECT_EQ(inputs, c.stemInputs) << c.inputs << " " << c.outputs;
        EXPECT_EQ(outputs, c.stemOutputs) << c.inputs << " " << c.outputs;
    }
}

// The analyser's own model document, loaded by the plug-in model on its worker thread through the
// module's loader, sees the analyser's curves.
TEST(PluginModelDocumentTest, TheAnalysersModelDocumentSeesItsCurves)
{
    using CConfig = TAudioPluginConfig<CAudioPluginDllFilePaths>;
    TestSupport::CScratchFolder scratch;
    // The document goes into the data folder next to the plug-in folder given to CConfig below,
    // where the plug-in model loader finds it.
    scratch.Write("Plugins/Orvane data/Model/model.model",
                  "<MODEL id='analysis'>"
                  "<CURVE id='copy'/>"
                  "<CURVE_LINK from='dsp.output_curve0' to='copy'/>"
                  "<PARAM id='channels' max='64' default='$PLUGIN_AUDIO_INPUTS_COUNT$' persistent='true'/>"
                  "<PARAM id='mode' max='10' persistent='true'/>"
                  "<PARAM_LINK from='dsp.input12' to='mode'/>"
                  "</MODEL>");
    CConfig config((scratch.GetPath() + "/Plugins/Orvane").c_str(), (scratch.GetPath() + "/Preferences").c_str());
    CPluginSkinLoader skinLoader;
    // The plug-in model loader is given the plug-in's skin loader, which publishes the dsp names
    // the document links to.
    SkinEngine::CPluginModelLoader loader(&skinLoader);
    {
        CAudioPluginInternalsBase internals(new ::PluginsFilters::COrvaneMulti(), 50.0, nullptr, nullptr, &config,
                                            &loader);
        // As the host binding does: the analyser's collection of output parameters is empty, not absent.
        Zephal::Testing::CHostInputParams inputs(internals.GetInputParamInfos());
        Zephal::Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
        internals.OnHostInitialized(&inputs, &outputs);
        // After host initialisation, the plug-in model holds the document it loaded, named by the
        // MODEL id "analysis".
        IPluginSkinModel* model = internals.GetPluginModel().GetPluginSkinModel();
        ASSERT_NE(model, nullptr) << "the document failed to load";
        EXPECT_STREQ(model->GetName(), "analysis");
        internals.DetachGUI();
    }
    // Without the plug-in's skin loader the same document names objects nobody publishes.
    SkinEngine::CPluginModelLoader plainLoader;
    CAudioPluginInternalsBase internals(new ::PluginsFilters::COrvaneMulti(), 50.0, nullptr, nullptr, &config,
                                        &plainLoader);
    Zephal::Testing::CHostInputParams inputs(internals.GetInputParamInfos());
    Zephal::Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
    internals.OnHostInitialized(&inputs, &outputs);
    // With the plain loader, nothing publishes "dsp.output_curve0" or "dsp.input12", so no plug-in
    // skin model is kept.
    EXPECT_EQ(internals.GetPluginModel().GetPluginSkinModel(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::Plugin
