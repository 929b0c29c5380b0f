// The passes that the AVX2 and the AVX-512 transform kernels share, written once over the register
// type. Each kernel's unit includes this file inside its own anonymous namespace, after FFTKernels.h,
// so that what it defines has internal linkage and is built only with that unit's instruction set.
// Before it, the unit defines for its registers:
//   CVector, kValuesPerVector    a register and the complex values it holds (interleaved re, im)
//   ZEPHAL_VECTOR(op)            the name of the register's intrinsic op (_mm256_op, _mm512_op)
//   AddSub(a, b)                 a - b in the real lanes, a + b in the imaginary ones, each rounded as
//                                the plain sum
//   FlipSigns(a, realLanes)      the real lanes' (else the imaginary lanes') signs flipped
//   LoadRoots(tables, j, stride) the twiddle table's roots j, j + 1, ... (one per value) at that stride
//   LoadLeafBlocks, kDirectGroups, Cosines, LoadReversed, StoreReversed: see where they are used.
// Sums, differences and products are the registers' own operators (the compiler's vector types), the
// operations the intrinsics stand for. Every value goes through the same operations whatever the width,
// so both kernels give the same bits.

#pragma once

// A bit for every lane (two a value), for the immediates that pick a lane within each value.
constexpr int kEveryLane = (1 << 2 * kValuesPerVector) - 1;

inline CVector Load(const double* p)
{
    return ZEPHAL_VECTOR(loadu_pd)(p);
}

inline void Store(double* p, CVector a)
{
    ZEPHAL_VECTOR(storeu_pd)(p, a);
}

inline CVector Broadcast(double d)
{
    return ZEPHAL_VECTOR(set1_pd)(d);
}

// Every value's parts exchanged.
inline CVector Swap(CVector a)
{
    return ZEPHAL_VECTOR(permute_pd)(a, 0x55 & kEveryLane);
}

// a + b in the real lanes, a - b in the imaginary ones: a * 1 + b rounds once, as a + b does.
inline CVector SubAdd(CVector a, CVector b)
{
    return ZEPHAL_VECTOR(fmsubadd_pd)(a, Broadcast(1.0), b);
}

struct CTwiddle
{
    CVector re;  // real parts, each duplicated: re0 re0 re1 re1 ...
    CVector im;
};

// Twiddles e^(2 pi i (j + k) / size) for k < kValuesPerVector, j + kValuesPerVector <= size / 4.
inline CTwiddle LoadTwiddles(const CTables& tables, int j, int stride)
{
    const CVector w = LoadRoots(tables, j, stride);
    return {ZEPHAL_VECTOR(movedup_pd)(w), ZEPHAL_VECTOR(permute_pd)(w, kEveryLane)};
}

// a * w (positive) or a * conj(w): the table holds the positive-sign roots.
template <bool Positive>
inline CVector Mul(CVector a, const CTwiddle& w)
{
    const CVector t = Swap(a) * w.im;
    return Positive ? ZEPHAL_VECTOR(fmaddsub_pd)(a, w.re, t) : ZEPHAL_VECTOR(fmsubadd_pd)(a, w.re, t);
}

// Multiplies by +i (Positive) or -i.
template <bool Positive>
inline CVector MulUnit(CVector a)
{
    return FlipSigns(Swap(a), Positive);
}

// t + u d and t - u d, with u = +i (Positive) or -i, from s = Swap(d): the sums of MulUnit(d) without
// its sign flips.
template <bool Positive>
inline CVector AddTurned(CVector t, CVector s)
{
    return Positive ? AddSub(t, s) : SubAdd(t, s);
}

template <bool Positive>
inline CVector SubTurned(CVector t, CVector s)
{
    return AddTurned<!Positive>(t, s);
}

inline CTwiddle Square(const CTwiddle& w)
{
    const CVector re = ZEPHAL_VECTOR(fmsub_pd)(w.re, w.re, w.im * w.im);
    const CVector reIm = w.re * w.im;
    return {re, reIm + reIm};
}

inline CTwiddle Product(const CTwiddle& a, const CTwiddle& b)
{
    return {ZEPHAL_VECTOR(fmsub_pd)(a.re, b.re, a.im * b.im), ZEPHAL_VECTOR(fmadd_pd)(a.re, b.im, a.im * b.re)};
}

// A radix-4 butterfly on the values a b c d of four blocks' quarters; w1 holds the twiddles, w2 and
// w3 their squares and cubes.
template <bool Positive>
inline void Butterfly4(CVector& a, CVector& b, CVector& c, CVector& d, const CTwiddle& w1, const CTwiddle& w2,
                       const CTwiddle& w3)
{
    const CVector t0 = a + c;
    const CVector t1 = a - c;
    const CVector t2 = b + d;
    const CVector t3 = Swap(b - d);
    a = t0 + t2;
    b = Mul<Positive>(t0 - t2, w2);
    c = Mul<Positive>(AddTurned<Positive>(t1, t3), w1);
    d = Mul<Positive>(SubTurned<Positive>(t1, t3), w3);
}

template <bool Positive>
inline void Butterfly4(double* p0, double* p1, double* p2, double* p3, const CTwiddle& w1)
{
    const CTwiddle w2 = Square(w1);
    const CTwiddle w3 = Product(w2, w1);
    CVector a = Load(p0);
    CVector b = Load(p1);
    CVector c = Load(p2);
    CVector d = Load(p3);
    Butterfly4<Positive>(a, b, c, d, w1, w2, w3);
    Store(p0, a);
    Store(p1, b);
    Store(p2, c);
    Store(p3, d);
}

