#include "DSP/RealFFT.h"
#include "DSP/Kernels/FFTKernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include <fftw3.h>
#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Audio::DSP::Algorithm::MakeFFTCosineTable;
using Zephal::Audio::DSP::Algorithm::MakeFFTTwiddleTable;
using Zephal::Audio::DSP::Algorithm::RealFFT;
namespace Kernels = Zephal::Audio::DSP::Algorithm::Kernels;

constexpr double kTolerance = 1e-9;

// Work areas sized exactly as the transform's contract allows, with sentinels behind them.
struct CWorkAreas
{
    explicit CWorkAreas(int n) : ip(2 + static_cast<int>(std::sqrt(n / 2.0)) + 1, 0), w(std::max(n / 2, 1), 0.0) {}
    std::vector<int> ip;
    std::vector<double> w;
};

std::vector<double> RandomSignal(int n, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x)
        v = value(generator);
    return x;
}

// The transform's layout computed directly in long double.
std::vector<double> DirectRealDFT(const std::vector<double>& x)
{
    const int n = static_cast<int>(x.size());
    std::vector<long double> cosine(n), sine(n);
    for (int k = 0; k < n; ++k) {
        const long double angle = 2.0L * std::numbers::pi_v<long double> * k / n;
        cosine[k] = std::cos(angle);
        sine[k] = std::sin(angle);
    }
    std::vector<double> out(n);
    for (int k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        for (int j = 0, index = 0; j < n; ++j, index = (index + k) & (n - 1)) {
            re += x[j] * cosine[index];
            im += x[j] * sine[index];
        }
        if (k == 0)
            out[0] = static_cast<double>(re);
        else if (k == n / 2)
            out[1] = static_cast<double>(re);
        else {
            out[2 * k] = static_cast<double>(re);
            out[2 * k + 1] = static_cast<double>(im);
        }
    }
    return out;
}

// FFTW's r2c result (sign -1) rearranged into the transform's layout (sign +1).
std::vector<double> FftwRealDFT(const std::vector<double>& x)
{
    const int n = static_cast<int>(x.size());
    std::vector<double> in(x);
    fftw_complex* spectrum = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, in.data(), spectrum, FFTW_ESTIMATE);
    fftw_execute(plan);
    std::vector<double> out(n);
    out[0] = spectrum[0][0];
    out[1] = spectrum[n / 2][0];
    for (int k = 1; k < n / 2; ++k) {
        out[2 * k] = spectrum[k][0];
        out[2 * k + 1] = -spectrum[k][1];
    }
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    return out;
}

double MaxAbs(const std::vector<double>& v)
{
    double m = 0;
    for (double x : v)
        m = std::max(m, std::abs(x));
    return m;
}

// Largest difference relative to the largest reference magnitude.
double RelativeError(const std::vector<double>& actual, const std::vector<double>& expected)
{
    double worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(actual[i] - expected[i]));
    return worst / std::max(MaxAbs(expected), 1e-300);
}

std::vector<double> Forward(std::vector<double> x)
{
    CWorkAreas work(static_cast<int>(x.size()));
    RealFFT(static_cast<int>(x.size()), 1, x.data(), work.ip.data(), work.w.data());
    return x;
}

TEST(RealFFTTest, TwoPointsGiveSumAndDifferenceWithoutTables)
{
    std::vector<double> a{3.0, 5.0};
    std::vector<int> ip{0, 0, -7};
    std::vector<double> w{-9.0};
    RealFFT(2, 1, a.data(), ip.data(), w.data());
    EXPECT_EQ(a, (std::vector<double>{8.0, -2.0}));
    EXPECT_EQ(w[0], -9.0);
    EXPECT_EQ(ip[2], -7);
}

TEST(RealFFTTest, FourPoints)
{
    EXPECT_EQ(Forward({1.0, 2.0, 4.0, 8.0}), (std::vector<double>{15.0, -5.0, -3.0, -6.0}));
}

