/*
 * Checks the scalar functions of FunctionsLibrary against tables of rows, each giving arguments,
 * the expected float and a tolerance passed to IsCloseTo, plus a few property tests. Unary rows
 * are split into functions that must match bit for bit and functions of the platform math library
 * that may be off by a few ulps. Binary rows are exact except for one Power row. Separate tests
 * cover the sign bit of NaN, the normalised log/exp pairs being inverses on [0, 1], the range
 * mapping of Normalize and Denormalize, and comparisons and logical operators returning only +0 or
 * 1.
 */
#include "Math/FunctionsLibrary.h"

#include "support/FloatCompare.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

namespace FunctionsLibrary = Zephal::Math::FunctionsLibrary;
using MathTests::IsCloseTo;
using MathTests::kInf;
using MathTests::kNaN;

using Unary = float (*)(float);
using Binary = float (*)(float, float);

// One unary row; the failure message is built from name and x, so rows sharing a name are told
// apart by their input.
struct UnaryCase
{
    const char* name;
    // Called through a plain function pointer, so each FunctionsLibrary entry used in a row must
    // keep the float(float) signature.
    Unary function;
    float x;
    float expected;
    int ulps;     // 0: the very same bits
    float scale;  // see IsCloseTo
};

// Functions computed without the platform's math library: exact results, sign of zero included.
const std::vector<UnaryCase> kExactUnaryCases = {
    {"Identity", &FunctionsLibrary::Identity, 2.5f, 2.5f, 0, 0.0f},
    {"Identity", &FunctionsLibrary::Identity, -0.0f, -0.0f, 0, 0.0f},
    {"Identity", &FunctionsLibrary::Identity, -kInf, -kInf, 0, 0.0f},
    {"Identity", &FunctionsLibrary::Identity, kNaN, kNaN, 0, 0.0f},
    {"Negate", &FunctionsLibrary::Negate, 2.5f, -2.5f, 0, 0.0f},
    {"Negate", &FunctionsLibrary::Negate, 0.0f, -0.0f, 0, 0.0f},
    {"Negate", &FunctionsLibrary::Negate, -0.0f, 0.0f, 0, 0.0f},
    {"Negate", &FunctionsLibrary::Negate, kInf, -kInf, 0, 0.0f},
    {"Square", &FunctionsLibrary::Square, 3.0f, 9.0f, 0, 0.0f},
    {"Square", &FunctionsLibrary::Square, -3.0f, 9.0f, 0, 0.0f},
    {"Square", &FunctionsLibrary::Square, -0.0f, 0.0f, 0, 0.0f},
    {"Square", &FunctionsLibrary::Square, 2e19f, kInf, 0, 0.0f},
    {"Square", &FunctionsLibrary::Square, -kInf, kInf, 0, 0.0f},
    {"Square", &FunctionsLibrary::Square, kNaN, kNaN, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, 16.0f, 4.0f, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, 2.0f, 1.41421354f, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, 0.0f, 0.0f, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, -0.0f, 0.0f, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, -4.0f, 0.0f, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, -kInf, 0.0f, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, kInf, kInf, 0, 0.0f},
    {"SquareRoot", &FunctionsLibrary::SquareRoot, kNaN, kNaN, 0, 0.0f},
    {"Not", &FunctionsLibrary::Not, 0.0f, 1.0f, 0, 0.0f},
    {"Not", &FunctionsLibrary::Not, -0.0f, 1.0f, 0, 0.0f},
    {"Not", &FunctionsLibrary::Not, kNaN, 1.0f, 0, 0.0f},
    {"Not", &FunctionsLibrary::Not, 0.25f, 0.0f, 0, 0.0f},
    {"Not", &FunctionsLibrary::Not, -3.0f, 0.0f, 0, 0.0f},
    {"Not", &FunctionsLibrary::Not, kInf, 0.0f, 0, 0.0f},
    {"Floor", &FunctionsLibrary::Floor, 2.5f, 2.0f, 0, 0.0f},
    {"Floor", &FunctionsLibrary::Floor, -2.5f, -3.0f, 0, 0.0f},
    {"Floor", &FunctionsLibrary::Floor, -0.0f, -0.0f, 0, 0.0f},
    {"Floor", &FunctionsLibrary::Floor, -kInf, -kInf, 0, 0.0f},
    {"Floor", &FunctionsLibrary::Floor, kNaN, kNaN, 0, 0.0f},
    {"Ceil", &FunctionsLibrary::Ceil, 2.5f, 3.0f, 0, 0.0f},
    {"Ceil", &FunctionsLibrary::Ceil, -2.5f, -2.0f, 0, 0.0f},
    {"Ceil", &FunctionsLibrary::Ceil, -0.5f, -0.0f, 0, 0.0f},
    {"Ceil", &FunctionsLibrary::Ceil, kInf, kInf, 0, 0.0f},
    {"Ceil", &FunctionsLibrary::Ceil, kNaN, kNaN, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, 0.5f, 1.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -0.5f, -1.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, 2.5f, 3.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -2.5f, -3.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, 2.4999998f, 2.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -0.4f, 0.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, 0.0f, 0.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -0.0f, 0.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, 2147483520.0f, 2147483520.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -2147483648.0f, -2147483648.0f, 0, 0.0f},
    // Beyond 32 bits (and for infinities and NaN) the value is returned as it is.
    {"Round", &FunctionsLibrary::Round, 2147483648.0f, 2147483648.0f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -1e20f, -1e20f, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, kInf, kInf, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, -kInf, -kInf, 0, 0.0f},
    {"Round", &FunctionsLibrary::Round, kNaN, kNaN, 0, 0.0f},
    {"Abs", &FunctionsLibrary::Abs, -2.5f, 2.5f, 0, 0.0f},
    {"Abs", &FunctionsLibrary::Abs, -0.0f, 0.0f, 0, 0.0f},
    {"Abs", &FunctionsLibrary::Abs, -kInf, kInf, 0, 0.0f},
    {"Abs", &FunctionsLibrary::Abs, kNaN, kNaN, 0, 0.0f},
};

