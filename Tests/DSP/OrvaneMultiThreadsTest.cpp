// Two analyser instances with different settings, each processing on a thread of its own, as a host
// runs one instance per track: neither may touch the other's state or any state shared by the
// process. Each must give bit for bit the curves it gives when it runs alone.
#include "DSP/DynamicAudioStream.h"
#include "DSP/OrvaneMulti.h"
#include "DSP/ParamsVariations.h"

#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <barrier>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using PluginsFilters::COrvaneMulti;
using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;

// One track: its sample rate, a value for each parameter, the tone frequencies for the left and
// right inputs, and the samples per block.
struct CSettings
{
    double rate;
    float values[COrvaneMulti::kParamCount];
    double leftHz, rightHz;
    int block;
};

// The two tracks differ in sample rate, parameters, tones and block size, so each thread has
// different work. Both blocks last 10 ms: 512 / 44100 and 480 / 48000.
const CSettings kTracks[] = {
    {44100, {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0}, 1000, 5000, 512},
    {48000, {10, 200, 20, 100, 3, -90, 30, 3, 6, 0, 0, 2}, 300, 7000, 480},
};

// Every output curve sampled at fixed frequencies after each output update.
std::vector<float> RunTrack(const CSettings& track)
{
    COrvaneMulti filter;
    bool reset = true;
    filter.SetSampleRate(track.rate, reset);
    // A single variation entry holds every parameter for the whole run.
    Audio::DSP::CDynamicParamsVariations variations(1, COrvaneMulti::kParamCount);
    for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
        variations.GetAt(0).SetAt(i, track.values[i]);
    // There are two input channels and no output streams, so the results come only from the output
    // curves and counts read below.
    Streams inputs(2), outputs(0);
    // data holds the streams and variations by address, so refilling the inputs each block reaches
    // the filter without rebuilding data.
    const Audio::DSP::CProcessData data{&inputs, &outputs, track.block, &variations, nullptr};
    std::vector<float> seen;
    for (int b = 0; b < 400; ++b) {
        for (int c = 0; c < 2; ++c) {
            const double hz = c == 0 ? track.leftHz : track.rightHz;
            inputs.GetVector()[c].SetSize(track.block);
            for (int k = 0; k < track.block; ++k) {
                // Time comes from the absolute sample index, so each sine runs on across block
                // edges. For example, block 1, sample 0 at 44100 Hz gives t = 512 / 44100.
                const double t = double(b * track.block + k) / track.rate;
                inputs.GetVector()[c].GetData()[k] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * t));
            }
        }
        // Blocks 49, 99 and so on take the silent path, 8 of the 400 blocks.
        if (b % 50 == 49)
            filter.ProcessSilentInput(data);
        else
            filter.Process(data);
        // Outputs are read every second block, 200 times in all. Each read appends four samples
        // per curve plus the two counts.
        if (b % 2 == 1) {
            filter.UpdateOutputs();
            for (int i = 0; i < COrvaneMulti::kCurveCount; ++i)
                for (float hz : {50.0f, 1000.0f, 5000.0f, 12000.0f})
                    seen.push_back(filter.GetOutputCurves().GetAt(i).Evaluate(hz));
            seen.push_back(static_cast<float>(filter.GetOutputParamValues().GetCount()));
            seen.push_back(static_cast<float>(filter.GetOutputSurfacesDirty().GetCount()));
        }
    }
    return seen;
}

