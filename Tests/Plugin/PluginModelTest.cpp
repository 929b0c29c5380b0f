/*
 * Tests how the plug-in internals load the model documents "Model/shared.model" and
 * "Model/model.model" through a fake loader on a worker thread that instances share. It covers how
 * the loaded models are wired to the instance and its window, how the model's state travels inside
 * the plug-in state, and how models and the worker are released. The fixture writes document text
 * that the fake loader interprets, reads back the instance's fake model, and serialises the
 * internals to text. TearDown then requires that no worker use, worker thread or live model
 * remains, so every test must let go of all its instances first.
 */
#include "Core/XmlDataObject.h"
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/AudioPluginModel.h"

#include "Support/EventRecorders.h"
#include "support/InternalsFixture.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;
using Serialization::CXmlDataObject;
using Testing::CFakeSkinModel;

class PluginModelTest : public Testing::InternalsFixture
{
protected:
    void WriteModel(const std::string& text)
    {
        Testing::WriteTextFile(m_Environment.DataFile("Model/model.model"), text);
    }
    void WriteShared(const std::string& text)
    {
        Testing::WriteTextFile(m_Environment.DataFile("Model/shared.model"), text);
    }
    // The cast assumes the loader produced a CFakeSkinModel, which holds for the fake loader.
    static CFakeSkinModel* PluginModelOf(CInstance& instance)
    {
        return static_cast<CFakeSkinModel*>(instance.internals->GetPluginModel().GetPluginSkinModel());
    }
    static std::string Saved(CAudioPluginInternalsBase& internals)
    {
        CXmlDataObject data("Preset");
        internals.Serialize(data);
        char* text = nullptr;
        data.SaveToMemory(text);
        const std::string saved(text);
        delete[] text;
        return saved;
    }

    void TearDown() override
    {
        // Runs after the test body, when its local instances have already been destroyed.
        EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 0);
        EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
        EXPECT_EQ(m_ModelLoader.journal->alive.load(), 0);
    }
};

TEST_F(PluginModelTest, WithoutAModelFolderNoWorkerThreadEverExists)
{
    auto instance = NewInstance();
    instance->Initialise();
    // With no model documents, initialising never starts the worker and both models stay null.
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
    EXPECT_EQ(instance->internals->GetPluginModel().GetPluginSkinModel(), nullptr);
    EXPECT_EQ(instance->internals->GetPluginModel().GetSharedSkinModel(), nullptr);
    // The connections still point at the instance's plug-in model even though no model was loaded.
    EXPECT_EQ(instance->internals->GetConnections().GetPluginModel(), &instance->internals->GetPluginModel());
    // Without a model the state holds an empty model element.
    EXPECT_NE(Saved(*instance->internals).find("<model />"), std::string::npos) << Saved(*instance->internals);
    CXmlDataObject state("Preset");
    const std::string text = "<Preset><model><model><state><value>3</value></state></model></model></Preset>";
    ASSERT_TRUE(state.LoadFromMemory(text.c_str(), int(text.size())));
    // A stored model state is still read without error when no model exists to take it.
    EXPECT_TRUE(instance->internals->DeSerialize(state));
    instance.reset();
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
    EXPECT_TRUE(m_ModelLoader.journal->loadedPaths.empty());
}

TEST_F(PluginModelTest, TheModelIsLoadedOnTheWorkerWithTheInstancesObjects)
{
    WriteShared("Shared");
    WriteModel("Analysis");
    auto instance = NewInstance();
    // Constructing an instance starts no worker. Initialise does.
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
    instance->Initialise();
    EXPECT_TRUE(CAudioPluginModel::HasWorkerThread());
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 1);
    // The load ran on a thread other than the test thread.
    EXPECT_NE(m_ModelLoader.journal->loaderThread, std::this_thread::get_id());
    // The shared document is loaded first, so the plug-in model can be handed the shared model as
    // its other model, as the check further down confirms.
    EXPECT_EQ(m_ModelLoader.journal->loadedPaths,
              (std::vector<std::string>{m_Environment.DataFile("Model/shared.model"),
                                        m_Environment.DataFile("Model/model.model")}));

    CFakeSkinModel* model = PluginModelOf(*instance);
    ASSERT_NE(model, nullptr);
    IPluginSkinModel* shared = instance->internals->GetPluginModel().GetSharedSkinModel();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(model->GetOther(), shared);
    // The model sees the instance's objects through the model's own copy of the record.
    ASSERT_NE(model->GetConnections(), nullptr);
    EXPECT_EQ(model->GetConnections()->GetOutputCurves(), &instance->internals->GetOutputCurves());
    EXPECT_EQ(model->GetConnections()->GetInputParams(), instance->inputs.get());
    // The shared model is given no connections record.
    EXPECT_EQ(static_cast<CFakeSkinModel*>(shared)->GetConnections(), nullptr);
    // The window got the record after the model was loaded.
    EXPECT_EQ(instance->gui->calls, (std::vector<std::string>{"connect"}));
}

