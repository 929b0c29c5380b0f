// Compiled with -mavx512f -mfma: include nothing here that instantiates inline code shared with other
// translation units, so that no AVX-512 instruction leaks into code run on processors without it.
#include "DSP/Kernels/FFTKernels.h"

#include <cstdint>

#include <immintrin.h>

// The AVX2 kernel's widest passes, last passes and real split (those of ComplexFFTVectorPasses.h), four
// complex values per register; where it can, this kernel runs two radix-4 passes in one sweep. Every
// value goes through the same operations as in the AVX2 kernel (fused multiply-adds included), so both
// kernels give the same bits.

namespace Zephal::Audio::DSP::Algorithm::Kernels {
namespace {

// The registers of the shared passes (see ComplexFFTVectorPasses.h): four complex values each.
using CVector = __m512d;
constexpr int kValuesPerVector = 4;

// a * 1 - b and a * 1 + b round once, as a - b and a + b do (AVX-512 has no plain addsub).
inline CVector AddSub(CVector a, CVector b)
{
    return _mm512_fmaddsub_pd(a, _mm512_set1_pd(1.0), b);
}
inline CVector FlipSigns(CVector a, bool realLanes)
{
    const std::int64_t sign = INT64_MIN;
    const __m512i mask = realLanes ? _mm512_set_epi64(0, sign, 0, sign, 0, sign, 0, sign)
                                   : _mm512_set_epi64(sign, 0, sign, 0, sign, 0, sign, 0);
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), mask));
}

inline __m512d Join(__m256d low, __m256d high)
{
    return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1);
}

// The two values at p and at p + 2 stride.
inline __m256d LoadPair(const double* p, int stride)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2 * stride), 1);
}

inline CVector LoadRoots(const CTables& tables, int j, int stride)
{
    const double* p = tables.twiddles + 2 * j * stride;
    return stride == 1 ? _mm512_loadu_pd(p) : Join(LoadPair(p, stride), LoadPair(p + 4 * stride, stride));
}

// Transposes four registers of four complex values: value q of register i goes to value i of
// register q.
inline void Transpose4(__m512d& a, __m512d& b, __m512d& c, __m512d& d)
{
    const __m512d ab0 = _mm512_shuffle_f64x2(a, b, 0x44);  // a0 a1 b0 b1
    const __m512d ab1 = _mm512_shuffle_f64x2(a, b, 0xEE);  // a2 a3 b2 b3
    const __m512d cd0 = _mm512_shuffle_f64x2(c, d, 0x44);
    const __m512d cd1 = _mm512_shuffle_f64x2(c, d, 0xEE);
    a = _mm512_shuffle_f64x2(ab0, cd0, 0x88);  // a0 b0 c0 d0
    b = _mm512_shuffle_f64x2(ab0, cd0, 0xDD);
    c = _mm512_shuffle_f64x2(ab1, cd1, 0x88);
    d = _mm512_shuffle_f64x2(ab1, cd1, 0xDD);
}

// Value t of the blocks at first and 8, 4 and 12 groups blocks on (16 values each), into v[t]: each
// block's values four at a time, transposed.
inline void LoadLeafBlocks(const double* first, int groups, CVector* v)
{
    const double* blocks[4] = {first, first + 32 * 8 * groups, first + 32 * 4 * groups, first + 32 * 12 * groups};
    for (int m = 0; m < 4; ++m) {
        for (int i = 0; i < 4; ++i)
            v[4 * m + i] = _mm512_loadu_pd(blocks[i] + 8 * m);
        Transpose4(v[4 * m], v[4 * m + 1], v[4 * m + 2], v[4 * m + 3]);
    }
}

// Unlike the AVX2 kernel's, the partner group's results go straight to their places however far apart
// the blocks lie: each register fills a whole cache line (of data aligned on a line), so the stores
// into sixteen lines of the same cache set evict nothing that is stored to again.
constexpr int kDirectGroups = 1 << 30;

