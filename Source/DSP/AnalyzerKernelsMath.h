#pragma once

// The constants of the kernels' log10, shared by the portable and the AVX2 form so that both compute
// the same bits. Constants only: each form writes its own arithmetic.

#include <bit>
#include <cstdint>

namespace Zephal::Audio::DSP::Algorithm::Kernels::LogMath {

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

}  // namespace Zephal::Audio::DSP::Algorithm::Kernels::LogMath
