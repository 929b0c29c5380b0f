// Plug-in instances with model documents created, initialised and destroyed on several threads at
// once: the worker thread's user count stays exact, the shared model is loaded once per run of
// users, and the worker exists exactly while a model holds a use of it (ThreadSanitizer).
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

using namespace Zephal;
using namespace Zephal::Audio::Plugin;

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
                CAudioPluginInternalsBase internals(new Testing::CFakeFilter(Testing::CFakeFilter::CShape()), 50.0,
                                                    nullptr, nullptr, &config, &loader);
                Testing::CHostInputParams inputs(internals.GetInputParamInfos());
                Testing::CHostOutputParams outputs(internals.GetOutputParamInfos());
                internals.OnHostInitialized(&inputs, &outputs);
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

}  // namespace
