/*
 * Maps a response-curve type to a pair of shared functions: one that bends a normalised value and
 * its inverse. The table is mirrored around the linear type 6: entry i and entry 12 - i hold the
 * same two functions in swapped roles, e.g. 0 is {NormLog3, NormExp3} and 12 is {NormExp3,
 * NormLog3}.
 */
#include "DataModel/ScaleFunctionPair.h"

#include "Math/Function.h"

namespace Zephal::DataModel {

namespace {

using Getter = Math::IFunction* (*)();

// Two getters rather than two function objects; each lookup calls them to fetch the functions.
struct CScalePair
{
    Getter function;
    Getter inverse;
};

// Indexed by type, so the order of the entries is the meaning of each type value.
constexpr CScalePair kPairs[kResponseCurveCount] = {
    {&Math::GetNormLog3Function, &Math::GetNormExp3Function}, {&Math::GetNormLog2Function, &Math::GetNormExp2Function},
    {&Math::GetNormLog1Function, &Math::GetNormExp1Function}, {&Math::GetIdentityFunction, &Math::GetIdentityFunction},
    {&Math::GetSquareRootFunction, &Math::GetSquareFunction}, {&Math::GetNormLogFunction, &Math::GetNormExpFunction},
    {&Math::GetIdentityFunction, &Math::GetIdentityFunction}, {&Math::GetNormExpFunction, &Math::GetNormLogFunction},
    {&Math::GetSquareFunction, &Math::GetSquareRootFunction}, {&Math::GetIdentityFunction, &Math::GetIdentityFunction},
    {&Math::GetNormExp1Function, &Math::GetNormLog1Function}, {&Math::GetNormExp2Function, &Math::GetNormLog2Function},
    {&Math::GetNormExp3Function, &Math::GetNormLog3Function},
};

}  // namespace

void GetScaleFunctionPair(int type, const Math::IFunction*& function, const Math::IFunction*& inverse)
{
    // Out-of-range types fall back to the linear entry, e.g. type 13 or -1 gives the identity as
    // both the function and its inverse.
    if (type < 0 || type >= kResponseCurveCount)
        type = kResponseCurveLinear;
    function = kPairs[type].function();
    inverse = kPairs[type].inverse();
}

}  // namespace Zephal::DataModel
