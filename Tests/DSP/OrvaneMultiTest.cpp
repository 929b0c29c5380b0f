/*
 * Tests of the COrvaneMulti spectrum analyser filter: the parameter, curve and process
 * descriptions a host reads, and its behaviour when driven through CRig. CRig feeds sine blocks
 * through the bypass manager and publishes outputs at the sync's pace. The tests cover channel
 * peaks, the averaged and max curve combinations, dirty flags, stereo modes, peak reset edges,
 * when parameter values reach the analysers, strided input, missing streams, out-of-range values,
 * non-finite input, allocation after set-up, tail length and cloning. Tests that call
 * filter.Process directly bypass the manager and the sync, so they publish only when they call
 * UpdateOutputs themselves.
 */
#include "DSP/OrvaneMulti.h"
#include "DSP/AudioStreams.h"
#include "DSP/DynamicAudioStream.h"
#include "DSP/FilterBypassManager.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsValues.h"
#include "DSP/ParamsVariations.h"
#include "DataModel/CurveInfo.h"
#include "DataModel/ProductInfo.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal;
using Audio::DSP::CProcessData;
using PluginsFilters::COrvaneMulti;
using Streams = CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream>;

// The defaults listed in ParametersAsTheHostSeesThem, in parameter order.
const float kDefaults[COrvaneMulti::kParamCount] = {5, 100, 0, 300, 0, -120, 0, 0, 0, 0, 0, 0};

// Drives the filter as the plug-in's render path does: every block through the bypass manager with
// the parameter values as variations, outputs updated whenever the output-data sync says so.
struct CRig
{
    // Starts with one variation holding every default and two input streams. The output collection
    // stays empty, since the filter declares no outputs.
    explicit CRig(double rate = 44100) : variations(1, COrvaneMulti::kParamCount), inputs(2)
    {
        for (int i = 0; i < COrvaneMulti::kParamCount; ++i)
            variations.GetAt(0).SetAt(i, kDefaults[i]);
        // SetRate passes the rate to the filter, the bypass manager and the sync together, so
        // their sample counts stay consistent; it can also be called again mid-test to change the
        // rate.
        SetRate(rate);
        manager.SetRampDuration(10);
    }
    void SetRate(double newRate)
    {
        rate = newRate;
        bool reset = true;
        filter.SetSampleRate(rate, reset);
        manager.SetSampleRate(rate);
        sync.SetRefreshRate(50);
        sync.SetSampleRate(rate);
    }
    void Set(int param, float value) { variations.GetAt(0).SetAt(param, value); }

    // seconds of a sine of leftHz / rightHz (0 = silence) at the given amplitude.
    void Run(double seconds, double leftHz, double rightHz, int block = 512, float amplitude = 0.5f)
    {
        // The last block is shortened to what remains, so exactly the requested number of samples
        // is fed.
        const long total = std::lround(seconds * rate);
        for (long done = 0; done < total; done += block) {
            const int n = static_cast<int>(std::min<long>(block, total - done));
            for (int c = 0; c < 2; ++c) {
                const double hz = c == 0 ? leftHz : rightHz;
                inputs.GetVector()[c].SetSize(n);
                float* samples = inputs.GetVector()[c].GetData();
                for (int k = 0; k < n; ++k)
                    samples[k] = hz == 0 ? 0.0f
                                         : amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz *
                                                                                   double(phase + k) / rate));
            }
            phase += n;
            RunBlock(n);
        }
    }
    void RunBlock(int n)
    {
        CProcessData data;
        data.inputs = &inputs;
        data.outputs = &outputs;
        data.sampleCount = n;
        data.variations = &variations;
        manager.Process(filter, data);
        // The sync counts each block's samples; once it reports data due, the curves are published
        // and the count restarts. updates counts every publication.
        sync.AddSamples(n);
        if (sync.IsDataDue()) {
            filter.UpdateOutputs();
            sync.Reset();
            ++updates;
        }
    }
    const Math::IFunction& Curve(int i) { return filter.GetOutputCurves().GetAt(i); }
    // Scans 20 Hz to 19995 Hz in 5 Hz steps. The strict comparison keeps the lowest frequency
    // among equal levels.
    double PeakFrequency(int curve)
    {
        double best = 0;
        float level = -1e30f;
        for (double hz = 20; hz < 20000; hz += 5) {
            const float value = Curve(curve).Evaluate(static_cast<float>(hz));
            if (value > level) {
                level = value;
                best = hz;
            }
        }
        return best;
    }
    void ClearFlags()
    {
        for (int i = 0; i < COrvaneMulti::kCurveCount; ++i)
            filter.GetOutputCurvesDirty().GetAt(i).ClearDirty();
    }
    int DirtyCount()
    {
        int count = 0;
        for (int i = 0; i < COrvaneMulti::kCurveCount; ++i)
            count += filter.GetOutputCurvesDirty().GetAt(i).IsDirty() ? 1 : 0;
        return count;
    }

    double rate = 0;
    long phase = 0;
    int updates = 0;
    COrvaneMulti filter;
    Audio::DSP::CFilterBypassManager manager;
    Audio::DSP::COutputDataSync sync;
    Audio::DSP::CDynamicParamsVariations variations;
    Streams inputs;
    Streams outputs;
};

