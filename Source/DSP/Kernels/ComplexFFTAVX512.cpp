// Compiled with -mavx512f -mfma: include nothing here that instantiates inline code shared with other
// translation units, so that no AVX-512 instruction leaks into code run on processors without it.
#include "DSP/Kernels/FFTKernels.h"

#include <cstdint>

#include <immintrin.h>

// The AVX2 kernel's passes, last passes and real split, four complex values per register; where it
// can, this kernel runs two radix-4 passes in one sweep. Every value goes through the same operations
// as in the AVX2 kernel (fused multiply-adds included), so both kernels give the same bits.

namespace Zephal::Audio::DSP::Algorithm::Kernels {
namespace {

struct CTwiddle
{
    __m512d re;  // real parts, each duplicated: re0 re0 re1 re1 re2 re2 re3 re3
    __m512d im;
};

inline __m512d Swap(__m512d a)
{
    return _mm512_permute_pd(a, 0x55);
}

inline __m512d FlipSigns(__m512d a, bool evenLanes)
{
    const std::int64_t sign = INT64_MIN;
    const __m512i mask = evenLanes ? _mm512_set_epi64(0, sign, 0, sign, 0, sign, 0, sign)
                                   : _mm512_set_epi64(sign, 0, sign, 0, sign, 0, sign, 0);
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(a), mask));
}

// a * w (positive) or a * conj(w): the table holds the positive-sign roots.
template <bool Positive>
inline __m512d Mul(__m512d a, const CTwiddle& w)
{
    const __m512d t = _mm512_mul_pd(Swap(a), w.im);
    return Positive ? _mm512_fmaddsub_pd(a, w.re, t) : _mm512_fmsubadd_pd(a, w.re, t);
}

// Multiplies by +i (Positive) or -i.
template <bool Positive>
inline __m512d MulUnit(__m512d a)
{
    return FlipSigns(Swap(a), Positive);
}

// The AVX2 kernel's AddTurned and SubTurned: t + u d and t - u d, with u = +i (Positive) or -i, from
// s = Swap(d); t * 1 + s rounds once, as t + s does.
template <bool Positive>
inline __m512d AddTurned(__m512d t, __m512d s)
{
    const __m512d one = _mm512_set1_pd(1.0);
    return Positive ? _mm512_fmaddsub_pd(t, one, s) : _mm512_fmsubadd_pd(t, one, s);
}

template <bool Positive>
inline __m512d SubTurned(__m512d t, __m512d s)
{
    return AddTurned<!Positive>(t, s);
}

inline CTwiddle Square(const CTwiddle& w)
{
    const __m512d re = _mm512_fmsub_pd(w.re, w.re, _mm512_mul_pd(w.im, w.im));
    const __m512d reIm = _mm512_mul_pd(w.re, w.im);
    return {re, _mm512_add_pd(reIm, reIm)};
}

inline CTwiddle Product(const CTwiddle& a, const CTwiddle& b)
{
    return {_mm512_fmsub_pd(a.re, b.re, _mm512_mul_pd(a.im, b.im)),
            _mm512_fmadd_pd(a.re, b.im, _mm512_mul_pd(a.im, b.re))};
}

inline __m512d Join(__m256d low, __m256d high)
{
    return _mm512_insertf64x4(_mm512_castpd256_pd512(low), high, 1);
}

inline __m256d LoadPair(const double* p, int stride)
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2 * stride), 1);
}

// Twiddles e^(2 pi i (j + k) / size) for k = 0 ... 3, j + 3 < size / 4.
inline CTwiddle LoadTwiddles(const CTables& tables, int j, int stride)
{
    const double* p = tables.twiddles + 2 * j * stride;
    const __m512d w = stride == 1 ? _mm512_loadu_pd(p) : Join(LoadPair(p, stride), LoadPair(p + 4 * stride, stride));
    return {_mm512_movedup_pd(w), _mm512_permute_pd(w, 0xFF)};
}