// ct[first], ct[first + step], ct[first + 2 step], ct[first + 3 step], each duplicated.
inline CVector Cosines(const double* ct, int first, int step)
{
    if (step == 1)
        return _mm512_permutexvar_pd(_mm512_setr_epi64(0, 0, 1, 1, 2, 2, 3, 3),
                                     _mm512_castpd256_pd512(_mm256_loadu_pd(ct + first)));
    if (step == -1)
        return _mm512_permutexvar_pd(_mm512_setr_epi64(3, 3, 2, 2, 1, 1, 0, 0),
                                     _mm512_castpd256_pd512(_mm256_loadu_pd(ct + first - 3)));
    const double a = ct[first], b = ct[first + step], c = ct[first + 2 * step], d = ct[first + 3 * step];
    return _mm512_setr_pd(a, a, b, b, c, c, d, d);
}

// The register's four values in reverse order.
inline CVector Reversed(CVector a)
{
    return _mm512_permutexvar_pd(_mm512_setr_epi64(6, 7, 4, 5, 2, 3, 0, 1), a);
}

inline CVector LoadReversed(const double* p)
{
    return Reversed(_mm512_loadu_pd(p));
}

inline void StoreReversed(double* p, CVector a)
{
    _mm512_storeu_pd(p, Reversed(a));
}

#define ZEPHAL_VECTOR(op) _mm512_##op
#include "DSP/Kernels/ComplexFFTVectorPasses.h"
#undef ZEPHAL_VECTOR

// Two radix-4 passes in one sweep, over blocks of size values and then of size / 4 (size >= 256): the
// values j + q size / 16 (q < 16) of a block go through the butterflies of the first pass (q = a + 4 b,
// b < 4, for each a) and then those of the second (q = 4 b + a, a < 4, for each b). The operations of
// the two passes, value for value, with half the loads and stores.
template <bool Positive>
void Radix16Pass(double* x, int count, int size, const CTables& tables)
{
    const int sixteenth = size / 16;
    const int stride = tables.tableSize / size;
    for (int j = 0; j < sixteenth; j += 4) {
        CTwiddle w1[4], w2[4], w3[4];
        for (int a = 0; a < 4; ++a) {
            w1[a] = LoadTwiddles(tables, j + a * sixteenth, stride);
            w2[a] = Square(w1[a]);
            w3[a] = Product(w2[a], w1[a]);
        }
        const CTwiddle u1 = LoadTwiddles(tables, j, 4 * stride);
        const CTwiddle u2 = Square(u1);
        const CTwiddle u3 = Product(u2, u1);
        for (int start = 0; start < count; start += size) {
            double* p = x + 2 * (start + j);
            CVector v[16];
            for (int q = 0; q < 16; ++q)
                v[q] = Load(p + 2 * q * sixteenth);
            for (int a = 0; a < 4; ++a)
                Butterfly4<Positive>(v[a], v[a + 4], v[a + 8], v[a + 12], w1[a], w2[a], w3[a]);
            for (int b = 0; b < 16; b += 4)
                Butterfly4<Positive>(v[b], v[b + 1], v[b + 2], v[b + 3], u1, u2, u3);
            for (int q = 0; q < 16; ++q)
                Store(p + 2 * q * sixteenth, v[q]);
        }
    }
}

// Four bin pairs per step (RealSplitSteps); the bins left over go through the AVX2 kernel's split.
template <bool Forward>
void RealSplit(int n, double* a, int nc, const double* ct)
{
    RealSplitTailAVX2(n, a, Forward, nc, ct, RealSplitSteps<Forward>(n, a, nc, ct, 2));
}

}  // namespace

void Radix4PassAVX512(double* x, int count, int size, bool positive, const CTables& tables)
{
    if (positive)
        Radix4Pass<true>(x, count, size, tables);
    else
        Radix4Pass<false>(x, count, size, tables);
}

void Radix16PassAVX512(double* x, int count, int size, bool positive, const CTables& tables)
{
    if (positive)
        Radix16Pass<true>(x, count, size, tables);
    else
        Radix16Pass<false>(x, count, size, tables);
}

void Radix8PassAVX512(int count, double* x, bool positive, const CTables& tables)
{
    if (positive)
        Radix8Pass<true>(count, x, tables);
    else
        Radix8Pass<false>(count, x, tables);
}

void LeavesReversedAVX512(int count, double* x, bool positive, const CTables& tables)
{
    if (positive)
        LeavesReversed<true>(count, x, tables);
    else
        LeavesReversed<false>(count, x, tables);
}

void RealSplitAVX512(int n, double* a, bool forward, int nc, const double* ct)
{
    if (forward)
        RealSplit<true>(n, a, nc, ct);
    else
        RealSplit<false>(n, a, nc, ct);
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
