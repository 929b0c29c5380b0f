#include "DSP/FFTAnalyzer.h"
#include "Math/Interpolators.h"
#include "Math/LookupTable.h"
#include "Support/AllocationCounter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using CTable = Zephal::Core::TLookupTable<float, Zephal::Core::TConstrainedSplineInterpolator<float, float>>;

struct CTestCurve
{
    CTable& GetTable() { return table; }
    const CTable& GetTable() const { return table; }
    float Evaluate(float x) const { return table.Lookup(x); }
    CTable table;
};

using CAnalyzer = Zephal::Audio::DSP::Algorithm::TFFTAnalyzer<float, float, CTable, CTestCurve>;

constexpr double kRate = 44100;

std::vector<float> Bins(const CTestCurve& curve)
{
    const CTable& t = curve.GetTable();
    return std::vector<float>(t.GetSamples(), t.GetSamples() + t.GetCount());
}

// Every store position of the table, guards included.
std::vector<float> Positions(const CTestCurve& curve)
{
    const CTable& t = curve.GetTable();
    return std::vector<float>(t.GetPositions(), t.GetPositions() + t.GetCount() + CTable::GuardCount);
}

void Feed(CAnalyzer& analyzer, const std::vector<float>& samples)
{
    for (float x : samples)
        analyzer.ProcessSample(x);
}

std::vector<float> Sine(int count, double amplitude, double frequency, double rate = kRate)
{
    std::vector<float> x(count);
    for (int i = 0; i < count; ++i)
        x[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate));
    return x;
}

std::vector<float> Noise(int count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> x(count);
    for (float& v : x)
        v = value(generator);
    return x;
}

// The level of bin k of one frame, straight from the definitions: symmetric Hann window, the DFT,
// power = 4 |X|^2 / N^2, level = 10 log10(power).
double ExpectedLevel(const std::vector<float>& frame, int k)
{
    const int n = static_cast<int>(frame.size());
    std::complex<long double> sum = 0;
    for (int j = 0; j < n; ++j) {
        const long double window = 0.5L - 0.5L * std::cos(2 * std::numbers::pi_v<long double> * j / (n - 1));
        const long double angle = 2 * std::numbers::pi_v<long double> * j * k / n;
        sum += std::polar<long double>(frame[j] * window, angle);
    }
    return static_cast<double>(10 * std::log10(4 * std::norm(sum) / (static_cast<long double>(n) * n)));
}

int PeakBin(const std::vector<float>& bins)
{
    return static_cast<int>(std::max_element(bins.begin(), bins.end()) - bins.begin());
}

bool AllFinite(const CAnalyzer& analyzer)
{
    for (const CTestCurve* curve :
         {&analyzer.GetInstantCurve(), &analyzer.GetMaxCurve(), &analyzer.GetAverageCurve()}) {
        for (float v : Positions(*curve)) {
            if (!std::isfinite(v))
                return false;
        }
    }
    return true;
}

// ---- Geometry and set-up ------------------------------------------------------------------------

TEST(FFTAnalyzerTest, FreshAnalyzerUpdatesOnceWithoutBins)
{
    CAnalyzer analyzer;
    EXPECT_TRUE(analyzer.UpdateCurves());
    EXPECT_EQ(analyzer.GetInstantCurve().GetTable().GetCount(), 0);
    EXPECT_FALSE(analyzer.UpdateCurves());
    analyzer.ProcessSample(1.0f);  // only counted
    EXPECT_FALSE(analyzer.UpdateCurves());
    // An empty curve read before any set-up answers a plain number.
    EXPECT_TRUE(std::isfinite(analyzer.GetMaxCurve().Evaluate(1000.0f)));
}

TEST(FFTAnalyzerTest, SetUpSizesTheCurvesAtTheFloor)
{
    for (float floor : {-120.0f, -90.0f}) {
        CAnalyzer analyzer;
        if (floor != -120.0f)
            analyzer.SetFloor(floor);
        analyzer.SetUp(kRate, 512, 0, 0, 1, 22000);
        EXPECT_EQ(analyzer.GetBinCount(), 256);
        for (const CTestCurve* curve :
             {&analyzer.GetInstantCurve(), &analyzer.GetMaxCurve(), &analyzer.GetAverageCurve()}) {
            const CTable& table = curve->GetTable();
            EXPECT_EQ(table.GetCount(), 256);
            EXPECT_EQ(table.GetMin(), 0.0f);
            EXPECT_EQ(table.GetMax(), 256.0f * (44100.0f / 511.0f));
            EXPECT_NEAR(table.GetMax(), 22093.15f, 0.01f);
            for (float v : Positions(*curve))
                ASSERT_EQ(v, floor);
        }
    }
}