// Functions of the platform's math library. The references are the exact mathematical values
// rounded to float; the tolerance is the one of the row (ulps of the reference, or of 1 for
// the normalised functions, whose final subtraction or scaling loses relative precision).
const std::vector<UnaryCase> kLibmUnaryCases = {
    {"Exp", &FunctionsLibrary::Exp, 0.0f, 1.0f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, 1.0f, 2.71828175f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, -1.0f, 0.36787945f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, 10.0f, 22026.4648f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, 88.0f, 1.65163627e+38f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, 89.0f, kInf, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, -110.0f, 0.0f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, kInf, kInf, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, -kInf, 0.0f, 1, 0.0f},
    {"Exp", &FunctionsLibrary::Exp, kNaN, kNaN, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, 1.0f, 0.0f, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, 2.71828175f, 0.99999994f, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, 0.0f, -kInf, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, -0.0f, -kInf, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, -4.0f, kNaN, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, 1e-30f, -69.0775528f, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, 1.00000002e+30f, 69.0775528f, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, kInf, kInf, 1, 0.0f},
    {"Log", &FunctionsLibrary::Log, kNaN, kNaN, 1, 0.0f},
    {"NormExp", &FunctionsLibrary::NormExp, 0.0f, 0.0f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, 0.25f, 0.189207122f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, 0.5f, 0.414213568f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, 1.0f, 1.0f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, -1.0f, -0.5f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, 2.0f, 3.0f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, kInf, kInf, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, -kInf, -1.0f, 4, 1.0f},
    {"NormExp", &FunctionsLibrary::NormExp, kNaN, kNaN, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, 0.0f, 0.0f, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, 0.25f, 0.321928084f, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, 0.5f, 0.584962487f, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, 1.0f, 1.0f, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, -1.0f, -kInf, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, -2.0f, kNaN, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, 3.0f, 2.0f, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, kInf, kInf, 4, 1.0f},
    {"NormLog", &FunctionsLibrary::NormLog, kNaN, kNaN, 4, 1.0f},
    {"NormExp1", &FunctionsLibrary::NormExp1, 0.0f, 0.0f, 4, 1.0f},
    {"NormExp1", &FunctionsLibrary::NormExp1, 0.5f, 0.231662482f, 4, 1.0f},
    {"NormExp1", &FunctionsLibrary::NormExp1, 1.0f, 1.0f, 4, 1.0f},
    {"NormExp1", &FunctionsLibrary::NormExp1, kNaN, kNaN, 4, 1.0f},
    {"NormLog1", &FunctionsLibrary::NormLog1, 0.0f, 0.0f, 4, 1.0f},
    {"NormLog1", &FunctionsLibrary::NormLog1, 0.5f, 0.747221708f, 4, 1.0f},
    {"NormLog1", &FunctionsLibrary::NormLog1, 1.0f, 1.0f, 4, 1.0f},
    {"NormLog1", &FunctionsLibrary::NormLog1, -1.0f, kNaN, 4, 1.0f},
    {"NormLog1", &FunctionsLibrary::NormLog1, kNaN, kNaN, 4, 1.0f},
    {"NormExp2", &FunctionsLibrary::NormExp2, 0.0f, 0.0f, 4, 1.0f},
    {"NormExp2", &FunctionsLibrary::NormExp2, 0.5f, 0.0904987529f, 4, 1.0f},
    {"NormExp2", &FunctionsLibrary::NormExp2, 1.0f, 1.0f, 4, 1.0f},
    {"NormExp2", &FunctionsLibrary::NormExp2, kNaN, kNaN, 4, 1.0f},
    {"NormLog2", &FunctionsLibrary::NormLog2, 0.0f, 0.0f, 4, 1.0f},
    {"NormLog2", &FunctionsLibrary::NormLog2, 0.5f, 0.851944327f, 4, 1.0f},
    {"NormLog2", &FunctionsLibrary::NormLog2, 1.0f, 1.0f, 4, 1.0f},
    {"NormLog2", &FunctionsLibrary::NormLog2, kNaN, kNaN, 4, 1.0f},
    {"NormExp3", &FunctionsLibrary::NormExp3, 0.0f, 0.0f, 4, 1.0f},
    {"NormExp3", &FunctionsLibrary::NormExp3, 0.5f, 0.0306385849f, 4, 1.0f},
    {"NormExp3", &FunctionsLibrary::NormExp3, 1.0f, 1.0f, 4, 1.0f},
    {"NormExp3", &FunctionsLibrary::NormExp3, kNaN, kNaN, 4, 1.0f},
    {"NormLog3", &FunctionsLibrary::NormLog3, 0.0f, 0.0f, 4, 1.0f},
    {"NormLog3", &FunctionsLibrary::NormLog3, 0.5f, 0.899815738f, 4, 1.0f},
    {"NormLog3", &FunctionsLibrary::NormLog3, 1.0f, 1.0f, 4, 1.0f},
    {"NormLog3", &FunctionsLibrary::NormLog3, kNaN, kNaN, 4, 1.0f},
    {"TodB", &FunctionsLibrary::TodB, 1.0f, 0.0f, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, 0.5f, -6.02059984f, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, 10.0f, 20.0f, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, 0.0f, -kInf, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, -0.0f, -kInf, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, -1.0f, kNaN, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, kInf, kInf, 1, 0.0f},
    {"TodB", &FunctionsLibrary::TodB, kNaN, kNaN, 1, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, 0.0f, 1.0f, 2, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, -6.0f, 0.501187205f, 2, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, 20.0f, 10.0f, 2, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, -120.0f, 9.99999997e-07f, 2, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, kInf, kInf, 2, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, -kInf, 0.0f, 2, 0.0f},
    {"FromdB", &FunctionsLibrary::FromdB, kNaN, kNaN, 2, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, 0.0f, 1.0f, 1, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, 1.0f, 0.540302277f, 1, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, -1.0f, 0.540302277f, 1, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, 3.14159274f, -1.0f, 1, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, 100.0f, 0.862318873f, 1, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, kInf, kNaN, 1, 0.0f},
    {"Cos", &FunctionsLibrary::Cos, kNaN, kNaN, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, 0.0f, 0.0f, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, -0.0f, -0.0f, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, 1.0f, 0.841470957f, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, -1.0f, -0.841470957f, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, 100.0f, -0.506365657f, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, kInf, kNaN, 1, 0.0f},
    {"Sin", &FunctionsLibrary::Sin, kNaN, kNaN, 1, 0.0f},
    {"Tan", &FunctionsLibrary::Tan, 0.0f, 0.0f, 1, 0.0f},
    {"Tan", &FunctionsLibrary::Tan, 1.0f, 1.55740774f, 1, 0.0f},
    {"Tan", &FunctionsLibrary::Tan, -1.0f, -1.55740774f, 1, 0.0f},
    {"Tan", &FunctionsLibrary::Tan, 1.5f, 14.1014204f, 1, 0.0f},
    {"Tan", &FunctionsLibrary::Tan, kInf, kNaN, 1, 0.0f},
    {"Tan", &FunctionsLibrary::Tan, kNaN, kNaN, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, 0.0f, 1.0f, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, 1.0f, 1.54308069f, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, -1.0f, 1.54308069f, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, 90.0f, kInf, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, kInf, kInf, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, -kInf, kInf, 1, 0.0f},
    {"Cosh", &FunctionsLibrary::Cosh, kNaN, kNaN, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, 0.0f, 0.0f, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, -0.0f, -0.0f, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, 1.0f, 1.17520118f, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, -1.0f, -1.17520118f, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, 90.0f, kInf, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, -kInf, -kInf, 1, 0.0f},
    {"Sinh", &FunctionsLibrary::Sinh, kNaN, kNaN, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, 0.0f, 0.0f, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, 1.0f, 0.761594176f, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, -1.0f, -0.761594176f, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, 20.0f, 1.0f, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, kInf, 1.0f, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, -kInf, -1.0f, 1, 0.0f},
    {"Tanh", &FunctionsLibrary::Tanh, kNaN, kNaN, 1, 0.0f},
    // The poles of the normalised logarithms: k x + 1 is formed in float and reaches 0 exactly.
    {"NormLog1", &FunctionsLibrary::NormLog1, -0.1f, -kInf, 0, 0.0f},
    {"NormLog2", &FunctionsLibrary::NormLog2, -0.01f, -kInf, 0, 0.0f},
    {"NormLog3", &FunctionsLibrary::NormLog3, -0.001f, -kInf, 0, 0.0f},
};