std::string Text(const DataModel::Objects::IConstParamInfo& info, float value)
{
    // ValueToText hands back a new array that this helper owns and frees with delete[]; a null
    // result reads as an empty string.
    char* text = nullptr;
    info.GetValueToText()->ValueToText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

TEST(OrvaneMultiDescriptions, ParametersAsTheHostSeesThem)
{
    struct Row
    {
        const char* name;
        int kind;
        float min, max, def;
        const char* unit;
        const char* description;
        float sample;
        const char* text;
    };
    // kind is the value GetType reports. sample and text check the display form: 42.4 shows as
    // "42", 12.6 as "13" and -60.2 as "-60", so values are rounded to whole numbers.
    const Row rows[] = {
        {"Precision", 1, 1, 10, 5, "", "Precision of the audio to frequencies transform.", 7, "7"},
        {"Speed", 2, 0, 200, 100, "%", "", 42.4f, "42"},
        {"Attack", 2, 0, 5000, 0, "ms", "", 12.6f, "13"},
        {"Release", 2, 0, 5000, 300, "ms", "", 300, "300"},
        {"Peak Reset", 2, 0, 60, 0, "dB/s", "", 3, "3"},
        {"Abs Threshold", 2, -120, 0, -120, "dB", "", -60.2f, "-60"},
        {"Rel Threshold", 2, 0, 100, 0, "%", "", 50, "50"},
        {"Slope", 2, -10, 10, 0, "dB/oct", "", -3, "-3"},
        {"Offset", 2, -40, 40, 0, "dB", "", 40, "40"},
        {"Reset Peak", 3, 0, 1, 0, "", "", 1, "1"},
        {"Reset Average", 3, 0, 1, 0, "", "", 0, "0"},
        {"Stereo Mode", 1, 0, 2, 0, "", "", 2, "Mid-Side"},
    };
    COrvaneMulti filter;
    const auto& infos = filter.GetInputParamInfos();
    ASSERT_EQ(infos.GetCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(rows[i].name);
        const auto& info = infos.GetAt(i);
        EXPECT_STREQ(info.GetName(), rows[i].name);
        EXPECT_EQ(info.GetType(), rows[i].kind);
        EXPECT_EQ(info.GetMin(), rows[i].min);
        EXPECT_EQ(info.GetMax(), rows[i].max);
        EXPECT_EQ(info.GetDefault(), rows[i].def);
        EXPECT_STREQ(info.GetUnit(), rows[i].unit);
        EXPECT_STREQ(info.GetDescription(), rows[i].description);
        EXPECT_EQ(Text(info, rows[i].sample), rows[i].text);
    }
    // Together with the row above, Stereo Mode 0, 1 and 2 show as Stereo, Mono and Mid-Side.
    EXPECT_EQ(Text(infos.GetAt(11), 0), "Stereo");
    EXPECT_EQ(Text(infos.GetAt(11), 1), "Mono");
}

TEST(OrvaneMultiDescriptions, CurvesProcessAndProduct)
{
    // Twelve curves: instant, max and average spectra for analyser 1, for analyser 2, for their
    // average and for their maximum, in that order.
    const char* const names[12] = {
        "Instant Spectrum(1)",   "Max Spectrum(1)",       "Average Spectrum(1)",   "Instant Spectrum(2)",
        "Max Spectrum(2)",       "Average Spectrum(2)",   "Instant Spectrum(Avg)", "Max Spectrum(Avg))",
        "Average Spectrum(Avg)", "Instant Spectrum(Max)", "Max Spectrum(Max)",     "Average Spectrum(Max)",
    };
    COrvaneMulti filter;
    const auto& curves = filter.GetOutputCurveInfos();
    ASSERT_EQ(curves.GetCount(), 12);
    ASSERT_EQ(filter.GetOutputCurves().GetCount(), 12);
    ASSERT_EQ(filter.GetOutputCurvesDirty().GetCount(), 12);
    for (int i = 0; i < 12; ++i) {
        const auto& curve = curves.GetAt(i);
        EXPECT_STREQ(curve.GetName(), names[i]);
        EXPECT_STREQ(curve.GetDescription(), "");
        EXPECT_STREQ(curve.GetXInfo().GetName(), "Frequency");
        EXPECT_STREQ(curve.GetXInfo().GetUnit(), "Hz");
        EXPECT_EQ(curve.GetXInfo().GetType(), 2);
        EXPECT_EQ(curve.GetXInfo().GetMin(), 10);
        EXPECT_EQ(curve.GetXInfo().GetMax(), 22000);
        EXPECT_EQ(curve.GetXInfo().GetDefault(), 10);
        EXPECT_STREQ(curve.GetYInfo().GetName(), "Gain");
        EXPECT_STREQ(curve.GetYInfo().GetUnit(), "dB");
        EXPECT_EQ(curve.GetYInfo().GetMin(), -120);
        EXPECT_EQ(curve.GetYInfo().GetMax(), 0);
        EXPECT_EQ(curve.GetYInfo().GetDefault(), -120);
        EXPECT_EQ(curve.GetDefaultFunction().Evaluate(1000), -120);
        // A fresh filter has published nothing, so no curve starts dirty.
        EXPECT_FALSE(filter.GetOutputCurvesDirty().GetAt(i).IsDirty());
    }
    const auto& process = filter.GetProcessInfo();
    ASSERT_EQ(process.GetInputInfos().GetCount(), 2);
    EXPECT_STREQ(process.GetInputInfos().GetAt(0).GetName(), "Left");
    EXPECT_STREQ(process.GetInputInfos().GetAt(1).GetName(), "Right");
    EXPECT_EQ(process.GetOutputInfos().GetCount(), 0);
    EXPECT_STREQ(filter.GetObjectInfo().GetName(), "Orvane Multi");
    EXPECT_STREQ(filter.GetObjectInfo().GetDescription(), "Multi-Track Spectrum Analyzer");
}

TEST(OrvaneMulti, EndToEndStereoPeaksCombinationsAndFlags)
{
    CRig rig;
    rig.ClearFlags();
    // 0.02 s is 882 samples, one 512-sample block and one of 370, enough for the first update
    // before the flags are cleared.
    rig.Run(0.02, 1000, 5000);
    const int before = rig.updates;
    rig.ClearFlags();
    // Blocks alone never set a flag: only the output update does.
    for (int i = 0; i < 3; ++i) {
        rig.inputs.GetVector()[0].SetSize(1);
        rig.inputs.GetVector()[1].SetSize(1);
        // Calling Process directly, with no variations, skips the manager and the sync, so no
        // update is triggered.
        rig.filter.Process(CProcessData{&rig.inputs, &rig.outputs, 1, nullptr, nullptr});
    }
    EXPECT_EQ(rig.DirtyCount(), 0);
    rig.Run(2.0, 1000, 5000);
    // The 882-sample threshold is reached every second 512-sample block.
    EXPECT_NEAR(rig.updates - before, 2 * 44100 / 1024, 1);
    // A single update marks all twelve curves dirty.
    EXPECT_EQ(rig.DirtyCount(), 12);
    EXPECT_NEAR(rig.PeakFrequency(0), 1000, 180);
    EXPECT_NEAR(rig.PeakFrequency(3), 5000, 180);
    EXPECT_NEAR(rig.PeakFrequency(1), 1000, 180);
    EXPECT_NEAR(rig.PeakFrequency(5), 5000, 180);
    // For each kind, curves 6 to 8 must equal the mean of the two analysers' levels in dB, and
    // curves 9 to 11 their maximum, at every frequency checked.
    for (float hz : {100.0f, 1000.0f, 2500.0f, 5000.0f, 15000.0f}) {
        for (int kind = 0; kind < 3; ++kind) {
            const float a = rig.Curve(kind).Evaluate(hz);
            const float b = rig.Curve(kind + 3).Evaluate(hz);
            EXPECT_FLOAT_EQ(rig.Curve(6 + kind).Evaluate(hz), (a + b) * 0.5f);
            EXPECT_FLOAT_EQ(rig.Curve(9 + kind).Evaluate(hz), std::max(a, b));
        }
    }
    // A level near the sine's: 0.5 amplitude, Hann window, in dB of power: well above the floor.
    EXPECT_GT(rig.Curve(0).Evaluate(1000), -40.0f);
    // 3 kHz, two octaves away from the tone, must lie at least 30 dB below the peak.
    EXPECT_LT(rig.Curve(0).Evaluate(3000), rig.Curve(0).Evaluate(1000) - 30.0f);
}

TEST(OrvaneMulti, MonoFeedsTheMeanAndClearsTheSecondAnalyser)
{
    CRig rig;
    rig.Set(COrvaneMulti::kStereoMode, 1);
    // In mono, the mean of the two channels carries both tones, so the first analyser sees 1 kHz
    // and 5 kHz while the second is cleared to -200.
    rig.Run(1.0, 1000, 5000);
    EXPECT_EQ(rig.filter.GetStereoMode(), 1);
    EXPECT_GT(rig.Curve(0).Evaluate(1000), -50.0f);
    EXPECT_GT(rig.Curve(0).Evaluate(5000), -50.0f);
    EXPECT_EQ(rig.Curve(3).Evaluate(1000), -200.0f);
    EXPECT_EQ(rig.Curve(5).Evaluate(5000), -200.0f);
}

TEST(OrvaneMulti, MidSideOfIdenticalChannelsHasSilentSide)
{
    CRig rig;
    rig.Set(COrvaneMulti::kStereoMode, 2);
    // With identical channels, the side signal is zero, so both the second analyser's instant and
    // max curves read -200.
    rig.Run(1.0, 1000, 1000);
    EXPECT_NEAR(rig.PeakFrequency(0), 1000, 180);
    EXPECT_EQ(rig.Curve(3).Evaluate(1000), -200.0f);
    EXPECT_EQ(rig.Curve(4).Evaluate(1000), -200.0f);
}

TEST(OrvaneMulti, ResetPeakOnBothEdges)
{
    CRig rig;
    // With a release of 0, the max curve holds its level through silence, so only the reset can
    // lower it.
    rig.Set(COrvaneMulti::kRelease, 0);
    rig.Run(0.3, 1000, 1000);
    const float loud = rig.Curve(1).Evaluate(1000);
    rig.Run(0.2, 0, 0);
    EXPECT_NEAR(rig.Curve(1).Evaluate(1000), loud, 0.1);  // held
    rig.Set(COrvaneMulti::kResetPeak, 1);
    rig.Run(0.2, 0, 0);
    EXPECT_LT(rig.Curve(1).Evaluate(1000), loud - 60);
    rig.Run(0.3, 1000, 1000);
    rig.Run(0.2, 0, 0);
    // After a reset, the switch remaining at 1 keeps the next loud peak.
    EXPECT_GT(rig.Curve(1).Evaluate(1000), loud - 3);  // holding the switch resets nothing
    rig.Set(COrvaneMulti::kResetPeak, 0);
    rig.Run(0.2, 0, 0);
    // Turning the switch back to 0 resets the peak again: both the rising and the falling edge
    // reset it.
    EXPECT_LT(rig.Curve(1).Evaluate(1000), loud - 60);
}

// Parameter values are applied once and kept while they repeat; whatever changes them, a value, the
// sample rate, or a copy with fresh analysers, reaches the analysers at the next block.
TEST(OrvaneMulti, RepeatedParametersStayAppliedUntilSomethingChanges)
{
    // Builds an analyser with the same set-up to obtain the expected coefficient. EXPECT_EQ
    // compares it exactly, so the milliseconds are scaled in float before widening to double; 300
    // ms at 44100 Hz is 13230 samples.
    const auto releaseCoefficient = [](double rate, float releaseMs) {
        COrvaneMulti::CAnalyzer expected;
        expected.SetUp(rate, 512, 0, static_cast<float>(static_cast<double>(releaseMs * 0.001f) * rate), 1, 22000);
        return expected.GetReleaseCoefficient();
    };
    CRig rig;
    rig.Run(0.1, 1000, 5000);
    EXPECT_EQ(rig.filter.GetAnalyzer(1).GetReleaseCoefficient(), releaseCoefficient(44100, 300));

    bool keepParameters = false;
    // The rate changes while the parameter values stay the same, and the next blocks must still
    // reapply them at 48000 Hz.
    rig.filter.SetSampleRate(48000, keepParameters);
    rig.Run(0.02, 1000, 5000);
    EXPECT_EQ(rig.filter.GetAnalyzer(0).GetReleaseCoefficient(), releaseCoefficient(48000, 300));

    rig.Set(COrvaneMulti::kRelease, 100);
    rig.Run(0.02, 1000, 5000);
    EXPECT_EQ(rig.filter.GetAnalyzer(1).GetReleaseCoefficient(), releaseCoefficient(48000, 100));

    std::unique_ptr<Audio::DSP::IFilter> copy(rig.filter.Clone());
    const auto& clone = dynamic_cast<const COrvaneMulti&>(*copy);
    // A clone starts with analysers that are not set up (FFT size 0); the first block it processes
    // sets them up from the variations.
    EXPECT_EQ(clone.GetAnalyzer(0).GetFFTSize(), 0);
    copy->Process(CProcessData{&rig.inputs, &rig.outputs, 64, &rig.variations, nullptr});
    EXPECT_EQ(clone.GetAnalyzer(0).GetFFTSize(), 512);
    EXPECT_EQ(clone.GetAnalyzer(1).GetReleaseCoefficient(), releaseCoefficient(48000, 100));
}

// The render path's own dynamic values and values of any other kind apply alike, and a change shows
// whichever kind brought the values before.
TEST(OrvaneMulti, ParameterValuesOfEitherKindApplyAlike)
{
    CRig rig;
    const auto releaseCoefficient = [&rig](float releaseMs) {
        COrvaneMulti::CAnalyzer expected;
        expected.SetUp(rig.rate, 512, 0, static_cast<float>(static_cast<double>(releaseMs * 0.001f) * rig.rate), 1,
                       22000);
        return expected.GetReleaseCoefficient();
    };
    struct CStep
    {
        bool dynamic;
        float releaseMs;
    };
    // Each release value arrives first as one kind and then repeated as the other, so a change in
    // kind alone with an unchanged value still applies. The coefficient is checked straight after
    // UpdateParameters, with no block processed.
    const CStep steps[] = {{false, 100}, {true, 100}, {true, 200}, {false, 200}, {false, 50}, {true, 50}, {true, 300}};
    for (const CStep& step : steps) {
        rig.Set(COrvaneMulti::kRelease, step.releaseMs);
        // A plain copy of the same values, giving the non-dynamic kind.
        const Audio::DSP::CParamsValues plain(rig.variations.GetAt(0));
        if (step.dynamic)
            rig.filter.UpdateParameters(rig.variations.GetAt(0));
        else
            rig.filter.UpdateParameters(plain);
        EXPECT_EQ(rig.filter.GetAnalyzer(0).GetReleaseCoefficient(), releaseCoefficient(step.releaseMs))
            << step.dynamic << " " << step.releaseMs;
    }
}

// Channels read through strides (here interleaved in one buffer) analyse like contiguous ones, in
// every stereo mode and with blocks longer than the filter's internal chunks.
TEST(OrvaneMulti, InterleavedStreamsAnalyseLikeContiguousOnes)
{
    const int block = 1000;
    for (int mode : {0, 1, 2}) {
        CRig contiguous, interleaved;
        contiguous.Set(COrvaneMulti::kStereoMode, static_cast<float>(mode));
        interleaved.Set(COrvaneMulti::kStereoMode, static_cast<float>(mode));
        std::vector<float> frames(2 * block);
        // Two views of one interleaved buffer: offset 0 or 1 and stride 2, so view c reads
        // frames[2k + c].
        auto* views = new Audio::DSP::CAudioStream[2];
        for (int c = 0; c < 2; ++c) {
            views[c].SetBuffer(frames.data());
            views[c].SetOffset(c);
            views[c].SetSpan(2 * block);
            views[c].SetStride(2);
            contiguous.inputs.GetVector()[c].SetSize(block);
        }
        Audio::DSP::CAudioStreams strided(2, views, true);
        // 30 blocks of 1000 samples: 700 Hz on the left and 3000 Hz on the right at 0.4 amplitude,
        // written identically into both layouts.
        for (int b = 0; b < 30; ++b) {
            for (int k = 0; k < block; ++k) {
                const double t = double(b * block + k) / 44100;
                for (int c = 0; c < 2; ++c) {
                    const float x = static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * (c ? 3000 : 700) * t));
                    frames[2 * k + c] = x;
                    contiguous.inputs.GetVector()[c].GetData()[k] = x;
                }
            }
            contiguous.filter.Process(
                CProcessData{&contiguous.inputs, &contiguous.outputs, block, &contiguous.variations, nullptr});
            interleaved.filter.Process(
                CProcessData{&strided, &interleaved.outputs, block, &interleaved.variations, nullptr});
        }
        // Both rigs call Process directly, skipping the sync, so a single explicit update
        // publishes each.
        contiguous.filter.UpdateOutputs();
        interleaved.filter.UpdateOutputs();
        for (int i = 0; i < COrvaneMulti::kCurveCount; ++i)
            for (float hz : {100.0f, 700.0f, 3000.0f, 10000.0f})
                ASSERT_EQ(interleaved.Curve(i).Evaluate(hz), contiguous.Curve(i).Evaluate(hz))
                    << "mode " << mode << " curve " << i << " at " << hz;
        EXPECT_GT(contiguous.Curve(0).Evaluate(700), -60.0f) << mode;
    }
}