TEST(RealFFTTest, ImpulseAtOneShowsThePositiveSineConvention)
{
    const std::vector<double> a = Forward({0, 1, 0, 0, 0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(a[0], 1.0);
    EXPECT_DOUBLE_EQ(a[1], -1.0);
    for (int k = 1; k < 4; ++k) {
        EXPECT_NEAR(a[2 * k], std::cos(std::numbers::pi * k / 4), 1e-15) << k;
        EXPECT_NEAR(a[2 * k + 1], std::sin(std::numbers::pi * k / 4), 1e-15) << k;
    }
}

TEST(RealFFTTest, ConstantInputHasOnlyDC)
{
    for (int n : {2, 4, 8, 64, 2048}) {
        const std::vector<double> a = Forward(std::vector<double>(n, 0.25));
        EXPECT_NEAR(a[0], n * 0.25, 1e-12) << n;
        for (int i = 1; i < n; ++i)
            ASSERT_NEAR(a[i], 0.0, 1e-12) << n << " " << i;
    }
}

TEST(RealFFTTest, AgreesWithDirectDFTAndFftwForEverySize)
{
    for (int n = 2; n <= 16384; n *= 2) {
        const std::vector<double> x = RandomSignal(n, static_cast<unsigned>(n));
        const std::vector<double> ours = Forward(x);
        EXPECT_LE(RelativeError(ours, DirectRealDFT(x)), kTolerance) << "n = " << n;
        EXPECT_LE(RelativeError(ours, FftwRealDFT(x)), kTolerance) << "n = " << n;
    }
}

// The kernels this processor runs.
std::vector<Kernels::EFFTKernel> RunnableKernels()
{
    std::vector<Kernels::EFFTKernel> kernels = {Kernels::EFFTKernel::kPortable};
    if (Kernels::AVX2FMAAvailable())
        kernels.push_back(Kernels::EFFTKernel::kAVX2);
    if (Kernels::AVX512Available())
        kernels.push_back(Kernels::EFFTKernel::kAVX512);
    return kernels;
}

// Every kernel the processor runs, in both directions, against FFTW; the AVX-512 kernel gives the
// AVX2 kernel's bits.
TEST(RealFFTTest, EveryKernelAgreesWithFftw)
{
    const std::vector<Kernels::EFFTKernel> kernels = RunnableKernels();
    for (int n = 2; n <= 16384; n *= 2) {
        const std::vector<double> x = RandomSignal(n, 40 + n);
        const std::vector<double> expected = FftwRealDFT(x);
        std::vector<double> forward[3], backward[3];
        for (Kernels::EFFTKernel kernel : kernels) {
            const int k = static_cast<int>(kernel);
            CWorkAreas work(n);
            forward[k] = x;
            Kernels::RealFFTOn(kernel, n, 1, forward[k].data(), work.ip.data(), work.w.data());
            EXPECT_LE(RelativeError(forward[k], expected), kTolerance) << "n = " << n << " kernel " << k;
            backward[k] = expected;
            Kernels::RealFFTOn(kernel, n, -1, backward[k].data(), work.ip.data(), work.w.data());
            for (double& v : backward[k])
                v *= 2.0 / n;
            EXPECT_LE(RelativeError(backward[k], x), kTolerance) << "n = " << n << " kernel " << k;
        }
        if (kernels.size() == 3) {
            EXPECT_EQ(forward[2], forward[1]) << "n = " << n;
            EXPECT_EQ(backward[2], backward[1]) << "n = " << n;
        }
    }
}

// Beyond 131072 values the last passes no longer do the bit reversal themselves: the permutation after
// them takes over, on every kernel.
TEST(RealFFTTest, TheLargestSizesAgreeWithFftwOnEveryKernel)
{
    const std::vector<Kernels::EFFTKernel> kernels = RunnableKernels();
    for (int n : {1 << 17, 1 << 18}) {
        const std::vector<double> x = RandomSignal(n, 77);
        const std::vector<double> expected = FftwRealDFT(x);
        for (Kernels::EFFTKernel kernel : kernels) {
            CWorkAreas work(n);
            std::vector<double> a = x;
            Kernels::RealFFTOn(kernel, n, 1, a.data(), work.ip.data(), work.w.data());
            EXPECT_LE(RelativeError(a, expected), kTolerance) << "n = " << n << " kernel " << static_cast<int>(kernel);
        }
    }
}

// The same sizes back to samples: the backward transform at these sizes runs the same separate
// permutation, with the conjugate roots.
TEST(RealFFTTest, TheLargestSizesGoBackToSamplesOnEveryKernel)
{
    const std::vector<Kernels::EFFTKernel> kernels = RunnableKernels();
    for (int n : {1 << 17, 1 << 18}) {
        const std::vector<double> x = RandomSignal(n, 78);
        for (Kernels::EFFTKernel kernel : kernels) {
            CWorkAreas work(n);
            std::vector<double> a = x;
            Kernels::RealFFTOn(kernel, n, 1, a.data(), work.ip.data(), work.w.data());
            Kernels::RealFFTOn(kernel, n, -1, a.data(), work.ip.data(), work.w.data());
            for (double& v : a)
                v *= 2.0 / n;
            EXPECT_LE(RelativeError(a, x), kTolerance) << "n = " << n << " kernel " << static_cast<int>(kernel);
        }
    }
}

// RealFFT chooses its kernel by the data's place in memory as well (the AVX-512 kernel skips data half
// a cache line off); wherever the data lie, the result is that of the best kernel, bit for bit.
TEST(RealFFTTest, TheResultDoesNotDependOnTheDataAlignment)
{
    for (int n : {512, 2048, 16384}) {
        const std::vector<double> x = RandomSignal(n, 60 + n);
        CWorkAreas work(n);
        for (int sign : {1, -1}) {
            std::vector<double> expected = x;
            Kernels::RealFFTOn(Kernels::BestFFTKernel(), n, sign, expected.data(), work.ip.data(), work.w.data());
            std::vector<double> storage(n + 8);
            for (int offset = 0; offset < 8; ++offset) {
                double* a = storage.data() + offset;
                std::copy(x.begin(), x.end(), a);
                RealFFT(n, sign, a, work.ip.data(), work.w.data());
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), a))
                    << "n = " << n << " sign " << sign << " offset " << offset;
            }
        }
    }
}

