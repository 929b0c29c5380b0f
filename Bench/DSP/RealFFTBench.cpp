// The real transform on each of its kernels beside FFTW's double-precision real transforms: each side
// alone (FFTW planned with FFTW_MEASURE), and each kernel paired with FFTW's FFTW_PATIENT plan in one
// loop (BM_RealFFTOverFftwPaired, whose ratio the benchmark table states). Every iteration copies the
// same input into the buffer and transforms it forward.
// Each side transforms a buffer aligned as its widest kernel wants: FFTW's from its own allocator, ours
// on a cache line (the AVX-512 kernel's registers are a cache line wide; data 32 bytes off a line costs it
// about a fifth more, and RealFFT then runs the AVX2 kernel instead).
#include "DSP/Kernels/FFTKernels.h"
#include "FftwRealTransform.h"
#include "Support/PairedRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <fftw3.h>

namespace {

namespace Kernels = Zephal::Audio::DSP::Algorithm::Kernels;

std::vector<double> Signal(int n)
{
    std::mt19937 generator(42);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x)
        v = value(generator);
    return x;
}

// Whether the processor has the kernel's instructions; the benchmark is skipped with an error where it
// lacks them.
bool KernelRuns(benchmark::State& state, Kernels::EFFTKernel kernel)
{
    const bool runs = kernel == Kernels::EFFTKernel::kPortable ||
                      (kernel == Kernels::EFFTKernel::kAVX2 && Kernels::AVX2FMAAvailable()) ||
                      (kernel == Kernels::EFFTKernel::kAVX512 && Kernels::AVX512Available());
    if (!runs)
        state.SkipWithError("the processor lacks this kernel's instructions");
    return runs;
}

// Argument 0: the kernel (0 portable, 1 AVX2 and FMA, 2 AVX-512), argument 1: the size.
void BM_RealFFT(benchmark::State& state)
{
    const auto kernel = static_cast<Kernels::EFFTKernel>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    if (!KernelRuns(state, kernel))
        return;
    const std::vector<double> input = Signal(n);
    double* a = static_cast<double*>(std::aligned_alloc(64, n * sizeof(double)));
    std::vector<int> ip(2 + static_cast<int>(std::sqrt(n / 2.0)) + 1, 0);
    std::vector<double> w(n / 2);
    for (auto _ : state) {
        std::memcpy(a, input.data(), n * sizeof(double));
        Kernels::RealFFTOn(kernel, n, 1, a, ip.data(), w.data());
        benchmark::DoNotOptimize(a);
        benchmark::ClobberMemory();
    }
    std::free(a);
}

void BM_FftwRealToComplex(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> input = Signal(n);
    Zephal::Bench::CFftwRealTransform fftw(n, FFTW_MEASURE);
    for (auto _ : state)
        fftw.Transform(input.data());
}