TEST(FFTAnalyzerTest, BinsAboveHalfTheRateKeepTheFloor)
{
    // At a rate of 22050 Hz, bins up to 22 kHz: 512 bins, of which only the first 257 exist in the
    // transform.
    CAnalyzer analyzer;
    analyzer.SetUp(22050, 512, 0, 0, 1, 22000);
    ASSERT_EQ(analyzer.GetBinCount(), 512);
    Feed(analyzer, Noise(512, 1));
    ASSERT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> bins = Bins(analyzer.GetInstantCurve());
    for (int i = 1; i <= 256; ++i)
        EXPECT_GT(bins[i], -120.0f) << i;
    for (int i = 257; i < 512; ++i)
        ASSERT_EQ(bins[i], -120.0f) << i;
}

TEST(FFTAnalyzerTest, RepeatedSetUpAndUpdateChangeNothing)
{
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 1024, 441, 13230, 2, 20000);
    Feed(analyzer, Noise(4000, 2));
    EXPECT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> before = Bins(analyzer.GetAverageCurve());
    analyzer.SetUp(kRate, 1024, 441, 13230, 2, 20000);
    EXPECT_FALSE(analyzer.IsChanged());
    EXPECT_FALSE(analyzer.UpdateCurves());
    EXPECT_EQ(Bins(analyzer.GetAverageCurve()), before);
}

TEST(FFTAnalyzerTest, SmoothingCoefficients)
{
    struct CCase
    {
        int size;
        float samples;
        int overlap;
    };
    for (const CCase& c : {CCase{512, 13230, 1}, CCase{512, 13230, 4}, CCase{4096, 441, 2}, CCase{64, 1, 1}}) {
        CAnalyzer analyzer;
        analyzer.SetUp(kRate, c.size, c.samples, c.samples * 2, c.overlap, 20000);
        const float denominator = 0.5f * c.samples * static_cast<float>(c.overlap);
        const float attack = static_cast<float>(std::exp(c.size * -std::log(10.0) / denominator));
        const float release = static_cast<float>(std::exp(c.size * -std::log(10.0) / (denominator * 2)));
        EXPECT_EQ(analyzer.GetAttackCoefficient(), attack) << c.size << " " << c.samples;
        EXPECT_EQ(analyzer.GetReleaseCoefficient(), release) << c.size << " " << c.samples;
        EXPECT_EQ(analyzer.GetReleaseTime(), c.samples * 2);
    }
    // 300 ms at 44.1 kHz with N = 512 and no overlap.
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 512, 0, 13230, 1, 20000);
    EXPECT_NEAR(analyzer.GetReleaseCoefficient(), 0.8368f, 1e-4f);
    EXPECT_EQ(analyzer.GetAttackCoefficient(), 0.0f);
    // Times that cannot be meant count as none.
    for (float bad : {-100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        analyzer.SetUp(kRate, 512, bad, bad, 1, 20000);
        EXPECT_EQ(analyzer.GetAttackCoefficient(), 0.0f);
        EXPECT_EQ(analyzer.GetReleaseCoefficient(), 0.0f);
    }
}

// ---- Levels -----------------------------------------------------------------------------------

TEST(FFTAnalyzerTest, ASinePeaksAtItsBinWithTheExpectedLevel)
{
    const int n = 512;
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, n, 0, 0, 1, 22000);
    const int k0 = 32;
    const double frequency = k0 * kRate / n;  // 2756.25 Hz, at the centre of bin 32
    const std::vector<float> frame = Sine(n, 0.5, frequency);
    Feed(analyzer, frame);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> bins = Bins(analyzer.GetInstantCurve());
    ASSERT_EQ(PeakBin(bins), k0);
    EXPECT_NEAR(bins[k0], ExpectedLevel(frame, k0), 1e-3);
    // A centred sine of amplitude A shows about 20 log10(A) - 6.02 dB.
    EXPECT_NEAR(bins[k0], 20 * std::log10(0.5) - 6.02, 0.05);

    // On the curve's axis the peak bin lies within one bin of the sine's frequency.
    const int k = analyzer.GetBinCount();
    const double binFrequency = k0 * k * kRate / ((k - 1) * (n - 1.0));
    EXPECT_LT(std::abs(binFrequency - frequency), kRate / n);
    EXPECT_NEAR(analyzer.GetInstantCurve().Evaluate(static_cast<float>(binFrequency)), bins[k0], 0.01);
}

