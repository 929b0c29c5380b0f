#pragma once

// The scalar functions on which every built-in math object rests. All take and return
// single-precision floats, keep no state and report no errors: out-of-domain arguments give
// the IEEE results (infinities, NaN).
//
// Comparisons (the six comparison functions, Min, Max, and the tests against 0 in Not, And, Or
// and Normalize) treat an unordered pair (a NaN on either side) as lower and equal at the same
// time, never as greater.
namespace Zephal::Math::FunctionsLibrary {

// One argument.
float Identity(float x);
float Negate(float x);
float Square(float x);
float SquareRoot(float x);
float Exp(float x);
float Log(float x);
float NormExp(float x);
float NormLog(float x);
float NormExp1(float x);
float NormLog1(float x);
float NormExp2(float x);
float NormLog2(float x);
float NormExp3(float x);
float NormLog3(float x);
float TodB(float x);
float FromdB(float x);
float Not(float x);
float Cos(float x);
float Sin(float x);
float Tan(float x);
float Cosh(float x);
float Sinh(float x);
float Tanh(float x);
float Floor(float x);
float Ceil(float x);
float Round(float x);
float Abs(float x);

// Two arguments.
float X(float a, float b);
float Y(float a, float b);
float Division(float a, float b);
float Power(float a, float b);
float Distance(float a, float b);
float Module(float a, float b);
// Defined here, so that a loop applying one of them to many points inlines it.
inline float Sum(float a, float b)
{
    return a + b;
}
inline float Difference(float a, float b)
{
    return a - b;
}
inline float Product(float a, float b)
{
    return a * b;
}
inline float Average(float a, float b)
{
    return (a + b) * 0.5f;
}
inline float Min(float a, float b)
{
    return b >= a ? a : b;
}
inline float Max(float a, float b)
{
    return a >= b ? a : b;
}
float Equality(float a, float b);
float NotEqual(float a, float b);
float LowerThan(float a, float b);
float LowerThanEqual(float a, float b);
float GreaterThan(float a, float b);
float GreaterThanEqual(float a, float b);
float And(float a, float b);
float Or(float a, float b);

// Mapping between a range [min, max] and [0, 1].
float Normalize(float value, float min, float max);
float Denormalize(float t, float min, float max);

}  // namespace Zephal::Math::FunctionsLibrary