// A radix-4 butterfly on the values a b c d of four blocks' quarters; w1 holds the twiddles, w2 and
// w3 their squares and cubes.
template <bool Positive>
inline void Butterfly4(__m512d& a, __m512d& b, __m512d& c, __m512d& d, const CTwiddle& w1, const CTwiddle& w2,
                       const CTwiddle& w3)
{
    const __m512d t0 = _mm512_add_pd(a, c);
    const __m512d t1 = _mm512_sub_pd(a, c);
    const __m512d t2 = _mm512_add_pd(b, d);
    const __m512d t3 = Swap(_mm512_sub_pd(b, d));
    a = _mm512_add_pd(t0, t2);
    b = Mul<Positive>(_mm512_sub_pd(t0, t2), w2);
    c = Mul<Positive>(AddTurned<Positive>(t1, t3), w1);
    d = Mul<Positive>(SubTurned<Positive>(t1, t3), w3);
}

template <bool Positive>
inline void Butterfly4(double* p0, double* p1, double* p2, double* p3, const CTwiddle& w1)
{
    const CTwiddle w2 = Square(w1);
    const CTwiddle w3 = Product(w2, w1);
    __m512d a = _mm512_loadu_pd(p0);
    __m512d b = _mm512_loadu_pd(p1);
    __m512d c = _mm512_loadu_pd(p2);
    __m512d d = _mm512_loadu_pd(p3);
    Butterfly4<Positive>(a, b, c, d, w1, w2, w3);
    _mm512_storeu_pd(p0, a);
    _mm512_storeu_pd(p1, b);
    _mm512_storeu_pd(p2, c);
    _mm512_storeu_pd(p3, d);
}

template <bool Positive>
void Radix4Pass(double* x, int count, int size, const CTables& tables)
{
    const int quarter = size / 4;
    const int stride = tables.tableSize / size;
    for (int j = 0; j < quarter; j += 4) {
        const CTwiddle w1 = LoadTwiddles(tables, j, stride);
        for (int start = 0; start < count; start += size) {
            double* p0 = x + 2 * (start + j);
            Butterfly4<Positive>(p0, p0 + 2 * quarter, p0 + 4 * quarter, p0 + 6 * quarter, w1);
        }
    }
}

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
            __m512d v[16];
            for (int q = 0; q < 16; ++q)
                v[q] = _mm512_loadu_pd(p + 2 * q * sixteenth);
            for (int a = 0; a < 4; ++a)
                Butterfly4<Positive>(v[a], v[a + 4], v[a + 8], v[a + 12], w1[a], w2[a], w3[a]);
            for (int b = 0; b < 16; b += 4)
                Butterfly4<Positive>(v[b], v[b + 1], v[b + 2], v[b + 3], u1, u2, u3);
            for (int q = 0; q < 16; ++q)
                _mm512_storeu_pd(p + 2 * q * sixteenth, v[q]);
        }
    }
}

// The radix-2 pass and the radix-4 passes after it on both halves in one sweep (count >= 128): the
// values j + m count / 8 (m < 8) go through the radix-2 butterflies of m and m + 4, then the radix-4
// butterfly of each half. The operations of the two passes, value for value.
template <bool Positive>
void Radix8Pass(int count, double* x, const CTables& tables)
{
    const int eighth = count / 8;
    const int stride = tables.tableSize / count;
    for (int j = 0; j < eighth; j += 4) {
        const CTwiddle u[2] = {LoadTwiddles(tables, j, stride), LoadTwiddles(tables, j + eighth, stride)};
        const CTwiddle w1 = LoadTwiddles(tables, j, 2 * stride);
        const CTwiddle w2 = Square(w1);
        const CTwiddle w3 = Product(w2, w1);
        double* p = x + 2 * j;
        __m512d v[8];
        for (int m = 0; m < 8; ++m)
            v[m] = _mm512_loadu_pd(p + 2 * m * eighth);
        for (int m = 0; m < 4; ++m) {
            const __m512d difference = _mm512_sub_pd(v[m], v[m + 4]);
            v[m] = _mm512_add_pd(v[m], v[m + 4]);
            v[m + 4] = Mul<Positive>(m < 2 ? difference : MulUnit<Positive>(difference), u[m % 2]);
        }
        Butterfly4<Positive>(v[0], v[1], v[2], v[3], w1, w2, w3);
        Butterfly4<Positive>(v[4], v[5], v[6], v[7], w1, w2, w3);
        for (int m = 0; m < 8; ++m)
            _mm512_storeu_pd(p + 2 * m * eighth, v[m]);
    }
}

