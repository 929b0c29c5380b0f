// The real transform on each of its kernels beside FFTW's double-precision real transforms, planned
// with FFTW_MEASURE. Every iteration copies the same input into the buffer and transforms it forward.
// Each side transforms a buffer aligned as its widest kernel wants: FFTW's from its own allocator, ours
// on a cache line (the AVX-512 kernel's registers are a cache line wide; data 32 bytes off a line costs it
// about a fifth more, and RealFFT then runs the AVX2 kernel instead).
#include "DSP/Kernels/FFTKernels.h"

#include <cmath>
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

// Argument 0: the kernel (0 portable, 1 AVX2 and FMA, 2 AVX-512), argument 1: the size.
void BM_RealFFT(benchmark::State& state)
{
    const auto kernel = static_cast<Kernels::EFFTKernel>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const bool runs = kernel == Kernels::EFFTKernel::kPortable ||
                      (kernel == Kernels::EFFTKernel::kAVX2 && Kernels::AVX2FMAAvailable()) ||
                      (kernel == Kernels::EFFTKernel::kAVX512 && Kernels::AVX512Available());
    if (!runs) {
        state.SkipWithError("the processor lacks this kernel's instructions");
        return;
    }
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
    double* a = fftw_alloc_real(n);
    fftw_complex* spectrum = fftw_alloc_complex(n / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(n, a, spectrum, FFTW_MEASURE);
    for (auto _ : state) {
        std::memcpy(a, input.data(), n * sizeof(double));
        fftw_execute(plan);
        benchmark::DoNotOptimize(spectrum);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(spectrum);
    fftw_free(a);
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

BENCHMARK(BM_RealFFT)->ArgsProduct({{0, 1, 2}, benchmark::CreateRange(512, 16384, 2)});
BENCHMARK(BM_FftwRealToComplex)->RangeMultiplier(2)->Range(512, 16384);
BENCHMARK(BM_FftwHalfComplexInPlace)->RangeMultiplier(2)->Range(512, 16384);

}  // namespace
