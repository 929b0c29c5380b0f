// Compiled with -mavx2 -mfma: include nothing here that instantiates inline code shared with other
// translation units, so that no AVX2 instruction leaks into code run on processors without it.
#include "DSP/Kernels/FFTKernels.h"

#include <immintrin.h>

// The same decimation-in-frequency scheme as the generic kernel, two complex values per register:
// an optional radix-2 pass (in one sweep with the two radix-4 passes after it from 128 values on),
// radix-4 passes (breadth-first while blocks exceed the first-level cache, then by cache-sized
// groups), and the last two radix-4 passes on blocks of sixteen values, one block per lane, which also
// undo the bit-reversed order (or the permutation after them does). The passes the AVX-512 kernel
// widens are written once for both, in ComplexFFTVectorPasses.h.

namespace Zephal::Audio::DSP::Algorithm::Kernels {
namespace {

constexpr int kCacheBlock = 2048;  // complex values (32 KB) transformed depth-first

// Whether the last two passes do the bit reversal as well (see LeavesReversed), within the sizes whose
// group indices the reversal tables cover; other sizes are reversed afterwards.
constexpr bool ReversesWithLastPasses(int count)
{
    return count >= 256 && count <= 65536;
}

// The registers of the shared passes (see ComplexFFTVectorPasses.h): two complex values each.
using CVector = __m256d;
constexpr int kValuesPerVector = 2;

inline CVector AddSub(CVector a, CVector b)
{
    return _mm256_addsub_pd(a, b);
}
inline CVector FlipSigns(CVector a, bool realLanes)
{
    const __m256d negateReal = _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0);
    const __m256d negateImag = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
    return _mm256_xor_pd(a, realLanes ? negateReal : negateImag);
}

// The two values at p and at p + 2 stride.
inline CVector LoadPair(const double* p, int stride)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2 * stride), 1);
}

inline CVector LoadRoots(const CTables& tables, int j, int stride)
{
    return stride == 1 ? _mm256_loadu_pd(tables.twiddles + 2 * j) : LoadPair(tables.twiddles + 2 * j * stride, stride);
}

// Value t of the blocks at first and 8 groups blocks on (16 values each), into v[t].
inline void LoadLeafBlocks(const double* first, int groups, CVector* v)
{
    for (int t = 0; t < 16; ++t)
        v[t] = LoadPair(first + 2 * t, 16 * 8 * groups);
}

// Up to this many groups, the blocks of a group lie close enough together for the results to go
// straight to their places; further apart (4 KB and more), the sixteen blocks map to the same cache
// sets, and the half-line stores of a register into each of them would evict one another before the
// other half comes, so the results wait in a buffer and go to their places block by block.
constexpr int kDirectGroups = 8;

// ct[i] and ct[i + step], each duplicated, from broadcasts rather than shuffles.
inline CVector Cosines(const double* ct, int i, int step)
{
    return _mm256_blend_pd(_mm256_broadcast_sd(ct + i), _mm256_broadcast_sd(ct + i + step), 0xC);
}

inline CVector LoadReversed(const double* p)
{
    const __m256d a = _mm256_loadu_pd(p);
    return _mm256_permute2f128_pd(a, a, 0x01);
}

inline void StoreReversed(double* p, CVector a)
{
    _mm256_storeu_pd(p, _mm256_permute2f128_pd(a, a, 0x01));
}

#define ZEPHAL_VECTOR(op) _mm256_##op
#include "DSP/Kernels/ComplexFFTVectorPasses.h"
#undef ZEPHAL_VECTOR

template <bool Positive>
void Radix2Pass(int count, double* x, const CTables& tables)
{
    const int quarter = count / 4;
    const int stride = tables.tableSize / count;
    double* first = x;
    double* second = x + 2 * quarter;
    double* third = x + 4 * quarter;
    double* fourth = x + 6 * quarter;
    for (int j = 0; j < quarter; j += 2) {
        const CTwiddle w = LoadTwiddles(tables, j, stride);
        const int o = 2 * j;
        const __m256d a0 = _mm256_loadu_pd(first + o);
        const __m256d b0 = _mm256_loadu_pd(third + o);
        const __m256d a1 = _mm256_loadu_pd(second + o);
        const __m256d b1 = _mm256_loadu_pd(fourth + o);
        _mm256_storeu_pd(first + o, _mm256_add_pd(a0, b0));
        _mm256_storeu_pd(third + o, Mul<Positive>(_mm256_sub_pd(a0, b0), w));
        _mm256_storeu_pd(second + o, _mm256_add_pd(a1, b1));
        _mm256_storeu_pd(fourth + o, Mul<Positive>(MulUnit<Positive>(_mm256_sub_pd(a1, b1)), w));
    }
}