TEST(FFTAnalyzerTest, TheConstantAndTheHalfRateComponentsKeepToTheirOwnBins)
{
    // The transform packs the constant and the half-rate values into one pair: each must reach its
    // own bin alone, beside a sine in between. At 22050 Hz every bin up to half the rate is shown.
    const int n = 64;
    std::vector<float> frame = Sine(n, 0.125, 5 * 22050.0 / n, 22050);
    for (int j = 0; j < n; ++j)
        frame[j] += 0.5f + (j % 2 == 0 ? 0.25f : -0.25f);
    CAnalyzer analyzer;
    analyzer.SetUp(22050, n, 0, 0, 1, 22000);
    ASSERT_GT(analyzer.GetBinCount(), n / 2);
    Feed(analyzer, frame);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> bins = Bins(analyzer.GetInstantCurve());
    for (int k : {0, 1, 5, n / 2 - 1, n / 2})
        EXPECT_NEAR(bins[k], ExpectedLevel(frame, k), 1e-3) << k;
}

TEST(FFTAnalyzerTest, AnOffBinSineWithOverlapPeaksWithinOneBin)
{
    const int n = 1024;
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, n, 0, 0, 4, 22000);
    const std::vector<float> signal = Sine(8 * n, 0.25, 1000.0);
    Feed(analyzer, signal);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> bins = Bins(analyzer.GetInstantCurve());
    const int peak = PeakBin(bins);
    EXPECT_LE(std::abs(peak - 1000.0 * n / kRate), 1.0);
    // The last completed frame covers the last N samples.
    const std::vector<float> lastFrame(signal.end() - n, signal.end());
    EXPECT_NEAR(bins[peak], ExpectedLevel(lastFrame, peak), 1e-3);
}

TEST(FFTAnalyzerTest, SilenceDecaysByTheReleaseFactorDownToExactlyNothing)
{
    const int n = 256;
    CAnalyzer analyzer;
    analyzer.SetFloor(-1000);  // low enough that every stored power shows its own level
    analyzer.SetUp(kRate, n, 0, 4410, 1, 22000);
    const int k0 = 16;
    Feed(analyzer, Sine(n, 1.0, k0 * kRate / n));
    analyzer.UpdateCurves();
    float previous = Bins(analyzer.GetInstantCurve())[k0];
    const double stepDecibels = 10 * std::log10(double(analyzer.GetReleaseCoefficient()));
    bool reachedFloor = false;
    for (int frame = 0; frame < 2000 && !reachedFloor; ++frame) {
        Feed(analyzer, std::vector<float>(n, 0.0f));
        ASSERT_TRUE(analyzer.UpdateCurves());
        const float level = Bins(analyzer.GetInstantCurve())[k0];
        if (level == -1000.0f) {
            reachedFloor = true;
            break;
        }
        // Never a subnormal power: every shown level is that of a normal float.
        ASSERT_GE(level, 10 * std::log10(FLT_MIN) - 0.01);
        ASSERT_NEAR(level - previous, stepDecibels, 0.01) << frame;
        previous = level;
    }
    EXPECT_TRUE(reachedFloor);
}

TEST(FFTAnalyzerTest, AttackSmoothsRisingPowerAndZeroAttackTakesItAtOnce)
{
    const int n = 256;
    const int k0 = 8;
    const std::vector<float> frame = Sine(n, 1.0, k0 * kRate / n);
    const double full = ExpectedLevel(frame, k0);
    for (float attack : {0.0f, 2000.0f}) {
        CAnalyzer analyzer;
        analyzer.SetUp(kRate, n, attack, 0, 1, 22000);
        Feed(analyzer, frame);
        analyzer.UpdateCurves();
        const double expected = full + 10 * std::log10(1.0 - analyzer.GetAttackCoefficient());
        EXPECT_NEAR(Bins(analyzer.GetInstantCurve())[k0], expected, 1e-3) << attack;
    }
}

