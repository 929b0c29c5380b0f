// Compiled with -mavx2 -mfma: include nothing here that instantiates inline code shared with other
// translation units, so that no AVX2 instruction leaks into code run on processors without it.
#include "DSP/Kernels/FFTKernels.h"

#include <immintrin.h>

// The same decimation-in-frequency scheme as the generic kernel, two complex values per register:
// an optional radix-2 pass (in one sweep with the two radix-4 passes after it from 128 values on),
// radix-4 passes (breadth-first while blocks exceed the first-level cache, then by cache-sized
// groups), and the last two radix-4 passes on blocks of sixteen values, one block per lane, which also
// undo the bit-reversed order (or the permutation after them does).

namespace Zephal::Audio::DSP::Algorithm::Kernels {
namespace {

constexpr int kCacheBlock = 2048;  // complex values (32 KB) transformed depth-first

// Whether the last two passes do the bit reversal as well (see LeavesReversed), within the sizes whose
// group indices the reversal tables cover; other sizes are reversed afterwards.
constexpr bool ReversesWithLastPasses(int count)
{
    return count >= 256 && count <= 65536;
}

struct CTwiddle
{
    __m256d re;  // real parts, each duplicated: re0 re0 re1 re1
    __m256d im;
};

inline __m256d Swap(__m256d a)
{
    return _mm256_permute_pd(a, 0x5);
}

// a * w (positive) or a * conj(w): the table holds the positive-sign roots.
template <bool Positive>
inline __m256d Mul(__m256d a, const CTwiddle& w)
{
    const __m256d t = _mm256_mul_pd(Swap(a), w.im);
    return Positive ? _mm256_fmaddsub_pd(a, w.re, t) : _mm256_fmsubadd_pd(a, w.re, t);
}

// Multiplies by +i (Positive) or -i.
template <bool Positive>
inline __m256d MulUnit(__m256d a)
{
    const __m256d negateEven = _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0);
    const __m256d negateOdd = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
    return _mm256_xor_pd(Swap(a), Positive ? negateEven : negateOdd);
}

// t + u d and t - u d, with u = +i (Positive) or -i, from s = Swap(d): the sums of MulUnit(d) without
// its sign flips (x - y is x + (-y) exactly, and t * 1 + s rounds once, as t + s does).
template <bool Positive>
inline __m256d AddTurned(__m256d t, __m256d s)
{
    return Positive ? _mm256_addsub_pd(t, s) : _mm256_fmsubadd_pd(t, _mm256_set1_pd(1.0), s);
}

template <bool Positive>
inline __m256d SubTurned(__m256d t, __m256d s)
{
    return AddTurned<!Positive>(t, s);
}

inline CTwiddle Square(const CTwiddle& w)
{
    const __m256d re = _mm256_fmsub_pd(w.re, w.re, _mm256_mul_pd(w.im, w.im));
    const __m256d reIm = _mm256_mul_pd(w.re, w.im);
    return {re, _mm256_add_pd(reIm, reIm)};
}

inline CTwiddle Product(const CTwiddle& a, const CTwiddle& b)
{
    return {_mm256_fmsub_pd(a.re, b.re, _mm256_mul_pd(a.im, b.im)),
            _mm256_fmadd_pd(a.re, b.im, _mm256_mul_pd(a.im, b.re))};
}

// Twiddles e^(2 pi i j / size) and e^(2 pi i (j + 1) / size), j + 1 < size / 4.
inline CTwiddle LoadTwiddles(const CTables& tables, int j, int stride)
{
    __m256d w;
    if (stride == 1) {
        w = _mm256_loadu_pd(tables.twiddles + 2 * j);
    } else {
        const double* p = tables.twiddles + 2 * j * stride;
        w = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2 * stride), 1);
    }
    return {_mm256_movedup_pd(w), _mm256_permute_pd(w, 0xF)};
}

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