// Runs every row and reports each mismatch on its own: EXPECT_TRUE carries on after a failure, and
// the streamed name and input identify the row.
void CheckUnaryCases(const std::vector<UnaryCase>& cases)
{
    for (const UnaryCase& c : cases)
        EXPECT_TRUE(IsCloseTo(c.function(c.x), c.expected, c.ulps, c.scale)) << c.name << "(" << c.x << ")";
}

// Rules these exact rows fix: Round takes halves away from zero (2.5 → 3, -2.5 → -3), keeps the
// float just below 2.5 at 2, and gives +0 for -0.4 and -0.0. Inputs from -2147483648 up to
// 2147483520, the largest float below 2^31, are rounded, while 2^31 and beyond, infinities and NaN
// come back unchanged. SquareRoot maps -0, every negative number and -inf to +0 rather than NaN.
// Not gives 1 for either zero and for NaN, and 0 for any other value.
TEST(FunctionsLibraryTest, UnaryFunctionsWithExactResults)
{
    // Unlike Round, Floor and Ceil keep the sign of zero (Floor(-0) = -0, Ceil(-0.5) = -0),
    // Negate(0) is -0 and Abs(-0) is +0. Square overflows to +inf at 2e19 because 4e38 exceeds the
    // largest float, about 3.4e38.
    CheckUnaryCases(kExactUnaryCases);
}

