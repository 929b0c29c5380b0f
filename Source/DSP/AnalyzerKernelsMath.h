#pragma once

// The constants of the kernels' logarithms, shared by every form so that all compute the same bits.
// Constants only: each form writes its own arithmetic.

#include <bit>
#include <cstdint>

namespace Zephal::Audio::DSP::Algorithm::Kernels {

namespace LogMath {

// x = 2^k * m with m in [sqrt(1/2), sqrt(2)): subtracting the bits of sqrt(1/2) moves that boundary
// onto an exponent step, and the bias keeps the shifted exponent field positive for every double
// from 2^-1022 up.
inline constexpr std::uint64_t kSqrtHalfBits = 0x3fe6a09e667f3bcdULL;
inline constexpr std::uint64_t kExponentBias = 0x400ULL << 52;
inline constexpr std::uint64_t kMantissaMask = (1ULL << 52) - 1;
// 2^52 with an exponent field of up to 11 bits ORed into its mantissa reads 2^52 + field; this
// subtracted leaves k.
inline constexpr std::uint64_t kTwoTo52Bits = 0x4330000000000000ULL;
inline constexpr double kTwoTo52PlusBias = 4503599627370496.0 + 1024.0;

// log10(2) split so that k * kLog10Of2High is exact for |k| < 2^11; the low part carries the rest.
inline constexpr long double kLog10Of2Exact = 0.301029995663981195213738894724493026768189881462108541310L;
inline constexpr double kLog10Of2High =
    std::bit_cast<double>(std::bit_cast<std::uint64_t>(static_cast<double>(kLog10Of2Exact)) & ~((1ULL << 20) - 1));
inline constexpr double kLog10Of2Low = static_cast<double>(kLog10Of2Exact - kLog10Of2High);
inline constexpr double kLog10OfE = 0.434294481903251827651128918916605082294397005803666566114L;

// ln m = 2 atanh(s) = 2s (1 + z P(z)), s = (m - 1) / (m + 1), z = s^2 <= 0.0295, P(z) = 1/3 + z/5 + z^2/7
// + ...: the terms up to z^8/19 leave a truncation error below 3e-17 (relative). P is evaluated in
// Estrin's scheme (pairs, then pairs of pairs), whose short dependency chains keep the vector form busy.
inline constexpr double kSeries[9] = {1.0 / 3,  1.0 / 5,  1.0 / 7,  1.0 / 9, 1.0 / 11,
                                      1.0 / 13, 1.0 / 15, 1.0 / 17, 1.0 / 19};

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
