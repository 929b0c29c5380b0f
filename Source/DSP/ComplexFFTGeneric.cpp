#include "DSP/FFTKernels.h"

#include <bit>
#include <utility>

// Decimation in frequency: an optional radix-2 pass first (when log2(count) is odd), then radix-4
// passes down to blocks of four, which leaves the spectrum in bit-reversed order; one permutation
// restores the natural order.

namespace Zephal::Audio::DSP::Algorithm::Kernels {
namespace {

struct CComplex
{
    double re;
    double im;
};

inline CComplex Load(const double* p)
{
    return {p[0], p[1]};
}
inline void Store(double* p, CComplex v)
{
    p[0] = v.re;
    p[1] = v.im;
}
inline CComplex Add(CComplex a, CComplex b)
{
    return {a.re + b.re, a.im + b.im};
}
inline CComplex Sub(CComplex a, CComplex b)
{
    return {a.re - b.re, a.im - b.im};
}
inline CComplex Mul(CComplex a, CComplex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// Multiplies by +i (positive) or -i.
inline CComplex MulUnit(CComplex a, bool positive)
{
    return positive ? CComplex{-a.im, a.re} : CComplex{a.im, -a.re};
}

// e^(s 2 pi i j / size) read from the table, j < size / 4.
inline CComplex Twiddle(const CTables& tables, int j, int size, bool positive)
{
    const double* p = tables.twiddles + 2 * (j * (tables.tableSize / size));
    return {p[0], positive ? p[1] : -p[1]};
}

void Radix2Pass(int count, double* x, bool positive, const CTables& tables)
{
    const int half = count / 2;
    const int quarter = count / 4;
    for (int j = 0; j < quarter; ++j) {
        const CComplex w = Twiddle(tables, j, count, positive);
        for (int k : {j, j + quarter}) {
            double* p0 = x + 2 * k;
            double* p1 = p0 + 2 * half;
            const CComplex a = Load(p0);
            const CComplex b = Load(p1);
            const CComplex diff = k == j ? Sub(a, b) : MulUnit(Sub(a, b), positive);
            Store(p0, Add(a, b));
            Store(p1, Mul(diff, w));
        }
    }
}

void Radix4Block(double* x, int size, bool positive, const CTables& tables)
{
    const int quarter = size / 4;
    for (int j = 0; j < quarter; ++j) {
        double* p0 = x + 2 * j;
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
        const CComplex t3 = MulUnit(Sub(b, d), positive);
        Store(p0, Add(t0, t2));
        if (j == 0) {
            Store(p1, Sub(t0, t2));
            Store(p2, Add(t1, t3));
            Store(p3, Sub(t1, t3));
            continue;
        }
        const CComplex w1 = Twiddle(tables, j, size, positive);
        const CComplex w2 = Mul(w1, w1);
        const CComplex w3 = Mul(w2, w1);
        Store(p1, Mul(Sub(t0, t2), w2));
        Store(p2, Mul(Add(t1, t3), w1));
        Store(p3, Mul(Sub(t1, t3), w3));
    }
}

}  // namespace

namespace {

// For small counts: every index pair visited once, with the pairs taken along rows.
void BitReverseByRows(int count, CComplex* values, const CTables& tables, int low, int high)
{
    const int shift = tables.bitReversalBits - low;
    const int lowCount = 1 << low;
    const int middleCount = 1 << (high - low);
    for (int hi = 0; hi < lowCount; ++hi) {
        const int reversedHi = tables.bitReversal[hi] >> shift;
        for (int mid = 0; mid < middleCount; ++mid) {
            const int middle = mid << low;
            CComplex* row = values + ((hi << high) | middle);
            for (int reversedLo = hi + 1; reversedLo < lowCount; ++reversedLo) {
                const int lo = tables.bitReversal[reversedLo] >> shift;
                std::swap(row[lo], values[(reversedLo << high) | middle | reversedHi]);
            }
        }
    }
    (void)count;
}

// Tiles of 4 x 4 values: four consecutive values in each of four rows a quarter of the rows apart.
// Such a tile maps onto another tile of the same shape, so each pass over a pair of tiles moves whole
// cache lines instead of one value per line.
void BitReverseByTiles(CComplex* values, const CTables& tables, int low, int high)
{
    static constexpr int kReverse2[4] = {0, 2, 1, 3};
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
                const bool diagonal = partnerH0 == h0 && partnerT == t;
                for (int v = 0; v < 4; ++v) {
                    CComplex* row = values + (((h0 + v * quarter) << high) | middle | (4 * t));
                    const int column = middle | (4 * partnerT + kReverse2[v]);
                    for (int u = 0; u < 4; ++u) {
                        const int r = ((partnerH0 + kReverse2[u] * quarter) << high) | column;
                        CComplex* here = row + u;
                        if (!diagonal || here < values + r)
                            std::swap(*here, values[r]);
                    }
                }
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
    CComplex* values = reinterpret_cast<CComplex*>(x);
    if (low >= 4)
        BitReverseByTiles(values, tables, low, high);
    else
        BitReverseByRows(count, values, tables, low, high);
}

void RealSplitGeneric(int n, double* a, bool forward, int nc, const double* ct)
{
    // Bins j/2 and (n - j)/2 exchange y = w (a[j] - conj a[k]) with w = (1/2 - ct[nc - kk], ct[kk]),
    // w conjugated backward.
    const int m = n / 2;
    const int ks = 2 * nc / m;
    int kk = 0;
    for (int j = 2; j < m; j += 2) {
        const int k = n - j;
        kk += ks;
        const double wkr = 0.5 - ct[nc - kk];
        const double wki = ct[kk];
        const double xr = a[j] - a[k];
        const double xi = a[j + 1] + a[k + 1];
        const double yr = forward ? wkr * xr - wki * xi : wkr * xr + wki * xi;
        const double yi = forward ? wkr * xi + wki * xr : wkr * xi - wki * xr;
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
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
    int size = count;
    if (std::countr_zero(static_cast<unsigned>(count)) % 2 != 0) {
        Radix2Pass(count, x, positive, tables);
        size /= 2;
    }
    for (; size >= 4; size /= 4) {
        for (int start = 0; start < count; start += size)
            Radix4Block(x + 2 * start, size, positive, tables);
    }
    BitReversePermute(count, x, tables);
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels

namespace Zephal::Audio::DSP::Algorithm::Kernels {

bool AVX2FMAAvailable()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();  // returns at once once done; makes the answer valid even during static set-up
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
