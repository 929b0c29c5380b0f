#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace MathTests {

inline constexpr float kInf = std::numeric_limits<float>::infinity();
inline const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Distance from |x| to the next float away from zero.
inline float UnitInLastPlace(float x)
{
    const float magnitude = std::fabs(x);
    return std::nextafter(magnitude, kInf) - magnitude;
}

// Checks a result against a reference value. ulps == 0 asks for the very same bits (so the
// sign of a zero counts); a NaN reference accepts any NaN; an infinite reference asks for the
// same infinity. Otherwise the result may differ by ulps units in the last place of the larger
// of |expected| and scale: scale 0 gives a purely relative tolerance, scale 1 an absolute floor
// for functions that subtract 1 from a larger intermediate value.
inline ::testing::AssertionResult IsCloseTo(float got, float expected, int ulps, float scale = 0.0f)
{
    if (std::isnan(expected)) {
        if (std::isnan(got))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << got << " is not a NaN";
    }
    if (ulps == 0 || std::isinf(expected)) {
        if (std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(expected))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << got << " differs from " << expected << " (exact match wanted)";
    }
    const float unit = std::fmax(UnitInLastPlace(expected), scale > 0.0f ? UnitInLastPlace(scale) : 0.0f);
    const float tolerance = static_cast<float>(ulps) * unit;
    if (std::fabs(got - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << got << " differs from " << expected << " by more than "
                                         << tolerance;
}

inline bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace MathTests
