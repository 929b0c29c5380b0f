/*
 * Tests that a bypass manager crossfades between a two-channel toy filter's output and its dry
 * input when bypass is toggled, using the toy filter's doubling so that each output sample reveals
 * the mix weight. The fixture sets the filter's and the manager's sample rates and a 10 ms ramp,
 * then RunBlock builds a process-data record over its own streams and hands it to the manager. The
 * tests cover the ramp's step size and length, reversals, immediate switching, silent-input
 * processing and the absence of allocations once buffers are reserved.
 */
#include "DSP/FilterBypassManager.h"
#include "Support/AllocationCounter.h"
#include "support/ToyFilters.h"

#include <gtest/gtest.h>

namespace Zephal::Audio::DSP {
namespace {
namespace ZEPHAL_UNITY_ID {

using Testing::CToyGainFilter;
using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

// The toy filter doubles its input (default gain 2), so the mix weight can be read from the output.
struct BypassFixture : ::testing::Test
{
    BypassFixture() : inputs(2), outputs(2)
    {
        bool reset = true;
        filter.SetSampleRate(44100, reset);
        manager.SetSampleRate(44100);
        manager.SetRampDuration(10);
    }
    void RunBlock(int count, float value = 1.0f)
    {
        // Outputs are pre-filled with -7 so that any sample the manager fails to write stands out;
        // a value of zero takes the silent-input path instead of Process.
        for (int c = 0; c < 2; ++c) {
            inputs.GetVector()[c].SetSize(count);
            outputs.GetVector()[c].SetSize(count);
            for (int k = 0; k < count; ++k) {
                inputs.GetVector()[c].GetData()[k] = value;
                outputs.GetVector()[c].GetData()[k] = -7.0f;
            }
        }
        CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.sampleCount = count;
        if (value == 0.0f)
            manager.ProcessSilentInput(filter, data);
        else
            manager.Process(filter, data);
    }
    float Out(int c, int k) { return outputs.GetVector()[c].GetData()[k]; }

