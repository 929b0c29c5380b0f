#pragma once

namespace Zephal::Audio::DSP::Algorithm {

// In-place real discrete Fourier transform of n doubles (n a power of two, at least 2).
//
// Forward (sign >= 0), with R[k] = sum x[j] cos(2 pi j k / n) and I[k] = sum x[j] sin(2 pi j k / n):
//   a[0] = R[0], a[1] = R[n/2], a[2k] = R[k] and a[2k+1] = I[k] for 0 < k < n/2.
// The imaginary parts carry a plus sign (the conjugate of the usual forward DFT). Nothing is scaled.
// Backward (sign < 0) takes that layout back to samples; forward then backward multiplies by n/2.
//
// ip and w are caller-owned work areas that the transform fills on demand and keeps between calls:
//   ip: at least 2 + sqrt(n/2) ints; ip[0] = size of the twiddle table built in w, ip[1] = size of the
//       cosine table built behind it. Set ip[0] to 0 to have both rebuilt (new storage, new size).
//   w:  at least n/2 doubles.
// Tables built for a size serve every smaller size. Allocates nothing, takes no lock.
void RealFFT(int n, int sign, double* a, int* ip, double* w) noexcept;

// Builds the complex-transform twiddle table of nw doubles in w and the index table in ip[2...];
// sets ip[0] = nw and ip[1] = 1, so that the cosine table gets rebuilt as well.
void MakeFFTTwiddleTable(int nw, int* ip, double* w);

// Builds the cosine table of nc doubles used by the real pre- and post-processing; sets ip[1] = nc.
void MakeFFTCosineTable(int nc, int* ip, double* ct);

}  // namespace Zephal::Audio::DSP::Algorithm
