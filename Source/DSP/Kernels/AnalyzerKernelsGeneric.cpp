/*
 * Portable forms of the analyser's loops, and the choice of form per call: AVX-512 where
 * available, else AVX2 with FMA, else these. The vector forms send their leftover bins here (or
 * mirror these operations lane by lane), so these loops fix the bits every form must reproduce.
 * BestForms returns the same choice as a table, for callers that pick once.
 */
#include "DSP/Kernels/AnalyzerKernels.h"

#include "DSP/Kernels/AnalyzerKernelsMath.h"
#include "DSP/Kernels/FFTKernels.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

// Splits x into 2^k * m, picks 1/c for m's interval from the top four mantissa bits, and sums 10
// log10 of 2^k, c and m / c, the last from a short series in r = m / c - 1. Example, x = 1:
// shifted = 0x4008AAAAAAAAAAAB, so k = 1024 - 1024 = 0, index 8, m = 1, r = 0, giving 0 dB.
// Callers pass only positive finite powers.
double PowerDecibels(float x)
{
    using namespace LogMath;
    using namespace FloatLogMath;
    const std::uint64_t shifted = std::bit_cast<std::uint64_t>(static_cast<double>(x)) - kBaseBits + kExponentBias;
    // The exponent field, ORed into the mantissa of 2^52, reads as 2^52 + k + 1024; subtracting
    // leaves k exactly.
    const double k = std::bit_cast<double>(kTwoTo52Bits | (shifted >> 52)) - kTwoTo52PlusBias;
    const std::uint64_t mantissa = shifted & kMantissaMask;
    const double m = std::bit_cast<double>(mantissa + kBaseBits);
    const std::uint64_t index = mantissa >> kIndexShift;
    const double r = m * kInverse[index] - 1.0;
    const double r2 = r * r;
    const double r4 = r2 * r2;
    const double terms01 = FloatLogMath::kSeries[0] + FloatLogMath::kSeries[1] * r;
    const double terms23 = FloatLogMath::kSeries[2] + FloatLogMath::kSeries[3] * r;
    const double terms45 = FloatLogMath::kSeries[4] + FloatLogMath::kSeries[5] * r;
    const double series = (terms01 + terms23 * r2) + terms45 * r4;
    const double lnM = r + r2 * series;
    return k * kDecibelsOf2 + (kDecibelsOfC[index] + lnM * kDecibelsOfE);
}

void WindowSamplesGeneric(const float* x, const double* window, double* out, int count)
{
    for (int j = 0; j < count; ++j) {
        // NaN and infinite samples become 0, as the vector forms' masks make them.
        const double sample = std::isfinite(x[j]) ? static_cast<double>(x[j]) : 0.0;
        out[j] = sample * window[j];
    }
}

void SmoothPowersGeneric(const double* a, int first, int end, const CSmoothing& smoothing, float* power)
{
    for (int i = first; i < end; ++i) {
        // Clamping before the cast keeps the float conversion finite; the scale then multiplies
        // the float-rounded value, as Smoothed does with its round trip.
        const double squared = std::min(a[2 * i] * a[2 * i] + a[2 * i + 1] * a[2 * i + 1], double(FLT_MAX));
        const double p = std::min(smoothing.scale * static_cast<float>(squared), double(FLT_MAX));
        power[i] = SmoothPower(p, power[i], smoothing);
    }
}

void UpdateLevelsGeneric(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                         float* average)
{
    for (int i = 0; i < count; ++i) {
        float p = power[i] * settings.offsetGain;
        if (settings.slopeFactors != nullptr)
            p = p * settings.slopeFactors[i];
        // An infinite power is clamped to FLT_MAX, so it shows a finite level.
        p = std::min(p, FLT_MAX);
        // A power of 0 shows the floor even where the floor's own power rounds to 0.
        const bool shown = p >= settings.threshold && p > 0;
        const float level = shown ? static_cast<float>(PowerDecibels(p)) : settings.floor;
        // The peak falls by decay per call but never below the current level.
        peak[i] = std::max(peak[i] - settings.decay, level);
        average[i] = (settings.count * average[i] + level) * settings.weight;
        instant[i] = level;
    }
}

float LargestPowerGeneric(const float* power, int count, float start)
{
    float largest = start;
    // A NaN power leaves largest unchanged, since std::max keeps its first argument when the
    // comparison fails.
    for (int i = 0; i < count; ++i)
        largest = std::max(largest, power[i]);
    return largest;
}

CForms BestForms()
{
    // There is no AVX-512 form of LargestPower, so the AVX2 one serves here too.
    if (AVX512Available())
        return {WindowSamplesAVX512, SmoothPowersAVX512, UpdateLevelsAVX512, LargestPowerAVX2};
    if (AVX2FMAAvailable())
        return {WindowSamplesAVX2, SmoothPowersAVX2, UpdateLevelsAVX2, LargestPowerAVX2};
    return {WindowSamplesGeneric, SmoothPowersGeneric, UpdateLevelsGeneric, LargestPowerGeneric};
}

void WindowSamples(const float* x, const double* window, double* out, int count)
{
    if (AVX512Available())
        WindowSamplesAVX512(x, window, out, count);
    else if (AVX2FMAAvailable())
        WindowSamplesAVX2(x, window, out, count);
    else
        WindowSamplesGeneric(x, window, out, count);
}

void SmoothPowers(const double* a, int first, int end, const CSmoothing& smoothing, float* power)
{
    if (AVX512Available())
        SmoothPowersAVX512(a, first, end, smoothing, power);
    else if (AVX2FMAAvailable())
        SmoothPowersAVX2(a, first, end, smoothing, power);
    else
        SmoothPowersGeneric(a, first, end, smoothing, power);
}

void UpdateLevels(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                  float* average)
{
    if (AVX512Available())
        UpdateLevelsAVX512(power, count, settings, instant, peak, average);
    else if (AVX2FMAAvailable())
        UpdateLevelsAVX2(power, count, settings, instant, peak, average);
    else
        UpdateLevelsGeneric(power, count, settings, instant, peak, average);
}

float LargestPower(const float* power, int count, float start)
{
    // AVX-512 processors take this branch as well, AVX2FMAAvailable being the only test.
    return AVX2FMAAvailable() ? LargestPowerAVX2(power, count, start) : LargestPowerGeneric(power, count, start);
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