// The normalised rows fit one family, with k = 1, 10, 100, 1000 for NormLog/NormExp and their 1,
// 2, 3 variants: NormLog(x) = ln(k x + 1) / ln(k + 1) and NormExp(x) = ((k + 1)^x - 1) / k, so
// both send 0 to 0 and 1 to 1. For example NormLog1(0.5) = ln 6 / ln 11 ≈ 0.7472 and NormExp1(0.5)
// = (√11 - 1) / 10 ≈ 0.2317. With k = 1 the pair is log2(x + 1) and 2^x - 1, hence NormLog(3) = 2,
// NormExp(-1) = -0.5 and NormExp(-inf) = -1.
TEST(FunctionsLibraryTest, UnaryFunctionsOfTheMathLibraryWithinTolerance)
{
    // Overflow limits in the rows: e^88 ≈ 1.65e38 still fits a float, but e^89 ≈ 4.5e38 is +inf,
    // as is cosh 90 ≈ 6.1e38, while e^-110 underflows to 0. TodB is 20 log10 x (0.5 → -6.0206,
    // zero → -inf, negatives → NaN), and FromdB is its inverse 10^(x/20), allowed 2 ulps (-6 →
    // 0.501187, -120 → 1e-6). Log(2.71828175) is 0.99999994 because the float nearest e lies just
    // below e. Tanh already reaches exactly 1 at 20.
    CheckUnaryCases(kLibmUnaryCases);
}

