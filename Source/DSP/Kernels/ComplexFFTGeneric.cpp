#include "DSP/Kernels/FFTKernels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Decimation in frequency: an optional radix-2 pass first (when log2(count) is odd), then radix-4
// passes down to blocks of sixteen, breadth-first while the blocks exceed the first-level cache and by
// cache-sized groups below, and a last pair of radix-4 passes on each block of sixteen; this leaves the
// spectrum in bit-reversed order, which that last pair undoes as it stores (small and very large counts
// take a separate permutation). Each pass derives the twiddles of one butterfly position once and
// applies them to every block.
//
// A complex value is one SSE2 register on x86 (every x86-64 processor has SSE2), two doubles elsewhere;
// the passes are written once over either form. On x86, from 64 values on, the passes work on pairs of
// values instead (see CPair). In the single form, the radix-2 pass of 128 values and more shares one
// sweep with the first radix-4 pass.

namespace Zephal::Audio::DSP::Algorithm::Kernels {
namespace {

constexpr int kCacheBlock = 2048;  // complex values (32 KB) transformed depth-first

// Whether the last two passes do the bit reversal as well (see LeavesReversed), within the sizes whose
// group indices the reversal tables cover; other sizes are reversed afterwards.
constexpr bool ReversesWithLastPasses(int count)
{
    return count >= 256 && count <= 65536;
}

#if defined(__SSE2__)

struct CComplex
{
    __m128d v;  // re, im
};

// A root of unity ready for multiplication: its real part in both lanes, its imaginary part negated
// in the low lane.
struct CTwiddle
{
    __m128d re;
    __m128d im;
};

inline CComplex Load(const double* p)
{
    return {_mm_loadu_pd(p)};
}
inline void Store(double* p, CComplex a)
{
    _mm_storeu_pd(p, a.v);
}
inline CComplex Add(CComplex a, CComplex b)
{
    return {_mm_add_pd(a.v, b.v)};
}
inline CComplex Sub(CComplex a, CComplex b)
{
    return {_mm_sub_pd(a.v, b.v)};
}
inline CComplex Swap(CComplex a)
{
    return {_mm_shuffle_pd(a.v, a.v, 1)};
}
inline CTwiddle MakeTwiddle(double re, double im)
{
    return {_mm_set1_pd(re), _mm_set_pd(im, -im)};
}
inline CComplex Mul(CComplex a, const CTwiddle& w)
{
    return {_mm_add_pd(_mm_mul_pd(a.v, w.re), _mm_mul_pd(Swap(a).v, w.im))};
}
// Multiplies by +i (positive) or -i: swaps the parts and negates the new real or imaginary one.
inline CComplex MulUnit(CComplex a, bool positive)
{
    const __m128d sign = positive ? _mm_set_pd(0.0, -0.0) : _mm_set_pd(-0.0, 0.0);
    return {_mm_xor_pd(Swap(a).v, sign)};
}
// (a.re - b.re, a.im + b.im) and (a.re + b.re, a.im - b.im): the real split's mixed sums.
inline CComplex SubConjugate(CComplex a, CComplex b)
{
    return {_mm_add_pd(a.v, _mm_xor_pd(b.v, _mm_set_pd(0.0, -0.0)))};
}
inline CComplex AddConjugate(CComplex a, CComplex b)
{
    return {_mm_add_pd(a.v, _mm_xor_pd(b.v, _mm_set_pd(-0.0, 0.0)))};
}

#else

struct CComplex
{
    double re;
    double im;
};

struct CTwiddle
{
    double re;
    double im;
};

inline CComplex Load(const double* p)
{
    return {p[0], p[1]};
}
inline void Store(double* p, CComplex a)
{
    p[0] = a.re;
    p[1] = a.im;
}
inline CComplex Add(CComplex a, CComplex b)
{
    return {a.re + b.re, a.im + b.im};
}
inline CComplex Sub(CComplex a, CComplex b)
{
    return {a.re - b.re, a.im - b.im};
}
inline CTwiddle MakeTwiddle(double re, double im)
{
    return {re, im};
}
inline CComplex Mul(CComplex a, const CTwiddle& w)
{
    return {a.re * w.re - a.im * w.im, a.im * w.re + a.re * w.im};
}
inline CComplex MulUnit(CComplex a, bool positive)
{
    return positive ? CComplex{-a.im, a.re} : CComplex{a.im, -a.re};
}
inline CComplex SubConjugate(CComplex a, CComplex b)
{
    return {a.re - b.re, a.im + b.im};
}
inline CComplex AddConjugate(CComplex a, CComplex b)
{
    return {a.re + b.re, a.im - b.im};
}

#endif

// e^(s 2 pi i j / size) with its square and cube, j < size / 4. All three are read from the table of
// the first quarter circle, a further quarter turn being a multiplication by i; reading them is both
// cheaper and more accurate than multiplying.
struct CTwiddles
{
    CTwiddle w1, w2, w3;
};

// A root of unity as two numbers.
struct CRoot
{
    double re;
    double im;
};

// The roots of one pass: e^(s 2 pi i m / size) for m < 3 size / 4.
template <bool Positive>
class TRoots
{
public:
    TRoots(const CTables& tables, int size)
        : m_Table(tables.twiddles), m_Stride(tables.tableSize / size), m_Quarter(size / 4)
    {
    }

