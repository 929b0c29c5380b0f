/*
 * Unit tests for the spectrum analyser's numeric kernels. The decibel conversion of a float power
 * is checked against the math library, and each portable, AVX2 and AVX-512 form of windowing,
 * power smoothing, level update and largest-power search must give bit-identical results. Inputs
 * mix random values from fixed seeds with NaN, infinities, signed zero, subnormals and FLT_MAX.
 * Lengths are chosen so that both full vector steps and leftover elements run. Fixture tests skip
 * when the processor lacks the instruction set, and tests that loop over forms add the wide ones
 * only when they are available.
 */
#include "DSP/Kernels/AnalyzerKernels.h"
#include "DSP/Kernels/FFTKernels.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::DSP::Algorithm;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Distance in representable floats.
int64_t FloatSteps(float a, float b)
{
    // Maps float bits to integers that increase with the float's value, so a difference counts
    // representable floats. A negative float's bits read as a negative int32, and INT32_MIN - bits
    // mirrors it below zero. -0.0f (bits INT32_MIN) maps to 0 like +0.0f, and -FLT_TRUE_MIN
    // (INT32_MIN + 1) maps to -1, one step from zero.
    const auto ordered = [](float x) {
        const int32_t bits = std::bit_cast<int32_t>(x);
        return bits < 0 ? int64_t(INT32_MIN) - bits : int64_t(bits);
    };
    // Ordered values lie within 32-bit range, so their difference of up to 2^32 fits in int64_t
    // without overflow.
    return std::llabs(ordered(a) - ordered(b));
}

// Compares bytes, not values: equal NaNs with the same payload match, while -0.0 and +0.0 differ,
// which is what "same bits" across forms requires. The empty check keeps memcmp from being handed
// the null data pointer that an empty vector may have.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Every float power from the smallest subnormal to FLT_MAX: each binade's ends, the neighbours of 1
// and of the ends of the reduction's sixteen intervals, and random values.
std::vector<float> FloatLogArguments()
{
    // Hand-picked points: 1 and its two neighbours, where the logarithm is nearest zero and
    // relative error is hardest to bound, the extremes FLT_MAX, FLT_MIN and FLT_TRUE_MIN, and the
    // largest subnormal just below FLT_MIN.
    std::vector<float> x = {1.0f,
                            std::nextafter(1.0f, 2.0f),
                            std::nextafter(1.0f, 0.0f),
                            0.5625f,
                            0.28125f,
                            10.0f,
                            1e-20f,
                            FLT_MAX,
                            FLT_MIN,
                            FLT_TRUE_MIN,
                            std::nextafter(FLT_MIN, 0.0f)};
    // ldexp(1, -149) is FLT_TRUE_MIN and ldexp(1, 127) the largest power of two, so these 277
    // exact powers put one value at the low end of every binade.
    for (int e = -149; e <= 127; ++e)
        x.push_back(std::ldexp(1.0f, e));
    // The intervals' ends, at 35/48 + j/32 below 1 and 1 + 1/48 + j/16 above.
    for (double end : {35.0 / 48, 1 - 1.0 / 48, 1 + 1.0 / 48, 35.0 / 24}) {
        for (int j = -2; j <= 2; ++j) {
            // The step is 1/32 below 1 and 1/16 above. For example, end 35/48 ≈ 0.7292 with j = 1
            // gives about 0.7604, and each point is added with its float neighbours on both sides,
            // 60 values in all.
            const float near = static_cast<float>(end + j * (end < 1 ? 1.0 / 32 : 1.0 / 16));
            for (float v : {near, std::nextafter(near, 0.0f), std::nextafter(near, 2.0f)})
                x.push_back(v);
        }
    }
    // A fixed seed keeps the random arguments, and so any failing value, the same on every run.
    std::mt19937 generator(19);
    std::uniform_real_distribution<double> exponent(-149, 128);
    std::uniform_real_distribution<float> nearOne(0.97f, 1.03f);
    // Each pass adds one value with a log-uniform exponent across the whole float range and one
    // close to 1, 200000 random values in all.
    for (int i = 0; i < 100000; ++i) {
        x.push_back(static_cast<float>(std::exp2(exponent(generator))));
        x.push_back(nearOne(generator));
    }
    return x;
}

