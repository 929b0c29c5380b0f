/*
 * Checks the function-valued TValue: an unset value holds its own instance that acts as identity
 * (unary) or average (binary), not the shared global one. Every Set stores a new clone, destroys
 * the previous clone and raises the value-changed event, even when the same source is set again.
 * CTrackedFunction's live count shows clones being made and destroyed, and a CCounter bound
 * through a TCommand counts the notifications.
 */
#include "Math/FunctionValue.h"
#include "Core/Command.h"
#include "Math/BinaryFunction.h"
#include "Math/Function.h"

#include "support/TrackedFunction.h"

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::CTrackedFunction;
using Zephal::Core::TValue;

struct CCounter
{
    int count = 0;
    void Count() { ++count; }
};

TEST(FunctionValueTest, StartsAsAnOwnedIdentityOrAverage)
{
    const TValue<const IFunction&> function;
    EXPECT_NE(&function.Get(), GetIdentityFunction());
    EXPECT_EQ(function.Get().Evaluate(2.5f), 2.5f);
    const TValue<const IBinaryFunction&> binary;
    EXPECT_NE(&binary.Get(), GetAverageFunction());
    EXPECT_EQ(binary.Get().Evaluate(1.0f, 2.0f), 1.5f);
}

TEST(FunctionValueTest, EverySetStoresAFreshCloneAndNotifies)
{
    const int before = CTrackedFunction::Alive();
    CCounter counter;
    Zephal::Core::TCommand<CCounter> listener(&counter, &CCounter::Count);
    {
        const CTrackedFunction source(1.0f);
        TValue<const IFunction&> value(source);
        value.GetValueChangedEvent().AddListener(&listener);
        EXPECT_NE(&value.Get(), &source);
        // The source plus the clone made by the constructor.
        EXPECT_EQ(CTrackedFunction::Alive(), before + 2);
        value.Set(source);
        value.Set(source);  // the same function again still notifies
        EXPECT_EQ(counter.count, 2);
        EXPECT_EQ(CTrackedFunction::Alive(), before + 2);  // the previous clone was destroyed
        value.Set(*GetSquareFunction());
        // Only the source is still tracked, because the new clone is of the square function.
        EXPECT_EQ(CTrackedFunction::Alive(), before + 1);
        EXPECT_NE(&value.Get(), GetSquareFunction());
        EXPECT_EQ(value.Get().Evaluate(3.0f), 9.0f);
        EXPECT_EQ(counter.count, 3);
    }
    EXPECT_EQ(CTrackedFunction::Alive(), before);
    // The global square function outlives the value, so Set cloned it rather than taking it over.
    EXPECT_EQ(GetSquareFunction()->Evaluate(3.0f), 9.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