// N = 4 with a constant input of 1: window 0, 3/4, 3/4, 0, so bin 0 has power exactly 9/16 and bin 1
// exactly 9/32; bin 2 has none.
class CExactAnalyzerTest : public ::testing::Test
{
protected:
    void SetUp() override { analyzer.SetUp(4, 4, 0, 0, 1, 2); }
    void Frame(float value = 1.0f) { Feed(analyzer, std::vector<float>(4, value)); }
    std::vector<float> Update()
    {
        analyzer.UpdateCurves();
        return Bins(analyzer.GetInstantCurve());
    }

    CAnalyzer analyzer;
    const float level0 = 0.5f * static_cast<float>(20 * std::log10(0.5625));
    const float level1 = 0.5f * static_cast<float>(20 * std::log10(0.28125));
};

TEST_F(CExactAnalyzerTest, ExactPowers)
{
    ASSERT_EQ(analyzer.GetBinCount(), 3);
    Frame();
    EXPECT_EQ(Update(), (std::vector<float>{level0, level1, -120.0f}));
}

TEST_F(CExactAnalyzerTest, APowerAtTheAbsoluteThresholdShowsAndOneBelowShowsTheFloor)
{
    Frame();
    analyzer.SetAbsThreshold(0.5625f);
    EXPECT_EQ(Update(), (std::vector<float>{level0, -120.0f, -120.0f}));
    analyzer.SetAbsThreshold(std::nextafter(0.5625f, 1.0f));
    EXPECT_EQ(Update(), (std::vector<float>{-120.0f, -120.0f, -120.0f}));
    // A threshold below the floor's power leaves the floor's.
    analyzer.SetAbsThreshold(1e-20f);
    EXPECT_EQ(Update(), (std::vector<float>{level0, level1, -120.0f}));
}

TEST_F(CExactAnalyzerTest, RelativeThresholdLiesBetweenTheFloorAndTheStrongestBin)
{
    Frame();
    // The given fraction of the way from the floor to the strongest bin, in dB.
    const auto thresholdPower = [](float fraction) {
        const float level = -240.0f + (static_cast<float>(20 * std::log10(0.5625)) + 240.0f) * fraction;
        return std::pow(10.0f, 0.05f * level);
    };
    ASSERT_GT(thresholdPower(0.99f), 0.28125f);
    ASSERT_LT(thresholdPower(0.99f), 0.5625f);
    analyzer.SetRelThreshold(0.99f);
    EXPECT_EQ(Update(), (std::vector<float>{level0, -120.0f, -120.0f}));
    analyzer.SetRelThreshold(0.5f);
    EXPECT_EQ(Update(), (std::vector<float>{level0, level1, -120.0f}));
}

// A fraction of 0 puts the relative threshold at the floor: every bin shows, right after a high one
// hid the weaker bin, and with an absolute threshold beside it.
TEST_F(CExactAnalyzerTest, ARelativeThresholdOfNothingHidesNothing)
{
    Frame();
    analyzer.SetRelThreshold(0.99f);
    ASSERT_EQ(Update()[1], -120.0f);
    analyzer.SetRelThreshold(0.0f);
    EXPECT_EQ(Update(), (std::vector<float>{level0, level1, -120.0f}));
    analyzer.SetAbsThreshold(0.5625f);
    EXPECT_EQ(Update(), (std::vector<float>{level0, -120.0f, -120.0f}));
}

TEST_F(CExactAnalyzerTest, OffsetGainRaisesEveryBinBeforeTheThreshold)
{
    Frame();
    analyzer.SetAbsThreshold(0.5f);
    EXPECT_EQ(Update()[1], -120.0f);
    analyzer.SetOffsetGain(2.0f);  // +3 dB: bin 1 passes the threshold
    const std::vector<float> bins = Update();
    EXPECT_NEAR(bins[0], level0 + 10 * std::log10(2.0), 1e-5);
    EXPECT_NEAR(bins[1], level1 + 10 * std::log10(2.0), 1e-5);
}

