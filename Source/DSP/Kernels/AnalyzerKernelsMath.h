#pragma once

// The constants of the kernels' logarithms, shared by every form so that all compute the same bits.
// Constants only: each form writes its own arithmetic.

#include <cstdint>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

namespace LogMath {

// x = 2^k * m with m in [b, 2b) for a base b with bits B: x's bits less B plus the bias keep the
// shifted exponent field positive for every double from 2^-1022 up, and the field is k + 1024.
inline constexpr std::uint64_t kExponentBias = 0x400ULL << 52;
inline constexpr std::uint64_t kMantissaMask = (1ULL << 52) - 1;
// 2^52 with an exponent field of up to 11 bits ORed into its mantissa reads 2^52 + field; this
// subtracted leaves k.
inline constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000ULL;
inline constexpr double kTwoTo52PlusBias = 4503599627370496.0 + 1024.0;

}  // namespace LogMath

// The constants of the level update's decibels of a float power, shared likewise by every form.
namespace FloatLogMath {

// x = 2^k * m with m in [35/48, 35/24): the mantissa field of x less kBaseBits, its top four bits an
// index into the tables below. The sixteen intervals are 1/32 wide below 1 and 1/16 above (one
// binade's bits each); 1 lies in the middle of the ninth, whose reciprocal is 1 and logarithm 0, so
// that a power near 1 keeps its full relative accuracy.
inline constexpr std::uint64_t kBaseBits = 0x3fe7555555555555ULL;
inline constexpr int kIndexShift = 48;
// Per interval: 1/c for a c within it, rounded to 29 significant bits, so that m * (1/c) is exact for
// the 24 significant bits of a float, and m * (1/c) - 1 too (it lies within 0.03 of 1); and
// 10 log10(c) = -10 log10(1/c), correctly rounded.
inline constexpr double kInverse[16] = {0x1.57b8644p+0, 0x1.49e112ep+0, 0x1.3d1c13dp+0, 0x1.314abbap+0,
                                        0x1.2652c75p+0, 0x1.1c1d987p+0, 0x1.1297990p+0, 0x1.09afbd9p+0,
                                        0x1.0p+0,       0x1.e6a7498p-1, 0x1.cb5d4efp-1, 0x1.b2f9342p-1,
                                        0x1.9d0ac1ap-1, 0x1.89374bcp-1, 0x1.7734c37p-1, 0x1.66c612bp-1};
inline constexpr double kDecibelsOfC[16] = {-0x1.47974488825eep+0, -0x1.19e4f0a785d46p+0, -0x1.dc0105dafdc7ep-1,
                                            -0x1.878dc631284b7p-1, -0x1.3631a782db4ffp-1, -0x1.cf699902357d9p-2,
                                            -0x1.37ca1f25ff7bap-2, -0x1.4a55084f403d9p-3, 0.0,
                                            0x1.c3963e0442282p-3,  0x1.e26eb5aa76155p-2,  0x1.6a886d2eefc50p-1,
                                            0x1.dd925cc7ce933p-1,  0x1.2579abceffd7cp+0,  0x1.5999a40d8dec5p+0,
                                            0x1.8b63ea641f4b4p+0};
inline constexpr double kDecibelsOf2 = 0x1.8151824c7587fp+1;  // 10 log10(2)
inline constexpr double kDecibelsOfE = 0x1.15f2ced384f29p+2;  // 10 log10(e) = 10 / ln(10)

// ln(1 + r) = r + r^2 Q(r) for |r| < 0.0298: Q is the polynomial of degree 5 through Q's values at the
// six Chebyshev nodes of that range (-1/2 + r/3 - r^2/4 + ... but for the last digits), within
// 2^-38 of Q, which leaves the decibels within 2^-42 of their value (relative). Evaluated in Estrin's
// scheme, whose short dependency chains keep the vector forms busy.
inline constexpr double kSeries[6] = {-0x1.000000000605bp-1, 0x1.55555555600a2p-2,  -0x1.fffff88cd029ep-3,
                                      0x1.999992fa48825p-3,  -0x1.55acb37778971p-3, 0x1.24dff282f6e08p-3};

}  // namespace FloatLogMath

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels
