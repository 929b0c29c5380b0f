// The analyser's loops four bins at a time. Built with -mavx2 and called only when the processor has
// it: include nothing here that instantiates inline code shared with other translation units. Every
// operation mirrors the portable form one for one (no fused multiply-add), so both give the same bits;
// the leftover bins of a range go through the portable form.
#include "DSP/Kernels/AnalyzerKernels.h"

#include "DSP/Kernels/AnalyzerKernelsMath.h"

#include <cfloat>

#include <immintrin.h>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

namespace {

// kSeries[j] + kSeries[j + 1] * r
__m256d SeriesPair(int j, __m256d r)
{
    return _mm256_add_pd(_mm256_set1_pd(FloatLogMath::kSeries[j]),
                         _mm256_mul_pd(_mm256_set1_pd(FloatLogMath::kSeries[j + 1]), r));
}

// PowerDecibels of four floats.
__m256d PowerDecibelsx4(__m128 single)
{
    using namespace LogMath;
    using namespace FloatLogMath;
    const __m256i bits = _mm256_castpd_si256(_mm256_cvtps_pd(single));
    const __m256i shifted =
        _mm256_add_epi64(_mm256_sub_epi64(bits, _mm256_set1_epi64x(kBaseBits)), _mm256_set1_epi64x(kExponentBias));
    const __m256i field = _mm256_srli_epi64(shifted, 52);
    const __m256d k = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(field, _mm256_set1_epi64x(kTwoTo52Bits))),
                                    _mm256_set1_pd(kTwoTo52PlusBias));
    const __m256i mantissa = _mm256_and_si256(shifted, _mm256_set1_epi64x(kMantissaMask));
    const __m256d m = _mm256_castsi256_pd(_mm256_add_epi64(mantissa, _mm256_set1_epi64x(kBaseBits)));
    const __m256i index = _mm256_srli_epi64(mantissa, kIndexShift);  // 0 to 15
    const __m256d inverse = _mm256_i64gather_pd(kInverse, index, 8);
    const __m256d decibelsOfC = _mm256_i64gather_pd(kDecibelsOfC, index, 8);
    const __m256d r = _mm256_sub_pd(_mm256_mul_pd(m, inverse), _mm256_set1_pd(1.0));
    const __m256d r2 = _mm256_mul_pd(r, r);
    const __m256d r4 = _mm256_mul_pd(r2, r2);
    const __m256d series = _mm256_add_pd(_mm256_add_pd(SeriesPair(0, r), _mm256_mul_pd(SeriesPair(2, r), r2)),
                                         _mm256_mul_pd(SeriesPair(4, r), r4));
    const __m256d lnM = _mm256_add_pd(r, _mm256_mul_pd(r2, series));
    return _mm256_add_pd(_mm256_mul_pd(k, _mm256_set1_pd(kDecibelsOf2)),
                         _mm256_add_pd(decibelsOfC, _mm256_mul_pd(lnM, _mm256_set1_pd(kDecibelsOfE))));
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
    const __m256d largest = _mm256_set1_pd(FLT_MAX);
    const __m256d scale = _mm256_set1_pd(smoothing.scale);
    const __m256d attack = _mm256_set1_pd(smoothing.attack);
    const __m256d release = _mm256_set1_pd(smoothing.release);
    const __m128 smallestNormal = _mm_set1_ps(FLT_MIN);
    const __m128 largestFloat = _mm_set1_ps(FLT_MAX);
    int i = first;
    for (; i + 4 <= end; i += 4) {
        const __m256d x0 = _mm256_loadu_pd(a + 2 * i);
        const __m256d x1 = _mm256_loadu_pd(a + 2 * i + 4);
        // re^2 + im^2 of bins i, i + 2, i + 1, i + 3, put back in order.
        const __m256d pairs = _mm256_hadd_pd(_mm256_mul_pd(x0, x0), _mm256_mul_pd(x1, x1));
        const __m256d squared = _mm256_min_pd(largest, _mm256_permute4x64_pd(pairs, _MM_SHUFFLE(3, 1, 2, 0)));
        const __m256d single = _mm256_cvtps_pd(_mm256_cvtpd_ps(squared));
        const __m256d p = _mm256_min_pd(largest, _mm256_mul_pd(scale, single));
        const __m256d previous = _mm256_cvtps_pd(_mm_loadu_ps(power + i));
        const __m256d coefficient = _mm256_blendv_pd(attack, release, _mm256_cmp_pd(previous, p, _CMP_GT_OQ));
        const __m128 smoothed =
            _mm256_cvtpd_ps(_mm256_add_pd(p, _mm256_mul_pd(_mm256_sub_pd(previous, p), coefficient)));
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
    const __m128 largest = _mm_set1_ps(FLT_MAX);
    const __m128 offsetGain = _mm_set1_ps(settings.offsetGain);
    const __m128 threshold = _mm_set1_ps(settings.threshold);
    const __m128 floor = _mm_set1_ps(settings.floor);
    const __m128 decay = _mm_set1_ps(settings.decay);
    const __m128 averaged = _mm_set1_ps(settings.count);
    const __m128 weight = _mm_set1_ps(settings.weight);
    const float* slopeFactors = settings.slopeFactors;  // read once: the stores below might alias it
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128 p = _mm_mul_ps(_mm_loadu_ps(power + i), offsetGain);
        if (slopeFactors != nullptr)
            p = _mm_mul_ps(p, _mm_loadu_ps(slopeFactors + i));
        p = _mm_min_ps(largest, p);
        const __m128 shown =
            _mm_and_ps(_mm_cmp_ps(p, threshold, _CMP_GE_OQ), _mm_cmp_ps(p, _mm_setzero_ps(), _CMP_GT_OQ));
        // Every bin takes the logarithm of its own power, even one that shows the floor (0 or NaN give
        // a meaningless value, without a trap): that is blended out below, off the critical path.
        const __m128 level = _mm_blendv_ps(floor, _mm256_cvtpd_ps(PowerDecibelsx4(p)), shown);
        _mm_storeu_ps(peak + i, _mm_max_ps(level, _mm_sub_ps(_mm_loadu_ps(peak + i), decay)));
        const __m128 mean = _mm_add_ps(_mm_mul_ps(averaged, _mm_loadu_ps(average + i)), level);
        _mm_storeu_ps(average + i, _mm_mul_ps(mean, weight));
        _mm_storeu_ps(instant + i, level);
    }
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