// A radix-4 butterfly on the values a b c d of four blocks' quarters; w1 holds the twiddles, w2 and
// w3 their squares and cubes.
template <bool Positive>
inline void Butterfly4(__m256d& a, __m256d& b, __m256d& c, __m256d& d, const CTwiddle& w1, const CTwiddle& w2,
                       const CTwiddle& w3)
{
    const __m256d t0 = _mm256_add_pd(a, c);
    const __m256d t1 = _mm256_sub_pd(a, c);
    const __m256d t2 = _mm256_add_pd(b, d);
    const __m256d t3 = Swap(_mm256_sub_pd(b, d));
    a = _mm256_add_pd(t0, t2);
    b = Mul<Positive>(_mm256_sub_pd(t0, t2), w2);
    c = Mul<Positive>(AddTurned<Positive>(t1, t3), w1);
    d = Mul<Positive>(SubTurned<Positive>(t1, t3), w3);
}

template <bool Positive>
inline void Butterfly4(double* p0, double* p1, double* p2, double* p3, const CTwiddle& w1)
{
    const CTwiddle w2 = Square(w1);
    const CTwiddle w3 = Product(w2, w1);
    __m256d a = _mm256_loadu_pd(p0);
    __m256d b = _mm256_loadu_pd(p1);
    __m256d c = _mm256_loadu_pd(p2);
    __m256d d = _mm256_loadu_pd(p3);
    Butterfly4<Positive>(a, b, c, d, w1, w2, w3);
    _mm256_storeu_pd(p0, a);
    _mm256_storeu_pd(p1, b);
    _mm256_storeu_pd(p2, c);
    _mm256_storeu_pd(p3, d);
}