// The portable kernel runs its fastest passes only on values that lie on 16 bytes and another form
// elsewhere: wherever the data lie, it gives the same bits, in both directions and on every path (the
// small transforms, the spectrum handed to the split through a buffer, the passes in place, the
// permutation after the passes).
TEST(RealFFTTest, ThePortableKernelGivesTheSameBitsWhereverTheDataLie)
{
    for (int n : {64, 256, 1024, 4096, 1 << 18}) {
        const std::vector<double> x = RandomSignal(n, 90 + n);
        CWorkAreas work(n);
        for (int sign : {1, -1}) {
            std::vector<double> expected = x;  // a vector's own storage lies on 16 bytes
            Kernels::RealFFTOn(Kernels::EFFTKernel::kPortable, n, sign, expected.data(), work.ip.data(), work.w.data());
            std::vector<double> storage(n + 3);
            for (int offset : {1, 2, 3}) {
                double* a = storage.data() + offset;
                std::copy(x.begin(), x.end(), a);
                Kernels::RealFFTOn(Kernels::EFFTKernel::kPortable, n, sign, a, work.ip.data(), work.w.data());
                EXPECT_TRUE(std::equal(expected.begin(), expected.end(), a))
                    << "n = " << n << " sign " << sign << " offset " << offset;
            }
        }
    }
}

