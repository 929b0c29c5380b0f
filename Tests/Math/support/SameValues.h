/*
 * Compares two math objects value by value: Arguments supplies the inputs, Agree decides whether
 * two results match, and each ExpectSameValues overload evaluates both objects at those inputs.
 * The unary and binary overloads stop at the first mismatch; the constant overload makes its
 * single check without stopping the test.
 */
#pragma once

#include "Math/FunctionModel.h"

#include "FloatCompare.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace MathTests {

// Arguments at which two objects must agree: a dense sweep plus the edges.
inline std::vector<float> Arguments()
{
    // Signed zeros, infinities, NaN and extreme magnitudes, which the evenly spaced sweep below
    // never reaches.
    std::vector<float> arguments = {-kInf, -1e30f, -1.0f, -0.0f, 0.0f, 1e-30f, 1.0f, 1e30f, kInf, kNaN};
    // Adds 801 evenly spaced points from -15 to 15, since 400 * 0.0375 = 15.
    for (int i = -400; i <= 400; ++i)
        arguments.push_back(static_cast<float>(i) * 0.0375f);
    return arguments;
}

inline bool Agree(float a, float b)
{
    // Any two NaNs agree, whatever their bits; every other pair must pass SameBits.
    return SameBits(a, b) || (std::isnan(a) && std::isnan(b));
}

inline void ExpectSameValues(const Zephal::Math::IFunction& expected, const Zephal::Math::IFunction& got,
                             const std::string& where)
{
    for (const float x : Arguments())
        ASSERT_TRUE(Agree(expected.Evaluate(x), got.Evaluate(x)))
            << where << " at " << x << ": " << expected.Evaluate(x) << " vs " << got.Evaluate(x);
}

inline void ExpectSameValues(const Zephal::Math::IBinaryFunction& expected, const Zephal::Math::IBinaryFunction& got,
                             const std::string& where)
{
    const std::vector<float> arguments = Arguments();
    // Strides of 7 and 11 over the 811 arguments keep 116 x values and 74 y values, which is 8584
    // pairs instead of the full square.
    for (size_t i = 0; i < arguments.size(); i += 7)
        for (size_t j = 0; j < arguments.size(); j += 11) {
            const float x = arguments[i];
            const float y = arguments[j];
            ASSERT_TRUE(Agree(expected.Evaluate(x, y), got.Evaluate(x, y))) << where << " at " << x << ", " << y;
        }
}

inline void ExpectSameValues(const Zephal::Math::IConstant& expected, const Zephal::Math::IConstant& got,
                             const std::string& where)
{
    EXPECT_TRUE(Agree(expected.Evaluate(), got.Evaluate())) << where;
}

}  // namespace MathTests