// One radix-4 pass with blocks of size values (size >= 64) over count values. Each pair of twiddles
// is derived once and applied to every block.
template <bool Positive>
void Radix4Pass(double* x, int count, int size, const CTables& tables)
{
    const int quarter = size / 4;
    const int stride = tables.tableSize / size;
    for (int j = 0; j < quarter; j += 2) {
        const CTwiddle w1 = LoadTwiddles(tables, j, stride);
        for (int start = 0; start < count; start += size) {
            double* p0 = x + 2 * (start + j);
            Butterfly4<Positive>(p0, p0 + 2 * quarter, p0 + 4 * quarter, p0 + 6 * quarter, w1);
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
    for (int j = 0; j < eighth; j += 2) {
        const CTwiddle u[2] = {LoadTwiddles(tables, j, stride), LoadTwiddles(tables, j + eighth, stride)};
        const CTwiddle w1 = LoadTwiddles(tables, j, 2 * stride);
        const CTwiddle w2 = Square(w1);
        const CTwiddle w3 = Product(w2, w1);
        double* p = x + 2 * j;
        __m256d v[8];
        for (int m = 0; m < 8; ++m)
            v[m] = _mm256_loadu_pd(p + 2 * m * eighth);
        for (int m = 0; m < 4; ++m) {
            const __m256d difference = _mm256_sub_pd(v[m], v[m + 4]);
            v[m] = _mm256_add_pd(v[m], v[m + 4]);
            v[m + 4] = Mul<Positive>(m < 2 ? difference : MulUnit<Positive>(difference), u[m % 2]);
        }
        Butterfly4<Positive>(v[0], v[1], v[2], v[3], w1, w2, w3);
        Butterfly4<Positive>(v[4], v[5], v[6], v[7], w1, w2, w3);
        for (int m = 0; m < 8; ++m)
            _mm256_storeu_pd(p + 2 * m * eighth, v[m]);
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

constexpr int kReverse4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// The twiddles of CLeafTwiddles one by one, to broadcast: power p + 1 of e^(2 pi i t / 16) for
// t = 0 ... 3.
struct CLeafScalars
{
    double re[3][4];
    double im[3][4];

    explicit CLeafScalars(const CLeafTwiddles& w)
    {
        const CTwiddle* powers[3] = {w.w1, w.w2, w.w3};
        for (int p = 0; p < 3; ++p) {
            for (int h = 0; h < 2; ++h) {
                alignas(32) double reLanes[4], imLanes[4];
                _mm256_store_pd(reLanes, powers[p][h].re);
                _mm256_store_pd(imLanes, powers[p][h].im);
                for (int l = 0; l < 2; ++l) {
                    re[p][2 * h + l] = reLanes[2 * l];
                    im[p][2 * h + l] = imLanes[2 * l];
                }
            }
        }
    }

    CTwiddle Get(int p, int t) const { return {_mm256_set1_pd(re[p][t]), _mm256_set1_pd(im[p][t])}; }
};

// The last two radix-4 passes on sixteen-value blocks held across registers: v[t] holds value t of
// each block (one block per lane). The same operations as Leaf16 apart from the unit twiddles of t = 0,
// which are left out; afterwards v[t] holds each block's value t in bit-reversed order.
template <bool Positive>
inline void Leaf16Across(__m256d* v, const CLeafScalars& w)
{
    for (int t = 0; t < 4; ++t) {
        const __m256d t0 = _mm256_add_pd(v[t], v[t + 8]);
        const __m256d t1 = _mm256_sub_pd(v[t], v[t + 8]);
        const __m256d t2 = _mm256_add_pd(v[t + 4], v[t + 12]);
        const __m256d t3 = Swap(_mm256_sub_pd(v[t + 4], v[t + 12]));
        v[t] = _mm256_add_pd(t0, t2);
        if (t == 0) {
            v[t + 4] = _mm256_sub_pd(t0, t2);
            v[t + 8] = AddTurned<Positive>(t1, t3);
            v[t + 12] = SubTurned<Positive>(t1, t3);
        } else {
            v[t + 4] = Mul<Positive>(_mm256_sub_pd(t0, t2), w.Get(1, t));
            v[t + 8] = Mul<Positive>(AddTurned<Positive>(t1, t3), w.Get(0, t));
            v[t + 12] = Mul<Positive>(SubTurned<Positive>(t1, t3), w.Get(2, t));
        }
    }
    for (int m = 0; m < 16; m += 4) {
        const __m256d s0 = _mm256_add_pd(v[m], v[m + 2]);
        const __m256d s1 = _mm256_sub_pd(v[m], v[m + 2]);
        const __m256d s2 = _mm256_add_pd(v[m + 1], v[m + 3]);
        const __m256d s3 = Swap(_mm256_sub_pd(v[m + 1], v[m + 3]));
        v[m] = _mm256_add_pd(s0, s2);
        v[m + 1] = _mm256_sub_pd(s0, s2);
        v[m + 2] = AddTurned<Positive>(s1, s3);
        v[m + 3] = SubTurned<Positive>(s1, s3);
    }
}

// The last two radix-4 passes of the sixteen blocks of group r (blocks k groups + r, k < 16), stored
// in natural order: value t of block k goes to place rev4(k) of block rev4(t) of out, whose blocks lie
// outStride blocks apart. Two blocks at a time, those of places 2c and 2c + 1, so that each register
// of results fills two neighbouring places.
template <bool Positive>
void LeafGroup(const double* x, int r, int groups, const CLeafScalars& w, double* out, int outStride)
{
    for (int c = 0; c < 8; ++c) {
        const double* p0 = x + 32 * (kReverse4[2 * c] * groups + r);
        const double* p1 = p0 + 32 * 8 * groups;  // block rev4(2c + 1) = rev4(2c) + 8
        __m256d v[16];
        for (int t = 0; t < 16; ++t)
            v[t] = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p0 + 2 * t)), _mm_loadu_pd(p1 + 2 * t), 1);
        Leaf16Across<Positive>(v, w);
        for (int t = 0; t < 16; ++t)
            _mm256_storeu_pd(out + 32 * kReverse4[t] * outStride + 4 * c, v[t]);
    }
}

// Up to this many groups, the blocks of a group lie close enough together for the results to go
// straight to their places; further apart (4 KB and more), the sixteen blocks map to the same cache
// sets, and the half-line stores of a register into each of them would evict one another before the
// other half comes, so the results wait in a buffer and go to their places block by block.
constexpr int kDirectGroups = 8;

// Copies the sixteen blocks of a group's results from values to group g of x.
inline void StoreGroup(const double* values, double* x, int g, int groups)
{
    for (int k = 0; k < 16; ++k) {
        double* p = x + 32 * (k * groups + g);
        for (int i = 0; i < 32; i += 4)
            _mm256_storeu_pd(p + i, _mm256_load_pd(values + 32 * k + i));
    }
}

// The last two radix-4 passes and the bit reversal in one sweep, for count = 256 groups values: with
// index = 16 block + t and block = k groups + r, the reversal takes value t of block k of group r to
// block rev4(t) of group rev(r), place rev4(k). So groups exchange their values pairwise (or keep
// them): the first group's results wait in a buffer on the stack while its partner's take its place.
template <bool Positive>
void LeavesReversed(int count, double* x, const CTables& tables)
{
    const int groups = count / 256;
    const int groupBits = __builtin_ctz(static_cast<unsigned>(groups));
    const int shift = tables.bitReversalBits - groupBits;
    const CLeafScalars w{CLeafTwiddles(tables)};
    alignas(32) double buffer[2][512];
    for (int r = 0; r < groups; ++r) {
        const int partner = tables.bitReversal[r] >> shift;
        if (partner < r)
            continue;  // done with the partner
        LeafGroup<Positive>(x, r, groups, w, buffer[0], 1);
        if (partner != r && groups <= kDirectGroups) {
            LeafGroup<Positive>(x, partner, groups, w, x + 32 * r, groups);
        } else if (partner != r) {
            LeafGroup<Positive>(x, partner, groups, w, buffer[1], 1);
            StoreGroup(buffer[1], x, r, groups);
        }
        StoreGroup(buffer[0], x, partner, groups);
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

template <bool Positive>
void WideTwoPasses(double* x, int count, int size, const CTables& tables)
{
    Radix16PassAVX512(x, count, size, Positive, tables);
}

template <bool Positive>
void WideRadix8Pass(int count, double* x, const CTables& tables)
{
    Radix8PassAVX512(count, x, Positive, tables);
}

template <bool Positive>
void WidePass(double* x, int count, int size, const CTables& tables)
{
    Radix4PassAVX512(x, count, size, Positive, tables);
}

template <bool Positive>
void WideLeaves(int count, double* x, const CTables& tables)
{
    LeavesReversedAVX512(count, x, Positive, tables);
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

// ct[i] and ct[i + step], each duplicated.
inline __m256d DuplicatedPair(const double* ct, int i, int step)
{
    return _mm256_blend_pd(_mm256_broadcast_sd(ct + i), _mm256_broadcast_sd(ct + i + step), 0xC);
}

// Two bin pairs per step: bins j/2 and j/2 + 1 from the front, their partners from the back, from
// bin first / 2 on (first even).
template <bool Forward>
void RealSplit(int n, double* a, int nc, const double* ct, int first)
{
    const int m = n / 2;
    const int ks = 2 * nc / m;
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d one = _mm256_set1_pd(1.0);
    int j = first;
    int kk = first / 2 * ks;
    for (; j + 2 < m; j += 4, kk += 2 * ks) {
        // ct[nc - kk], ct[kk] for both bins, each duplicated, from broadcasts rather than shuffles.
        const __m256d cosine = DuplicatedPair(ct, nc - kk, -ks);
        const __m256d sine = DuplicatedPair(ct, kk, ks);
        const CTwiddle w{_mm256_sub_pd(half, cosine), sine};
        double* front = a + j;
        double* back = a + n - j - 2;
        const __m256d f = _mm256_loadu_pd(front);
        const __m256d b = _mm256_permute2f128_pd(_mm256_loadu_pd(back), _mm256_loadu_pd(back), 0x01);
        const __m256d y = Mul<Forward>(_mm256_addsub_pd(f, b), w);
        _mm256_storeu_pd(front, _mm256_sub_pd(f, y));
        // (b.re + y.re, b.im - y.im): b * 1 is exact, so each lane rounds as the plain sum does.
        const __m256d newBack = _mm256_fmsubadd_pd(b, one, y);
        _mm256_storeu_pd(back, _mm256_permute2f128_pd(newBack, newBack, 0x01));
    }
    for (; j < m; j += 2, kk += ks) {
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
    Run(count, x, positive, tables, {&WideRadix8Pass<true>, &WidePass<true>, &WideTwoPasses<true>, &WideLeaves<true>},
        {&WideRadix8Pass<false>, &WidePass<false>, &WideTwoPasses<false>, &WideLeaves<false>});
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