TEST(RealFFTTest, BackwardTakesTheLayoutBackToSamples)
{
    // y[j] = (R0 + R[n/2] (-1)^j) / 2 + sum (R[k] cos + I[k] sin)
    const int n = 16;
    std::vector<double> spectrum = RandomSignal(n, 7);
    std::vector<double> expected(n);
    for (int j = 0; j < n; ++j) {
        long double y = (spectrum[0] + spectrum[1] * (j % 2 == 0 ? 1 : -1)) / 2.0L;
        for (int k = 1; k < n / 2; ++k) {
            const long double angle = 2.0L * std::numbers::pi_v<long double> * j * k / n;
            y += spectrum[2 * k] * std::cos(angle) + spectrum[2 * k + 1] * std::sin(angle);
        }
        expected[j] = static_cast<double>(y);
    }
    CWorkAreas work(n);
    RealFFT(n, -1, spectrum.data(), work.ip.data(), work.w.data());
    EXPECT_LE(RelativeError(spectrum, expected), kTolerance);
}

TEST(RealFFTTest, ForwardThenBackwardScalesByHalfTheSize)
{
    for (int n = 2; n <= 16384; n *= 2) {
        const std::vector<double> x = RandomSignal(n, 100 + static_cast<unsigned>(n));
        std::vector<double> a(x);
        CWorkAreas work(n);
        RealFFT(n, 1, a.data(), work.ip.data(), work.w.data());
        RealFFT(n, -1, a.data(), work.ip.data(), work.w.data());
        for (double& v : a)
            v *= 2.0 / n;
        EXPECT_LE(RelativeError(a, x), kTolerance) << "n = " << n;
    }
}

TEST(RealFFTTest, TablesBuiltForALargerSizeServeSmallerOnesUntouched)
{
    CWorkAreas work(16384);
    std::vector<double> big = RandomSignal(16384, 1);
    RealFFT(16384, 1, big.data(), work.ip.data(), work.w.data());
    EXPECT_EQ(work.ip[0], 4096);
    EXPECT_EQ(work.ip[1], 4096);

    const std::vector<int> ipBefore = work.ip;
    const std::vector<double> wBefore = work.w;
    for (int n : {1024, 8, 4, 2, 32, 4096}) {
        const std::vector<double> x = RandomSignal(n, 2);
        std::vector<double> a(x);
        RealFFT(n, 1, a.data(), work.ip.data(), work.w.data());
        EXPECT_LE(RelativeError(a, DirectRealDFT(x)), kTolerance) << "n = " << n;
        EXPECT_EQ(work.ip, ipBefore);
        EXPECT_EQ(std::memcmp(work.w.data(), wBefore.data(), wBefore.size() * sizeof(double)), 0);
    }
}

TEST(RealFFTTest, TablesAreRebuiltForALargerSizeOrAfterAReset)
{
    CWorkAreas work(4096);
    std::vector<double> a = RandomSignal(256, 3);
    RealFFT(256, 1, a.data(), work.ip.data(), work.w.data());
    EXPECT_EQ(work.ip[0], 64);
    EXPECT_EQ(work.ip[1], 64);

    a = RandomSignal(4096, 4);
    RealFFT(4096, 1, a.data(), work.ip.data(), work.w.data());
    EXPECT_EQ(work.ip[0], 1024);
    EXPECT_EQ(work.ip[1], 1024);

    // Resetting the twiddle size rebuilds both tables for the size at hand.
    work.ip[0] = 0;
    const std::vector<double> x = RandomSignal(512, 5);
    a = x;
    RealFFT(512, 1, a.data(), work.ip.data(), work.w.data());
    EXPECT_EQ(work.ip[0], 128);
    EXPECT_EQ(work.ip[1], 128);
    EXPECT_LE(RelativeError(a, DirectRealDFT(x)), kTolerance);
}