// The level update's decibels of a float power: close enough to the math library's that a level
// rounded to float is the same but for a rare value next to a rounding boundary, and never more than
// one step off.
TEST(AnalyzerKernelsTest, PowerDecibelsAgreeWithTheMathLibrary)
{
    int levelsApart = 0;
    const std::vector<float> arguments = FloatLogArguments();
    for (float x : arguments) {
        const double ours = Kernels::PowerDecibels(x);
        const double reference = 10.0 * std::log10(static_cast<double>(x));
        // Bounds the error relative to the exact-in-double reference, scaled by 2^-40. At x = 1
        // the reference is 0, so this demands an exact 0 there.
        ASSERT_LE(std::fabs(ours - reference), 0x1p-40 * std::fabs(reference)) << x;
        const float level = static_cast<float>(ours);
        const float referenceLevel = static_cast<float>(reference);
        // Once rounded to float, the two levels may differ by at most one representable float.
        ASSERT_LE(FloatSteps(level, referenceLevel), 1) << x;
        levelsApart += level != referenceLevel ? 1 : 0;
    }
    // The argument list holds 11 + 277 + 60 + 200000 = 200348 values, so at most 2 of them may
    // round to a different float level.
    EXPECT_LE(levelsApart, static_cast<int>(arguments.size() / 100000));
    EXPECT_EQ(Kernels::PowerDecibels(1.0f), 0.0);
}

// ---- The portable and the AVX2 forms give the same bits ------------------------------------------

class CAnalyzerKernelForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both AVX2 and FMA are required to run the AVX2 forms; without them the fixture's tests
        // are skipped instead of failing.
        if (!Kernels::AVX2FMAAvailable())
            GTEST_SKIP() << "no AVX2 on this processor";
    }
};

TEST_F(CAnalyzerKernelForms, WindowSamples)
{
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> value(-1, 1);
    const std::vector<float> specials = {kNaN, kInf, -kInf, -0.0f, FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, 0.0f};
    // Lengths 0 through 5 test the empty case and lengths shorter than a vector, while 64 and 67
    // run full steps with and without leftover elements.
    for (int count : {0, 1, 3, 4, 5, 64, 67}) {
        std::vector<float> x(count);
        std::vector<double> window(count);
        for (int j = 0; j < count; ++j) {
            // Every fifth sample, starting at index 2, is a special value, so NaN, infinities,
            // signed zero and the float extremes all pass through the kernels.
            x[j] = j % 5 == 2 ? specials[j % specials.size()] : value(generator);
            window[j] = 0.5 - 0.5 * std::cos(j * 0.1);
        }
        std::vector<double> generic(count), avx(count);
        Kernels::WindowSamplesGeneric(x.data(), window.data(), generic.data(), count);
        Kernels::WindowSamplesAVX2(x.data(), window.data(), avx.data(), count);
        EXPECT_TRUE(SameBits(generic, avx)) << count;
        for (int j = 0; j < count; ++j)
            ASSERT_EQ(generic[j], std::isfinite(x[j]) ? double(x[j]) * window[j] : 0.0) << j;
    }
}

