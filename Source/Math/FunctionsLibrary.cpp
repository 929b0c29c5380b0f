#include "Math/FunctionsLibrary.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Zephal::Math::FunctionsLibrary {

namespace {

// The comparisons of the library, written out so that an unordered pair counts as lower and
// equal: they must not depend on how the compiler happens to branch on a NaN.
bool IsLower(float a, float b)
{
    return !(a >= b);
}

bool IsLowerOrEqual(float a, float b)
{
    return !(a > b);
}

bool IsEqual(float a, float b)
{
    return !(a < b) && !(a > b);
}

bool IsGreater(float a, float b)
{
    return a > b;
}

bool IsGreaterOrEqual(float a, float b)
{
    return a >= b;
}

// True for a number other than zero; a NaN counts as equal to zero.
bool IsTrue(float x)
{
    return !IsEqual(x, 0.0f);
}

float FromBool(bool value)
{
    return value ? 1.0f : 0.0f;
}

constexpr std::uint32_t kSignBit = 0x80000000u;

}  // namespace

float Identity(float x)
{
    return x;
}

float Negate(float x)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) ^ kSignBit);
}

float Square(float x)
{
    return x * x;
}

float SquareRoot(float x)
{
    // An ordinary IEEE test here: negative numbers and -0 give +0, a NaN passes through.
    if (x <= 0.0f)
        return 0.0f;
    return std::sqrt(x);
}

float Exp(float x)
{
    return std::exp(x);
}

float Log(float x)
{
    return std::log(x);
}

float NormExp(float x)
{
    return std::exp(x * std::log(2.0f)) - 1.0f;
}

float NormLog(float x)
{
    return std::log(x + 1.0f) / std::log(2.0f);
}

float NormExp1(float x)
{
    return (std::exp(x * std::log(11.0f)) - 1.0f) * 0.1f;
}

float NormLog1(float x)
{
    return std::log(10.0f * x + 1.0f) / std::log(11.0f);
}

float NormExp2(float x)
{
    return (std::exp(x * std::log(101.0f)) - 1.0f) * 0.01f;
}

float NormLog2(float x)
{
    return std::log(100.0f * x + 1.0f) / std::log(101.0f);
}

float NormExp3(float x)
{
    return (std::exp(x * std::log(1001.0f)) - 1.0f) * 0.001f;
}

float NormLog3(float x)
{
    return std::log(1000.0f * x + 1.0f) / std::log(1001.0f);
}

float TodB(float x)
{
    return static_cast<float>(20.0 * std::log10(static_cast<double>(x)));
}

float FromdB(float x)
{
    return std::pow(10.0f, 0.05f * x);
}

float Not(float x)
{
    return FromBool(!IsTrue(x));
}

float Cos(float x)
{
    return std::cos(x);
}

float Sin(float x)
{
    return std::sin(x);
}

float Tan(float x)
{
    return std::tan(x);
}

float Cosh(float x)
{
    return std::cosh(x);
}

float Sinh(float x)
{
    return std::sinh(x);
}

float Tanh(float x)
{
    return std::tanh(x);
}

float Floor(float x)
{
    return std::floor(x);
}

float Ceil(float x)
{
    return std::ceil(x);
}

float Round(float x)
{
    // Halves round away from zero through a 32-bit integer. A NaN, an infinity or a value
    // whose rounded result does not fit in 32 bits is returned unchanged: at that magnitude
    // every float is already a whole number.
    const double shifted = x > 0.0f ? static_cast<double>(x) + 0.5 : static_cast<double>(x) - 0.5;
    if (!(shifted > -2147483649.0 && shifted < 2147483648.0))
        return x;
    return static_cast<float>(static_cast<std::int32_t>(shifted));
}

float Abs(float x)
{
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(x) & ~kSignBit);
}

float X(float a, float)
{
    return a;
}

float Y(float, float b)
{
    return b;
}

float Division(float a, float b)
{
    return a / b;
}

float Power(float a, float b)
{
    return std::pow(a, b);
}

float Distance(float a, float b)
{
    return Abs(a - b);
}

float Module(float a, float b)
{
    return std::sqrt(b * b + a * a);
}

float Equality(float a, float b)
{
    return FromBool(IsEqual(a, b));
}

float NotEqual(float a, float b)
{
    return FromBool(!IsEqual(a, b));
}

float LowerThan(float a, float b)
{
    return FromBool(IsLower(a, b));
}

float LowerThanEqual(float a, float b)
{
    return FromBool(IsLowerOrEqual(a, b));
}

float GreaterThan(float a, float b)
{
    return FromBool(IsGreater(a, b));
}

float GreaterThanEqual(float a, float b)
{
    return FromBool(IsGreaterOrEqual(a, b));
}

float And(float a, float b)
{
    return FromBool(IsTrue(a) && IsTrue(b));
}

float Or(float a, float b)
{
    return FromBool(IsTrue(a) || IsTrue(b));
}

float Normalize(float value, float min, float max)
{
    if (IsEqual(max, min))
        return value - min;
    return (value - min) / (max - min);
}

float Denormalize(float t, float min, float max)
{
    return (max - min) * t + min;
}

}  // namespace Zephal::Math::FunctionsLibrary