// A four-point transform of the values a b (first register) and c d (second), results in
// bit-reversed order: X0 X2 and X1 X3.
template <bool Positive>
inline void Leaf4(__m256d& v0, __m256d& v1)
{
    const __m256d sum = _mm256_add_pd(v0, v1);  // a+c b+d
    const __m256d dif = _mm256_sub_pd(v0, v1);  // a-c b-d
    const __m256d turned = _mm256_blend_pd(dif, MulUnit<Positive>(dif), 0xC);
    const __m256d low = _mm256_permute2f128_pd(sum, turned, 0x20);   // a+c a-c
    const __m256d high = _mm256_permute2f128_pd(sum, turned, 0x31);  // b+d u(b-d)
    const __m256d even = _mm256_add_pd(low, high);                   // X0 X1
    const __m256d odd = _mm256_sub_pd(low, high);                    // X2 X3
    v0 = _mm256_permute2f128_pd(even, odd, 0x20);
    v1 = _mm256_permute2f128_pd(even, odd, 0x31);
}

template <bool Positive>
void Leaves4(int count, double* x)
{
    for (int start = 0; start < count; start += 4) {
        double* p = x + 2 * start;
        __m256d v0 = _mm256_loadu_pd(p);
        __m256d v1 = _mm256_loadu_pd(p + 4);
        Leaf4<Positive>(v0, v1);
        _mm256_storeu_pd(p, v0);
        _mm256_storeu_pd(p + 4, v1);
    }
}

// The twiddles of the last two radix-4 passes: j = 0, 1 and j = 2, 3 of a block of sixteen, with their
// squares and cubes.
struct CLeafTwiddles
{
    CTwiddle w1[2], w2[2], w3[2];

    explicit CLeafTwiddles(const CTables& tables)
    {
        const int stride = tables.tableSize / 16;
        for (int h = 0; h < 2; ++h) {
            w1[h] = LoadTwiddles(tables, 2 * h, stride);
            w2[h] = Square(w1[h]);
            w3[h] = Product(w2[h], w1[h]);
        }
    }
};

// The last two radix-4 passes on the sixteen values of v (two per register), leaving them in
// bit-reversed order.
template <bool Positive>
inline void Leaf16(__m256d* v, const CLeafTwiddles& w)
{
    for (int h = 0; h < 2; ++h) {
        const __m256d t0 = _mm256_add_pd(v[h], v[h + 4]);
        const __m256d t1 = _mm256_sub_pd(v[h], v[h + 4]);
        const __m256d t2 = _mm256_add_pd(v[h + 2], v[h + 6]);
        const __m256d t3 = MulUnit<Positive>(_mm256_sub_pd(v[h + 2], v[h + 6]));
        v[h] = _mm256_add_pd(t0, t2);
        v[h + 2] = Mul<Positive>(_mm256_sub_pd(t0, t2), w.w2[h]);
        v[h + 4] = Mul<Positive>(_mm256_add_pd(t1, t3), w.w1[h]);
        v[h + 6] = Mul<Positive>(_mm256_sub_pd(t1, t3), w.w3[h]);
    }
    for (int i = 0; i < 8; i += 2)
        Leaf4<Positive>(v[i], v[i + 1]);
}

// The last two radix-4 passes on every block of sixteen values, in registers.
template <bool Positive>
void Leaves16(int count, double* x, const CTables& tables)
{
    const CLeafTwiddles w(tables);
    for (int start = 0; start < count; start += 16) {
        double* p = x + 2 * start;
        __m256d v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = _mm256_loadu_pd(p + 4 * i);
        Leaf16<Positive>(v, w);
        for (int i = 0; i < 8; ++i)
            _mm256_storeu_pd(p + 4 * i, v[i]);
    }
}

// The radix-4 pass over blocks of 64 values and more, and the last two passes with the bit reversal:
// this kernel's own, or the AVX-512 ones.
using CPass = void (*)(double* x, int count, int size, const CTables& tables);
using CLeaves = void (*)(int count, double* x, const CTables& tables);

struct CWideSteps
{
    CLeaves radix8;  // Radix8Pass
    CPass pass;
    CPass twoPasses;  // two passes in one sweep (blocks of size values and of size / 4), or none
    CLeaves leaves;
};

// The passes over blocks of size values and smaller while the blocks exceed limit values, two at a time
// where the steps can; returns the block size left.
inline int PassesDown(double* x, int count, int size, int limit, const CTables& tables, const CWideSteps& steps)
{
    while (size > limit) {
        if (steps.twoPasses != nullptr && size >= 256) {
            steps.twoPasses(x, count, size, tables);
            size /= 16;
        } else {
            steps.pass(x, count, size, tables);
            size /= 4;
        }
    }
    return size;
}

