// The analyser's loops eight bins at a time (the level update sixteen). Built with -mavx512f (and
// without contraction into fused multiply-adds) and called only when the processor has AVX-512:
// include nothing here that instantiates inline code shared with other translation units. Every
// operation mirrors the portable form one for one (or, where said, reaches its result another way),
// so all forms give the same bits; the leftover bins of a range take one masked step.
#include "DSP/Kernels/AnalyzerKernels.h"

#include "DSP/Kernels/AnalyzerKernelsMath.h"

#include <cfloat>

#include <immintrin.h>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

namespace {

// kSeries[j] + kSeries[j + 1] * r
__m512d SeriesPair(int j, __m512d r)
{
    return _mm512_add_pd(_mm512_set1_pd(FloatLogMath::kSeries[j]),
                         _mm512_mul_pd(_mm512_set1_pd(FloatLogMath::kSeries[j + 1]), r));
}

// PowerDecibels of eight floats, given as doubles.
__m512d PowerDecibelsx8(__m512d x)
{
    using namespace LogMath;
    using namespace FloatLogMath;
    const __m512i bits = _mm512_castpd_si512(x);
    const __m512i shifted =
        _mm512_add_epi64(_mm512_sub_epi64(bits, _mm512_set1_epi64(kBaseBits)), _mm512_set1_epi64(kExponentBias));
    // (The all-lanes mask form: GCC 12 warns that the plain one reads an undefined register.)
    const __m512i field = _mm512_maskz_srli_epi64(0xFF, shifted, 52);
    const __m512d k = _mm512_sub_pd(_mm512_castsi512_pd(_mm512_or_si512(field, _mm512_set1_epi64(kTwoTo52Bits))),
                                    _mm512_set1_pd(kTwoTo52PlusBias));
    const __m512i mantissa = _mm512_and_si512(shifted, _mm512_set1_epi64(kMantissaMask));
    const __m512d m = _mm512_castsi512_pd(_mm512_add_epi64(mantissa, _mm512_set1_epi64(kBaseBits)));
    // The index (0 to 15) picks one of the tables' two halves with its fourth bit.
    const __m512i index = _mm512_maskz_srli_epi64(0xFF, mantissa, kIndexShift);
    const __m512d inverse = _mm512_permutex2var_pd(_mm512_loadu_pd(kInverse), index, _mm512_loadu_pd(kInverse + 8));
    const __m512d decibelsOfC =
        _mm512_permutex2var_pd(_mm512_loadu_pd(kDecibelsOfC), index, _mm512_loadu_pd(kDecibelsOfC + 8));
    const __m512d r = _mm512_sub_pd(_mm512_mul_pd(m, inverse), _mm512_set1_pd(1.0));
    const __m512d r2 = _mm512_mul_pd(r, r);
    const __m512d r4 = _mm512_mul_pd(r2, r2);
    const __m512d series = _mm512_add_pd(_mm512_add_pd(SeriesPair(0, r), _mm512_mul_pd(SeriesPair(2, r), r2)),
                                         _mm512_mul_pd(SeriesPair(4, r), r4));
    const __m512d lnM = _mm512_add_pd(r, _mm512_mul_pd(r2, series));
    return _mm512_add_pd(_mm512_mul_pd(k, _mm512_set1_pd(kDecibelsOf2)),
                         _mm512_add_pd(decibelsOfC, _mm512_mul_pd(lnM, _mm512_set1_pd(kDecibelsOfE))));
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

}  // namespace

namespace {

// The lanes of a range's last, partial step: its first count lanes (0 < count < 8).
__mmask8 FirstLanes(int count)
{
    return static_cast<__mmask8>((1u << count) - 1);
}

// Up to eight floats, the lanes outside the mask read as 0.
__m256 LoadFloats(__mmask8 lanes, const float* p)
{
    return _mm512_castps512_ps256(_mm512_maskz_loadu_ps(lanes, p));
}

void StoreFloats(__mmask8 lanes, float* p, __m256 x)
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
        _mm512_mask_storeu_pd(out + j, lanes, windowed(LoadFloats(lanes, x + j), coefficients));
    }
}