// Negate flips the sign bit of a NaN and Abs clears it; the result stays NaN in both cases.
TEST(FunctionsLibraryTest, SignBitOperationsTouchNaNsToo)
{
    const float negated = FunctionsLibrary::Negate(kNaN);
    EXPECT_TRUE(std::isnan(negated));
    // Compared with kNaN's own sign, so the check holds whichever sign kNaN carries.
    EXPECT_NE(std::signbit(negated), std::signbit(kNaN));
    // -kNaN has the opposite sign bit to kNaN, so one of the two cases must reach Abs with the
    // sign bit set.
    EXPECT_FALSE(std::signbit(FunctionsLibrary::Abs(-kNaN)));
}

// Both ends of each pair are checked directly: 0 must map to exactly 0, and 1 to 1 within 2 ulps.
// The round trip NormExp(NormLog(x)) is then checked at the 17 points 0, 1/16, …, 1, with 8 ulps
// of 1 allowed.
TEST(FunctionsLibraryTest, NormalisedPairsAreInverseOnTheUnitInterval)
{
    // pair[0] is the logarithm and pair[1] the exponential of the same k.
    const Unary pairs[][2] = {
        {&FunctionsLibrary::NormLog, &FunctionsLibrary::NormExp},
        {&FunctionsLibrary::NormLog1, &FunctionsLibrary::NormExp1},
        {&FunctionsLibrary::NormLog2, &FunctionsLibrary::NormExp2},
        {&FunctionsLibrary::NormLog3, &FunctionsLibrary::NormExp3},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(pair[0](0.0f), 0.0f);
        EXPECT_EQ(pair[1](0.0f), 0.0f);
        EXPECT_TRUE(IsCloseTo(pair[0](1.0f), 1.0f, 2));
        EXPECT_TRUE(IsCloseTo(pair[1](1.0f), 1.0f, 2));
        // 0.0625 is exact in float, so the sum reaches 1.0 exactly and the last point is included.
        for (float x = 0.0f; x <= 1.0f; x += 0.0625f)
            EXPECT_TRUE(IsCloseTo(pair[1](pair[0](x)), x, 8, 1.0f)) << x;
    }
}

// One binary row: arguments a and b, the expected result and its tolerance in ulps, where 0 asks
// for the same bits.
struct BinaryCase
{
    const char* name;
    Binary function;
    float a;
    float b;
    float expected;
    int ulps;
};