// The AVX-512 kernel's steps for one sign.
template <bool Positive>
CWideSteps WideSteps()
{
    return {[](int count, double* x, const CTables& tables) { Radix8PassAVX512(count, x, Positive, tables); },
            [](double* x, int count, int size, const CTables& tables) {
                Radix4PassAVX512(x, count, size, Positive, tables);
            },
            [](double* x, int count, int size, const CTables& tables) {
                Radix16PassAVX512(x, count, size, Positive, tables);
            },
            [](int count, double* x, const CTables& tables) { LeavesReversedAVX512(count, x, Positive, tables); }};
}

template <bool Positive>
void Radix4Passes(int count, double* x, int size, const CTables& tables, const CWideSteps& steps)
{
    if (size == 4) {
        Leaves4<Positive>(count, x);
        return;
    }
    // Breadth-first while the blocks exceed the cache.
    size = PassesDown(x, count, size, kCacheBlock, tables, steps);
    // The rest depth-first by groups of the cache's size, each pass over all the blocks of a group so
    // that its twiddles are derived once per group; the last two passes go with the bit reversal.
    const int group = count < kCacheBlock ? count : kCacheBlock;
    const bool fused = ReversesWithLastPasses(count);
    for (int start = 0; start < count; start += group) {
        double* g = x + 2 * start;
        PassesDown(g, group, size, 16, tables, steps);
        if (!fused)
            Leaves16<Positive>(group, g, tables);
    }
    if (fused)
        steps.leaves(count, x, tables);
}

template <bool Positive>
void Transform(int count, double* x, const CTables& tables, const CWideSteps& steps)
{
    int size = count;
    if (__builtin_ctz(static_cast<unsigned>(count)) % 2 != 0 && count >= 128) {
        steps.radix8(count, x, tables);
        size /= 8;
    } else if (__builtin_ctz(static_cast<unsigned>(count)) % 2 != 0) {
        Radix2Pass<Positive>(count, x, tables);
        size /= 2;
    }
    Radix4Passes<Positive>(count, x, size, tables, steps);
    if (!ReversesWithLastPasses(count))
        BitReversePermute(count, x, tables);
}

// Two bin pairs per step (RealSplitSteps), the last bin on its own: from bin first / 2 on (first even).
template <bool Forward>
void RealSplit(int n, double* a, int nc, const double* ct, int first)
{
    const int m = n / 2;
    const int ks = 2 * nc / m;
    int j = RealSplitSteps<Forward>(n, a, nc, ct, first);
    for (int kk = j / 2 * ks; j < m; j += 2, kk += ks) {
        const int k = n - j;
        const double wkr = 0.5 - ct[nc - kk];
        const double wki = ct[kk];
        const double xr = a[j] - a[k];
        const double xi = a[j + 1] + a[k + 1];
        const double yr = Forward ? wkr * xr - wki * xi : wkr * xr + wki * xi;
        const double yi = Forward ? wkr * xi + wki * xr : wkr * xi - wki * xr;
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
}

// The transform with the given wide steps for each sign; counts below 8 go through the portable kernel.
void Run(int count, double* x, bool positive, const CTables& tables, const CWideSteps& positiveSteps,
         const CWideSteps& negativeSteps)
{
    if (count < 8)
        ComplexFFTGeneric(count, x, positive, tables);
    else if (positive)
        Transform<true>(count, x, tables, positiveSteps);
    else
        Transform<false>(count, x, tables, negativeSteps);
}

}  // namespace

void ComplexFFTAVX2(int count, double* x, bool positive, const CTables& tables)
{
    Run(count, x, positive, tables, {&Radix8Pass<true>, &Radix4Pass<true>, nullptr, &LeavesReversed<true>},
        {&Radix8Pass<false>, &Radix4Pass<false>, nullptr, &LeavesReversed<false>});
}

void ComplexFFTAVX512(int count, double* x, bool positive, const CTables& tables)
{
    Run(count, x, positive, tables, WideSteps<true>(), WideSteps<false>());
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels

namespace Zephal::Audio::DSP::Algorithm::Kernels {

void RealSplitAVX2(int n, double* a, bool forward, int nc, const double* ct)
{
    RealSplitTailAVX2(n, a, forward, nc, ct, 2);
}

void RealSplitTailAVX2(int n, double* a, bool forward, int nc, const double* ct, int first)
{
    if (forward)
        RealSplit<true>(n, a, nc, ct, first);
    else
        RealSplit<false>(n, a, nc, ct, first);
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