TEST(RealFFTTest, TableBuildersSetTheBuiltSizes)
{
    std::vector<int> ip(8, -1);
    std::vector<double> w(16, 0.0);
    MakeFFTTwiddleTable(8, ip.data(), w.data());
    EXPECT_EQ(ip[0], 8);
    EXPECT_EQ(ip[1], 1);
    MakeFFTCosineTable(8, ip.data(), w.data() + 8);
    EXPECT_EQ(ip[1], 8);
    // ct[0] = cos(pi/4), ct[nch] = ct[0] / 2, ct[j] = cos(j d) / 2, ct[nc - j] = sin(j d) / 2.
    const double d = std::numbers::pi / 16;
    EXPECT_DOUBLE_EQ(w[8], std::cos(std::numbers::pi / 4));
    EXPECT_DOUBLE_EQ(w[8 + 4], 0.5 * std::cos(std::numbers::pi / 4));
    for (int j = 1; j < 4; ++j) {
        EXPECT_DOUBLE_EQ(w[8 + j], 0.5 * std::cos(j * d));
        EXPECT_DOUBLE_EQ(w[8 + 8 - j], 0.5 * std::sin(j * d));
    }
}

// A direct complex DFT in long double, sign +1 or -1.
std::vector<double> DirectComplexDFT(const std::vector<double>& x, bool positive)
{
    const int count = static_cast<int>(x.size() / 2);
    std::vector<long double> cosine(count), sine(count);
    for (int k = 0; k < count; ++k) {
        const long double angle = 2.0L * std::numbers::pi_v<long double> * k / count;
        cosine[k] = std::cos(angle);
        sine[k] = positive ? std::sin(angle) : -std::sin(angle);
    }
    std::vector<double> out(2 * count);
    for (int k = 0; k < count; ++k) {
        long double re = 0, im = 0;
        for (int j = 0, index = 0; j < count; ++j, index = (index + k) & (count - 1)) {
            re += x[2 * j] * cosine[index] - x[2 * j + 1] * sine[index];
            im += x[2 * j] * sine[index] + x[2 * j + 1] * cosine[index];
        }
        out[2 * k] = static_cast<double>(re);
        out[2 * k + 1] = static_cast<double>(im);
    }
    return out;
}

// Both complex kernels, in both directions, with tables built for a larger size (strided reads).
TEST(ComplexKernelTest, BothKernelsAgreeWithDirectDFT)
{
    std::vector<int> ip(2 + 64 + 1);
    std::vector<double> w(4096);
    MakeFFTTwiddleTable(4096, ip.data(), w.data());  // serves every count up to 8192
    const Kernels::CTables tables{w.data(), 8192, ip.data() + 2, 6};
    for (int count = 1; count <= 8192; count *= 2) {
        const std::vector<double> x = RandomSignal(2 * count, 9 + count);
        for (bool positive : {true, false}) {
            const std::vector<double> expected = DirectComplexDFT(x, positive);
            std::vector<double> generic(x);
            Kernels::ComplexFFTGeneric(count, generic.data(), positive, tables);
            EXPECT_LE(RelativeError(generic, expected), kTolerance) << count << (positive ? " +" : " -");
            if (!Kernels::AVX2FMAAvailable())
                continue;
            std::vector<double> avx(x);
            Kernels::ComplexFFTAVX2(count, avx.data(), positive, tables);
            EXPECT_LE(RelativeError(avx, expected), kTolerance) << count << (positive ? " +" : " -");
        }
    }
}

