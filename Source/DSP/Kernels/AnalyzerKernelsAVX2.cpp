// The analyser's loops four bins at a time. Built with -mavx2 and called only when the processor has
// it: include nothing here that instantiates inline code shared with other translation units. Every
// operation mirrors the portable form one for one (no fused multiply-add), so both give the same bits;
// the leftover bins of a range go through the portable form.
#include "DSP/Kernels/AnalyzerKernels.h"

#include "DSP/Kernels/AnalyzerKernelsMath.h"

#include <bit>
#include <cfloat>
#include <cstdint>

#include <immintrin.h>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

namespace {

// Every step of the shared level update takes all four lanes: the leftover bins go through the
// portable form.
struct CEveryLane
{
};

// The registers of the shared steps (see AnalyzerVectorSteps.h): four doubles, four floats.
using CDoubles = __m256d;
using CFloats = __m128;

inline CFloats LoadFloats(CEveryLane, const float* p)
{
    return _mm_loadu_ps(p);
}
inline void StoreFloats(CEveryLane, float* p, CFloats v)
{
    _mm_storeu_ps(p, v);
}

#define ZEPHAL_DOUBLES(op) _mm256_##op
#define ZEPHAL_FLOATS(op) _mm_##op
#include "DSP/Kernels/AnalyzerVectorSteps.h"

inline CDoubles Lookup16(const double* table, CBits index)
{
    return _mm256_i64gather_pd(table, std::bit_cast<__m256i>(index), 8);
}

inline CFloats Decibels(CFloats p)
{
    return _mm256_cvtpd_ps(PowerDecibels(_mm256_cvtps_pd(p)));
}

__m128 Absolute(__m128 x)
{
    return _mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
}

}  // namespace

void WindowSamplesAVX2(const float* x, const double* window, double* out, int count)
{
    const __m128 largest = _mm_set1_ps(FLT_MAX);
    int j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m128 samples = _mm_loadu_ps(x + j);
        // Not finite (NaN or infinite): 0.
        const __m128 finite = _mm_cmp_ps(Absolute(samples), largest, _CMP_LE_OQ);
        const __m256d wide = _mm256_cvtps_pd(_mm_and_ps(samples, finite));
        _mm256_storeu_pd(out + j, _mm256_mul_pd(wide, _mm256_loadu_pd(window + j)));
    }
    WindowSamplesGeneric(x + j, window + j, out + j, count - j);
}

void SmoothPowersAVX2(const double* a, int first, int end, const CSmoothing& smoothing, float* power)
{
    const __m128 smallestNormal = _mm_set1_ps(FLT_MIN);
    const __m128 largestFloat = _mm_set1_ps(FLT_MAX);
    int i = first;
    for (; i + 4 <= end; i += 4) {
        const __m256d x0 = _mm256_loadu_pd(a + 2 * i);
        const __m256d x1 = _mm256_loadu_pd(a + 2 * i + 4);
        // re^2 + im^2 of bins i, i + 2, i + 1, i + 3, put back in order.
        const __m256d pairs = _mm256_hadd_pd(_mm256_mul_pd(x0, x0), _mm256_mul_pd(x1, x1));
        const __m256d squared = _mm256_permute4x64_pd(pairs, _MM_SHUFFLE(3, 1, 2, 0));
        const __m256d previous = _mm256_cvtps_pd(_mm_loadu_ps(power + i));
        const __m128 smoothed = _mm256_cvtpd_ps(Smoothed(squared, previous, smoothing));
        const __m128 magnitude = Absolute(smoothed);
        const __m128 normal = _mm_and_ps(_mm_cmp_ps(magnitude, smallestNormal, _CMP_GE_OQ),
                                         _mm_cmp_ps(magnitude, largestFloat, _CMP_LE_OQ));
        _mm_storeu_ps(power + i, _mm_and_ps(smoothed, normal));
    }
    SmoothPowersGeneric(a, i, end, smoothing, power);
}

void UpdateLevelsAVX2(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                      float* average)
{
    const CLevelVectors vectors(settings);
    int i = 0;
    for (; i + 4 <= count; i += 4)
        UpdateLevelsStep(vectors, power, i, CEveryLane{}, instant, peak, average);
    CLevelSettings rest = settings;
    if (rest.slopeFactors != nullptr)
        rest.slopeFactors += i;
    UpdateLevelsGeneric(power + i, count - i, rest, instant + i, peak + i, average + i);
}

float LargestPowerAVX2(const float* power, int count, float start)
{
    __m256 largest = _mm256_set1_ps(start);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        largest = _mm256_max_ps(largest, _mm256_loadu_ps(power + i));
    __m128 half = _mm_max_ps(_mm256_castps256_ps128(largest), _mm256_extractf128_ps(largest, 1));
    half = _mm_max_ps(half, _mm_movehl_ps(half, half));
    half = _mm_max_ss(half, _mm_shuffle_ps(half, half, 1));
    return LargestPowerGeneric(power + i, count - i, _mm_cvtss_f32(half));
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels

#undef ZEPHAL_DOUBLES
#undef ZEPHAL_FLOATS
