/*
 * Computes the real transform in place. Forward runs a half-length complex FFT on the interleaved
 * pairs and then a real split step; backward runs them in the reverse order. The kernel is chosen
 * on each call. The twiddle, bit-reversal and cosine tables live in the caller's ip and w and are
 * rebuilt only when n outgrows them. TablesOf packages them for the kernels.
 */
#include "DSP/RealFFT.h"

#include "DSP/Kernels/FFTKernels.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Zephal::Audio::DSP::Algorithm {
namespace {

// pi / 4.
constexpr double kQuarterPi = 0.7853981633974483;

Kernels::CTables TablesOf(const int* ip, const double* w)
{
    const int tableSize = 2 * ip[0];  // nw doubles hold a quarter circle of 2 nw roots
    // bits is half the trailing-zero count of the table size, matching the index table
    // MakeFFTTwiddleTable builds: size 16 gives 2 bits. Sizes 0 and 1 give 0, which keeps
    // countr_zero of 0 out.
    const int bits = tableSize > 1 ? std::countr_zero(static_cast<unsigned>(tableSize)) / 2 : 0;
    return {w, tableSize, ip + 2, bits};
}

using Kernels::EFFTKernel;

void ComplexFFT(EFFTKernel kernel, int count, double* x, bool positive, const Kernels::CTables& tables)
{
    if (kernel == EFFTKernel::kAVX512)
        Kernels::ComplexFFTAVX512(count, x, positive, tables);
    else if (kernel == EFFTKernel::kAVX2)
        Kernels::ComplexFFTAVX2(count, x, positive, tables);
    else
        Kernels::ComplexFFTGeneric(count, x, positive, tables);
}

void RealSplit(EFFTKernel kernel, int n, double* a, bool forward, int nc, const double* ct)
{
    if (kernel == EFFTKernel::kAVX512)
        Kernels::RealSplitAVX512(n, a, forward, nc, ct);
    else if (kernel == EFFTKernel::kAVX2)
        Kernels::RealSplitAVX2(n, a, forward, nc, ct);
    else
        Kernels::RealSplitGeneric(n, a, forward, nc, ct);
}

}  // namespace

void MakeFFTTwiddleTable(int nw, int* ip, double* w)
{
    ip[0] = nw;
    ip[1] = 1;
    // No table is written here, but both sizes are still recorded.
    if (nw < 1)
        return;
    if (nw == 1) {
        w[0] = 1.0;  // the two-point transform needs no twiddle
        return;
    }
    // e^(2 pi i j / size) for the first quarter circle; the second half of the quarter is taken
    // from the complementary angle so that both halves are equally accurate.
    const int quarter = nw / 2;
    const double step = 2.0 * kQuarterPi / quarter;
    for (int j = 0; j < quarter; ++j) {
        // Example: nw = 8 gives quarter 4 and step pi/8. j = 3 lies in the high half, so the angle
        // is pi/8 and w[6] = sin(pi/8), which equals cos(3 pi/8).
        const bool low = 2 * j <= quarter;
        const double angle = step * (low ? j : quarter - j);
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        w[2 * j] = low ? c : s;
        w[2 * j + 1] = low ? s : c;
    }
    const int size = 2 * nw;
    const int bits = std::countr_zero(static_cast<unsigned>(size)) / 2;
    // Bit-reversed indices over bits bits: with bits 2, k = 1 maps to 2 and k = 3 stays 3.
    for (int k = 0; k < (1 << bits); ++k) {
        int reversed = 0;
        for (int b = 0; b < bits; ++b)
            reversed |= ((k >> b) & 1) << (bits - 1 - b);
        ip[2 + k] = reversed;
    }
}

void MakeFFTCosineTable(int nc, int* ip, double* ct)
{
    ip[1] = nc;
    // nc of 0 or 1 records the size and writes no table.
    if (nc <= 1)
        return;
    const int nch = nc / 2;
    // Example: nc = 4 gives nch 2 and delta pi/8. ct[0] = cos(pi/4), ct[2] is half of that, ct[1]
    // = 0.5 cos(pi/8) and ct[3] = 0.5 sin(pi/8).
    const double delta = kQuarterPi / nch;
    ct[0] = std::cos(delta * nch);
    ct[nch] = 0.5 * ct[0];
    for (int j = 1; j < nch; ++j) {
        ct[j] = 0.5 * std::cos(delta * j);
        ct[nc - j] = 0.5 * std::sin(delta * j);
    }
}

Kernels::EFFTKernel Kernels::BestFFTKernel()
{
    if (AVX512Available())
        return EFFTKernel::kAVX512;
    return AVX2FMAAvailable() ? EFFTKernel::kAVX2 : EFFTKernel::kPortable;
}

void RealFFT(int n, int sign, double* a, int* ip, double* w) noexcept
{
    // The AVX-512 kernel's registers span a cache line: on data half a line off, each of its accesses
    // touches two lines, and the AVX2 kernel (which gives the same bits) runs faster.
    EFFTKernel kernel = Kernels::BestFFTKernel();
    if (kernel == EFFTKernel::kAVX512 && reinterpret_cast<std::uintptr_t>(a) % 64 == 32)
        kernel = EFFTKernel::kAVX2;
    Kernels::RealFFTOn(kernel, n, sign, a, ip, w);
}

void Kernels::RealFFTOn(EFFTKernel kernel, int n, int sign, double* a, int* ip, double* w) noexcept
{
    int nw = ip[0];
    // Tables are rebuilt only when n needs more than they hold. A rebuilt twiddle table sets ip[1]
    // to 1, so for n above 4 the cosine table is rebuilt too, at the new offset w + nw.
    if (n > 4 * nw) {
        nw = n / 4;
        MakeFFTTwiddleTable(nw, ip, w);
    }
    int nc = ip[1];
    if (n > 4 * nc) {
        nc = n / 4;
        MakeFFTCosineTable(nc, ip, w + nw);
    }
    const Kernels::CTables tables = TablesOf(ip, w);
    const double* ct = w + nw;
    if (sign >= 0) {
        // The portable kernel takes the forward path through one call, in place of the separate
        // complex transform and split.
        if (n > 4 && kernel == EFFTKernel::kPortable) {
            Kernels::ForwardSplitGeneric(n, a, tables, nc, ct);
        } else if (n > 4) {
            ComplexFFT(kernel, n / 2, a, true, tables);
            RealSplit(kernel, n, a, true, nc, ct);
        } else if (n == 4) {
            ComplexFFT(kernel, 2, a, true, tables);
        }
        // This butterfly leaves R[0] in a[0] and R[n/2] in a[1]; for n = 2 it is the whole
        // transform.
        const double difference = a[0] - a[1];
        a[0] += a[1];
        a[1] = difference;
    } else {
        // Exact inverse of the forward butterfly: a[0] = 4, a[1] = 2 give a[1] = 1 and then a[0] =
        // 3, which fold forward back to 4 and 2.
        a[1] = 0.5 * (a[0] - a[1]);
        a[0] -= a[1];
        if (n > 4) {
            RealSplit(kernel, n, a, false, nc, ct);
            ComplexFFT(kernel, n / 2, a, false, tables);
        } else if (n == 4) {
            ComplexFFT(kernel, 2, a, false, tables);
        }
    }
}

}  // namespace Zephal::Audio::DSP::Algorithm