// One radix-4 pass with blocks of size values (size >= 64) over count values. Each register of
// twiddles is derived once and applied to every block.
template <bool Positive>
void Radix4Pass(double* x, int count, int size, const CTables& tables)
{
    const int quarter = size / 4;
    const int stride = tables.tableSize / size;
    for (int j = 0; j < quarter; j += kValuesPerVector) {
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
    for (int j = 0; j < eighth; j += kValuesPerVector) {
        const CTwiddle u[2] = {LoadTwiddles(tables, j, stride), LoadTwiddles(tables, j + eighth, stride)};
        const CTwiddle w1 = LoadTwiddles(tables, j, 2 * stride);
        const CTwiddle w2 = Square(w1);
        const CTwiddle w3 = Product(w2, w1);
        double* p = x + 2 * j;
        CVector v[8];
        for (int m = 0; m < 8; ++m)
            v[m] = Load(p + 2 * m * eighth);
        for (int m = 0; m < 4; ++m) {
            const CVector difference = v[m] - v[m + 4];
            v[m] = v[m] + v[m + 4];
            v[m + 4] = Mul<Positive>(m < 2 ? difference : MulUnit<Positive>(difference), u[m % 2]);
        }
        Butterfly4<Positive>(v[0], v[1], v[2], v[3], w1, w2, w3);
        Butterfly4<Positive>(v[4], v[5], v[6], v[7], w1, w2, w3);
        for (int m = 0; m < 8; ++m)
            Store(p + 2 * m * eighth, v[m]);
    }
}

constexpr int kReverse4[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};

// The twiddles of the last two radix-4 passes, to broadcast: power p + 1 of e^(2 pi i t / 16) for
// t = 0 ... 3, derived as the passes over wider blocks derive theirs.
struct CLeafScalars
{
    double re[3][4];
    double im[3][4];

    explicit CLeafScalars(const CTables& tables)
    {
        for (int first = 0; first < 4; first += kValuesPerVector) {
            const CTwiddle w1 = LoadTwiddles(tables, first, tables.tableSize / 16);
            const CTwiddle w2 = Square(w1);
            const CTwiddle powers[3] = {w1, w2, Product(w2, w1)};
            for (int p = 0; p < 3; ++p) {
                double reLanes[2 * kValuesPerVector], imLanes[2 * kValuesPerVector];
                Store(reLanes, powers[p].re);
                Store(imLanes, powers[p].im);
                for (int k = 0; k < kValuesPerVector; ++k) {
                    re[p][first + k] = reLanes[2 * k];
                    im[p][first + k] = imLanes[2 * k];
                }
            }
        }
    }

    CTwiddle Get(int p, int t) const { return {Broadcast(re[p][t]), Broadcast(im[p][t])}; }
};

// The last two radix-4 passes on sixteen-value blocks held across registers: v[t] holds value t of
// each block (one block per value of a register). The operations of a block's two passes apart from
// the unit twiddles of t = 0, which are left out; afterwards v[t] holds each block's value t in
// bit-reversed order.
template <bool Positive>
inline void Leaf16Across(CVector* v, const CLeafScalars& w)
{
    for (int t = 0; t < 4; ++t) {
        const CVector t0 = v[t] + v[t + 8];
        const CVector t1 = v[t] - v[t + 8];
        const CVector t2 = v[t + 4] + v[t + 12];
        const CVector t3 = Swap(v[t + 4] - v[t + 12]);
        v[t] = t0 + t2;
        if (t == 0) {
            v[t + 4] = t0 - t2;
            v[t + 8] = AddTurned<Positive>(t1, t3);
            v[t + 12] = SubTurned<Positive>(t1, t3);
        } else {
            v[t + 4] = Mul<Positive>(t0 - t2, w.Get(1, t));
            v[t + 8] = Mul<Positive>(AddTurned<Positive>(t1, t3), w.Get(0, t));
            v[t + 12] = Mul<Positive>(SubTurned<Positive>(t1, t3), w.Get(2, t));
        }
    }
    for (int m = 0; m < 16; m += 4) {
        const CVector s0 = v[m] + v[m + 2];
        const CVector s1 = v[m] - v[m + 2];
        const CVector s2 = v[m + 1] + v[m + 3];
        const CVector s3 = Swap(v[m + 1] - v[m + 3]);
        v[m] = s0 + s2;
        v[m + 1] = s0 - s2;
        v[m + 2] = AddTurned<Positive>(s1, s3);
        v[m + 3] = SubTurned<Positive>(s1, s3);
    }
}

// The last two radix-4 passes of the sixteen blocks of group r (blocks k groups + r, k < 16), stored
// in natural order: value t of block k goes to place rev4(k) of block rev4(t) of out, whose blocks lie
// outStride blocks apart. kValuesPerVector blocks at a time, those of places kValuesPerVector c + i
// (i < kValuesPerVector), so that each register of results fills neighbouring places. Their blocks are
// rev4(kValuesPerVector c) + rev4(i): LoadLeafBlocks(first, groups, v) puts value t of the blocks
// first + rev4(i) groups blocks into v[t], one block per value of the register.
template <bool Positive>
void LeafGroup(const double* x, int r, int groups, const CLeafScalars& w, double* out, int outStride)
{
    for (int c = 0; c < 16 / kValuesPerVector; ++c) {
        CVector v[16];
        LoadLeafBlocks(x + 32 * (kReverse4[kValuesPerVector * c] * groups + r), groups, v);
        Leaf16Across<Positive>(v, w);
        for (int t = 0; t < 16; ++t)
            Store(out + 32 * kReverse4[t] * outStride + 2 * kValuesPerVector * c, v[t]);
    }
}

// Copies the sixteen blocks of a group's results from values to group g of x.
inline void StoreGroup(const double* values, double* x, int g, int groups)
{
    for (int k = 0; k < 16; ++k) {
        double* p = x + 32 * (k * groups + g);
        for (int i = 0; i < 32; i += 2 * kValuesPerVector)
            Store(p + i, Load(values + 32 * k + i));
    }
}

// The last two radix-4 passes and the bit reversal in one sweep, for count = 256 groups values: with
// index = 16 block + t and block = k groups + r, the reversal takes value t of block k of group r to
// block rev4(t) of group rev(r), place rev4(k). So groups exchange their values pairwise (or keep
// them): the first group's results wait in a buffer on the stack while its partner's take its place.
// Up to kDirectGroups groups, that is; from there on the partner's results also wait in a buffer and
// go to their places block by block (see the unit's kDirectGroups).
template <bool Positive>
void LeavesReversed(int count, double* x, const CTables& tables)
{
    const int groups = count / 256;
    const int groupBits = __builtin_ctz(static_cast<unsigned>(groups));
    const int shift = tables.bitReversalBits - groupBits;
    const CLeafScalars w(tables);
    alignas(64) double buffer[2][512];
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

// The real split, kValuesPerVector bin pairs per step: bins j / 2, j / 2 + 1, ... from the front,
// their partners from the back, from bin first / 2 on (first even); returns where the steps stopped
// (the bins from there on are the unit's to split). Cosines(ct, i, step) holds ct[i], ct[i + step],
// ... (one per value) each duplicated; LoadReversed and StoreReversed reverse a register's values.
template <bool Forward>
int RealSplitSteps(int n, double* a, int nc, const double* ct, int first)
{
    const int m = n / 2;
    const int ks = 2 * nc / m;
    const CVector half = Broadcast(0.5);
    int j = first;
    for (int kk = first / 2 * ks; j + 2 * kValuesPerVector - 2 < m;
         j += 2 * kValuesPerVector, kk += kValuesPerVector * ks) {
        const CTwiddle w{half - Cosines(ct, nc - kk, -ks), Cosines(ct, kk, ks)};
        double* front = a + j;
        double* back = a + n - j - 2 * kValuesPerVector + 2;
        const CVector f = Load(front);
        const CVector b = LoadReversed(back);
        const CVector y = Mul<Forward>(AddSub(f, b), w);
        Store(front, f - y);
        StoreReversed(back, SubAdd(b, y));
    }
    return j;
}