// An update between a restart and the first frame after it shows the floor, but it is no spectrum
// of the input: the running mean starts with that first frame. (Counted, it would hold the floor's
// level for good; an instance's set-up makes such an update before any audio.)
TEST_F(CExactAnalyzerTest, AverageStartsWithTheFirstFrameAfterARestart)
{
    const struct
    {
        const char* name;
        std::function<void(CAnalyzer&)> restart;
    } cases[] = {
        {"Reset", [](CAnalyzer& a) { a.Reset(); }},
        {"NewBinCount", [](CAnalyzer& a) { a.SetUp(4, 4, 0, 0, 1, 1); }},
        {"ResetAverageBeforeAFrame",
         [](CAnalyzer& a) {
             a.Reset();
             a.UpdateCurves();
             a.ResetAverage();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame();
        Update();
        c.restart(analyzer);
        EXPECT_TRUE(analyzer.UpdateCurves());
        EXPECT_EQ(Bins(analyzer.GetAverageCurve())[0], -120.0f);
        for (int i = 0; i < 3; ++i) {
            Frame();
            Update();
            EXPECT_FLOAT_EQ(Bins(analyzer.GetAverageCurve())[0], level0) << "frame " << i;
        }
        analyzer.SetUp(4, 4, 0, 0, 1, 2);
    }
    // A fresh set-up counts as a restart too.
    CAnalyzer fresh;
    fresh.SetUp(4, 4, 0, 0, 1, 2);
    EXPECT_TRUE(fresh.UpdateCurves());
    Feed(fresh, std::vector<float>(4, 1.0f));
    fresh.UpdateCurves();
    EXPECT_EQ(Bins(fresh.GetAverageCurve())[0], level0);
}

TEST_F(CExactAnalyzerTest, PeakDecaysPerSampleAndAverageIsARunningMean)
{
    analyzer.SetPeakDecay(0.5f);
    Frame();
    Update();
    EXPECT_EQ(Bins(analyzer.GetMaxCurve())[0], level0);
    EXPECT_EQ(Bins(analyzer.GetAverageCurve())[0], level0);

    Frame(0.0f);  // release 0: the bin falls to nothing at once
    Update();
    EXPECT_EQ(Bins(analyzer.GetInstantCurve())[0], -120.0f);
    EXPECT_EQ(Bins(analyzer.GetMaxCurve())[0], level0 - 4 * 0.5f);
    EXPECT_EQ(Bins(analyzer.GetAverageCurve())[0], (1.0f * level0 - 120.0f) * 0.5f);

    // Nothing new: no update, no decay.
    EXPECT_FALSE(analyzer.UpdateCurves());

    analyzer.ResetAverage();
    EXPECT_EQ(Positions(analyzer.GetAverageCurve()), Positions(analyzer.GetInstantCurve()));
    Frame();
    Update();
    EXPECT_EQ(Bins(analyzer.GetAverageCurve())[0], (1.0f * -120.0f + level0) * 0.5f);

    analyzer.SetPeakDecay(0.0f);
    Frame(0.0f);
    Update();
    analyzer.ResetPeak();
    EXPECT_TRUE(analyzer.IsChanged());
    EXPECT_EQ(Positions(analyzer.GetMaxCurve()), Positions(analyzer.GetInstantCurve()));
}

TEST(FFTAnalyzerTest, SlopeTiltsByTheExponentOfTheBinIndex)
{
    const int n = 64;
    CAnalyzer analyzer;
    analyzer.SetFloor(-300);
    analyzer.SetUp(kRate, n, 0, 0, 1, 22050);
    Feed(analyzer, Noise(n, 5));
    analyzer.UpdateCurves();
    const std::vector<float> flat = Bins(analyzer.GetInstantCurve());

    const float decibelsPerOctave = 3.0f;
    const float exponent = static_cast<float>(decibelsPerOctave * std::log(10.0) / (10 * std::log(2.0)));
    analyzer.SetSlope(exponent);
    ASSERT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> sloped = Bins(analyzer.GetInstantCurve());
    EXPECT_EQ(sloped[0], flat[0]);  // bin 0 is never sloped
    EXPECT_NEAR(sloped[1], flat[1], 1e-4);
    for (int i = 1; 2 * i <= n / 2; i *= 2) {
        const float tiltHere = sloped[i] - flat[i];
        const float tiltThere = sloped[2 * i] - flat[2 * i];
        EXPECT_NEAR(tiltThere - tiltHere, decibelsPerOctave, 1e-3) << i;
    }
}

// ---- Frames -----------------------------------------------------------------------------------

TEST(FFTAnalyzerTest, OverlappingFramesCompleteEveryStep)
{
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 8, 0, 0, 4, 20000);
    analyzer.UpdateCurves();
    // Frame k first completes after N + k N / overlap samples, then every N samples: one completion
    // every 2 samples from sample 8 on.
    for (int sample = 1; sample <= 24; ++sample) {
        analyzer.ProcessSample(0.5f);
        const bool completed = sample >= 8 && sample % 2 == 0;
        EXPECT_EQ(analyzer.UpdateCurves(), completed) << sample;
    }
}

TEST(FFTAnalyzerTest, ResetDelaysTheFramesByTheFramePhase)
{
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 8, 0, 0, 1, 20000);
    analyzer.SetFramePhase(0.5f);
    analyzer.Reset();
    EXPECT_TRUE(analyzer.UpdateCurves());
    for (int sample = 1; sample <= 12; ++sample) {
        analyzer.ProcessSample(0.5f);
        EXPECT_EQ(analyzer.UpdateCurves(), sample == 12) << sample;
    }
}

