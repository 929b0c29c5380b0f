#pragma once

// The per-bin and per-sample loops of the FFT analyser, in a portable form, an AVX2 form and (for the
// three loops that matter) an AVX-512 form, the widest the processor runs chosen at run time. All
// forms do the same IEEE operations in the same order, so they give the same bits.
// Internal to the DSP library (and its tests).

#include <cfloat>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

// 10 log10(x), the decibels of a power x, for a positive, finite float (subnormals included), within
// about 2^-42 of it (relative): enough that rounded to float it agrees with the math library's but
// for the rare value next to a float rounding boundary. A float's 24 significant bits make the
// reduction by a tabled reciprocal exact, so that it needs no division.
// Branch-free, so that it vectorises.
double PowerDecibels(float x);

// Writes count windowed samples: out[j] = x[j] * window[j] in double precision, a sample that is not
// a finite number taken as 0.
void WindowSamplesGeneric(const float* x, const double* window, double* out, int count);
void WindowSamplesAVX2(const float* x, const double* window, double* out, int count);
void WindowSamplesAVX512(const float* x, const double* window, double* out, int count);

// The smoothing constants of one completed frame.
struct CSmoothing
{
    double scale;   // 4 / N^2: turns a squared magnitude into a power ratio
    float attack;   // coefficient while a bin's power rises
    float release;  // coefficient while it falls
};

// One bin's new smoothed power from its new power p and its old one: p + (old - p) * coefficient in
// double precision, stored as float, zero or subnormal results flushed to 0. Inline, as the analyser
// calls it for bin 0 and the Nyquist bin of every frame; only the portable code may call it (built
// into a vectorised form's translation unit, its copy could stand in for every other's).
inline float SmoothPower(double p, float old, const CSmoothing& smoothing)
{
    const double previous = old;
    const double coefficient = previous > p ? smoothing.release : smoothing.attack;
    const float smoothed = static_cast<float>(p + (previous - p) * coefficient);
    // Zero or subnormal (or not finite): flushed, so that decaying bins never run into subnormal
    // arithmetic. The same test as std::isnormal, written out so that it inlines.
    const float magnitude = smoothed < 0 ? -smoothed : smoothed;
    return magnitude >= FLT_MIN && magnitude <= FLT_MAX ? smoothed : 0.0f;
}

// Smooths the powers of the bins first ... end - 1, 0 < first, end <= N / 2, from the transformed
// frame a (bin i at a[2i], a[2i + 1]): p = scale * (float)min(a[2i]^2 + a[2i+1]^2, FLT_MAX), held at
// most FLT_MAX, then SmoothPower.
void SmoothPowersGeneric(const double* a, int first, int end, const CSmoothing& smoothing, float* power);
void SmoothPowersAVX2(const double* a, int first, int end, const CSmoothing& smoothing, float* power);
void SmoothPowersAVX512(const double* a, int first, int end, const CSmoothing& smoothing, float* power);

// What turns the powers into the three curves at one curve update.
struct CLevelSettings
{
    float offsetGain;           // power ratio applied to every bin
    const float* slopeFactors;  // per-bin power factor (bin 0's is 1), or null for no slope
    float threshold;            // power below which a bin shows the floor
    float floor;                // lowest level in dB
    float decay;                // dB by which the peaks fall since the last update
    float count;                // curve updates averaged so far
    float weight;               // 1 / (1 + count)
};

// For each of the count bins: p = power * offset gain (* slope factor), held at most FLT_MAX; level =
// (float)PowerDecibels(p) when p is at least the threshold and above 0, else the floor; then
// peak = max(peak - decay, level), average = (count * average + level) * weight, instant = level.
void UpdateLevelsGeneric(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                         float* average);
void UpdateLevelsAVX2(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                      float* average);
void UpdateLevelsAVX512(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                        float* average);

// The largest of start and the count powers, none of which is NaN (so the order of comparison does
// not matter).
float LargestPowerGeneric(const float* power, int count, float start);
float LargestPowerAVX2(const float* power, int count, float start);

// The forms for this processor, chosen once, for callers that run them often (a short frame's
// windowing and smoothing cost little more than the choice).
struct CForms
{
    void (*windowSamples)(const float* x, const double* window, double* out, int count);
    void (*smoothPowers)(const double* a, int first, int end, const CSmoothing& smoothing, float* power);
    void (*updateLevels)(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                         float* average);
    float (*largestPower)(const float* power, int count, float start);
};
CForms BestForms();

// The forms for this processor, chosen at every call.
void WindowSamples(const float* x, const double* window, double* out, int count);
void SmoothPowers(const double* a, int first, int end, const CSmoothing& smoothing, float* power);
void UpdateLevels(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                  float* average);
float LargestPower(const float* power, int count, float start);

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
