#pragma once

#include "Math/FunctionModel.h"

namespace Zephal::DataModel {

// Response-curve types: 0..2 and 5 bend fast (logarithmic), 4 is the square root, 7 exponential,
// 8 the square, 10..12 slow (exponential); 3, 6 and 9 are linear.
enum EResponseCurveType
{
    kResponseCurveLinear = 6,
    kResponseCurveCount = 13,
};

// Stores the function that bends a normalised value for a response-curve type, and its inverse.
// Both are process-wide shared objects: never delete them. Types outside 0..12 give the identity.
void GetScaleFunctionPair(int type, const Math::IFunction*& function, const Math::IFunction*& inverse);

}  // namespace Zephal::DataModel