TEST_F(CAnalyzerKernelForms, SmoothPowers)
{
    struct CCase
    {
        int first, end;
        Kernels::CSmoothing smoothing;
    };
    // The smoothing values range from small fractions to all 1.0, and the first bins range from 1
    // to 3, so the ranges differ in both start and length.
    const CCase cases[] = {
        {1, 256, {4.0 / (512.0 * 512.0), 0.0f, 0.8368f}},
        {1, 7, {4.0 / 64.0, 0.5f, 0.5f}},
        {3, 130, {4.0 / (256.0 * 256.0), 0.9f, 0.0f}},
        {1, 256, {1.0, 1.0f, 1.0f}},
    };
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> exponent(-200, 60);
    std::uniform_real_distribution<float> powerExponent(-45, 38);
    for (const CCase& c : cases) {
        // Two doubles per bin, plus spare entries past the range's end. Magnitudes from 10^-200 to
        // 10^60, with every seventh value negative, produce powers far outside float range in both
        // directions.
        std::vector<double> a(2 * c.end + 8);
        for (size_t j = 0; j < a.size(); ++j)
            a[j] = (j % 7 == 0 ? -1 : 1) * std::pow(10.0, exponent(generator));
        // Both values of bin first are 0, so that bin receives no new power.
        a[2 * c.first] = a[2 * c.first + 1] = 0;  // a silent bin
        std::vector<float> generic(c.end + 1);
        for (float& p : generic)
            p = std::pow(10.0f, powerExponent(generator));
        // The previous power of the bin after first starts at 0.
        generic[c.first + 1] = 0;
        std::vector<float> avx = generic;
        const std::vector<float> before = generic;
        Kernels::SmoothPowersGeneric(a.data(), c.first, c.end, c.smoothing, generic.data());
        Kernels::SmoothPowersAVX2(a.data(), c.first, c.end, c.smoothing, avx.data());
        EXPECT_TRUE(SameBits(generic, avx)) << c.first << ".." << c.end;
        // Bins below first and bin end must stay untouched, so each kernel writes only the
        // half-open range [first, end).
        for (int i = 0; i < c.first; ++i)
            EXPECT_EQ(generic[i], before[i]);
        EXPECT_EQ(generic[c.end], before[c.end]);
        // Every written power must be 0 or a normal float: no subnormal, infinity or NaN may
        // survive smoothing.
        for (int i = c.first; i < c.end; ++i)
            ASSERT_TRUE(generic[i] == 0 || std::isnormal(generic[i])) << i;
    }
}

TEST_F(CAnalyzerKernelForms, UpdateLevels)
{
    const int count = 103;
    std::mt19937 generator(9);
    std::uniform_real_distribution<float> powerExponent(-45, 38);
    std::vector<float> power(count), slope(count);
    for (int i = 0; i < count; ++i) {
        // Every eleventh power is 0, which is below every case's threshold except the 0 threshold
        // of the third case.
        power[i] = i % 11 == 0 ? 0.0f : std::pow(10.0f, powerExponent(generator));
        // The slope factors grow as i^20; large i overflows to infinity, which tests how infinite
        // factors pass through the sloped path.
        slope[i] = i == 0 ? 1.0f : static_cast<float>(std::pow(double(i), 20.0));  // overflows to inf
    }
    power[5] = FLT_TRUE_MIN;
    power[6] = 1e-20f;  // the floor's power, exactly at the threshold
    power[7] = FLT_MAX;
    struct CCase
    {
        float offsetGain;
        bool sloped;
        float threshold;
        float floor;
        float decay;
        float averaged;
    };
    // Gains up to 1e30 and decays up to 1e30 push intermediate products past float range. The
    // thresholds range from 0 to 1e-3, and each case is run both with and without slope factors.
    const CCase cases[] = {
        {1.0f, false, 1e-20f, -200.0f, 0.0f, 0.0f},
        {1e30f, true, 1e-12f, -120.0f, 3.5f, 4.0f},
        {0.5f, true, 0.0f, -1000.0f, 1e30f, 1.0f},
        {2.0f, false, 1e-3f, -90.0f, 0.25f, 100.0f},
    };
    for (const CCase& c : cases) {
        const Kernels::CLevelSettings settings{
            c.offsetGain, c.sloped ? slope.data() : nullptr, c.threshold, c.floor, c.decay,
            c.averaged,   1.0f / (1.0f + c.averaged)};
        // The instant levels start at 7 and the peaks and averages start at distinct ramps, so any
        // element that a form skips or writes twice shows up as a difference.
        std::vector<float> instant(count, 7.0f), peak(count), average(count);
        for (int i = 0; i < count; ++i) {
            peak[i] = -50.0f + i;
            average[i] = -80.0f + 0.5f * i;
        }
        std::vector<float> instantAVX = instant, peakAVX = peak, averageAVX = average;
        Kernels::UpdateLevelsGeneric(power.data(), count, settings, instant.data(), peak.data(), average.data());
        Kernels::UpdateLevelsAVX2(power.data(), count, settings, instantAVX.data(), peakAVX.data(), averageAVX.data());
        EXPECT_TRUE(SameBits(instant, instantAVX)) << c.offsetGain;
        EXPECT_TRUE(SameBits(peak, peakAVX)) << c.offsetGain;
        EXPECT_TRUE(SameBits(average, averageAVX)) << c.offsetGain;
    }
}