void BM_FftwHalfComplexInPlace(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<double> input = Signal(n);
    double* a = fftw_alloc_real(n);
    fftw_plan plan = fftw_plan_r2r_1d(n, a, a, FFTW_R2HC, FFTW_MEASURE);
    for (auto _ : state) {
        std::memcpy(a, input.data(), n * sizeof(double));
        fftw_execute(plan);
        benchmark::DoNotOptimize(a);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(a);
}

// One of our kernels (the portable one is what processors without AVX2 run) and FFTW's real-to-complex
// transform, its plan chosen with FFTW_PATIENT (FFTW's best plan with the vector instructions the
// installed library has: Debian's has SSE2 and AVX codelets, no FMA), run in turn in one loop: each
// step copies the same input into the side's buffer and transforms it. The ratio is our kernel's time
// over FFTW's. Both spectra are checked to agree (within a millionth of the largest bin) before
// timing; the benchmark stops with an error where they differ.
class CKernelAndFftw
{
public:
    CKernelAndFftw(Kernels::EFFTKernel kernel, int n)
        : m_Kernel(kernel), m_Size(n), m_Input(Signal(n)),
          m_Ours(static_cast<double*>(std::aligned_alloc(64, n * sizeof(double)))),
          m_Ip(2 + static_cast<int>(std::sqrt(n / 2.0)) + 1, 0), m_W(n / 2), m_Theirs(n, FFTW_PATIENT)
    {
    }
    CKernelAndFftw(const CKernelAndFftw&) = delete;
    CKernelAndFftw& operator=(const CKernelAndFftw&) = delete;
    ~CKernelAndFftw() { std::free(m_Ours); }

    void RunOurs()
    {
        std::memcpy(m_Ours, m_Input.data(), m_Size * sizeof(double));
        Kernels::RealFFTOn(m_Kernel, m_Size, 1, m_Ours, m_Ip.data(), m_W.data());
        benchmark::DoNotOptimize(m_Ours);
        benchmark::ClobberMemory();
    }

    void RunTheirs() { m_Theirs.Transform(m_Input.data()); }

    // Whether both sides' last spectra agree: ours holds Re X[0], Re X[n/2], then Re X[k] and
    // -Im X[k] for 0 < k < n/2 (the sine sum); FFTW's holds X[k] for 0 <= k <= n/2. Describes the first
    // difference in message.
    bool SameSpectrum(char* message, size_t size) const
    {
        const int half = m_Size / 2;
        double largest = 0.0;
        for (int k = 0; k <= half; ++k)
            largest = std::max(largest, std::abs(m_Theirs.Bin(k)[0]) + std::abs(m_Theirs.Bin(k)[1]));
        const double tolerance = 1e-6 * largest;
        for (int k = 0; k <= half; ++k) {
            const double re = k == 0 ? m_Ours[0] : k == half ? m_Ours[1] : m_Ours[2 * k];
            const double im = k == 0 || k == half ? 0.0 : -m_Ours[2 * k + 1];
            const fftw_complex& theirs = m_Theirs.Bin(k);
            if (std::abs(re - theirs[0]) > tolerance || std::abs(im - theirs[1]) > tolerance) {
                std::snprintf(message, size, "bin %d: %g%+gi ours, %g%+gi FFTW", k, re, im, theirs[0], theirs[1]);
                return false;
            }
        }
        return true;
    }

private:
    const Kernels::EFFTKernel m_Kernel;
    const int m_Size;
    const std::vector<double> m_Input;
    double* m_Ours;
    std::vector<int> m_Ip;
    std::vector<double> m_W;
    Zephal::Bench::CFftwRealTransform m_Theirs;
};

// Argument 0: the kernel (0 portable, 1 AVX2 and FMA, 2 AVX-512), argument 1: the size. Turns of
// about a millisecond of transforms.
void BM_RealFFTOverFftwPaired(benchmark::State& state)
{
    const auto kernel = static_cast<Kernels::EFFTKernel>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    if (!KernelRuns(state, kernel))
        return;
    CKernelAndFftw sides(kernel, n);
    sides.RunOurs();
    sides.RunTheirs();
    char message[160];
    if (!sides.SameSpectrum(message, sizeof message)) {
        state.SkipWithError(message);
        return;
    }
    const int turnSteps = std::max(8, (1 << 20) / n);
    const Zephal::Bench::CPairedSeconds seconds = Zephal::Bench::RunPaired(
        state, turnSteps, [&] { sides.RunOurs(); }, [&] { sides.RunTheirs(); });
    Zephal::Bench::SetPairedCounters(state, seconds, turnSteps, "ours_ms", "fftw_ms");
}

BENCHMARK(BM_RealFFTOverFftwPaired)
    ->ArgsProduct({{0, 1, 2}, benchmark::CreateRange(512, 16384, 2)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealFFT)->ArgsProduct({{0, 1, 2}, benchmark::CreateRange(512, 16384, 2)});
BENCHMARK(BM_FftwRealToComplex)->RangeMultiplier(2)->Range(512, 16384);
BENCHMARK(BM_FftwHalfComplexInPlace)->RangeMultiplier(2)->Range(512, 16384);

}  // namespace
