/*
 * Slow parameterised test of COrvaneMulti over sixteen pairs of sample rate and block length,
 * driving the filter as the render path does. Each block goes through CFilterBypassManager with
 * the default parameter values as a single variation. COutputDataSync counts samples at a 50 Hz
 * refresh and decides when UpdateOutputs publishes the curves. After 0.15 s of input, the test
 * checks the number of publications and that the left analyser's instant curve peaks near the 1
 * kHz input while the silent right analyser reads -200.
 */
#include "DSP/DynamicAudioStream.h"
#include "DSP/FilterBypassManager.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using PluginsFilters::COrvaneMulti;
using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;

struct GridCase
{
    double rate;
    int block;
};

class OrvaneMultiGrid : public ::testing::TestWithParam<GridCase>
{
};

// Every supported rate and block length: a 1 kHz left channel peaks at 1 kHz, the silent right one
// stays at the floor, and outputs are published at the paced rate.
TEST_P(OrvaneMultiGrid, PeakFollowsTheSignal)
{
    const auto [rate, block] = GetParam();
    COrvaneMulti filter;
    Audio::DSP::CFilterBypassManager manager;
    Audio::DSP::COutputDataSync sync;
    Audio::DSP::CDynamicParamsVariations variations(1, COrvaneMulti::kParamCount);
    // Each parameter's default, in the order the filter declares them.
    const float defaults[COrvaneMulti::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
        variations.GetAt(0).SetAt(i, defaults[i]);
    bool reset = true;
    filter.SetSampleRate(rate, reset);
    manager.SetSampleRate(rate);
    manager.SetRampDuration(10);
    // At a 50 Hz refresh, an update is due every rate / 50 samples, for example 882 at 44100 Hz.
    sync.SetRefreshRate(50);
    sync.SetSampleRate(rate);
    Streams inputs(2), outputs(0);
    // 0.15 s is 6615 samples at 44100 Hz. Every block is full length, so the last block may run
    // past the total.
    const long total = std::lround(0.15 * rate);
    int updates = 0;
    for (long done = 0; done < total; done += block) {
        for (int c = 0; c < 2; ++c) {
            inputs.GetVector()[c].SetSize(block);
            float* samples = inputs.GetVector()[c].GetData();
            for (int k = 0; k < block; ++k)
                samples[k] =
                    c == 1
                        ? 0.0f
                        : 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 1000.0 * double(done + k) / rate));
        }
        // The bypass manager, not the filter directly, receives the block, as in the render path,
        // with its 10 ms ramp.
        manager.Process(filter, Audio::DSP::CProcessData{&inputs, &outputs, block, &variations, nullptr});
        sync.AddSamples(block);
        if (sync.IsDataDue()) {
            filter.UpdateOutputs();
            sync.Reset();
            ++updates;
        }
    }
    const int threshold = static_cast<int>(rate / 50);
    // The number of blocks needed to reach the threshold, rounded up. At 44100 Hz with blocks of
    // 512, 882 samples need 2 blocks, so 6615 / 512 = 12 full blocks predict 1 + 11 / 2 = 6
    // updates. The tolerance of 1 absorbs the block that overshoots.
    const long blocksPerUpdate = (threshold + block - 1) / block;
    EXPECT_NEAR(updates, 1 + (total / block - 1) / blocksPerUpdate, 1);
    const Math::IFunction& left = filter.GetOutputCurves().GetAt(0);
    double best = 0;
    float level = -1e30f;
    // Scanning in 5 Hz steps keeps the first frequency that has the highest level.
    for (double hz = 20; hz < 20000; hz += 5) {
        const float value = left.Evaluate(static_cast<float>(hz));
        ASSERT_TRUE(std::isfinite(value));
        if (value > level) {
            level = value;
            best = hz;
        }
    }
    // The tolerance widens with the rate: 2 · 44100 / 512 + 50 ≈ 222 Hz at 44100 Hz and about 800
    // Hz at 192000 Hz.
    EXPECT_NEAR(best, 1000, 2.0 * rate / 512 + 50);
    // Curve 3 is the second analyser's instant spectrum; the silent right channel must read
    // exactly -200.
    EXPECT_EQ(filter.GetOutputCurves().GetAt(3).Evaluate(1000), -200.0f);
}

std::vector<GridCase> Cases()
{
    std::vector<GridCase> cases;
    // Four rates times four block lengths, from a single sample up to 4096 samples.
    for (double rate : {44100.0, 48000.0, 96000.0, 192000.0})
        for (int block : {1, 64, 512, 4096})
            cases.push_back({rate, block});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(RatesAndBlocks, OrvaneMultiGrid, ::testing::ValuesIn(Cases()));

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