TEST(OrvaneMulti, MissingSecondStreamReadsAsSilence)
{
    CRig rig;
    // Only one stream is given; the second analyser must read it as silence and stay at -200.
    Streams one(1);
    one.GetVector()[0].SetSize(512);
    for (int k = 0; k < 512; ++k)
        one.GetVector()[0].GetData()[k] = static_cast<float>(std::sin(k * 0.1));
    for (int block = 0; block < 100; ++block)
        rig.filter.Process(CProcessData{&one, &rig.outputs, 512, &rig.variations, nullptr});
    rig.filter.UpdateOutputs();
    EXPECT_EQ(rig.Curve(3).Evaluate(1000), -200.0f);
}

TEST(OrvaneMulti, OutOfRangeAndNaNParametersAreHeldInRange)
{
    CRig rig;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Precision above, below, NaN and far out of range, together with a negative Release, NaN
    // Speed and Stereo Mode 7, must all be clamped before use.
    for (float precision : {100.0f, -5.0f, nan, 28.0f, 1e30f}) {
        rig.Set(COrvaneMulti::kPrecision, precision);
        rig.Set(COrvaneMulti::kRelease, -500);
        rig.Set(COrvaneMulti::kSpeed, nan);
        rig.Set(COrvaneMulti::kStereoMode, 7);
        rig.Run(0.05, 1000, 1000);
        const int size = rig.filter.GetAnalyzer(0).GetFFTSize();
        // Only the lowest, the default or the highest FFT size may result, and Stereo Mode 7 is
        // clamped to 2.
        EXPECT_TRUE(size == 32 || size == 512 || size == 16384) << size;
        EXPECT_EQ(rig.filter.GetStereoMode(), 2);
    }
    EXPECT_TRUE(std::isfinite(rig.Curve(0).Evaluate(1000)));
}

