#pragma once

#include <cstring>

#include <benchmark/benchmark.h>
#include <fftw3.h>

namespace Zephal::Bench {

// FFTW's planned real-to-complex transform of size doubles, in buffers from FFTW's allocator: the
// peer the transform benchmarks measure ours against.
class CFftwRealTransform
{
public:
    // flags: FFTW's planning rigour (FFTW_MEASURE, FFTW_PATIENT ...).
    CFftwRealTransform(int size, unsigned flags)
        : m_Size(size), m_Input(fftw_alloc_real(size)), m_Spectrum(fftw_alloc_complex(size / 2 + 1)),
          m_Plan(fftw_plan_dft_r2c_1d(size, m_Input, m_Spectrum, flags))
    {
    }
    CFftwRealTransform(const CFftwRealTransform&) = delete;
    CFftwRealTransform& operator=(const CFftwRealTransform&) = delete;
    ~CFftwRealTransform()
    {
        fftw_destroy_plan(m_Plan);
        fftw_free(m_Spectrum);
        fftw_free(m_Input);
    }

    // Copies the frame of size doubles into the plan's input and transforms it.
    void Transform(const double* frame)
    {
        std::memcpy(m_Input, frame, m_Size * sizeof(double));
        fftw_execute(m_Plan);
        benchmark::DoNotOptimize(m_Spectrum);
        benchmark::ClobberMemory();
    }

    // X[k] for 0 <= k <= size / 2, and its squared magnitude.
    const fftw_complex& Bin(int k) const { return m_Spectrum[k]; }
    double Power(int k) const { return m_Spectrum[k][0] * m_Spectrum[k][0] + m_Spectrum[k][1] * m_Spectrum[k][1]; }

private:
    const int m_Size;
    double* m_Input;
    fftw_complex* m_Spectrum;
    fftw_plan m_Plan;
};

}  // namespace Zephal::Bench