// Every binary function at ordinary values, signed zeros, infinities and NaN. The comparisons,
// Min, Max, And and Or follow the rule "an unordered pair is lower and equal, never greater".
const std::vector<BinaryCase> kBinaryCases = {
    {"X", &FunctionsLibrary::X, 2.0f, 5.0f, 2.0f, 0},
    {"X", &FunctionsLibrary::X, kNaN, 5.0f, kNaN, 0},
    {"Y", &FunctionsLibrary::Y, 2.0f, 5.0f, 5.0f, 0},
    {"Y", &FunctionsLibrary::Y, 2.0f, -0.0f, -0.0f, 0},
    {"Sum", &FunctionsLibrary::Sum, 2.0f, 5.0f, 7.0f, 0},
    {"Sum", &FunctionsLibrary::Sum, kInf, -kInf, kNaN, 0},
    {"Sum", &FunctionsLibrary::Sum, 3e38f, 3e38f, kInf, 0},
    {"Sum", &FunctionsLibrary::Sum, 1.0f, kNaN, kNaN, 0},
    {"Difference", &FunctionsLibrary::Difference, 2.0f, 5.0f, -3.0f, 0},
    {"Difference", &FunctionsLibrary::Difference, kInf, kInf, kNaN, 0},
    {"Difference", &FunctionsLibrary::Difference, 0.0f, 0.0f, 0.0f, 0},
    {"Product", &FunctionsLibrary::Product, 2.0f, -5.0f, -10.0f, 0},
    {"Product", &FunctionsLibrary::Product, 0.0f, kInf, kNaN, 0},
    {"Product", &FunctionsLibrary::Product, -0.0f, 3.0f, -0.0f, 0},
    {"Division", &FunctionsLibrary::Division, 1.0f, 4.0f, 0.25f, 0},
    {"Division", &FunctionsLibrary::Division, 1.0f, 0.0f, kInf, 0},
    {"Division", &FunctionsLibrary::Division, 1.0f, -0.0f, -kInf, 0},
    {"Division", &FunctionsLibrary::Division, -1.0f, 0.0f, -kInf, 0},
    {"Division", &FunctionsLibrary::Division, 0.0f, 0.0f, kNaN, 0},
    {"Division", &FunctionsLibrary::Division, 1.0f, kInf, 0.0f, 0},
    {"Power", &FunctionsLibrary::Power, -2.0f, 2.0f, 4.0f, 0},
    {"Power", &FunctionsLibrary::Power, 2.0f, 0.5f, 1.41421354f, 1},
    {"Power", &FunctionsLibrary::Power, -8.0f, 1.0f / 3.0f, kNaN, 0},
    {"Power", &FunctionsLibrary::Power, 0.0f, -1.0f, kInf, 0},
    {"Power", &FunctionsLibrary::Power, 0.0f, 0.0f, 1.0f, 0},
    {"Power", &FunctionsLibrary::Power, kNaN, 0.0f, 1.0f, 0},
    {"Power", &FunctionsLibrary::Power, 10.0f, 40.0f, kInf, 0},
    {"Power", &FunctionsLibrary::Power, 2.0f, -kInf, 0.0f, 0},
    {"Power", &FunctionsLibrary::Power, 2.0f, kNaN, kNaN, 0},
    {"Average", &FunctionsLibrary::Average, 3.0f, 4.0f, 3.5f, 0},
    {"Average", &FunctionsLibrary::Average, 3.0e38f, 3.0e38f, kInf, 0},
    {"Average", &FunctionsLibrary::Average, kInf, -kInf, kNaN, 0},
    {"Distance", &FunctionsLibrary::Distance, 2.0f, 5.0f, 3.0f, 0},
    {"Distance", &FunctionsLibrary::Distance, 5.0f, 2.0f, 3.0f, 0},
    {"Distance", &FunctionsLibrary::Distance, 1.0f, 1.0f, 0.0f, 0},
    {"Distance", &FunctionsLibrary::Distance, -kInf, 0.0f, kInf, 0},
    {"Module", &FunctionsLibrary::Module, 3.0f, 4.0f, 5.0f, 0},
    {"Module", &FunctionsLibrary::Module, -3.0f, -4.0f, 5.0f, 0},
    {"Module", &FunctionsLibrary::Module, 1.0f, 1.0f, 1.41421354f, 0},
    {"Module", &FunctionsLibrary::Module, 2e19f, 0.0f, kInf, 0},
    {"Module", &FunctionsLibrary::Module, -kInf, 1.0f, kInf, 0},
    {"Min", &FunctionsLibrary::Min, 1.0f, 2.0f, 1.0f, 0},
    {"Min", &FunctionsLibrary::Min, 2.0f, 1.0f, 1.0f, 0},
    {"Min", &FunctionsLibrary::Min, kNaN, 3.0f, 3.0f, 0},
    {"Min", &FunctionsLibrary::Min, 3.0f, kNaN, kNaN, 0},
    {"Min", &FunctionsLibrary::Min, -0.0f, 0.0f, -0.0f, 0},
    {"Min", &FunctionsLibrary::Min, 0.0f, -0.0f, 0.0f, 0},
    {"Min", &FunctionsLibrary::Min, -kInf, kInf, -kInf, 0},
    {"Max", &FunctionsLibrary::Max, 1.0f, 2.0f, 2.0f, 0},
    {"Max", &FunctionsLibrary::Max, 2.0f, 1.0f, 2.0f, 0},
    {"Max", &FunctionsLibrary::Max, kNaN, 1.0f, 1.0f, 0},
    {"Max", &FunctionsLibrary::Max, 1.0f, kNaN, kNaN, 0},
    {"Max", &FunctionsLibrary::Max, -0.0f, 0.0f, -0.0f, 0},
    {"Max", &FunctionsLibrary::Max, 0.0f, -0.0f, 0.0f, 0},
    {"Max", &FunctionsLibrary::Max, -kInf, kInf, kInf, 0},
    {"Equality", &FunctionsLibrary::Equality, 1.0f, 1.0f, 1.0f, 0},
    {"Equality", &FunctionsLibrary::Equality, 0.0f, -0.0f, 1.0f, 0},
    {"Equality", &FunctionsLibrary::Equality, 1.0f, 2.0f, 0.0f, 0},
    {"Equality", &FunctionsLibrary::Equality, kNaN, 1.0f, 1.0f, 0},
    {"Equality", &FunctionsLibrary::Equality, 1.0f, kNaN, 1.0f, 0},
    {"Equality", &FunctionsLibrary::Equality, kNaN, kNaN, 1.0f, 0},
    {"Equality", &FunctionsLibrary::Equality, kInf, kInf, 1.0f, 0},
    {"NotEqual", &FunctionsLibrary::NotEqual, 1.0f, 2.0f, 1.0f, 0},
    {"NotEqual", &FunctionsLibrary::NotEqual, 1.0f, 1.0f, 0.0f, 0},
    {"NotEqual", &FunctionsLibrary::NotEqual, kNaN, 1.0f, 0.0f, 0},
    {"NotEqual", &FunctionsLibrary::NotEqual, kNaN, kNaN, 0.0f, 0},
    {"NotEqual", &FunctionsLibrary::NotEqual, -kInf, kInf, 1.0f, 0},
    {"LowerThan", &FunctionsLibrary::LowerThan, 1.0f, 2.0f, 1.0f, 0},
    {"LowerThan", &FunctionsLibrary::LowerThan, 2.0f, 1.0f, 0.0f, 0},
    {"LowerThan", &FunctionsLibrary::LowerThan, 1.0f, 1.0f, 0.0f, 0},
    {"LowerThan", &FunctionsLibrary::LowerThan, kNaN, 1.0f, 1.0f, 0},
    {"LowerThan", &FunctionsLibrary::LowerThan, 1.0f, kNaN, 1.0f, 0},
    {"LowerThanEqual", &FunctionsLibrary::LowerThanEqual, 1.0f, 1.0f, 1.0f, 0},
    {"LowerThanEqual", &FunctionsLibrary::LowerThanEqual, 2.0f, 1.0f, 0.0f, 0},
    {"LowerThanEqual", &FunctionsLibrary::LowerThanEqual, kNaN, 1.0f, 1.0f, 0},
    {"LowerThanEqual", &FunctionsLibrary::LowerThanEqual, kInf, kNaN, 1.0f, 0},
    {"GreaterThan", &FunctionsLibrary::GreaterThan, 2.0f, 1.0f, 1.0f, 0},
    {"GreaterThan", &FunctionsLibrary::GreaterThan, 1.0f, 1.0f, 0.0f, 0},
    {"GreaterThan", &FunctionsLibrary::GreaterThan, kNaN, 1.0f, 0.0f, 0},
    {"GreaterThan", &FunctionsLibrary::GreaterThan, kInf, kNaN, 0.0f, 0},
    {"GreaterThanEqual", &FunctionsLibrary::GreaterThanEqual, 1.0f, 1.0f, 1.0f, 0},
    {"GreaterThanEqual", &FunctionsLibrary::GreaterThanEqual, 1.0f, 2.0f, 0.0f, 0},
    {"GreaterThanEqual", &FunctionsLibrary::GreaterThanEqual, kNaN, 1.0f, 0.0f, 0},
    {"GreaterThanEqual", &FunctionsLibrary::GreaterThanEqual, kNaN, kNaN, 0.0f, 0},
    {"And", &FunctionsLibrary::And, 2.0f, -3.0f, 1.0f, 0},
    {"And", &FunctionsLibrary::And, 2.0f, 0.0f, 0.0f, 0},
    {"And", &FunctionsLibrary::And, -0.0f, 1.0f, 0.0f, 0},
    {"And", &FunctionsLibrary::And, kNaN, 1.0f, 0.0f, 0},
    {"And", &FunctionsLibrary::And, 1.0f, kNaN, 0.0f, 0},
    {"And", &FunctionsLibrary::And, kInf, -kInf, 1.0f, 0},
    {"Or", &FunctionsLibrary::Or, 0.0f, -0.0f, 0.0f, 0},
    {"Or", &FunctionsLibrary::Or, 0.0f, 0.5f, 1.0f, 0},
    {"Or", &FunctionsLibrary::Or, kNaN, 5.0f, 1.0f, 0},
    {"Or", &FunctionsLibrary::Or, 5.0f, kNaN, 1.0f, 0},
    {"Or", &FunctionsLibrary::Or, kNaN, kNaN, 0.0f, 0},
    {"Or", &FunctionsLibrary::Or, kNaN, 0.0f, 0.0f, 0},
};