TEST(OrvaneMulti, CurvesStayFiniteWhateverTheInput)
{
    // Read before any publication first: empty curves must be safe to evaluate.
    {
        COrvaneMulti fresh;
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(std::isfinite(fresh.GetOutputCurves().GetAt(i).Evaluate(1000)));
    }
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, both infinities, a subnormal, ±1 and 0 held constant. On every third block, every
    // seventh sample is 0.5, so the input also changes over time.
    const float values[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 1e-42f, 1.0f, -1.0f, 0.0f};
    for (float value : values) {
        CRig rig;
        for (int block = 0; block < 40; ++block) {
            for (int c = 0; c < 2; ++c) {
                rig.inputs.GetVector()[c].SetSize(512);
                for (int k = 0; k < 512; ++k)
                    rig.inputs.GetVector()[c].GetData()[k] = (block % 3 == 0 && k % 7 == 0) ? 0.5f : value;
            }
            rig.RunBlock(512);
        }
        for (int i = 0; i < 12; ++i)
            for (float hz : {0.0f, 10.0f, 1000.0f, 21999.0f, 30000.0f})
                ASSERT_TRUE(std::isfinite(rig.Curve(i).Evaluate(hz))) << value << " curve " << i << " at " << hz;
    }
}

TEST(OrvaneMulti, NoAllocationOnceSetUp)
{
    CRig rig;
    // 0.2 s of input sets everything up before the allocation count is taken.
    rig.Run(0.2, 1000, 5000);
    const int64_t before = TestSupport::GetAllocationCount();
    rig.Run(0.5, 1000, 5000);
    rig.filter.UpdateOutputs();
    EXPECT_EQ(TestSupport::GetAllocationCount(), before);
}

// From the first block on, silent or not, and through changes of Precision, Speed and stereo mode
// in the middle of the stream: the sample rate sized everything.
TEST(OrvaneMulti, NoAllocationFromTheFirstBlockThroughSettingChanges)
{
    struct CChange
    {
        float precision, speed, stereoMode;
    };
    // Each change moves Precision, Speed and stereo mode at once, including Precision 10 and 1.
    // The last change leaves Precision at 10, hence the 1 << 14 FFT size checked below.
    const CChange changes[] = {{10, 200, 0}, {1, 0, 1}, {7, 50, 2}, {10, 0, 0}, {3, 200, 2}, {10, 200, 1}};
    // 8000 Hz and 192000 Hz are the extreme rates, each sized when the rig sets its rate.
    for (double rate : {44100.0, 8000.0, 192000.0}) {
        CRig rig(rate);
        for (int c = 0; c < 2; ++c)
            rig.inputs.GetVector()[c].SetSize(512);
        CProcessData silent;
        silent.inputs = &rig.inputs;
        silent.outputs = &rig.outputs;
        silent.sampleCount = 512;
        silent.variations = &rig.variations;

        // The count is taken before any block, so the first silent block and the first real block
        // must not allocate either.
        const int64_t before = TestSupport::GetAllocationCount();
        rig.manager.ProcessSilentInput(rig.filter, silent);
        rig.Run(0.05, 1000, 5000);
        for (const CChange& change : changes) {
            rig.Set(COrvaneMulti::kPrecision, change.precision);
            rig.Set(COrvaneMulti::kSpeed, change.speed);
            rig.Set(COrvaneMulti::kStereoMode, change.stereoMode);
            rig.Run(0.2, 1000, 5000);
            rig.manager.ProcessSilentInput(rig.filter, silent);
        }
        rig.filter.UpdateOutputs();
        EXPECT_EQ(TestSupport::GetAllocationCount(), before) << rate;
        EXPECT_EQ(rig.filter.GetAnalyzer(0).GetFFTSize(), 1 << 14);
    }
}