constexpr int kReverse4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// The twiddles of the last two passes, to broadcast: power p + 1 of e^(2 pi i t / 16) for t = 0 ... 3,
// derived as the AVX2 kernel derives them.
struct CLeafScalars
{
    double re[3][4];
    double im[3][4];

    explicit CLeafScalars(const CTables& tables)
    {
        const CTwiddle w1 = LoadTwiddles(tables, 0, tables.tableSize / 16);
        const CTwiddle w2 = Square(w1);
        const CTwiddle powers[3] = {w1, w2, Product(w2, w1)};
        for (int p = 0; p < 3; ++p) {
            alignas(64) double reLanes[8], imLanes[8];
            _mm512_store_pd(reLanes, powers[p].re);
            _mm512_store_pd(imLanes, powers[p].im);
            for (int t = 0; t < 4; ++t) {
                re[p][t] = reLanes[2 * t];
                im[p][t] = imLanes[2 * t];
            }
        }
    }

    CTwiddle Get(int p, int t) const { return {_mm512_set1_pd(re[p][t]), _mm512_set1_pd(im[p][t])}; }
};

// The last two radix-4 passes on sixteen-value blocks held across registers, one block per lane: the
// AVX2 kernel's operations, four blocks at a time.
template <bool Positive>
inline void Leaf16Across(__m512d* v, const CLeafScalars& w)
{
    for (int t = 0; t < 4; ++t) {
        const __m512d t0 = _mm512_add_pd(v[t], v[t + 8]);
        const __m512d t1 = _mm512_sub_pd(v[t], v[t + 8]);
        const __m512d t2 = _mm512_add_pd(v[t + 4], v[t + 12]);
        const __m512d t3 = Swap(_mm512_sub_pd(v[t + 4], v[t + 12]));
        v[t] = _mm512_add_pd(t0, t2);
        if (t == 0) {
            v[t + 4] = _mm512_sub_pd(t0, t2);
            v[t + 8] = AddTurned<Positive>(t1, t3);
            v[t + 12] = SubTurned<Positive>(t1, t3);
        } else {
            v[t + 4] = Mul<Positive>(_mm512_sub_pd(t0, t2), w.Get(1, t));
            v[t + 8] = Mul<Positive>(AddTurned<Positive>(t1, t3), w.Get(0, t));
            v[t + 12] = Mul<Positive>(SubTurned<Positive>(t1, t3), w.Get(2, t));
        }
    }
    for (int m = 0; m < 16; m += 4) {
        const __m512d s0 = _mm512_add_pd(v[m], v[m + 2]);
        const __m512d s1 = _mm512_sub_pd(v[m], v[m + 2]);
        const __m512d s2 = _mm512_add_pd(v[m + 1], v[m + 3]);
        const __m512d s3 = Swap(_mm512_sub_pd(v[m + 1], v[m + 3]));
        v[m] = _mm512_add_pd(s0, s2);
        v[m + 1] = _mm512_sub_pd(s0, s2);
        v[m + 2] = AddTurned<Positive>(s1, s3);
        v[m + 3] = SubTurned<Positive>(s1, s3);
    }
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

// The AVX2 kernel's LeafGroup, four blocks at a time: those of places 4c ... 4c + 3, blocks
// rev4(4c) + rev4(i) for i < 4.
template <bool Positive>
void LeafGroup(const double* x, int r, int groups, const CLeafScalars& w, double* out, int outStride)
{
    for (int c = 0; c < 4; ++c) {
        const double* p = x + 32 * (kReverse4[4 * c] * groups + r);
        const double* p1 = p + 32 * 8 * groups;
        const double* p2 = p + 32 * 4 * groups;
        const double* p3 = p + 32 * 12 * groups;
        __m512d v[16];
        for (int m = 0; m < 4; ++m) {
            v[4 * m] = _mm512_loadu_pd(p + 8 * m);
            v[4 * m + 1] = _mm512_loadu_pd(p1 + 8 * m);
            v[4 * m + 2] = _mm512_loadu_pd(p2 + 8 * m);
            v[4 * m + 3] = _mm512_loadu_pd(p3 + 8 * m);
            Transpose4(v[4 * m], v[4 * m + 1], v[4 * m + 2], v[4 * m + 3]);
        }
        Leaf16Across<Positive>(v, w);
        for (int t = 0; t < 16; ++t)
            _mm512_storeu_pd(out + 32 * kReverse4[t] * outStride + 8 * c, v[t]);
    }
}

// Copies the sixteen blocks of a group's results from values to group g of x.
inline void StoreGroup(const double* values, double* x, int g, int groups)
{
    for (int k = 0; k < 16; ++k) {
        double* p = x + 32 * (k * groups + g);
        for (int i = 0; i < 32; i += 8)
            _mm512_storeu_pd(p + i, _mm512_load_pd(values + 32 * k + i));
    }
}

// The AVX2 kernel's LeavesReversed: groups of sixteen blocks exchange their values pairwise, the first
// one's results waiting in a buffer on the stack. Unlike the AVX2 kernel's, the partner's results go
// straight to their places however far apart the blocks lie: each register fills a whole cache line
// (of data aligned on a line), so the stores into sixteen lines of the same cache set evict nothing
// that is stored to again.
template <bool Positive>
void LeavesReversed(int count, double* x, const CTables& tables)
{
    const int groups = count / 256;
    const int groupBits = __builtin_ctz(static_cast<unsigned>(groups));
    const int shift = tables.bitReversalBits - groupBits;
    const CLeafScalars w(tables);
    alignas(64) double buffer[512];
    for (int r = 0; r < groups; ++r) {
        const int partner = tables.bitReversal[r] >> shift;
        if (partner < r)
            continue;  // done with the partner
        LeafGroup<Positive>(x, r, groups, w, buffer, 1);
        if (partner != r)
            LeafGroup<Positive>(x, partner, groups, w, x + 32 * r, groups);
        StoreGroup(buffer, x, partner, groups);
    }
}

// ct[first], ct[first + step], ct[first + 2 step], ct[first + 3 step], each duplicated.
inline __m512d CosineRun(const double* ct, int first, int step)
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

// Four bin pairs per step: bins j/2 ... j/2 + 3 from the front, their partners from the back; the
// bins left over go through the AVX2 kernel's split.
template <bool Forward>
void RealSplit(int n, double* a, int nc, const double* ct)
{
    const int m = n / 2;
    const int ks = 2 * nc / m;
    const __m512d half = _mm512_set1_pd(0.5);
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512i reversed = _mm512_setr_epi64(6, 7, 4, 5, 2, 3, 0, 1);
    int j = 2;
    for (int kk = ks; j + 6 < m; j += 8, kk += 4 * ks) {
        const CTwiddle w{_mm512_sub_pd(half, CosineRun(ct, nc - kk, -ks)), CosineRun(ct, kk, ks)};
        double* front = a + j;
        double* back = a + n - j - 6;
        const __m512d f = _mm512_loadu_pd(front);
        const __m512d b = _mm512_permutexvar_pd(reversed, _mm512_loadu_pd(back));
        // (f.re - b.re, f.im + b.im) and (b.re + y.re, b.im - y.im): f * 1 and b * 1 are exact, so each
        // lane rounds as the AVX2 kernel's addsub and sums do.
        const __m512d y = Mul<Forward>(_mm512_fmaddsub_pd(f, one, b), w);
        _mm512_storeu_pd(front, _mm512_sub_pd(f, y));
        const __m512d newBack = _mm512_fmsubadd_pd(b, one, y);
        _mm512_storeu_pd(back, _mm512_permutexvar_pd(reversed, newBack));
    }
    RealSplitTailAVX2(n, a, Forward, nc, ct, j);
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