// The reference runs come first, one track at a time on this thread. Then three rounds run both
// tracks at once. Comparing bit patterns makes NaNs match each other and tells 0 from -0.
TEST(OrvaneMultiThreadsTest, InstancesOnTwoThreadsGiveWhatEachGivesAlone)
{
    std::vector<float> alone[2];
    for (int t = 0; t < 2; ++t)
        alone[t] = RunTrack(kTracks[t]);
    for (int round = 0; round < 3; ++round) {
        std::vector<float> together[2];
        std::thread first([&] { together[0] = RunTrack(kTracks[0]); });
        std::thread second([&] { together[1] = RunTrack(kTracks[1]); });
        first.join();
        second.join();
        for (int t = 0; t < 2; ++t) {
            // ASSERT stops the test at the first mismatch, so a broken round doesn't flood the
            // log.
            ASSERT_EQ(together[t].size(), alone[t].size());
            for (size_t i = 0; i < alone[t].size(); ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(together[t][i]), std::bit_cast<uint32_t>(alone[t][i]))
                    << "track " << t << " value " << i;
        }
    }
}

// Each instance's audio thread changes Precision, Speed and the stereo mode in the middle of the
// stream while the other instance runs: once the sample rate has sized them, neither allocates.
TEST(OrvaneMultiThreadsTest, SettingChangesInTheStreamAllocateNothingOnEitherThread)
{
    // Each instance owns its filter, parameters and streams, so the two threads share no object.
    struct CInstance
    {
        COrvaneMulti filter;
        Audio::DSP::CDynamicParamsVariations variations{1, COrvaneMulti::kParamCount};
        Streams inputs{2};
        Streams outputs{0};
    };
    struct CChange
    {
        float precision, speed, stereoMode;
    };
    // Each change is applied for 60 blocks, and the list moves the three settings both up and
    // down.
    const CChange changes[] = {{10, 200, 0}, {1, 0, 1}, {7, 50, 2}, {10, 0, 0}, {3, 200, 2}};
    CInstance instances[2];
    for (int t = 0; t < 2; ++t) {
        const CSettings& track = kTracks[t];
        bool reset = true;
        instances[t].filter.SetSampleRate(track.rate, reset);
        for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
            instances[t].variations.GetAt(0).SetAt(i, track.values[i]);
        // The inputs are sized and filled here, before either thread starts, so SetSize falls
        // outside the counted window.
        for (int c = 0; c < 2; ++c) {
            instances[t].inputs.GetVector()[c].SetSize(track.block);
            for (int k = 0; k < track.block; ++k)
                instances[t].inputs.GetVector()[c].GetData()[k] = 0.25f * static_cast<float>(std::sin(0.01 * k));
        }
    }
    // play runs 5 changes × 60 blocks = 300 blocks, with every 20th block silent and outputs
    // updated every second block.
    const auto play = [&](int t) {
        CInstance& instance = instances[t];
        const Audio::DSP::CProcessData data{&instance.inputs, &instance.outputs, kTracks[t].block, &instance.variations,
                                            nullptr};
        for (const CChange& change : changes) {
            auto& values = instance.variations.GetAt(0);
            values.SetAt(COrvaneMulti::kPrecision, change.precision);
            values.SetAt(COrvaneMulti::kSpeed, change.speed);
            values.SetAt(COrvaneMulti::kStereoMode, change.stereoMode);
            for (int b = 0; b < 60; ++b) {
                if (b % 20 == 19)
                    instance.filter.ProcessSilentInput(data);
                else
                    instance.filter.Process(data);
                if (b % 2 == 1)
                    instance.filter.UpdateOutputs();
            }
        }
    };
    // Each barrier counts three: the two audio threads and this thread. The count is read before
    // this thread releases start and after finish has gathered both threads, so thread creation
    // and join lie outside the window.
    std::barrier start(3);
    std::barrier finish(3);
    const auto audioThread = [&](int t) {
        start.arrive_and_wait();
        play(t);
        finish.arrive_and_wait();
    };
    std::thread first(audioThread, 0);
    std::thread second(audioThread, 1);
    const int64_t before = TestSupport::GetAllocationCount();
    start.arrive_and_wait();
    finish.arrive_and_wait();
    const int64_t after = TestSupport::GetAllocationCount();
    first.join();
    second.join();
    // Equal counts mean the counter saw no allocation while both instances were playing.
    EXPECT_EQ(after, before);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