TEST(OrvaneMulti, TailLength)
{
    CRig rig;
    EXPECT_EQ(rig.filter.GetTailLength(), 133324);
    rig.SetRate(48000);
    rig.Set(COrvaneMulti::kRelease, 0);
    rig.Set(COrvaneMulti::kPeakReset, 1);
    // A short run lets the new values reach the filter before the tail is read.
    rig.Run(0.01, 0, 0);
    EXPECT_NEAR(rig.filter.GetTailLength(), 1024 + 9600000, 2);
    rig.Set(COrvaneMulti::kPeakReset, 0.4f);
    rig.Run(0.01, 0, 0);
    // Lowering Peak Reset to 0.4 leaves only the 1024 samples.
    EXPECT_EQ(rig.filter.GetTailLength(), 1024);
}

TEST(OrvaneMulti, CloneKeepsDescriptionsAndFlagsButNotCurves)
{
    CRig rig;
    rig.Run(0.2, 1000, 5000);
    std::unique_ptr<Audio::DSP::IFilter> copy(rig.filter.Clone());
    EXPECT_EQ(copy->GetInputParamInfos().GetCount(), 12);
    EXPECT_STREQ(copy->GetOutputCurveInfos().GetAt(7).GetName(), "Max Spectrum(Avg))");
    // The clone's dirty flags match the original's one for one.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(copy->GetOutputCurvesDirty().GetAt(i).IsDirty(),
                  rig.filter.GetOutputCurvesDirty().GetAt(i).IsDirty());
    // The clone has not published, yet its curves must still evaluate to finite values.
    EXPECT_TRUE(std::isfinite(copy->GetOutputCurves().GetAt(6).Evaluate(1000)));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
