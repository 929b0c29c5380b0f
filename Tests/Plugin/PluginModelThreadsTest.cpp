// Plug-in instances with model documents created, initialised and destroyed on several threads at
// once: the worker thread's user count stays exact, the shared model is loaded once per run of
// users, and the worker exists exactly while a model holds a use of it; the last release joins it
// (ThreadSanitizer).
#include "Plugin/AudioPluginInternals.h"
#include "Plugin/AudioPluginModel.h"

#include "support/FakeFilter.h"
#include "support/FakeModelLoader.h"
#include "support/HostParams.h"
#include "support/PluginEnvironment.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

// Counts, from the worker thread itself, that the thread has finished: armed by the first load on a
// thread, its thread-local mark runs as that thread exits, so the count is up by the time a join of
// the thread returns.
class CThreadEndMark
{
public:
    void Arm(std::atomic<int>* ended) { m_Ended = ended; }
    ~CThreadEndMark()
    {
        if (m_Ended)
            ++*m_Ended;
    }

private:
    std::atomic<int>* m_Ended = nullptr;
};

thread_local CThreadEndMark t_EndMark;

class CEndMarkingLoader : public Testing::CFakeModelLoader
{
public:
    std::unique_ptr<IPluginSkinModel> LoadModel(const char* path, System::ITimerProvider& timers,
                                                System::IThreadInvoker& invoker,
                                                const IPluginGUIConnections* connections, IPluginSkinModel* otherModel,
                                                Core::IMessageLog& log) override
    {
        t_EndMark.Arm(&m_EndedThreads);
        return CFakeModelLoader::LoadModel(path, timers, invoker, connections, otherModel, log);
    }

    std::atomic<int> m_EndedThreads{0};
};

// An instance over the fake filter, initialised by its host.
struct CInitialisedInstance
{
    CInitialisedInstance(Testing::CTestConfig& config, IPluginModelLoader& loader)
        : internals(new Testing::CFakeFilter(Testing::CFakeFilter::CShape()), 50.0, nullptr, nullptr, &config, &loader),
          inputs(internals.GetInputParamInfos()), outputs(internals.GetOutputParamInfos())
    {
        internals.OnHostInitialized(&inputs, &outputs);
    }

    CAudioPluginInternalsBase internals;
    Testing::CHostInputParams inputs;
    Testing::CHostOutputParams outputs;
};

TEST(PluginModelThreadsTest, TheLastReleaseJoinsTheWorkerAndDetachingDoesNot)
{
    Testing::CPluginEnvironment environment;
    Testing::WriteTextFile(environment.DataFile("Model/model.model"), "Analysis");
    CEndMarkingLoader loader;
    auto first = std::make_unique<CInitialisedInstance>(environment.Config(), loader);
    auto last = std::make_unique<CInitialisedInstance>(environment.Config(), loader);
    first.reset();
    last->internals.DetachGUI();
    EXPECT_EQ(loader.m_EndedThreads.load(), 0);  // detached, but still a user: the worker runs on
    EXPECT_TRUE(CAudioPluginModel::HasWorkerThread());
    // Released from another thread than the one that started the worker.
    std::thread([&] { last.reset(); }).join();
    EXPECT_EQ(loader.m_EndedThreads.load(), 1);  // finished, not merely forgotten
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
}

TEST(PluginModelThreadsTest, InstancesComeAndGoOnSeveralThreadsAndTheCountStaysExact)
{
    Testing::CPluginEnvironment environment;
    Testing::WriteTextFile(environment.DataFile("Model/model.model"), "Analysis");
    Testing::WriteTextFile(environment.DataFile("Model/shared.model"), "Shared");
    Testing::CFakeModelLoader loader;
    Testing::CTestConfig& config = environment.Config();
    constexpr int kThreads = 4;
    constexpr int kRounds = 15;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                CInitialisedInstance instance(config, loader);
                CAudioPluginInternalsBase& internals = instance.internals;
                if (internals.GetPluginModel().GetPluginSkinModel() == nullptr ||
                    internals.GetPluginModel().GetSharedSkinModel() == nullptr)
                    ++wrong;
                // This instance holds a use: the worker exists and counts it.
                if (!CAudioPluginModel::HasWorkerThread() || CAudioPluginModel::GetWorkerUserCount() < 1)
                    ++wrong;
                internals.DetachGUI();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(CAudioPluginModel::GetWorkerUserCount(), 0);
    EXPECT_FALSE(CAudioPluginModel::HasWorkerThread());
    EXPECT_EQ(loader.journal->alive.load(), 0);
    EXPECT_EQ(loader.journal->deletedOffTheWorker.load(), 0);
    EXPECT_EQ(loader.journal->CountLoads(environment.DataFile("Model/model.model")), kThreads * kRounds);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
