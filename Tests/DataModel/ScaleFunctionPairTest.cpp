/*
 * Checks GetScaleFunctionPair, which fills out-parameters with a function and its inverse for an
 * integer type. One test checks that every pair maps [0, 1] into itself and round-trips on sample
 * points. The other checks that listed types give exactly the expected shared function objects.
 */
#include "DataModel/ScaleFunctionPair.h"

#include "Math/Function.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::DataModel::GetScaleFunctionPair;
using Zephal::Math::IFunction;

TEST(ScaleFunctionPairTest, InverseUndoesTheFunctionForEveryType)
{
    // Every type from -1 to 13 must yield two non-null functions.
    for (int type = -1; type <= 13; ++type) {
        const IFunction* function = nullptr;
        const IFunction* inverse = nullptr;
        GetScaleFunctionPair(type, function, inverse);
        ASSERT_NE(function, nullptr);
        ASSERT_NE(inverse, nullptr);
        for (int i = 0; i <= 20; ++i) {
            // Samples 21 points from 0 to 1 in steps of 0.05.
            const float x = i / 20.0f;
            const float bent = function->Evaluate(x);
            // The function may leave [0, 1] only by small rounding error.
            EXPECT_GE(bent, -1e-6f) << type;
            EXPECT_LE(bent, 1.0f + 1e-5f) << type;
            EXPECT_NEAR(inverse->Evaluate(bent), x, 2e-4f) << "type " << type << " x " << x;
        }
    }
}

TEST(ScaleFunctionPairTest, TableEntries)
{
    struct SCase
    {
        int type;
        IFunction* function;
        IFunction* inverse;
    };
    // Both -1 and 1000 lie outside the listed codes and get the identity pair.
    const SCase cases[] = {
        {0, Zephal::Math::GetNormLog3Function(), Zephal::Math::GetNormExp3Function()},
        {2, Zephal::Math::GetNormLog1Function(), Zephal::Math::GetNormExp1Function()},
        {3, Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction()},
        {4, Zephal::Math::GetSquareRootFunction(), Zephal::Math::GetSquareFunction()},
        {5, Zephal::Math::GetNormLogFunction(), Zephal::Math::GetNormExpFunction()},
        {6, Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction()},
        {7, Zephal::Math::GetNormExpFunction(), Zephal::Math::GetNormLogFunction()},
        {8, Zephal::Math::GetSquareFunction(), Zephal::Math::GetSquareRootFunction()},
        {9, Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction()},
        {12, Zephal::Math::GetNormExp3Function(), Zephal::Math::GetNormLog3Function()},
        {13, Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction()},
        {-1, Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction()},
        {1000, Zephal::Math::GetIdentityFunction(), Zephal::Math::GetIdentityFunction()},
    };
    for (const SCase& c : cases) {
        const IFunction* function = nullptr;
        const IFunction* inverse = nullptr;
        GetScaleFunctionPair(c.type, function, inverse);
        // Compares pointers, not values, so each table entry must be the same shared object the
        // getter returns.
        EXPECT_EQ(function, c.function) << c.type;
        EXPECT_EQ(inverse, c.inverse) << c.type;
        // The same shared objects on every call.
        const IFunction* again = nullptr;
        const IFunction* againInverse = nullptr;
        GetScaleFunctionPair(c.type, again, againInverse);
        EXPECT_EQ(again, function);
        EXPECT_EQ(againInverse, inverse);
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