    CRoot Root(int m) const
    {
        if (m < m_Quarter)
            return Root<0>(m);
        return m < 2 * m_Quarter ? Root<1>(m) : Root<2>(m);
    }
    // The root m with m known to lie Turns quarters on.
    template <int Turns>
    CRoot Root(int m) const
    {
        const double* p = m_Table + 2 * (m - Turns * m_Quarter) * m_Stride;
        const double re = Turns == 0 ? p[0] : (Turns == 1 ? -p[1] : -p[0]);
        const double im = Turns == 0 ? p[1] : (Turns == 1 ? p[0] : -p[1]);
        return {re, Positive ? im : -im};
    }
    CTwiddle At(int m) const
    {
        const CRoot root = Root(m);
        return MakeTwiddle(root.re, root.im);
    }
    template <int Turns>
    CTwiddle At(int m) const
    {
        const CRoot root = Root<Turns>(m);
        return MakeTwiddle(root.re, root.im);
    }
    CTwiddles Triple(int j) const { return {At(j), At(2 * j), At(3 * j)}; }

    // Where the root m with m known to lie Turns quarters on is read, and the step between the roots
    // m and m + 1 there.
    template <int Turns>
    const double* Place(int m) const
    {
        return m_Table + 2 * (m - Turns * m_Quarter) * m_Stride;
    }
    int Step() const { return 2 * m_Stride; }
    int Quarter() const { return m_Quarter; }

    // Calls f(j, Triple(j)) for begin <= j < end <= size / 4, in order. The range is cut where 2 j or
    // 3 j enters a further quarter, so that no root is read through a branch: a first pass has one
    // block, and there the roots cost as much as the butterflies.
    template <class F>
    void ForEachTriple(int begin, int end, F&& f) const
    {
        const int q = m_Quarter;
        const int third = (q + 2) / 3;          // first j with 3 j >= q
        const int half = (q + 1) / 2;           // 2 j >= q
        const int twoThirds = (2 * q + 2) / 3;  // 3 j >= 2 q
        Triples<0, 0>(begin, std::min(end, third), f);
        Triples<0, 1>(std::max(begin, third), std::min(end, half), f);
        Triples<1, 1>(std::max(begin, half), std::min(end, twoThirds), f);
        Triples<1, 2>(std::max(begin, twoThirds), end, f);
    }

private:
    template <int Turns2, int Turns3, class F>
    void Triples(int begin, int end, F& f) const
    {
        for (int j = begin; j < end; ++j)
            f(j, CTwiddles{At<0>(j), At<Turns2>(2 * j), At<Turns3>(3 * j)});
    }

