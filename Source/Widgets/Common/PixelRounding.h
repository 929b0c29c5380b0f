#pragma once

#include "GUI/LayoutArithmetic.h"

#include <cstdint>

// Pixel arithmetic of the image controls over numbers from skins: 64-bit intermediates and results
// kept in the int range (the layout's saturating arithmetic), so that no sum and no float-to-int
// conversion is undefined; NaN gives 0.
namespace Zephal::DataModel::GUIWidgets {

// trunc(double(product) + 0.5), the rounding of drawn lengths (a half goes up for products >= 0).
inline int RoundHalfUp(float product)
{
    return Layout::Arithmetic::Truncate(double(product) + 0.5);
}

// trunc(product + 0.5f), the same rounding done in single precision, for frames and handles.
inline int RoundHalfUpSingle(float product)
{
    return Layout::Arithmetic::Truncate(double(product + 0.5f));
}

inline int ClampToInt(std::int64_t value)
{
    return Layout::Arithmetic::Saturate(value);
}

inline int SaturatingAdd(int a, int b)
{
    return ClampToInt(std::int64_t(a) + b);
}

inline int SaturatingSub(int a, int b)
{
    return ClampToInt(std::int64_t(a) - b);
}

// a x b / c with a 64-bit product; c must not be 0.
inline int ScaleDivide(int a, int b, int c)
{
    return ClampToInt(std::int64_t(a) * b / c);
}

}  // namespace Zephal::DataModel::GUIWidgets