TEST(FFTAnalyzerTest, ANewSizeRestartsEverythingAtTheFloor)
{
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 256, 0, 0, 1, 22000);
    Feed(analyzer, Noise(256, 3));
    analyzer.UpdateCurves();
    analyzer.SetUp(kRate, 512, 0, 0, 1, 22000);
    EXPECT_TRUE(analyzer.UpdateCurves());
    for (const CTestCurve* curve :
         {&analyzer.GetInstantCurve(), &analyzer.GetMaxCurve(), &analyzer.GetAverageCurve()}) {
        for (float v : Positions(*curve))
            ASSERT_EQ(v, -120.0f);
    }
}

// A block handed over at once gives the same bits as its samples one by one: the frames complete at
// the same samples and in the same order, whatever the block lengths.
TEST(FFTAnalyzerTest, BlocksAnalyseLikeSamplesOneByOne)
{
    struct CCase
    {
        int size;
        int overlap;
        float framePhase;
        std::vector<int> blocks;
    };
    const CCase cases[] = {
        {512, 1, 0.0f, {480}},
        {256, 4, 0.0f, {1, 7, 255, 256, 257, 1000}},
        {1024, 3, 0.25f, {100, 3000, 64}},
        {8, 8, 0.5f, {1, 2, 3, 5, 8, 13, 21}},
        {64, 2, 1.0f, {63, 65, 128, 1}},
    };
    std::vector<float> input = Noise(20000, 21);
    input[777] = std::numeric_limits<float>::quiet_NaN();
    input[778] = std::numeric_limits<float>::infinity();
    for (const CCase& c : cases) {
        CAnalyzer bySample, byBlock;
        for (CAnalyzer* analyzer : {&bySample, &byBlock}) {
            analyzer->SetUp(kRate, c.size, 200, 3000, c.overlap, 22000);
            analyzer->SetPeakDecay(1e-4f);
            analyzer->SetFramePhase(c.framePhase);
            analyzer->Reset();
        }
        size_t done = 0;
        for (int round = 0; done + 4000 < input.size(); ++round) {
            const int count = c.blocks[round % c.blocks.size()];
            for (int k = 0; k < count; ++k)
                bySample.ProcessSample(input[done + k]);
            byBlock.ProcessBlock(input.data() + done, count);
            done += count;
            ASSERT_EQ(byBlock.UpdateCurves(), bySample.UpdateCurves()) << c.size << " at " << done;
            ASSERT_EQ(Positions(byBlock.GetInstantCurve()), Positions(bySample.GetInstantCurve())) << done;
            ASSERT_EQ(Positions(byBlock.GetMaxCurve()), Positions(bySample.GetMaxCurve())) << done;
            ASSERT_EQ(Positions(byBlock.GetAverageCurve()), Positions(bySample.GetAverageCurve())) << done;
        }
    }
}