// Rules the binary rows fix: Average is the sum halved, so 3e38 + 3e38 overflows to +inf before
// halving. Module is √(a² + b²) formed in float, so 2e19 squared already overflows and
// Module(2e19, 0) is +inf. Division by a signed zero gives an infinity of the combined sign (1 /
// -0 = -inf). Power gives 1 for 0^0 and NaN^0 and NaN for a negative base with a fractional
// exponent, as the C pow does. Sum and Difference give NaN for inf - inf, and Product for 0 × inf.
TEST(FunctionsLibraryTest, BinaryFunctions)
{
    // Min and Max return their first argument on a tie, so Min(-0, 0) is -0 and Min(0, -0) is +0.
    // A NaN first argument yields the second, and a NaN second argument comes through. Equality
    // and both LowerThan forms give 1 when either side is NaN, while NotEqual, GreaterThan and
    // GreaterThanEqual give 0. And and Or treat NaN as false, so Or(NaN, 5) = 1 and And(NaN, 1) =
    // 0.
    for (const BinaryCase& c : kBinaryCases)
        EXPECT_TRUE(IsCloseTo(c.function(c.a, c.b), c.expected, c.ulps)) << c.name << "(" << c.a << ", " << c.b << ")";
}

// Arguments for Normalize and Denormalize: the value, the two bounds and the exact expected
// result.
struct RangeCase
{
    float value;
    float min;
    float max;
    float expected;
};

