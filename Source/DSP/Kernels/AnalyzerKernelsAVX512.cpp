// The analyser's loops eight bins at a time (the level update sixteen). Built with -mavx512f (and
// without contraction into fused multiply-adds) and called only when the processor has AVX-512:
// include nothing here that instantiates inline code shared with other translation units. Every
// operation mirrors the portable form one for one (or, where said, reaches its result another way),
// so all forms give the same bits; the leftover bins of a range take one masked step.
#include "DSP/Kernels/AnalyzerKernels.h"

#include "DSP/Kernels/AnalyzerKernelsMath.h"

#include <bit>
#include <cfloat>
#include <cstdint>

// GCC 12 at -Og reports the undefined pass-through operand that its own AVX-512 intrinsics use for
// unmasked operations as uninitialised; the intrinsics read no such value.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

namespace Zephal::Audio::DSP::Algorithm::Kernels {

namespace {

// The registers of the shared steps (see AnalyzerVectorSteps.h): eight doubles, sixteen floats.
using CDoubles = __m512d;
using CFloats = __m512;

// One step's lanes (all sixteen but in the last, partial step): those outside read as 0.
inline CFloats LoadFloats(__mmask16 lanes, const float* p)
{
    return _mm512_maskz_loadu_ps(lanes, p);
}
inline void StoreFloats(__mmask16 lanes, float* p, CFloats v)
{
    _mm512_mask_storeu_ps(p, lanes, v);
}

#define ZEPHAL_DOUBLES(op) _mm512_##op
#define ZEPHAL_FLOATS(op) _mm512_##op
#include "DSP/Kernels/AnalyzerVectorSteps.h"

// The index (0 to 15) picks one of the table's two halves with its fourth bit.
inline CDoubles Lookup16(const double* table, CBits index)
{
    return _mm512_permutex2var_pd(_mm512_loadu_pd(table), std::bit_cast<__m512i>(index), _mm512_loadu_pd(table + 8));
}

// The decibels of sixteen powers, eight at a time in double.
inline CFloats Decibels(CFloats p)
{
    const __m256 low = _mm512_cvtpd_ps(PowerDecibels(_mm512_cvtps_pd(_mm512_castps512_ps256(p))));
    const __m256 high = _mm512_cvtpd_ps(
        PowerDecibels(_mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(p), 1)))));
    return _mm512_castpd_ps(
        _mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(low)), _mm256_castps_pd(high), 1));
}

__m256 Absolute(__m256 x)
{
    return _mm256_and_ps(x, _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff)));
}

// Eight doubles rounded to float, those whose float is zero or subnormal (or not finite) as 0. The test
// is made on the doubles, where it saves the float comparisons: a double rounds to a normal float
// from the midpoint between the largest subnormal and FLT_MIN on (that midpoint rounds to FLT_MIN,
// whose last bit is even), up to but not including the midpoint above FLT_MAX (which rounds to
// infinity, FLT_MAX's last bit being odd).
__m256 ToNormalFloats(__m512d x)
{
    const __m512d magnitude =
        _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(x), _mm512_set1_epi64(0x7fffffffffffffffLL)));
    const __mmask8 large = _mm512_cmp_pd_mask(magnitude, _mm512_set1_pd(double(FLT_MIN) - 0x1p-150), _CMP_GE_OQ);
    const __mmask8 normal =
        _mm512_mask_cmp_pd_mask(large, magnitude, _mm512_set1_pd(double(FLT_MAX) + 0x1p103), _CMP_LT_OQ);
    return _mm512_maskz_cvtpd_ps(normal, x);
}

// The lanes of a range's last, partial step: its first count lanes (0 < count < 8).
__mmask8 FirstLanes(int count)
{
    return static_cast<__mmask8>((1u << count) - 1);
}

// Up to eight floats, the lanes outside the mask read as 0.
__m256 LoadEightFloats(__mmask8 lanes, const float* p)
{
    return _mm512_castps512_ps256(_mm512_maskz_loadu_ps(lanes, p));
}

void StoreEightFloats(__mmask8 lanes, float* p, __m256 x)
{
    _mm512_mask_storeu_ps(p, lanes, _mm512_castps256_ps512(x));
}

}  // namespace

// Each loop runs its full steps unmasked and its last, partial step with masked loads and stores: the
// same operations on every lane, so the same bits as the narrower forms.
void WindowSamplesAVX512(const float* x, const double* window, double* out, int count)
{
    const __m256 largest = _mm256_set1_ps(FLT_MAX);
    const auto windowed = [&](__m256 samples, __m512d coefficients) {
        // Not finite (NaN or infinite): 0.
        const __m256 finite = _mm256_cmp_ps(Absolute(samples), largest, _CMP_LE_OQ);
        return _mm512_mul_pd(_mm512_cvtps_pd(_mm256_and_ps(samples, finite)), coefficients);
    };
    int j = 0;
    for (; j + 8 <= count; j += 8)
        _mm512_storeu_pd(out + j, windowed(_mm256_loadu_ps(x + j), _mm512_loadu_pd(window + j)));
    if (j < count) {
        const __mmask8 lanes = FirstLanes(count - j);
        const __m512d coefficients = _mm512_maskz_loadu_pd(lanes, window + j);
        _mm512_mask_storeu_pd(out + j, lanes, windowed(LoadEightFloats(lanes, x + j), coefficients));
    }
}

void SmoothPowersAVX512(const double* a, int first, int end, const CSmoothing& smoothing, float* power)
{
    const __m512i realParts = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i imaginaryParts = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    // Eight bins from their values (x0: the first four, x1: the next four) and their old powers.
    const auto smoothed = [&](__m512d x0, __m512d x1, __m256 old) {
        const __m512d re = _mm512_permutex2var_pd(x0, realParts, x1);
        const __m512d im = _mm512_permutex2var_pd(x0, imaginaryParts, x1);
        const __m512d sum = _mm512_add_pd(_mm512_mul_pd(re, re), _mm512_mul_pd(im, im));
        return ToNormalFloats(Smoothed(sum, _mm512_cvtps_pd(old), smoothing));
    };
    int i = first;
    for (; i + 8 <= end; i += 8) {
        const __m512d x0 = _mm512_loadu_pd(a + 2 * i);
        const __m512d x1 = _mm512_loadu_pd(a + 2 * i + 8);
        _mm256_storeu_ps(power + i, smoothed(x0, x1, _mm256_loadu_ps(power + i)));
    }
    if (i < end) {
        const int left = end - i;
        const __mmask8 lanes = FirstLanes(left);
        const __m512d x0 = _mm512_maskz_loadu_pd(left >= 4 ? 0xFF : FirstLanes(2 * left), a + 2 * i);
        const __m512d x1 = _mm512_maskz_loadu_pd(left > 4 ? FirstLanes(2 * left - 8) : 0, a + 2 * i + 8);
        StoreEightFloats(lanes, power + i, smoothed(x0, x1, LoadEightFloats(lanes, power + i)));
    }
}

// Sixteen bins a step: their float operations take one register, their decibels two, in double.
void UpdateLevelsAVX512(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                        float* average)
{
    const CLevelVectors vectors(settings);
    int i = 0;
    for (; i + 16 <= count; i += 16)
        UpdateLevelsStep(vectors, power, i, __mmask16{0xFFFF}, instant, peak, average);
    if (i < count)
        UpdateLevelsStep(vectors, power, i, static_cast<__mmask16>((1u << (count - i)) - 1), instant, peak, average);
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels

#undef ZEPHAL_DOUBLES
#undef ZEPHAL_FLOATS