// Overlapping frames each analyse exactly the last N samples before they complete: fed in blocks that
// end where a frame completes (the first one longer than a frame where the phase delays them all), an
// analyser without smoothing shows the same bits as a fresh one given just those N samples as one
// frame; also after the overlap changes mid-stream, which restarts the frames.
TEST(FFTAnalyzerTest, OverlappingFramesAnalyseTheLastNSamples)
{
    struct CCase
    {
        int size;
        int overlap;
        float framePhase;
        int overlapAfter;
    };
    const CCase cases[] = {
        {64, 4, 0.0f, 3},
        {256, 3, 0.5f, 2},
        {32, 2, 1.0f, 5},
        {16, 16, 0.25f, 1},
    };
    std::vector<float> input = Noise(6000, 31);
    input[1001] = std::numeric_limits<float>::quiet_NaN();
    for (const CCase& c : cases) {
        CAnalyzer analyzer;
        analyzer.SetFloor(-300);
        analyzer.SetFramePhase(c.framePhase);
        analyzer.SetUp(kRate, c.size, 0, 0, c.overlap, 22000);
        analyzer.Reset();
        // Where each frame completes: from the start (or the change of overlap) on, frame k of o after
        // N + k N / o samples (those of the phase too at the start), then every N.
        const auto completions = [&](int start, int overlap, int delay, int end) {
            std::vector<int> at;
            for (int k = 0; k < overlap; ++k) {
                for (int t = start + c.size + static_cast<int>(int64_t(k) * c.size / overlap) + delay; t <= end;
                     t += c.size)
                    at.push_back(t);
            }
            std::sort(at.begin(), at.end());
            at.erase(std::unique(at.begin(), at.end()), at.end());
            return at;
        };
        const int change = 3000;
        const std::vector<int> before = completions(0, c.overlap, static_cast<int>(c.size * c.framePhase), change);
        const std::vector<int> after = completions(change, c.overlapAfter, 0, static_cast<int>(input.size()));
        int done = 0;
        const auto feedTo = [&](int t) {
            analyzer.ProcessBlock(input.data() + done, t - done);
            done = t;
        };
        const auto check = [&](int t) {
            CAnalyzer single;
            single.SetFloor(-300);
            single.SetUp(kRate, c.size, 0, 0, 1, 22000);
            single.ProcessBlock(input.data() + t - c.size, c.size);
            single.UpdateCurves();
            analyzer.UpdateCurves();
            ASSERT_EQ(Bins(analyzer.GetInstantCurve()), Bins(single.GetInstantCurve()))
                << c.size << "/" << c.overlap << " at " << t;
        };
        for (int t : before) {
            feedTo(t);
            check(t);
        }
        feedTo(change);
        analyzer.SetUp(kRate, c.size, 0, 0, c.overlapAfter, 22000);
        for (int t : after) {
            feedTo(t);
            check(t);
        }
    }
}

TEST(FFTAnalyzerTest, ABlockBeforeSetUpIsOnlyCounted)
{
    CAnalyzer analyzer;
    EXPECT_TRUE(analyzer.UpdateCurves());
    const std::vector<float> input = Noise(100, 22);
    analyzer.ProcessBlock(input.data(), 100);
    analyzer.ProcessBlock(input.data(), 0);
    analyzer.ProcessBlock(input.data(), -5);
    EXPECT_FALSE(analyzer.UpdateCurves());
}

// The slope's per-bin factors follow every change of the slope and of the bin count.
TEST(FFTAnalyzerTest, SlopeFollowsItsChangesAndNewBinCounts)
{
    const std::vector<float> input = Noise(1024, 23);
    const auto levels = [&](float slope, float maxFrequency) {
        CAnalyzer fresh;
        fresh.SetFloor(-300);
        fresh.SetUp(kRate, 1024, 0, 0, 1, maxFrequency);
        fresh.SetSlope(slope);
        Feed(fresh, input);
        fresh.UpdateCurves();
        return Bins(fresh.GetInstantCurve());
    };
    // Attack and release 0: every frame of the same input gives the same powers, whatever came before.
    CAnalyzer analyzer;
    analyzer.SetFloor(-300);
    struct CStep
    {
        float slope;
        float maxFrequency;
    };
    for (const CStep& step : {CStep{1.5f, 22050}, CStep{-0.7f, 22050}, CStep{0.0f, 22050}, CStep{-0.7f, 22050},
                              CStep{-0.7f, 11025}, CStep{1.5f, 20000}}) {
        analyzer.SetUp(kRate, 1024, 0, 0, 1, step.maxFrequency);
        analyzer.SetSlope(step.slope);
        Feed(analyzer, input);
        ASSERT_TRUE(analyzer.UpdateCurves());
        EXPECT_EQ(Bins(analyzer.GetInstantCurve()), levels(step.slope, step.maxFrequency))
            << step.slope << " " << step.maxFrequency;
    }
}

// ---- Hostile input ----------------------------------------------------------------------------

TEST(FFTAnalyzerTest, LevelsStayFiniteWhateverTheInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<std::vector<float>> inputs = {
        std::vector<float>(512, FLT_MAX),     std::vector<float>(512, -FLT_MAX),
        std::vector<float>(512, nan),         std::vector<float>(512, inf),
        std::vector<float>(512, -inf),        std::vector<float>(512, FLT_TRUE_MIN),
        std::vector<float>(512, FLT_MIN / 3), Noise(512, 9),
        std::vector<float>(512, 0.0f),
    };
    for (float release : {0.0f, 1000.0f}) {
        CAnalyzer analyzer;
        analyzer.SetUp(kRate, 256, 0, release, 2, 22050);
        analyzer.SetOffsetGain(1e30f);
        analyzer.SetSlope(20.0f);
        analyzer.SetPeakDecay(1e30f);
        analyzer.SetRelThreshold(0.5f);
        for (const std::vector<float>& input : inputs) {
            Feed(analyzer, input);
            analyzer.UpdateCurves();
            ASSERT_TRUE(AllFinite(analyzer));
        }
    }
}