TEST_F(PluginModelTest, TheModelsChangesAreRelayedAndItsStateTravelsWithThePluginState)
{
    WriteModel("Analysis");
    auto source = NewInstance();
    source->Initialise();
    TestSupport::CEventSequence events;
    events.Listen(source->internals->GetPluginModel().GetModelStateChangedEvent(), "state");
    events.Listen(source->internals->GetPluginModel().GetModelChangeEvent(), "change");
    CFakeSkinModel* model = PluginModelOf(*source);
    ASSERT_NE(model, nullptr);
    // Changes happen on the worker thread, where the model lives.
    System::IThreadInvoker& worker = *Core::TSingletonInstance<CPluginModelWorker>::GetInstance();
    class CChange : public Core::ICommand
    {
    public:
        explicit CChange(CFakeSkinModel* model) : m_Model(model) {}
        void Execute() override { m_Model->Change(2.5f); }

    private:
        CFakeSkinModel* m_Model;
    } change(model);
    // The command runs on the worker, and the events are checked as soon as Send returns.
    worker.Send(&change, false);
    // The change event comes before the state-changed event.
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"change", "state"}));

    const std::string saved = Saved(*source->internals);
    // The model's state is stored under an element named after the document, here Analysis.
    EXPECT_NE(saved.find("<model><Analysis><state><value>2.5</value></state></Analysis></model>"), std::string::npos)
        << saved;

    auto target = NewInstance();
    target->Initialise();
    CXmlDataObject state("Preset");
    ASSERT_TRUE(state.LoadFromMemory(saved.c_str(), int(saved.size())));
    EXPECT_TRUE(target->internals->DeSerialize(state));
    // The target's own model takes the stored value.
    EXPECT_EQ(PluginModelOf(*target)->GetValue(), 2.5f);
    // Both instances hold one worker use each.
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 2);
}

TEST_F(PluginModelTest, TwoInstancesShareOneSharedModelUntilTheLastGoes)
{
    WriteShared("Shared");
    auto first = NewInstance();
    auto second = NewInstance();
    first->Initialise();
    second->Initialise();
    const std::string sharedPath = m_Environment.DataFile("Model/shared.model");
    // Two instances cause only one load of the shared document.
    EXPECT_EQ(m_ModelLoader.journal->CountLoads(sharedPath), 1);
    IPluginSkinModel* shared = first->internals->GetPluginModel().GetSharedSkinModel();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(second->internals->GetPluginModel().GetSharedSkinModel(), shared);
    // No model.model file exists, so there is a shared model but no plug-in model.
    EXPECT_EQ(first->internals->GetPluginModel().GetPluginSkinModel(), nullptr);

    first.reset();
    // The shared model outlives the first instance because the second still uses it.
    EXPECT_EQ(m_ModelLoader.journal->alive.load(), 1);
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 1);
    second.reset();
    EXPECT_EQ(m_ModelLoader.journal->alive.load(), 0);
    // Models are deleted on the worker thread, never on the test thread.
    EXPECT_EQ(m_ModelLoader.journal->deletedOffTheWorker.load(), 0);
}

TEST_F(PluginModelTest, ADocumentWithErrorsLeavesNoModelButHoldsTheWorkerUntilDestruction)
{
    // The loader creates a model for this text but drops it because of the error. The instance
    // still holds a worker use until it is destroyed.
    WriteModel("Broken\nerror");
    auto instance = NewInstance();
    instance->Initialise();
    EXPECT_EQ(instance->internals->GetPluginModel().GetPluginSkinModel(), nullptr);
    EXPECT_EQ(m_ModelLoader.journal->created.load(), 1);
    EXPECT_EQ(m_ModelLoader.journal->alive.load(), 0);
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 1);
    EXPECT_NE(Saved(*instance->internals).find("<model />"), std::string::npos);

    // A load that throws also leaves no model and still counts as a worker use.
    WriteModel("throw");
    auto throwing = NewInstance();
    throwing->Initialise();
    EXPECT_EQ(throwing->internals->GetPluginModel().GetPluginSkinModel(), nullptr);
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 2);
}

TEST_F(PluginModelTest, DetachingUnloadsButTheWorkerStopsOnlyWithTheLastModel)
{
    WriteShared("Shared");
    WriteModel("Analysis");
    auto instance = NewInstance();
    instance->Initialise();
    EXPECT_EQ(m_ModelLoader.journal->alive.load(), 2);
    // Detaching disconnects the window and unloads both models, yet the worker keeps running with
    // this instance's one use until the instance is destroyed.
    instance->internals->DetachGUI();
    EXPECT_EQ(instance->gui->calls, (std::vector<std::string>{"connect", "disconnect"}));
    EXPECT_EQ(m_ModelLoader.journal->alive.load(), 0);
    EXPECT_EQ(instance->internals->GetPluginModel().GetPluginSkinModel(), nullptr);
    EXPECT_TRUE(CAudioPluginModel::HasWorkerThread());
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 1);
    instance.reset();
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
}

TEST_F(PluginModelTest, WithoutALoaderTheDocumentsAreNotRead)
{
    WriteModel("Analysis");
    // Built without a loader, so the model document is never read and no worker starts.
    CAudioPluginInternalsBase internals(new Testing::CFakeFilter(Testing::CFakeFilter::CShape()), 50.0, nullptr,
                                        nullptr, &m_Environment.Config());
    Testing::CHostInputParams inputs(internals.GetInputParamInfos());
    Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
    internals.OnHostInitialized(&inputs, &outputs);
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
    EXPECT_EQ(internals.GetPluginModel().GetPluginSkinModel(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
