// The table of shared argument mappings under windows drawn on several threads at once: each thread
// maps, holds and drops mappings over its own configurations, some alike across threads and some
// not, and every mapping it gets is its own configuration's.
#include "Widgets/Curves/ArgumentMapping.h"

#include "DataModel/ParamInfo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Zephal::DataModel::GUIWidgets {
namespace {
namespace ZEPHAL_UNITY_ID {

TEST(ArgumentMappingThreads, ThreadsMappingAlikeAndDifferentAxesEachGetTheirOwnConfigurationsMapping)
{
    constexpr int kThreads = 4, kRounds = 300;
    std::atomic<int> wrong{0};
    const auto run = [&wrong](int thread) {
        Objects::CParamInfo info{Objects::kParamReal, 10.0f, 22000.0f, 10.0f, "Frequency", "", nullptr, nullptr, 0};
        Controls::CParamViewerConfig config{info};
        config.SetLogScale(true);
        std::vector<std::shared_ptr<const CMappedArguments>> held;
        for (int round = 0; round < kRounds; ++round) {
            // Half the rounds alike on every thread, the others zoomed by thread.
            config.SetZoom(round % 2 == 0 ? 1.0f : 1.0f + float(thread + 1) * 0.25f);
            const int length = 64 + round % 3;
            const CArgumentSampling sampling{length, length, 1.0f, false, true};
            auto mapped = MapArguments(config, sampling);
            const std::size_t last = mapped->arguments.size() - 1;
            if (mapped->arguments.size() != std::size_t(length) ||
                mapped->arguments[last] != config.PositionToValue(mapped->pixels[last] * (1.0f / float(length - 1))))
                wrong.fetch_add(1);
            held.push_back(std::move(mapped));
            if (held.size() > 5)
                held.erase(held.begin());
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(run, t);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::DataModel::GUIWidgets