TEST_F(CAnalyzerKernelForms, LargestPower)
{
    std::mt19937 generator(17);
    std::uniform_real_distribution<float> value(0, 1000);
    // Lengths 7, 8 and 9 straddle one eight-float AVX2 register, and length 0 must return start
    // unchanged.
    for (int count : {0, 1, 7, 8, 9, 100, 257}) {
        std::vector<float> power(count);
        for (float& p : power)
            p = value(generator);
        // A start of 2000 lies above every random power (at most 1000), so the result must be the
        // start itself.
        for (float start : {0.0f, 500.0f, 2000.0f}) {
            float expected = start;
            for (float p : power)
                expected = std::max(expected, p);
            EXPECT_EQ(Kernels::LargestPowerGeneric(power.data(), count, start), expected) << count;
            EXPECT_EQ(Kernels::LargestPowerAVX2(power.data(), count, start), expected) << count;
        }
        // A maximum placed in the last element fails if the AVX2 form's leftover loop misses it.
        // For lengths such as 7 or 9, that element lies past the last full vector step.
        if (count > 0) {
            power[count - 1] = 5000.0f;  // in the leftover bins
            EXPECT_EQ(Kernels::LargestPowerAVX2(power.data(), count, 0.0f), 5000.0f) << count;
        }
    }
}

// The AVX-512 forms against the portable ones, over ranges whose lengths leave every count of leftover
// bins for the narrower forms, with the values that take the special paths mixed in.
TEST(AnalyzerKernelsAVX512Test, GivesThePortableBits)
{
    if (!Kernels::AVX512Available())
        GTEST_SKIP() << "no AVX-512 on this processor";
    std::mt19937 generator(21);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_real_distribution<float> powerExponent(-45, 38);
    const std::vector<float> specials = {kNaN, kInf, -kInf, -0.0f, FLT_TRUE_MIN, FLT_MAX, 0.0f, 1e-20f};
    // Lengths 3, 8, 13, 16, 100 and 259 leave every remainder modulo the narrower forms' step, and
    // 0 tests the empty case.
    for (int count : {0, 3, 8, 13, 16, 100, 259}) {
        std::vector<float> x(count), power(count + 1), slope(count);
        std::vector<double> window(count), a(2 * count + 2);
        for (int j = 0; j < count; ++j) {
            x[j] = j % 5 == 2 ? specials[j % specials.size()] : unit(generator);
            window[j] = 0.5 - 0.5 * std::cos(j * 0.1);
            // Every seventh power is the magnitude of a special value, so NaN, infinity, 0,
            // FLT_TRUE_MIN, FLT_MAX and 1e-20 all reach the level update.
            power[j] =
                j % 7 == 3 ? std::fabs(specials[j % specials.size()]) : std::pow(10.0f, powerExponent(generator));
            slope[j] = j == 0 ? 1.0f : static_cast<float>(std::pow(double(j), 0.7));
            // Every sixth bin's first value is 1e200, and the second values of each pair range
            // from 10^-40 to 10^40.
            a[2 * j] = j % 6 == 1 ? 1e200 : std::pow(10.0, 4.0 * unit(generator));
            a[2 * j + 1] = -std::pow(10.0, 40.0 * unit(generator));
        }
        std::vector<double> windowed(count), windowedWide(count);
        Kernels::WindowSamplesGeneric(x.data(), window.data(), windowed.data(), count);
        Kernels::WindowSamplesAVX512(x.data(), window.data(), windowedWide.data(), count);
        EXPECT_TRUE(SameBits(windowed, windowedWide)) << count;

        const Kernels::CSmoothing smoothing{4.0 / (512.0 * 512.0), 0.25f, 0.8368f};
        std::vector<float> smoothed = power, smoothedWide = power;
        // Smoothing covers bins 1 to count - 1; the extra element power[count] lies outside the
        // range and stays put.
        Kernels::SmoothPowersGeneric(a.data(), 1, count, smoothing, smoothed.data());
        Kernels::SmoothPowersAVX512(a.data(), 1, count, smoothing, smoothedWide.data());
        EXPECT_TRUE(SameBits(smoothed, smoothedWide)) << count;

        // The level update runs once without slope factors (null) and once with them.
        for (const float* factors : {static_cast<const float*>(nullptr), static_cast<const float*>(slope.data())}) {
            const Kernels::CLevelSettings settings{2.0f, factors, 1e-12f, -120.0f, 3.5f, 4.0f, 0.2f};
            // One row of three curves for each form, all starting from the same values, -50, -49
            // and -48.
            std::vector<float> levels[2][3];
            for (auto& set : levels)
                for (int curve = 0; curve < 3; ++curve)
                    set[curve].assign(count, -50.0f + curve);
            Kernels::UpdateLevelsGeneric(power.data(), count, settings, levels[0][0].data(), levels[0][1].data(),
                                         levels[0][2].data());
            Kernels::UpdateLevelsAVX512(power.data(), count, settings, levels[1][0].data(), levels[1][1].data(),
                                        levels[1][2].data());
            for (int curve = 0; curve < 3; ++curve)
                EXPECT_TRUE(SameBits(levels[0][curve], levels[1][curve])) << count << " curve " << curve;
        }
    }
}

