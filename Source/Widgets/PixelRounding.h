#pragma once

#include <climits>
#include <cmath>

namespace Zephal::DataModel::GUIWidgets {

// trunc(double(product) + 0.5), the rounding of drawn lengths and frames (a half goes up for
// non-negative products). Skins can make the product huge or not a number: the result then
// saturates at the int range, and NaN gives 0, so that no conversion is undefined.
inline int RoundHalfUp(float product)
{
    const double sum = double(product) + 0.5;
    if (std::isnan(sum))
        return 0;
    if (sum >= double(INT_MAX))
        return INT_MAX;
    if (sum <= double(INT_MIN))
        return INT_MIN;
    return int(sum);
}

// The same rounding done in single precision (trunc(product + 0.5f)), for frames and handles.
inline int RoundHalfUpSingle(float product)
{
    const float sum = product + 0.5f;
    if (std::isnan(sum))
        return 0;
    if (sum >= 2147483520.0f)
        return INT_MAX;
    if (sum <= -2147483520.0f)
        return INT_MIN;
    return int(sum);
}

// a * b / c with a 64-bit product and the result kept in the int range; c must not be 0.
inline int ScaleDivide(int a, int b, int c)
{
    const long long result = static_cast<long long>(a) * b / c;
    return result > INT_MAX ? INT_MAX : result < INT_MIN ? INT_MIN : int(result);
}

// A 64-bit intermediate result brought back into the int range.
inline int ClampToInt(long long value)
{
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

// a + b kept in the int range.
inline int SaturatingAdd(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : int(sum);
}

// a - b kept in the int range.
inline int SaturatingSub(int a, int b)
{
    const long long difference = static_cast<long long>(a) - b;
    return difference > INT_MAX ? INT_MAX : difference < INT_MIN ? INT_MIN : int(difference);
}

}  // namespace Zephal::DataModel::GUIWidgets
