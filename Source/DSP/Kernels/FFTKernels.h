#pragma once

// The kernels behind RealFFT: the complex transforms and the real split. Internal to the DSP library
// (and its tests).
//
// Both kernels transform count complex values (interleaved re, im) in place, count a power of two,
// 1 <= count <= tableSize. The transform is X[k] = sum x[j] e^(s 2 pi i j k / count) with s = +1 when
// positive is true, else -1; nothing is scaled.
//
// The tables are those of MakeFFTTwiddleTable: twiddles holds e^(2 pi i j / tableSize) for
// 0 <= j < tableSize / 4, interleaved; bitReversal holds the reversal of every index of
// bitReversalBits bits, with bitReversalBits = floor(log2(tableSize) / 2).

namespace Zephal::Audio::DSP::Algorithm::Kernels {

struct CTables
{
    const double* twiddles;
    int tableSize;
    const int* bitReversal;
    int bitReversalBits;
};

// Portable kernel: SSE2 registers on x86 (which every x86-64 processor has), plain C++ elsewhere. Its
// fastest passes run on values that lie on 16 bytes; elsewhere it runs slower passes with the same bits.
void ComplexFFTGeneric(int count, double* x, bool positive, const CTables& tables);

// AVX2 and FMA kernel; call only when AVX2FMAAvailable() is true.
void ComplexFFTAVX2(int count, double* x, bool positive, const CTables& tables);

bool AVX2FMAAvailable();

// The AVX2 kernel with its wide passes (those over blocks of 64 values and more, the fused radix-2
// pass and the last two passes) run four complex values per register (the same operations, so the
// same bits); call only when AVX512Available() is true.
void ComplexFFTAVX512(int count, double* x, bool positive, const CTables& tables);
// One such pass: blocks of size values (size >= 64) over count values.
void Radix4PassAVX512(double* x, int count, int size, bool positive, const CTables& tables);

// Two radix-4 passes in one sweep: blocks of size values, then of size / 4 (size >= 256).
void Radix16PassAVX512(double* x, int count, int size, bool positive, const CTables& tables);
// The radix-2 pass and the radix-4 passes on both halves after it, in one sweep (count >= 128).
void Radix8PassAVX512(int count, double* x, bool positive, const CTables& tables);
// The last two passes with the bit reversal: count = 256 groups values, 256 <= count <= 65536, after
// the passes over blocks of 64 values and more.
void LeavesReversedAVX512(int count, double* x, bool positive, const CTables& tables);

// Whether the processor (and the system) runs the AVX-512 forms; they also need AVX2 and FMA.
bool AVX512Available();

// The transform kernels RealFFT can run on: the portable one (vectorised with SSE2 where the processor
// has it, plain C++ elsewhere), the AVX2 and FMA one, and that one widened to AVX-512.
enum class EFFTKernel
{
    kPortable,
    kAVX2,
    kAVX512
};

// The fastest kernel this processor runs.
EFFTKernel BestFFTKernel();

// RealFFT on the given kernel, for tests and benchmarks that set the kernels side by side; kAVX2 only
// when AVX2FMAAvailable() is true, kAVX512 only when AVX512Available() is.
void RealFFTOn(EFFTKernel kernel, int n, int sign, double* a, int* ip, double* w) noexcept;

// Puts the count complex values into bit-reversed index order (shared by both kernels).
void BitReversePermute(int count, double* x, const CTables& tables);

// Turns the spectrum of the n/2 complex values into the spectrum of the n real values (forward), or
// back (backward), bins 1 ... n/4 - 1 with n/2 - 1 ... n/4 + 1; ct is the cosine table of nc entries
// of MakeFFTCosineTable, nc >= n/4.
void RealSplitGeneric(int n, double* a, bool forward, int nc, const double* ct);
// ComplexFFTGeneric (positive) of the n / 2 complex values followed by RealSplitGeneric (forward), with
// the same bits, for n >= 8.
void ForwardSplitGeneric(int n, double* a, const CTables& tables, int nc, const double* ct);
void RealSplitAVX2(int n, double* a, bool forward, int nc, const double* ct);
void RealSplitAVX512(int n, double* a, bool forward, int nc, const double* ct);
// The AVX2 split of the bins from first / 2 on (first even, at least 2): the AVX-512 split's leftovers.
void RealSplitTailAVX2(int n, double* a, bool forward, int nc, const double* ct, int first);

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