// A decaying bin's smoothed power is old power * release; every form keeps it exactly when it rounds
// to a normal float and flushes it to 0 when it rounds below FLT_MIN, also at the midpoint between.
TEST(AnalyzerKernelsTest, EveryFormFlushesExactlyTheSmoothedPowersBelowTheNormalFloats)
{
    // 2^-125 - 2^-149 is twice FLT_MIN minus one subnormal step. Halving it gives FLT_MIN -
    // 2^-150, exactly halfway between FLT_MIN and the largest subnormal, which
    // round-to-nearest-even sends up to FLT_MIN.
    const float belowTwiceMin = 0x1p-125f - 0x1p-149f;  // half of it is the midpoint below FLT_MIN
    struct CCase
    {
        float old;
        float release;
        float expected;
    };
    // Just below that value, the half is the largest subnormal, FLT_MIN - 2^-149, which is flushed
    // to 0. Just above, the half is exactly FLT_MIN. FLT_MIN · 0.5 and 2^-100 · 2^-30 = 2^-130 are
    // subnormal, so they are flushed to 0. FLT_MAX · 0.5 is 0x1.fffffep126, which stays.
    const CCase cases[] = {
        {belowTwiceMin, 0.5f, FLT_MIN},  // the midpoint rounds to FLT_MIN
        {std::nextafter(belowTwiceMin, 0.0f), 0.5f, 0.0f},
        {std::nextafter(belowTwiceMin, 1.0f), 0.5f, FLT_MIN},
        {FLT_MIN, 0.5f, 0.0f},
        {0x1p-100f, 0x1p-30f, 0.0f},
        {FLT_MAX, 1.0f, FLT_MAX},
        {FLT_MAX, 0.5f, 0x1.fffffep126f},
        {1.0f, 0.25f, 0.25f},
    };
    using Form = void (*)(const double*, int, int, const Kernels::CSmoothing&, float*);
    // The portable form always runs; the AVX2 and AVX-512 forms are added only when the processor
    // supports them.
    std::vector<Form> forms = {Kernels::SmoothPowersGeneric};
    if (Kernels::AVX2FMAAvailable())
        forms.push_back(Kernels::SmoothPowersAVX2);
    if (Kernels::AVX512Available())
        forms.push_back(Kernels::SmoothPowersAVX512);
    // Each case in a bin of its own, in a full step of every form and in the leftover bins too.
    const int count = 2 * static_cast<int>(std::size(cases)) + 17;
    for (const CCase& c : cases) {
        // With every new power 0, each bin's result is the old power times the release, so the
        // expected bits follow from the rounding of one product.
        const std::vector<double> silent(2 * count, 0.0);  // new powers of 0: every bin decays
        for (Form form : forms) {
            std::vector<float> power(count, c.old);
            // The third CSmoothing value is the release factor multiplied in; bin 0 lies below
            // first and is not checked.
            form(silent.data(), 1, count, Kernels::CSmoothing{1.0, 0.0f, c.release}, power.data());
            for (int i = 1; i < count; ++i)
                ASSERT_EQ(std::bit_cast<uint32_t>(power[i]), std::bit_cast<uint32_t>(c.expected))
                    << c.old << " * " << c.release << " in bin " << i;
        }
    }
}

