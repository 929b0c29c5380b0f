/*
 * Tests the shared filter base through CToyGainFilter, whose counters show which base steps ran.
 * The fixture builds two input and two output channels of kBlock samples, with every input sample
 * at 0.5, and points a CProcessData at them. Each test then drives SetSampleRate, Process or
 * ProcessSilentInput. For silent input, a zero or negative tail skips the block and clears the
 * outputs, while a positive tail runs ceil(tail / kBlock) silent blocks. Clones, per-instance
 * empty outputs, CProcessInfo default names and CLegacyPresets copies are checked too.
 */
#include "DSP/BaseCoreDSPFilter.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/LegacyPresets.h"
#include "DSP/ParamsVariations.h"
#include "DSP/ProcessInfo.h"
#include "support/ToyFilters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace Zephal::Audio::DSP {
namespace {
namespace ZEPHAL_UNITY_ID {

using Testing::CToyGainFilter;
using Streams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

struct FilterFixture : ::testing::Test
{
    // Inputs hold 0.5 so that output copied from them can be told from output a skipped silent
    // block has cleared.
    FilterFixture() : inputs(2), outputs(2)
    {
        for (int c = 0; c < 2; ++c) {
            inputs.GetVector()[c].SetSize(kBlock);
            outputs.GetVector()[c].SetSize(kBlock);
            for (int k = 0; k < kBlock; ++k)
                inputs.GetVector()[c].GetData()[k] = 0.5f;
        }
        // data only points at the fixture's streams, which must outlive its use.
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.sampleCount = kBlock;
    }
    float Out(int c, int k) { return outputs.GetVector()[c].GetData()[k]; }

    static constexpr int kBlock = 100;
    CToyGainFilter filter;
    Streams inputs;
    Streams outputs;
    CProcessData data;
};

TEST_F(FilterFixture, SetSampleRateAppliesDefaultsResetsAndUpdatesOutputs)
{
    // With reset true, the first call applies the defaults: one parameter update setting gain to
    // 2, one reset and one output update.
    bool reset = true;
    filter.SetSampleRate(48000, reset);
    EXPECT_EQ(filter.GetSampleRate(), 48000);
    EXPECT_EQ(filter.updateCount, 1);
    EXPECT_EQ(filter.gain, 2.0f);
    EXPECT_EQ(filter.resetCount, 1);
    EXPECT_EQ(filter.outputUpdates, 1);

    reset = false;
    // With reset false the parameters are not updated again, but reset and output update still
    // run, bringing both counts to 2.
    filter.SetSampleRate(44100, reset);
    EXPECT_EQ(filter.updateCount, 1);
    EXPECT_EQ(filter.resetCount, 2);
    EXPECT_EQ(filter.outputUpdates, 2);
}

TEST_F(FilterFixture, ProcessRunsAudioAndPostProcessEvenWithoutStreams)
{
    // After one block, output channel 1 sample 3 holds 0.5, the input value.
    filter.Process(data);
    EXPECT_EQ(Out(1, 3), 0.5f);
    CProcessData empty = data;
    empty.outputs = nullptr;
    // With outputs null only the post-process step runs again: processAudioCount stays 1 while
    // postProcessCount reaches 2.
    filter.Process(empty);
    EXPECT_EQ(filter.processAudioCount, 1);
    EXPECT_EQ(filter.postProcessCount, 2);
}

TEST_F(FilterFixture, ZeroTailSkipsFirstSilentBlockAndClearsOutputs)
{
    filter.Process(data);
    // With a zero tail the first silent block is skipped at once: the call returns false, skipped
    // counts kBlock samples, the outputs are zeroed and ProcessAudio is not called again.
    EXPECT_FALSE(filter.ProcessSilentInput(data));
    EXPECT_EQ(filter.skipped, kBlock);
    EXPECT_EQ(Out(0, 0), 0.0f);
    EXPECT_EQ(filter.processAudioCount, 1);
}

TEST_F(FilterFixture, TailProcessesCeilTailOverBlockSilentBlocksAndSoundRestartsCount)
{
    filter.tailLength = 250;  // ceil(250 / 100) = 3 blocks
    // Two rounds show that a sounding block restarts the count: each round processes 3 silent
    // blocks before ProcessSilentInput returns false.
    for (int round = 0; round < 2; ++round) {
        filter.Process(data);
        int processed = 0;
        while (filter.ProcessSilentInput(data))
            ++processed;
        EXPECT_EQ(processed, 3);
        EXPECT_TRUE(filter.lastInputsWereSilent);
    }
    // Post-process ran once per sounding block (2) and once per processed silent block (3 per
    // round, 6 in all).
    EXPECT_EQ(filter.postProcessCount, 2 + 6);
}

TEST_F(FilterFixture, NegativeTailSkipsEverySilentBlock)
{
    filter.tailLength = -5;
    // A negative tail acts like zero: the first silent block is already skipped.
    EXPECT_FALSE(filter.ProcessSilentInput(data));
}

TEST_F(FilterFixture, NullOutputsInSilentInputChangeNothing)
{
    CProcessData noOutputs = data;
    noOutputs.outputs = nullptr;
    // With outputs null nothing is skipped or cleared, so skipped stays 0.
    EXPECT_FALSE(filter.ProcessSilentInput(noOutputs));
    EXPECT_EQ(filter.skipped, 0);
}

TEST_F(FilterFixture, SkippedSilentBlockStillTakesParametersFromVariations)
{
    // An empty variations list updates no parameter.
    CDynamicParamsVariations none(0, 1);
    data.variations = &none;
    filter.ProcessSilentInput(data);
    EXPECT_EQ(filter.updateCount, 0);
    // With 1 or 2 entries, the value set in entry 0 reaches the gain even though the block is
    // skipped: 4, then 5.
    for (int entries : {1, 2}) {
        CDynamicParamsVariations variations(entries, 1);
        data.variations = &variations;
        variations.GetAt(0).SetAt(0, 3.0f + entries);
        filter.ProcessSilentInput(data);
        EXPECT_EQ(filter.gain, 3.0f + entries);
    }
}

TEST_F(FilterFixture, CloneCopiesDescriptions)
{
    // The clone is owned here; it has one input parameter named Gain and a latency of 0.
    std::unique_ptr<IFilter> copy(filter.Clone());
    ASSERT_EQ(copy->GetInputParamInfos().GetCount(), 1);
    EXPECT_STREQ(copy->GetInputParamInfos().GetAt(0).GetName(), "Gain");
    EXPECT_EQ(copy->GetLatency(), 0);
}

TEST_F(FilterFixture, FilterWithoutOutputsReportsEmptyOutputs)
{
    // A filter without outputs returns empty collections, and SetAt on the empty values adds
    // nothing.
    EXPECT_EQ(filter.GetOutputParamValues().GetCount(), 0);
    filter.GetOutputParamValues().SetAt(0, 5.0f);
    EXPECT_EQ(filter.GetOutputParamValues().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputStrings().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputCurves().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputCurvesDirty().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputSurfaces().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputSurfacesDirty().GetCount(), 0);
    EXPECT_EQ(filter.GetLegacyPresets().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputCurveInfos().GetCount(), 0);
    EXPECT_EQ(filter.GetOutputDataSync(), nullptr);
}

// Instances run on different threads: not one output object may be shared between two of them.
TEST_F(FilterFixture, EveryInstanceHasItsOwnEmptyOutputs)
{
    CToyGainFilter other;
    // Compares the addresses that the same getter returns for the two instances; true when they
    // differ.
    const auto ownedApart = [&](auto get) { return static_cast<const void*>(&get(filter)) != &get(other); };
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetOutputParamValues(); }));
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetOutputStrings(); }));
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetOutputCurves(); }));
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetOutputCurvesDirty(); }));
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetOutputSurfaces(); }));
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetOutputSurfacesDirty(); }));
    EXPECT_TRUE(ownedApart([](IFilter & f) -> auto& { return f.GetLegacyPresets(); }));
    std::unique_ptr<IFilter> copy(filter.Clone());
    // A clone also gets its own output curves.
    EXPECT_NE(&copy->GetOutputCurves(), &filter.GetOutputCurves());
}