    const double* m_Table;
    int m_Stride;
    int m_Quarter;
};

#if defined(__SSE2__)

// Whether the pair passes run on values at p. SSE2 arithmetic takes an operand straight from memory only
// when it lies on 16 bytes: there the loads of the values fold into the additions and multiplications
// that use them (about 5 % fewer instructions over the transform). Values off those bounds (never the
// case for arrays of their own) take the single form, which gives the same bits.
inline bool OnSixteenBytes(const double* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 16 == 0;
}

// From 64 values on, the passes work on two neighbouring values at a time (positions k and k + 1, k
// even), their real parts in one register and their imaginary parts in another: a product by two roots
// then takes four multiplications and two additions, and a factor i nothing. The operations on each
// value are those of the single form, so the bits are too. Between the passes the pairs stay in that
// split layout in memory (re k, re k + 1, im k, im k + 1); the first pass reads the interleaved
// values and the last passes put them back.
struct CPair
{
    __m128d re;
    __m128d im;
};

enum class ELayout
{
    kInterleaved,
    kSplit
};

// A pair lies on 16 bytes (see OnSixteenBytes).
template <ELayout Layout>
inline CPair LoadPair(const double* p)
{
    const __m128d a = _mm_load_pd(p);
    const __m128d b = _mm_load_pd(p + 2);
    if constexpr (Layout == ELayout::kInterleaved)
        return {_mm_unpacklo_pd(a, b), _mm_unpackhi_pd(a, b)};
    else
        return {a, b};
}
inline void StorePair(double* p, CPair v)
{
    _mm_store_pd(p, v.re);
    _mm_store_pd(p + 2, v.im);
}
inline CPair Add(CPair a, CPair b)
{
    return {_mm_add_pd(a.re, b.re), _mm_add_pd(a.im, b.im)};
}
inline CPair Sub(CPair a, CPair b)
{
    return {_mm_sub_pd(a.re, b.re), _mm_sub_pd(a.im, b.im)};
}
// a + i b (positive) or a - i b, and the other sign.
template <bool Positive>
inline CPair AddUnit(CPair a, CPair b)
{
    if constexpr (Positive)
        return {_mm_sub_pd(a.re, b.im), _mm_add_pd(a.im, b.re)};
    else
        return {_mm_add_pd(a.re, b.im), _mm_sub_pd(a.im, b.re)};
}
template <bool Positive>
inline CPair SubUnit(CPair a, CPair b)
{
    return AddUnit<!Positive>(a, b);
}
template <bool Positive>
inline CPair MulUnit(CPair a)
{
    const __m128d minus = _mm_set1_pd(-0.0);
    if constexpr (Positive)
        return {_mm_xor_pd(a.im, minus), a.re};
    else
        return {a.im, _mm_xor_pd(a.re, minus)};
}
// Two roots in the pair form.
inline CPair PairOf(CRoot a, CRoot b)
{
    return {_mm_set_pd(b.re, a.re), _mm_set_pd(b.im, a.im)};
}
inline CPair Mul(CPair a, CPair w)
{
    return {_mm_sub_pd(_mm_mul_pd(a.re, w.re), _mm_mul_pd(a.im, w.im)),
            _mm_add_pd(_mm_mul_pd(a.im, w.re), _mm_mul_pd(a.re, w.im))};
}
// The pair's two values one per register.
inline CComplex Low(CPair a)
{
    return {_mm_unpacklo_pd(a.re, a.im)};
}
inline CComplex High(CPair a)
{
    return {_mm_unpackhi_pd(a.re, a.im)};
}

struct CPairTwiddles
{
    CPair w1, w2, w3;
};

// The triples of j and j + 1.
template <bool Positive>
inline CPairTwiddles PairTriple(const TRoots<Positive>& roots, int j)
{
    return {PairOf(roots.Root(j), roots.Root(j + 1)), PairOf(roots.Root(2 * j), roots.Root(2 * j + 2)),
            PairOf(roots.Root(3 * j), roots.Root(3 * j + 3))};
}

// The roots m and m + factor, both known to lie Turns quarters on: two reads and the same values as
// Root, without a branch.
template <int Turns, bool Positive>
inline CPair RootPair(const TRoots<Positive>& roots, int m, int factor)
{
    const double* p = roots.template Place<Turns>(m);
    const __m128d a = _mm_loadu_pd(p);
    const __m128d b = _mm_loadu_pd(p + factor * roots.Step());
    const __m128d first = _mm_unpacklo_pd(a, b);
    const __m128d second = _mm_unpackhi_pd(a, b);
    const __m128d minus = _mm_set1_pd(-0.0);
    const __m128d re = Turns == 0 ? first : _mm_xor_pd(Turns == 1 ? second : first, minus);
    const __m128d im = Turns == 0 ? second : (Turns == 1 ? first : _mm_xor_pd(second, minus));
    return {re, Positive ? im : _mm_xor_pd(im, minus)};
}

// Calls f(j, PairTriple(j)) for the even j < size / 4 (at least 2) in order, reading the roots of the
// pairs within one range of ForEachTriple without a branch.
template <bool Positive, class F>
void ForEachPairTriple(const TRoots<Positive>& roots, F&& f)
{
    const int q = roots.Quarter();
    int j = 0;
    const auto run = [&]<int Turns2, int Turns3>(int end) {
        for (; j + 1 < end; j += 2)
            f(j, CPairTwiddles{RootPair<0>(roots, j, 1), RootPair<Turns2>(roots, 2 * j, 2),
                               RootPair<Turns3>(roots, 3 * j, 3)});
        if (j < end) {  // a pair across the end
            f(j, PairTriple(roots, j));
            j += 2;
        }
    };
    run.template operator()<0, 0>((q + 2) / 3);
    run.template operator()<0, 1>((q + 1) / 2);
    run.template operator()<1, 1>((2 * q + 2) / 3);
    run.template operator()<1, 2>(q);
}

#endif

template <bool Positive>
void Radix2Pass(int count, double* x, const CTables& tables)
{
    const int half = count / 2;
    const int quarter = count / 4;
    const TRoots<Positive> roots(tables, count);
    for (int j = 0; j < quarter; ++j) {
        const CTwiddle w = roots.At(j);
        for (int k : {j, j + quarter}) {
            double* p0 = x + 2 * k;
            double* p1 = p0 + 2 * half;
            const CComplex a = Load(p0);
            const CComplex b = Load(p1);
            const CComplex diff = k == j ? Sub(a, b) : MulUnit(Sub(a, b), Positive);
            Store(p0, Add(a, b));
            Store(p1, Mul(diff, w));
        }
    }
}

// The four-point butterfly at p0 with three quarters of a block between its values; the outputs
// but the first are multiplied by the twiddles.
template <bool Positive>
inline void Butterfly4(double* p0, int quarter, const CTwiddles& w)
{
    double* p1 = p0 + 2 * quarter;
    double* p2 = p1 + 2 * quarter;
    double* p3 = p2 + 2 * quarter;
    const CComplex a = Load(p0);
    const CComplex b = Load(p1);
    const CComplex c = Load(p2);
    const CComplex d = Load(p3);
    const CComplex t0 = Add(a, c);
    const CComplex t1 = Sub(a, c);
    const CComplex t2 = Add(b, d);
    const CComplex t3 = MulUnit(Sub(b, d), Positive);
    Store(p0, Add(t0, t2));
    Store(p1, Mul(Sub(t0, t2), w.w2));
    Store(p2, Mul(Add(t1, t3), w.w1));
    Store(p3, Mul(Sub(t1, t3), w.w3));
}

// One radix-4 pass with blocks of size values over count values.
template <bool Positive>
void Radix4Pass(double* x, int count, int size, const CTables& tables)
{
    const int quarter = size / 4;
    const TRoots<Positive> roots(tables, size);
    roots.ForEachTriple(0, quarter, [&](int j, const CTwiddles& w) {
        for (int start = 0; start < count; start += size)
            Butterfly4<Positive>(x + 2 * (start + j), quarter, w);
    });
}

// Four values a b c d in, their four-point transform out in bit-reversed order.
template <bool Positive>
inline void Leaf4(CComplex* v)
{
    const CComplex t0 = Add(v[0], v[2]);
    const CComplex t1 = Sub(v[0], v[2]);
    const CComplex t2 = Add(v[1], v[3]);
    const CComplex t3 = MulUnit(Sub(v[1], v[3]), Positive);
    v[0] = Add(t0, t2);
    v[1] = Sub(t0, t2);
    v[2] = Add(t1, t3);
    v[3] = Sub(t1, t3);
}

// The twiddles of the last two radix-4 passes, j = 0 ... 3 of a block of sixteen.
template <bool Positive>
struct TLeafTwiddles
{
    CTwiddles w[4];
#if defined(__SSE2__)
    CPairTwiddles pairs[2];  // j = 0 and 1, j = 2 and 3
#endif