void SmoothPowersAVX512(const double* a, int first, int end, const CSmoothing& smoothing, float* power)
{
    const __m512d largest = _mm512_set1_pd(FLT_MAX);
    const __m512d scale = _mm512_set1_pd(smoothing.scale);
    const __m512d attack = _mm512_set1_pd(smoothing.attack);
    const __m512d release = _mm512_set1_pd(smoothing.release);
    const __m512i realParts = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i imaginaryParts = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    // Eight bins from their values (x0: the first four, x1: the next four) and their old powers.
    const auto smoothed = [&](__m512d x0, __m512d x1, __m256 old) {
        const __m512d re = _mm512_permutex2var_pd(x0, realParts, x1);
        const __m512d im = _mm512_permutex2var_pd(x0, imaginaryParts, x1);
        const __m512d sum = _mm512_add_pd(_mm512_mul_pd(re, re), _mm512_mul_pd(im, im));
        const __m512d squared = _mm512_min_pd(largest, sum);
        const __m512d single = _mm512_cvtps_pd(_mm512_cvtpd_ps(squared));
        const __m512d p = _mm512_min_pd(largest, _mm512_mul_pd(scale, single));
        const __m512d previous = _mm512_cvtps_pd(old);
        const __mmask8 falling = _mm512_cmp_pd_mask(previous, p, _CMP_GT_OQ);
        const __m512d coefficient = _mm512_mask_blend_pd(falling, attack, release);
        return ToNormalFloats(_mm512_add_pd(p, _mm512_mul_pd(_mm512_sub_pd(previous, p), coefficient)));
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
        StoreFloats(lanes, power + i, smoothed(x0, x1, LoadFloats(lanes, power + i)));
    }
}

// Sixteen bins a step: their float operations take one register, their decibels two, in double.
void UpdateLevelsAVX512(const float* power, int count, const CLevelSettings& settings, float* instant, float* peak,
                        float* average)
{
    const __m512 largest = _mm512_set1_ps(FLT_MAX);
    const __m512 offsetGain = _mm512_set1_ps(settings.offsetGain);
    const __m512 threshold = _mm512_set1_ps(settings.threshold);
    const __m512 floor = _mm512_set1_ps(settings.floor);
    const __m512 decay = _mm512_set1_ps(settings.decay);
    const __m512 averaged = _mm512_set1_ps(settings.count);
    const __m512 weight = _mm512_set1_ps(settings.weight);
    const float* slopeFactors = settings.slopeFactors;  // read once: the stores below might alias it
    // One step's lanes (all sixteen but in the last, partial step): those outside read as 0.
    const auto load = [](__mmask16 lanes, const float* p) { return _mm512_maskz_loadu_ps(lanes, p); };
    const auto step = [&](int i, __mmask16 lanes) {
        __m512 p = _mm512_mul_ps(load(lanes, power + i), offsetGain);
        if (slopeFactors != nullptr)
            p = _mm512_mul_ps(p, load(lanes, slopeFactors + i));
        p = _mm512_min_ps(largest, p);
        const __mmask16 shown =
            _mm512_mask_cmp_ps_mask(_mm512_cmp_ps_mask(p, threshold, _CMP_GE_OQ), p, _mm512_setzero_ps(), _CMP_GT_OQ);
        // Every bin takes the logarithm of its own power, even one that shows the floor (0 or NaN give
        // a meaningless value, without a trap): that is blended out below. Blending the argument
        // instead would put the comparisons on the logarithm's critical path.
        const __m256 low = _mm512_cvtpd_ps(PowerDecibelsx8(_mm512_cvtps_pd(_mm512_castps512_ps256(p))));
        const __m256 high = _mm512_cvtpd_ps(
            PowerDecibelsx8(_mm512_cvtps_pd(_mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(p), 1)))));
        const __m512 decibels = _mm512_castpd_ps(
            _mm512_insertf64x4(_mm512_castps_pd(_mm512_castps256_ps512(low)), _mm256_castps_pd(high), 1));
        const __m512 levels = _mm512_mask_blend_ps(shown, floor, decibels);
        const __m512 peaks = _mm512_max_ps(levels, _mm512_sub_ps(load(lanes, peak + i), decay));
        const __m512 means =
            _mm512_mul_ps(_mm512_add_ps(_mm512_mul_ps(averaged, load(lanes, average + i)), levels), weight);
        _mm512_mask_storeu_ps(peak + i, lanes, peaks);
        _mm512_mask_storeu_ps(average + i, lanes, means);
        _mm512_mask_storeu_ps(instant + i, lanes, levels);
    };
    int i = 0;
    for (; i + 16 <= count; i += 16)
        step(i, 0xFFFF);
    if (i < count)
        step(i, static_cast<__mmask16>((1u << (count - i)) - 1));
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