TEST(ProcessInfoTest, NamesDefaultToInAndOutOrComeFromArrays)
{
    // Input names come from the given array; with 0 outputs and a null array there are no outputs.
    const CInputInfo named[2] = {CInputInfo("Left", "l"), CInputInfo("Right", "r")};
    const CProcessInfo info(2, 0, named, nullptr);
    ASSERT_EQ(info.GetInputInfos().GetCount(), 2);
    EXPECT_STREQ(info.GetInputInfos().GetAt(1).GetName(), "Right");
    EXPECT_EQ(info.GetOutputInfos().GetCount(), 0);

    // Without arrays, every input is named In and every output Out, with an empty description.
    const CProcessInfo plain(1, 3);
    EXPECT_STREQ(plain.GetInputInfos().GetAt(0).GetName(), "In");
    EXPECT_STREQ(plain.GetOutputInfos().GetAt(2).GetName(), "Out");
    EXPECT_STREQ(plain.GetOutputInfos().GetAt(2).GetDescription(), "");
}

TEST(LegacyPresetsTest, EmptyListsAndOwnedCopies)
{
    const float values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    auto source = std::make_unique<CLegacyPreset>(0, "Bright", nullptr, 12, values);
    // A zero count or a null array gives an empty list.
    EXPECT_EQ(CLegacyPresets(0, nullptr).GetCount(), 0);
    EXPECT_EQ(CLegacyPresets(3, nullptr).GetCount(), 0);
    EXPECT_EQ(CLegacyPresets(0, source.get()).GetCount(), 0);

    CLegacyPresets list(1, source.get());
    // The source is deleted before reading, so the list must hold its own copy of the name and the
    // 12 values.
    source.reset();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_STREQ(list.GetAt(0)->GetName(), "Bright");
    EXPECT_EQ(list.GetAt(0)->GetSecondText(), nullptr);
    ASSERT_EQ(list.GetAt(0)->GetValues().GetCount(), 12);
    EXPECT_EQ(list.GetAt(0)->GetValues().GetAt(11), 12.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Audio::DSP