// Every form computes the same level for every kind of float power, subnormal ones included.
TEST(AnalyzerKernelsTest, EveryFormGivesTheSameLevelsOverTheFloatRange)
{
    const std::vector<float> power = FloatLogArguments();
    const int count = static_cast<int>(power.size());
    // A threshold of 0 and a floor of -1000 send every argument through the logarithm, so the
    // floor never masks a difference in the log itself.
    const Kernels::CLevelSettings settings{1.0f, nullptr, 0.0f, -1000.0f, 0.0f, 0.0f, 1.0f};
    using Form = void (*)(const float*, int, const Kernels::CLevelSettings&, float*, float*, float*);
    std::vector<Form> forms = {Kernels::UpdateLevelsGeneric};
    if (Kernels::AVX2FMAAvailable())
        forms.push_back(Kernels::UpdateLevelsAVX2);
    if (Kernels::AVX512Available())
        forms.push_back(Kernels::UpdateLevelsAVX512);
    std::vector<float> expected;
    for (Form form : forms) {
        std::vector<float> instant(count), peak(count, -2000.0f), average(count);
        form(power.data(), count, settings, instant.data(), peak.data(), average.data());
        // The first form run is the portable one: its instant levels must equal PowerDecibels
        // rounded to float, and every other form must then match them bit for bit.
        if (expected.empty()) {
            expected = instant;
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(instant[i], static_cast<float>(Kernels::PowerDecibels(power[i]))) << power[i];
        }
        EXPECT_TRUE(SameBits(instant, expected));
    }
}

// The levels as the analyser has always computed them, with the math library's log10: every level
// the same but for at most one float step.
TEST(AnalyzerKernelsTest, LevelsMatchTheMathLibraryFormula)
{
    const int count = 4096;
    std::mt19937 generator(13);
    std::uniform_real_distribution<float> powerExponent(-30, 10);
    std::vector<float> power(count);
    for (float& p : power)
        p = std::pow(10.0f, powerExponent(generator));
    // The weight 0.25 is 1 / (1 + 3), which makes the average a running mean that weights the old
    // average three to one.
    const float threshold = 1e-20f, floor = -200.0f, decay = 0.1f, averaged = 3.0f, weight = 0.25f;
    const Kernels::CLevelSettings settings{1.0f, nullptr, threshold, floor, decay, averaged, weight};
    std::vector<float> instant(count), peak(count, -60.0f), average(count, -70.0f);
    // UpdateLevels picks a form on its own, so this test holds whichever instruction set the
    // processor offers.
    Kernels::UpdateLevels(power.data(), count, settings, instant.data(), peak.data(), average.data());
    for (int i = 0; i < count; ++i) {
        // Powers range from 10^-30 to 10^10, so those below the 1e-20 threshold must read exactly
        // the -200 floor.
        const float level =
            power[i] >= threshold ? 0.5f * static_cast<float>(20.0 * std::log10(static_cast<double>(power[i]))) : floor;
        ASSERT_LE(FloatSteps(instant[i], level), 1) << power[i];
        // The peak falls by the decay and is then raised to the new level. With an instant level
        // of -50, the peak is max(-60.1, -50) = -50.
        ASSERT_EQ(peak[i], std::max(-60.0f - decay, instant[i]));
        // For example, an instant level of -50 gives (3 · -70 - 50) · 0.25 = -65, and equality is
        // exact once the instant level is fixed.
        ASSERT_EQ(average[i], (averaged * -70.0f + instant[i]) * weight);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