    explicit TLeafTwiddles(const CTables& tables)
    {
        const TRoots<Positive> roots(tables, 16);
        for (int j = 0; j < 4; ++j)
            w[j] = roots.Triple(j);
#if defined(__SSE2__)
        for (int h = 0; h < 2; ++h)
            pairs[h] = PairTriple(roots, 2 * h);
#endif
    }
};

// The last two radix-4 passes on the sixteen values of v, leaving them in bit-reversed order.
template <bool Positive>
inline void Leaf16(CComplex* v, const TLeafTwiddles<Positive>& w)
{
    for (int j = 0; j < 4; ++j) {
        const CComplex t0 = Add(v[j], v[j + 8]);
        const CComplex t1 = Sub(v[j], v[j + 8]);
        const CComplex t2 = Add(v[j + 4], v[j + 12]);
        const CComplex t3 = MulUnit(Sub(v[j + 4], v[j + 12]), Positive);
        v[j] = Add(t0, t2);
        v[j + 4] = j == 0 ? Sub(t0, t2) : Mul(Sub(t0, t2), w.w[j].w2);
        v[j + 8] = j == 0 ? Add(t1, t3) : Mul(Add(t1, t3), w.w[j].w1);
        v[j + 12] = j == 0 ? Sub(t1, t3) : Mul(Sub(t1, t3), w.w[j].w3);
    }
    for (int i = 0; i < 16; i += 4)
        Leaf4<Positive>(v + i);
}

// The last two radix-4 passes on the block of sixteen values at p (in the split layout when Split is
// true), into v in bit-reversed order.
template <bool Positive, bool Split>
inline void LoadLeaf16(const double* p, const TLeafTwiddles<Positive>& w, CComplex* v)
{
#if defined(__SSE2__)
    if constexpr (Split) {
        // The first pass on pairs: values j and j + 1 (pair j / 2) with j + 4, j + 8, j + 12.
        CPair u[8];
        for (int h = 0; h < 8; ++h)
            u[h] = LoadPair<ELayout::kSplit>(p + 4 * h);
        for (int h = 0; h < 2; ++h) {
            const CPair t0 = Add(u[h], u[h + 4]);
            const CPair t1 = Sub(u[h], u[h + 4]);
            const CPair t2 = Add(u[h + 2], u[h + 6]);
            const CPair t3 = Sub(u[h + 2], u[h + 6]);
            const CPair outputs[3] = {Sub(t0, t2), AddUnit<Positive>(t1, t3), SubUnit<Positive>(t1, t3)};
            const CPair products[3] = {Mul(outputs[0], w.pairs[h].w2), Mul(outputs[1], w.pairs[h].w1),
                                       Mul(outputs[2], w.pairs[h].w3)};
            u[h] = Add(t0, t2);
            for (int i = 0; i < 3; ++i) {
                // value 0 is not multiplied by its root 1
                u[h + 2 + 2 * i] = h != 0 ? products[i]
                                          : CPair{_mm_move_sd(products[i].re, outputs[i].re),
                                                  _mm_move_sd(products[i].im, outputs[i].im)};
            }
        }
        for (int h = 0; h < 8; ++h) {
            v[2 * h] = Low(u[h]);
            v[2 * h + 1] = High(u[h]);
        }
        for (int i = 0; i < 16; i += 4)
            Leaf4<Positive>(v + i);
        return;
    }
#endif
    for (int i = 0; i < 16; ++i)
        v[i] = Load(p + 2 * i);
    Leaf16<Positive>(v, w);
}

// The last two radix-4 passes on every block of sixteen values, in registers.
template <bool Positive, bool Split>
void Leaves16(int count, double* x, const CTables& tables)
{
    const TLeafTwiddles<Positive> w(tables);
    for (int start = 0; start < count; start += 16) {
        double* p = x + 2 * start;
        CComplex v[16];
        LoadLeaf16<Positive, Split>(p, w, v);
        for (int i = 0; i < 16; ++i)
            Store(p + 2 * i, v[i]);
    }
}

template <bool Positive>
void Leaves4(int count, double* x)
{
    for (int start = 0; start < count; start += 4) {
        double* p = x + 2 * start;
        CComplex v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = Load(p + 2 * k);
        Leaf4<Positive>(v);
        for (int k = 0; k < 4; ++k)
            Store(p + 2 * k, v[k]);
    }
}

// Every byte's bits in reverse order.
constexpr auto kReversedBytes = [] {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        for (int bit = 0; bit < 8; ++bit)
            table[i] |= static_cast<unsigned char>(((i >> bit) & 1) << (7 - bit));
    return table;
}();

constexpr int kReverse4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// The last two radix-4 passes of the sixteen blocks of sixteen values of group r (blocks k groups + r,
// k < 16), into out: value t of block k at out[16 k + t].
template <bool Positive, bool Split>
void LeafGroup(const double* x, int r, int groups, const TLeafTwiddles<Positive>& w, CComplex* out)
{
    for (int k = 0; k < 16; ++k)
        LoadLeaf16<Positive, Split>(x + 32 * (k * groups + r), w, out + 16 * k);
}

// Stores a group's transformed values at their places in natural order, in the blocks of group r: the
// value t of block k goes to block rev4(t) of the group, place rev4(k).
inline void StoreGroup(const CComplex* values, double* x, int r, int groups)
{
    for (int k = 0; k < 16; ++k) {
        double* p = x + 32 * (k * groups + r);
        for (int t = 0; t < 16; ++t)
            Store(p + 2 * t, values[16 * kReverse4[t] + kReverse4[k]]);
    }
}

// The last two radix-4 passes and the bit reversal in one sweep, for count = 256 groups values: with
// index = 16 block + t and block = k groups + r, the reversal takes value t of block k of group r to
// block rev4(t) of group rev(r), place rev4(k). So groups exchange their values pairwise (or keep
// them), through a buffer on the stack.
template <bool Positive, bool Split>
void LeavesReversed(int count, double* x, const CTables& tables)
{
    const int groups = count / 256;
    const int groupBits = std::countr_zero(static_cast<unsigned>(groups));
    const TLeafTwiddles<Positive> w(tables);
    CComplex buffer[2][256];
    for (int r = 0; r < groups; ++r) {
        const int partner = kReversedBytes[r] >> (8 - groupBits);
        if (partner < r)
            continue;  // done with the partner
        LeafGroup<Positive, Split>(x, r, groups, w, buffer[0]);
        if (partner != r)
            LeafGroup<Positive, Split>(x, partner, groups, w, buffer[1]);
        StoreGroup(buffer[0], x, partner, groups);
        if (partner != r)
            StoreGroup(buffer[1], x, r, groups);
    }
}

#if defined(__SSE2__)

// The largest count whose spectrum passes to the real split through a buffer on the stack.
constexpr int kBufferedCount = 512;

// As LeavesReversed on the split layout, into out instead of back into x: each value is stored once, at
// its place in natural order (count = 256 groups values, within ReversesWithLastPasses).
template <bool Positive>
void LeavesInto(int count, const double* x, double* out, const CTables& tables)
{
    const int groups = count / 256;
    const int groupBits = std::countr_zero(static_cast<unsigned>(groups));
    const TLeafTwiddles<Positive> w(tables);
    for (int r = 0; r < groups; ++r) {
        const int partner = kReversedBytes[r] >> (8 - groupBits);
        for (int k = 0; k < 16; ++k) {
            CComplex v[16];
            LoadLeaf16<Positive, true>(x + 32 * (k * groups + r), w, v);
            double* p = out + 32 * partner + 2 * kReverse4[k];
            for (int t = 0; t < 16; ++t)
                Store(p + 32 * groups * kReverse4[t], v[t]);
        }
    }
}

#endif

template <bool Positive>
void Radix4Passes(int count, double* x, int size, const CTables& tables)
{
    if (size == 4) {
        Leaves4<Positive>(count, x);
        return;
    }
    for (; size > kCacheBlock; size /= 4)
        Radix4Pass<Positive>(x, count, size, tables);
    // The rest depth-first by groups of the cache's size, each pass over all the blocks of a group so
    // that its twiddles are derived once per group.
    const int group = std::min(count, kCacheBlock);
    const bool fused = ReversesWithLastPasses(count);
    for (int start = 0; start < count; start += group) {
        double* g = x + 2 * start;
        for (int s = size; s >= 64; s /= 4)
            Radix4Pass<Positive>(g, group, s, tables);
        if (!fused)
            Leaves16<Positive, false>(group, g, tables);
    }
    if (fused)
        LeavesReversed<Positive, false>(count, x, tables);
}

// The radix-2 pass and the first radix-4 pass of both halves in one sweep (the same operations as the
// two passes): for j < count / 8, the values j + m count / 8, m < 8, in registers.
template <bool Positive>
void Radix2And4Pass(int count, double* x, const CTables& tables)
{
    const int eighth = count / 8;
    const TRoots<Positive> halving(tables, count);
    const TRoots<Positive> quartering(tables, count / 2);
    quartering.ForEachTriple(0, eighth, [&](int j, const CTwiddles& triple) {
        const CTwiddle w[2] = {halving.template At<0>(j), halving.template At<0>(j + eighth)};
        double* p = x + 2 * j;
        CComplex v[8];
        for (int m = 0; m < 8; ++m)
            v[m] = Load(p + 2 * m * eighth);
        for (int m = 0; m < 4; ++m) {
            const CComplex a = v[m];
            const CComplex b = v[m + 4];
            v[m] = Add(a, b);
            v[m + 4] = Mul(m < 2 ? Sub(a, b) : MulUnit(Sub(a, b), Positive), w[m % 2]);
        }
        for (int half = 0; half < 8; half += 4) {
            const CComplex* u = v + half;
            const CComplex t0 = Add(u[0], u[2]);
            const CComplex t1 = Sub(u[0], u[2]);
            const CComplex t2 = Add(u[1], u[3]);
            const CComplex t3 = MulUnit(Sub(u[1], u[3]), Positive);
            double* q = p + 2 * half * eighth;
            Store(q, Add(t0, t2));
            Store(q + 2 * eighth, Mul(Sub(t0, t2), triple.w2));
            Store(q + 4 * eighth, Mul(Add(t1, t3), triple.w1));
            Store(q + 6 * eighth, Mul(Sub(t1, t3), triple.w3));
        }
    });
}

#if defined(__SSE2__)

// The four-point butterflies at p0 (values j and j + 1) with three quarters of a block between their
// values, as Butterfly4; the outputs in the split layout.
template <bool Positive, ELayout In>
inline void Butterfly4Pair(double* p0, int quarter, const CPairTwiddles& w)
{
    double* p1 = p0 + 2 * quarter;
    double* p2 = p1 + 2 * quarter;
    double* p3 = p2 + 2 * quarter;
    const CPair a = LoadPair<In>(p0);
    const CPair b = LoadPair<In>(p1);
    const CPair c = LoadPair<In>(p2);
    const CPair d = LoadPair<In>(p3);
    const CPair t0 = Add(a, c);
    const CPair t1 = Sub(a, c);
    const CPair t2 = Add(b, d);
    const CPair t3 = Sub(b, d);
    StorePair(p0, Add(t0, t2));
    StorePair(p1, Mul(Sub(t0, t2), w.w2));
    StorePair(p2, Mul(AddUnit<Positive>(t1, t3), w.w1));
    StorePair(p3, Mul(SubUnit<Positive>(t1, t3), w.w3));
}

template <bool Positive, ELayout In>
void Radix4PassPairs(double* x, int count, int size, const CTables& tables)
{
    const int quarter = size / 4;
    const TRoots<Positive> roots(tables, size);
    ForEachPairTriple(roots, [&](int j, const CPairTwiddles& w) {
        for (int start = 0; start < count; start += size)
            Butterfly4Pair<Positive, In>(x + 2 * (start + j), quarter, w);
    });
}

// Radix2Pass on pairs, from the interleaved layout to the split one. (On pairs, a sweep holding the
// eight values of the radix-2 pass and the first radix-4 pass at once, as Radix2And4Pass does, spills
// more than it saves.)
template <bool Positive>
void Radix2PassPairs(int count, double* x, const CTables& tables)
{
    const int half = count / 2;
    const int quarter = count / 4;
    const TRoots<Positive> roots(tables, count);
    for (int j = 0; j < quarter; j += 2) {
        const CPair w = RootPair<0>(roots, j, 1);
        for (int k : {j, j + quarter}) {
            double* p0 = x + 2 * k;
            double* p1 = p0 + 2 * half;
            const CPair a = LoadPair<ELayout::kInterleaved>(p0);
            const CPair b = LoadPair<ELayout::kInterleaved>(p1);
            const CPair diff = k == j ? Sub(a, b) : MulUnit<Positive>(Sub(a, b));
            StorePair(p0, Add(a, b));
            StorePair(p1, Mul(diff, w));
        }
    }
}

// The passes of Transform on pairs, for count >= 64: the first one reads the interleaved layout, the
// last two write it. With Into, the last passes store the values into out in natural order instead of
// back into x (for counts within ReversesWithLastPasses). Everything it calls is inlined into it: with
// two forms calling the passes, the compiler's own choice left the passes and their roots out of line,
// 2-6 % slower.
// x and out lie on 16 bytes (see OnSixteenBytes).
template <bool Positive, bool Into = false>
__attribute__((flatten)) void TransformPairs(int count, double* x, const CTables& tables, double* out = nullptr)
{
    x = static_cast<double*>(__builtin_assume_aligned(x, 16));
    if constexpr (Into)
        out = static_cast<double*>(__builtin_assume_aligned(out, 16));
    int size = count;
    bool interleaved = true;  // the values not yet in the split layout
    const auto pass = [&](double* g, int groupCount, int s) {
        if (interleaved)
            Radix4PassPairs<Positive, ELayout::kInterleaved>(g, groupCount, s, tables);
        else
            Radix4PassPairs<Positive, ELayout::kSplit>(g, groupCount, s, tables);
        interleaved = false;
    };
    if (std::countr_zero(static_cast<unsigned>(count)) % 2 != 0) {
        Radix2PassPairs<Positive>(count, x, tables);
        size /= 2;
        interleaved = false;
    }
    for (; size > kCacheBlock; size /= 4)
        pass(x, count, size);
    const int group = std::min(count, kCacheBlock);
    const bool fused = ReversesWithLastPasses(count);
    for (int start = 0; start < count; start += group) {
        double* g = x + 2 * start;
        for (int s = size; s >= 64; s /= 4)
            pass(g, group, s);
        if (!fused && !Into)
            Leaves16<Positive, true>(group, g, tables);
    }
    if constexpr (Into)
        LeavesInto<Positive>(count, x, out, tables);
    else if (fused)
        LeavesReversed<Positive, true>(count, x, tables);
}

#endif

template <bool Positive>
void Transform(int count, double* x, const CTables& tables)
{
#if defined(__SSE2__)
    if (count >= 64 && OnSixteenBytes(x)) {
        TransformPairs<Positive>(count, x, tables);
        return;
    }
#endif
    int size = count;
    if (std::countr_zero(static_cast<unsigned>(count)) % 2 != 0) {
        if (count >= 128) {
            Radix2And4Pass<Positive>(count, x, tables);
            size /= 8;
        } else {
            Radix2Pass<Positive>(count, x, tables);
            size /= 2;
        }
    }
    Radix4Passes<Positive>(count, x, size, tables);
}

// Bins j/2 and (n - j)/2 exchange y = w (a[j] - conj a[k]) with w = (1/2 - ct[nc - kk], ct[kk]),
// w conjugated backward.
// The split reads the spectrum from in and writes to out, which may be the same array.
template <bool Forward>
inline void SplitBin(const double* in, double* out, int n, int j, const CTwiddle& w)
{
    const CComplex front = Load(in + j);
    const CComplex back = Load(in + n - j);
    const CComplex y = Mul(SubConjugate(front, back), w);
    Store(out + j, Sub(front, y));
    Store(out + n - j, AddConjugate(back, y));
}

#if defined(__SSE2__)

// The bins j/2 and j/2 + 1 with their partners, w's real parts in wr and its imaginary parts in wi (one
// bin per lane). Only the product by w runs on the parts in separate registers (four multiplications
// and two additions for both bins, against two shuffles per bin in and out); the sums before and after
// it run on the values as they lie. The same operations on each value as SplitBin, so the same bits.
template <bool Forward>
inline void SplitBinPair(const double* in, double* out, int n, int j, __m128d wr, __m128d wi)
{
    const CComplex f0 = Load(in + j);
    const CComplex f1 = Load(in + j + 2);
    const CComplex b0 = Load(in + n - j);
    const CComplex b1 = Load(in + n - j - 2);
    const CComplex x0 = SubConjugate(f0, b0);
    const CComplex x1 = SubConjugate(f1, b1);
    const __m128d xr = _mm_unpacklo_pd(x0.v, x1.v);
    const __m128d xi = _mm_unpackhi_pd(x0.v, x1.v);
    // y = w x, with the sign of w's imaginary part folded into the sums
    const __m128d yr = Forward ? _mm_sub_pd(_mm_mul_pd(xr, wr), _mm_mul_pd(xi, wi))
                               : _mm_add_pd(_mm_mul_pd(xr, wr), _mm_mul_pd(xi, wi));
    const __m128d yi = Forward ? _mm_add_pd(_mm_mul_pd(xi, wr), _mm_mul_pd(xr, wi))
                               : _mm_sub_pd(_mm_mul_pd(xi, wr), _mm_mul_pd(xr, wi));
    const CComplex y0 = {_mm_unpacklo_pd(yr, yi)};
    const CComplex y1 = {_mm_unpackhi_pd(yr, yi)};
    Store(out + j, Sub(f0, y0));
    Store(out + j + 2, Sub(f1, y1));
    Store(out + n - j, AddConjugate(b0, y0));
    Store(out + n - j - 2, AddConjugate(b1, y1));
}

#endif

template <bool Forward>
void RealSplit(int n, const double* in, double* out, int nc, const double* ct)
{
    const int m = n / 2;
    const int ks = 2 * nc / m;
    int j = 2;
    int kk = ks;
#if defined(__SSE2__)
    const __m128d half = _mm_set1_pd(0.5);
    if (ks == 1) {
        // A table of the transform's own size: the roots of both bins lie side by side.
        for (; j + 2 < m; j += 4, kk += 2) {
            const __m128d back = _mm_loadu_pd(ct + nc - kk - 1);
            const __m128d wr = _mm_sub_pd(half, _mm_shuffle_pd(back, back, 1));
            SplitBinPair<Forward>(in, out, n, j, wr, _mm_loadu_pd(ct + kk));
        }
    } else {
        for (; j + 2 < m; j += 4, kk += 2 * ks) {
            const __m128d wr = _mm_sub_pd(half, _mm_set_pd(ct[nc - kk - ks], ct[nc - kk]));
            SplitBinPair<Forward>(in, out, n, j, wr, _mm_set_pd(ct[kk + ks], ct[kk]));
        }
    }
#endif
    for (; j < m; j += 2, kk += ks)
        SplitBin<Forward>(in, out, n, j, MakeTwiddle(0.5 - ct[nc - kk], Forward ? ct[kk] : -ct[kk]));
}

}  // namespace

namespace {

// One complex value as the permutation moves it.
struct CValue
{
    double re;
    double im;
};

// The pairs of indices that the reversal of a few bits (at most seven) exchanges, each pair once: the
// run for bits bits lies between start[bits] and start[bits + 1].
struct CSwapPairs
{
    std::array<unsigned char, 256> pairs;  // first, second, first, second, ...
    std::array<int, 9> start;
};

constexpr CSwapPairs kSwapPairs = [] {
    CSwapPairs table{};
    int count = 0;
    for (int bits = 0; bits <= 7; ++bits) {
        table.start[bits] = count;
        for (int i = 0; i < (1 << bits); ++i) {
            const int reversed = kReversedBytes[i] >> (8 - bits);
            if (reversed > i) {
                table.pairs[2 * count] = static_cast<unsigned char>(i);
                table.pairs[2 * count + 1] = static_cast<unsigned char>(reversed);
                ++count;
            }
        }
    }
    table.start[8] = count;
    return table;
}();

// For small counts (up to 128 values): the pairs read from the table, without a branch per index.
void BitReverseSmall(CValue* values, int bits)
{
    const unsigned char* pair = kSwapPairs.pairs.data() + 2 * kSwapPairs.start[bits];
    const unsigned char* end = kSwapPairs.pairs.data() + 2 * kSwapPairs.start[bits + 1];
    for (; pair != end; pair += 2)
        std::swap(values[pair[0]], values[pair[1]]);
}

// Exchanges the values of a tile (rows at rows[v]) with those of its partner: value u of row v with
// value rev2(v) of partner row rev2(u). A tile that is its own partner exchanges each pair once.
template <bool Diagonal>
inline void SwapTiles(CValue* const* rows, CValue* const* partnerRows)
{
    static constexpr int kReverse2[4] = {0, 2, 1, 3};
    for (int v = 0; v < 4; ++v) {
        for (int u = 0; u < 4; ++u) {
            CValue* here = rows[v] + u;
            CValue* there = partnerRows[kReverse2[u]] + kReverse2[v];
            if (!Diagonal || here < there)
                std::swap(*here, *there);
        }
    }
}

// Tiles of 4 x 4 values: four consecutive values in each of four rows a quarter of the rows apart.
// Such a tile maps onto another tile of the same shape, so each pass over a pair of tiles moves whole
// cache lines instead of one value per line.
void BitReverseByTiles(CValue* values, const CTables& tables, int low, int high)
{
    const int quarter = 1 << (low - 2);
    const int shift = tables.bitReversalBits - (low - 2);
    const int middleCount = 1 << (high - low);
    for (int mid = 0; mid < middleCount; ++mid) {
        const int middle = mid << low;
        for (int h0 = 0; h0 < quarter; ++h0) {
            const int partnerT = tables.bitReversal[h0] >> shift;
            for (int t = 0; t < quarter; ++t) {
                const int partnerH0 = tables.bitReversal[t] >> shift;
                if (partnerH0 < h0 || (partnerH0 == h0 && partnerT < t))
                    continue;  // done from the partner tile
                CValue* rows[4];
                CValue* partnerRows[4];
                for (int v = 0; v < 4; ++v) {
                    rows[v] = values + (((h0 + v * quarter) << high) | middle | (4 * t));
                    partnerRows[v] = values + (((partnerH0 + v * quarter) << high) | middle | (4 * partnerT));
                }
                if (partnerH0 == h0 && partnerT == t)
                    SwapTiles<true>(rows, partnerRows);
                else
                    SwapTiles<false>(rows, partnerRows);
            }
        }
    }
}

}  // namespace

void BitReversePermute(int count, double* x, const CTables& tables)
{
    if (count < 4)
        return;
    // With count = 2^bits, an index is (hi, middle bit when bits is odd, lo), hi and lo of equal width;
    // its reversal is (rev lo, middle, rev hi).
    const int bits = std::countr_zero(static_cast<unsigned>(count));
    const int low = bits / 2;
    const int high = bits - low;
    CValue* values = reinterpret_cast<CValue*>(x);
    if (low >= 4)
        BitReverseByTiles(values, tables, low, high);
    else
        BitReverseSmall(values, bits);
}

void RealSplitGeneric(int n, double* a, bool forward, int nc, const double* ct)
{
    if (forward)
        RealSplit<true>(n, a, a, nc, ct);
    else
        RealSplit<false>(n, a, a, nc, ct);
}

void ForwardSplitGeneric(int n, double* a, const CTables& tables, int nc, const double* ct)
{
    const int count = n / 2;
#if defined(__SSE2__)
    if (count >= 256 && count <= kBufferedCount && OnSixteenBytes(a)) {
        // The spectrum goes to the split through a buffer in natural order: the last passes store
        // each value once, at its place there, and the split reads it from there.
        alignas(16) double spectrum[2 * kBufferedCount];
        TransformPairs<true, true>(count, a, tables, spectrum);
        RealSplit<true>(n, spectrum, a, nc, ct);
        // the bins outside the split
        for (int i : {0, 1, count, count + 1})
            a[i] = spectrum[i];
        return;
    }
#endif
    ComplexFFTGeneric(count, a, true, tables);
    RealSplitGeneric(n, a, true, nc, ct);
}

void ComplexFFTGeneric(int count, double* x, bool positive, const CTables& tables)
{
    if (count < 2)
        return;
    if (count == 2) {
        const CComplex a = Load(x);
        const CComplex b = Load(x + 2);
        Store(x, Add(a, b));
        Store(x + 2, Sub(a, b));
        return;
    }
    if (positive)
        Transform<true>(count, x, tables);
    else
        Transform<false>(count, x, tables);
    if (!ReversesWithLastPasses(count))
        BitReversePermute(count, x, tables);
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels

namespace Zephal::Audio::DSP::Algorithm::Kernels {

bool AVX2FMAAvailable()
{
#if defined(__x86_64__) || defined(__i386__)
    // Asked once per process (the first call is made at set-up) and kept: the transforms ask per call.
    static const bool available = [] {
        __builtin_cpu_init();  // makes the answer valid even during static set-up
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return available;
#else
    return false;
#endif
}

bool AVX512Available()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool available = [] {
        __builtin_cpu_init();
        return AVX2FMAAvailable() && __builtin_cpu_supports("avx512f");
    }();
    return available;
#else
    return false;
#endif
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