    CToyGainFilter filter;
    CFilterBypassManager manager;
    Streams inputs;
    Streams outputs;
};

TEST_F(BypassFixture, RampLastsTenMillisecondsInStepsOfOneOver441)
{
    // 10 ms at 44100 Hz is 441 samples, so each sample moves the gain by 1/441.
    EXPECT_FLOAT_EQ(manager.GetIncrement(), 1.0f / 441.0f);
    RunBlock(8);
    EXPECT_EQ(Out(0, 0), 2.0f);
    manager.SetBypass(true);
    EXPECT_TRUE(manager.IsRamping());
    RunBlock(100);
    // output = input + (filter - input) * gain = 1 + gain.
    EXPECT_FLOAT_EQ(Out(0, 0), 2.0f);
    EXPECT_NEAR(Out(1, 1), 1.0f + (1.0f - 1.0f / 441.0f), 1e-6);
    EXPECT_NEAR(Out(0, 99), 1.0f + (1.0f - 99.0f / 441.0f), 1e-5);
    // The first ramp block covered 100 of the 441 samples; four more blocks reach 500, and the
    // short-circuit keeps the count from rising on the check that ends the loop.
    int blocks = 0;
    while (manager.IsRamping() && blocks++ < 10)
        RunBlock(100);
    EXPECT_EQ(blocks, 4);
    EXPECT_EQ(manager.GetGain(), 0.0f);
    EXPECT_FALSE(manager.IsActive());
}

TEST_F(BypassFixture, ReversalMidRampContinuesFromCurrentGain)
{
    manager.SetBypass(true);
    RunBlock(200);
    const float reached = manager.GetGain();
    // After 200 samples the gain is 1 - 200/441, about 0.5465; the reverse ramp must climb from
    // there, not jump back to 1.
    EXPECT_NEAR(reached, 1.0f - 200.0f / 441.0f, 1e-4);
    manager.SetBypass(false);
    EXPECT_GT(manager.GetIncrement(), 0.0f);
    RunBlock(10);
    EXPECT_NEAR(Out(0, 0), 1.0f + reached, 1e-6);
    EXPECT_NEAR(manager.GetGain(), reached + 10.0f / 441.0f, 1e-4);
}

TEST_F(BypassFixture, BypassAndReleaseBeforeNextBlockEndsRampAtFullGain)
{
    manager.SetBypass(true);
    // Releasing bypass before any block runs leaves a ramp pending, but it finishes at full gain
    // within 16 samples.
    manager.SetBypass(false);
    EXPECT_TRUE(manager.IsActive());
    EXPECT_TRUE(manager.IsRamping());
    RunBlock(16);
    EXPECT_EQ(Out(0, 15), 2.0f);
    EXPECT_FALSE(manager.IsRamping());
}

TEST_F(BypassFixture, SameStateChangesNothingAndSampleRateEndsRamp)
{
    manager.SetBypass(true);
    RunBlock(50);
    const float gain = manager.GetGain();
    manager.SetBypass(true);
    EXPECT_EQ(manager.GetGain(), gain);
    EXPECT_TRUE(manager.IsRamping());
    // A rate change ends the ramp and settles the gain at the bypassed target of 0.
    manager.SetSampleRate(48000);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_EQ(manager.GetGain(), 0.0f);
}

// Set at once, each way, the state holds from the block's first sample and a later change still ramps.
TEST_F(BypassFixture, BypassSetAtOnceHoldsFromTheFirstSample)
{
    manager.SetBypassAtOnce(true);
    EXPECT_FALSE(manager.IsRamping());
    EXPECT_EQ(manager.GetGain(), 0.0f);
    RunBlock(16, 0.25f);
    EXPECT_EQ(Out(0, 0), 0.25f);  // the input, not a crossfade through the filter
    manager.SetBypassAtOnce(false);
    RunBlock(16, 0.25f);
    EXPECT_EQ(Out(1, 0), 0.5f);  // the filter's output at once
    manager.SetBypass(true);
    EXPECT_TRUE(manager.IsRamping());
    EXPECT_LT(manager.GetIncrement(), 0.0f);
}

TEST_F(BypassFixture, BypassedOutputEqualsInputAndFilterStillGetsSilentProcessing)
{
    filter.tailLength = 1 << 30;
    // With a rate of 0 the ramp has no length, so the bypass takes effect at once.
    manager.SetSampleRate(0);
    manager.SetRampDuration(10);
    manager.SetBypass(true);  // no ramp without a rate: immediate
    EXPECT_FALSE(manager.IsRamping());
    const int before = filter.processAudioCount;
    RunBlock(64, 0.25f);
    for (int k = 0; k < 64; ++k)
        ASSERT_EQ(Out(1, k), 0.25f);
    // Even while bypassed, the filter is run once per block and is fed silence, not the live
    // input.
    EXPECT_EQ(filter.processAudioCount, before + 1);
    EXPECT_TRUE(filter.lastInputsWereSilent);

    RunBlock(64, 0.0f);
    EXPECT_EQ(Out(0, 5), 0.0f);
    EXPECT_EQ(filter.processAudioCount, before + 2);
}

TEST_F(BypassFixture, CrossfadeInSilentProcessingUsesSilenceAsDry)
{
    filter.tailLength = 1 << 30;
    manager.SetBypass(true);
    // In silent processing the dry signal is silence and the toy filter's output of silence is
    // zero, so every crossfaded sample is 0.
    RunBlock(10, 0.0f);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Out(0, k), 0.0f);
    EXPECT_TRUE(manager.IsRamping());
}

// Reserved scratch buffers: ramps and bypassed blocks up to the reserved length allocate nothing.
TEST_F(BypassFixture, ReservedBlocksAllocateNothing)
{
    // Scratch buffers and stream lengths are set to 256 before the count starts, so each later
    // block stays at or below that length.
    manager.Reserve(filter, 256);
    for (int c = 0; c < 2; ++c) {
        inputs.GetVector()[c].SetSize(256);
        outputs.GetVector()[c].SetSize(256);
    }
    const int64_t before = TestSupport::GetAllocationCount();
    RunBlock(64);
    manager.SetBypass(true);
    RunBlock(256);
    RunBlock(256, 0.0f);
    RunBlock(100);
    manager.SetBypass(false);
    RunBlock(128, 0.0f);
    RunBlock(200);
    EXPECT_EQ(TestSupport::GetAllocationCount(), before);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::DSP