// The AVX-512 kernel gives the AVX2 kernel's bits on the complex transform alone too, with tables built
// for a larger size (every twiddle read strided), in both directions.
TEST(ComplexKernelTest, WideKernelGivesTheAVX2BitsWithStridedTables)
{
    if (!Kernels::AVX512Available())
        GTEST_SKIP() << "the processor lacks AVX-512";
    std::vector<int> ip(2 + 128);  // the reversal of every index of 7 bits
    std::vector<double> w(8192);
    MakeFFTTwiddleTable(8192, ip.data(), w.data());  // serves every count up to 16384
    const Kernels::CTables tables{w.data(), 16384, ip.data() + 2, 7};
    for (int count = 8; count <= 16384; count *= 2) {
        const std::vector<double> x = RandomSignal(2 * count, 50 + count);
        for (bool positive : {true, false}) {
            std::vector<double> narrow(x), wide(x);
            Kernels::ComplexFFTAVX2(count, narrow.data(), positive, tables);
            Kernels::ComplexFFTAVX512(count, wide.data(), positive, tables);
            EXPECT_EQ(wide, narrow) << count << (positive ? " +" : " -");
            EXPECT_LE(RelativeError(wide, DirectComplexDFT(x, positive)), kTolerance) << count;
        }
    }
}

// The two real splits agree, in both directions, with cosine tables built for the size and larger.
TEST(ComplexKernelTest, RealSplitsAgree)
{
    std::vector<int> ip(4);
    std::vector<double> ct(4096);
    MakeFFTCosineTable(4096, ip.data(), ct.data());
    for (int n = 8; n <= 16384; n *= 2) {
        for (bool forward : {true, false}) {
            const std::vector<double> x = RandomSignal(n, 31 + n);
            std::vector<double> generic(x);
            Kernels::RealSplitGeneric(n, generic.data(), forward, 4096, ct.data());
            if (Kernels::AVX2FMAAvailable()) {
                std::vector<double> avx(x);
                Kernels::RealSplitAVX2(n, avx.data(), forward, 4096, ct.data());
                EXPECT_LE(RelativeError(avx, generic), 1e-14) << n;
            }
            // DC, Nyquist and the middle bin lie outside the split.
            EXPECT_EQ(generic[0], x[0]);
            EXPECT_EQ(generic[1], x[1]);
            EXPECT_EQ(generic[n / 2], x[n / 2]);
            EXPECT_EQ(generic[n / 2 + 1], x[n / 2 + 1]);
        }
    }
}

// The portable forward transform that hands the spectrum to the split through a buffer gives the bits
// of the two steps run one after the other, for sizes with and without the buffer and for tables built
// for the size and for a larger one (strided roots and cosines).
TEST(ComplexKernelTest, ForwardSplitGivesTheBitsOfTransformThenSplit)
{
    struct CCase
    {
        int tableSize;  // complex roots of the twiddle table; the cosine table has as many entries
        int n;
    };
    const CCase cases[] = {{4, 8},       {64, 128},   {128, 256},   {256, 512},   {512, 1024},
                           {1024, 2048}, {4096, 512}, {4096, 1024}, {4096, 8192}, {256, 256}};
    for (const CCase& c : cases) {
        std::vector<int> ip(2 + 64 + 1);
        std::vector<double> w(c.tableSize / 2 + c.tableSize);
        MakeFFTTwiddleTable(c.tableSize / 2, ip.data(), w.data());
        MakeFFTCosineTable(c.tableSize, ip.data(), w.data() + c.tableSize / 2);
        const int bits = std::countr_zero(static_cast<unsigned>(c.tableSize)) / 2;
        const Kernels::CTables tables{w.data(), c.tableSize, ip.data() + 2, bits};
        const double* ct = w.data() + c.tableSize / 2;
        const std::vector<double> x = RandomSignal(c.n, 77 + c.n);
        std::vector<double> steps(x);
        Kernels::ComplexFFTGeneric(c.n / 2, steps.data(), true, tables);
        Kernels::RealSplitGeneric(c.n, steps.data(), true, c.tableSize, ct);
        std::vector<double> fused(x);
        Kernels::ForwardSplitGeneric(c.n, fused.data(), tables, c.tableSize, ct);
        EXPECT_EQ(std::memcmp(fused.data(), steps.data(), steps.size() * sizeof(double)), 0)
            << "n = " << c.n << ", table " << c.tableSize;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