// Normalize divides (v - min) by (max - min) only when the bounds are ordered and unequal;
// otherwise it returns v - min. So [2, 2], [0, -0] and [2, NaN] all skip the division (5 in [2,
// NaN] → 3), a NaN min still propagates through the subtraction, and a reversed range divides as
// usual: 7 in [4, 2] → 3 / -2 = -1.5.
TEST(FunctionsLibraryTest, NormalizeDividesOnlyByAnOrderedNonZeroWidth)
{
    const RangeCase cases[] = {
        {3.0f, 2.0f, 4.0f, 0.5f},  {5.0f, 2.0f, 2.0f, 3.0f},   // empty range: v - min
        {5.0f, 2.0f, kNaN, 3.0f},                              // NaN bound counts as equal: no division
        {5.0f, kNaN, 2.0f, kNaN},                              // v - NaN
        {1.0f, 0.0f, -0.0f, 1.0f},                             // zeros of both signs are equal
        {0.0f, -1.0f, 1.0f, 0.5f}, {7.0f, 4.0f, 2.0f, -1.5f},  // reversed range
        {kInf, 0.0f, 1.0f, kInf},
    };
    for (const RangeCase& c : cases)
        EXPECT_TRUE(IsCloseTo(FunctionsLibrary::Normalize(c.value, c.min, c.max), c.expected, 0))
            << c.value << " in [" << c.min << ", " << c.max << "]";
}

// The rows fit min + v (max - min) without clamping: 0.5 in [2, 4] → 3 and 2 in [-1, 1] → -1 + 2 ×
// 2 = 3. An empty range returns min, and a NaN value gives NaN.
TEST(FunctionsLibraryTest, DenormalizeMapsTheUnitIntervalOntoTheRange)
{
    const RangeCase cases[] = {
        {0.5f, 2.0f, 4.0f, 3.0f},  {0.0f, 2.0f, 4.0f, 2.0f}, {1.0f, 2.0f, 4.0f, 4.0f},
        {2.0f, -1.0f, 1.0f, 3.0f}, {0.5f, 3.0f, 3.0f, 3.0f}, {kNaN, 0.0f, 1.0f, kNaN},
    };
    for (const RangeCase& c : cases)
        EXPECT_TRUE(IsCloseTo(FunctionsLibrary::Denormalize(c.value, c.min, c.max), c.expected, 0))
            << c.value << " in [" << c.min << ", " << c.max << "]";
}

// Feeds every pair from eight values through eight functions, 512 calls, and each must return
// exactly +0 or 1; SameBits rejects -0 as well as any other value.
TEST(FunctionsLibraryTest, ComparisonsGiveExactlyZeroOrOne)
{
    const Binary comparisons[] = {
        &FunctionsLibrary::Equality,    &FunctionsLibrary::NotEqual,
        &FunctionsLibrary::LowerThan,   &FunctionsLibrary::LowerThanEqual,
        &FunctionsLibrary::GreaterThan, &FunctionsLibrary::GreaterThanEqual,
        &FunctionsLibrary::And,         &FunctionsLibrary::Or,
    };
    // Both zeros, both infinities, ordinary values and NaN, so each function sees ordered, equal
    // and unordered pairs.
    const float values[] = {-kInf, -1.0f, -0.0f, 0.0f, 0.5f, 1.0f, kInf, kNaN};
    for (const Binary comparison : comparisons)
        for (const float a : values)
            for (const float b : values) {
                const float result = comparison(a, b);
                EXPECT_TRUE(MathTests::SameBits(result, 0.0f) || MathTests::SameBits(result, 1.0f));
            }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