TEST(FFTAnalyzerTest, ANonFiniteSampleCountsAsSilence)
{
    std::vector<float> withNaN = Noise(512, 4);
    std::vector<float> withZero = withNaN;
    for (int i : {3, 100, 300}) {
        withNaN[i] = std::numeric_limits<float>::quiet_NaN();
        withZero[i] = 0.0f;
    }
    withNaN[200] = std::numeric_limits<float>::infinity();
    withZero[200] = 0.0f;
    CAnalyzer a, b;
    a.SetUp(kRate, 256, 100, 1000, 2, 22050);
    b.SetUp(kRate, 256, 100, 1000, 2, 22050);
    Feed(a, withNaN);
    Feed(b, withZero);
    a.UpdateCurves();
    b.UpdateCurves();
    EXPECT_EQ(Bins(a.GetInstantCurve()), Bins(b.GetInstantCurve()));
}

TEST(FFTAnalyzerTest, UnusableSettingsAreRefusedOrHeldInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 512, 0, 0, 1, 22000);
    for (int size : {0, -512, 3, 500, 1 << 20})
        analyzer.SetUp(kRate, size, 0, 0, 1, 22000);
    for (double rate : {0.0, -44100.0, double(nan), std::numeric_limits<double>::infinity()})
        analyzer.SetUp(rate, 1024, 0, 0, 1, 22000);
    EXPECT_EQ(analyzer.GetFFTSize(), 512);
    EXPECT_EQ(analyzer.GetBinCount(), 256);

    analyzer.SetUp(kRate, 512, 0, 0, -3, 22000);       // one frame
    analyzer.SetUp(kRate, 512, 0, 0, 1 << 30, 1e30f);  // at most N frames, bins up to the rate
    EXPECT_EQ(analyzer.GetBinCount(), 513);
    analyzer.SetUp(kRate, 512, 0, 0, 2, nan);
    EXPECT_EQ(analyzer.GetBinCount(), 1);

    analyzer.SetFloor(nan);
    EXPECT_EQ(analyzer.GetFloor(), -120.0f);
    analyzer.SetPeakDecay(-1.0f);
    EXPECT_EQ(analyzer.GetPeakDecay(), 0.0f);
    analyzer.SetFramePhase(nan);
    analyzer.SetFramePhase(1e9f);
    analyzer.Reset();
    Feed(analyzer, Noise(2048, 6));
    analyzer.UpdateCurves();
    EXPECT_TRUE(AllFinite(analyzer));
}

// ---- Real-time behaviour ------------------------------------------------------------------------

TEST(FFTAnalyzerTest, CountsAllocations)
{
    const int64_t before = Zephal::TestSupport::GetAllocationCount();
    auto held = std::make_unique<int>(1);
    EXPECT_GT(Zephal::TestSupport::GetAllocationCount(), before);
}

TEST(FFTAnalyzerTest, ProcessingAndUpdatesAllocateNothingAfterSetUp)
{
    CAnalyzer analyzer;
    analyzer.SetUp(kRate, 2048, 441, 13230, 4, 22000);
    analyzer.SetAbsThreshold(1e-9f);
    analyzer.SetRelThreshold(0.2f);
    analyzer.SetSlope(0.5f);
    analyzer.SetPeakDecay(1e-4f);
    const std::vector<float> input = Noise(20000, 7);

    const int64_t before = Zephal::TestSupport::GetAllocationCount();
    for (int block = 0; block < 20000; block += 500) {
        for (int i = block; i < block + 500; ++i)
            analyzer.ProcessSample(input[i]);
        analyzer.UpdateCurves();
    }
    analyzer.ResetPeak();
    analyzer.ResetAverage();
    analyzer.Reset();
    analyzer.SetUp(kRate, 2048, 441, 13230, 4, 22000);
    analyzer.SetFloor(-100);
    analyzer.UpdateCurves();
    EXPECT_EQ(Zephal::TestSupport::GetAllocationCount(), before);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
