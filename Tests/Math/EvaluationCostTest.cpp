#include "Math/EvaluationCost.h"
#include "Math/Constant.h"
#include "Math/FormulaBuilders.h"
#include "Math/LUTFunction.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Zephal::Math;

namespace {
namespace ZEPHAL_UNITY_ID {

constexpr std::uint64_t kNoLimit = ~std::uint64_t(0);

using ParametrizedFunctionPtr = std::unique_ptr<TIParametrizedFunction<IFunction>>;
using ParametrizedSurfacePtr = std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>;
using ParametrizedConstantPtr = std::unique_ptr<TIParametrizedFunction<IConstant>>;

ParametrizedFunctionPtr Curve(const char* formula)
{
    ParametrizedFunctionPtr curve(CreateParametrizedFunctionFromFormula(formula, "x"));
    EXPECT_NE(curve, nullptr) << formula;
    return curve;
}

// Every node counts one: the operators, their operands and the functions that combine them.
TEST(EvaluationCost, CountsEveryNodeOfAFormula)
{
    const struct
    {
        const char* formula;
        std::uint64_t operations;
        std::uint64_t depth;
    } cases[] = {
        {"x", 1, 1},
        {"x*y", 4, 2},       // the combination, x, y and the product
        {"sin(x*y)", 6, 3},  // and the composition with sin
        {"(x*y+x*y)+(x*y+x*y)", 22, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        ParametrizedSurfacePtr surface(CreateParametrizedBinaryFunctionFromFormula(c.formula, "x", "y"));
        ASSERT_NE(surface, nullptr);
        const CEvaluationCost cost = MeasureEvaluationCost(*surface->GetFunction(), kNoLimit);
        EXPECT_EQ(cost.operations, c.operations);
        EXPECT_EQ(cost.depth, c.depth);
    }
    EXPECT_EQ(MeasureEvaluationCost(CConstant(2.0f), kNoLimit).operations, 1u);
    LinearLUTFunction table;
    EXPECT_EQ(MeasureEvaluationCost(table, kNoLimit).operations, 1u);
}

// What a parameter is bound to counts at every place the parameter stands, as a copy of the
// formula would copy it there: a formula calling one twice weighs it twice, and a chain of such
// formulas doubles at every step.
TEST(EvaluationCost, CountsBoundParametersWhereverTheyStand)
{
    ParametrizedFunctionPtr inner = Curve("x+x");
    const std::uint64_t innerCost = MeasureEvaluationCost(*inner->GetFunction(), kNoLimit).operations;
    ParametrizedFunctionPtr outer = Curve("c(c(x))");
    const std::uint64_t unbound = MeasureEvaluationCost(*outer->GetFunction(), kNoLimit).operations;
    ASSERT_TRUE(outer->SetFunctionParameter("c", *inner->GetFunction()));
    const CEvaluationCost bound = MeasureEvaluationCost(*outer->GetFunction(), kNoLimit);
    // Each proxy's default (the identity) gives way to the bound curve.
    EXPECT_EQ(bound.operations, unbound + 2 * (innerCost - 1));
    EXPECT_EQ(MeasureEvaluationCost(*std::unique_ptr<IFunction>(outer->GetFunction()->Clone()), kNoLimit).operations,
              bound.operations);

    ParametrizedConstantPtr constant(CreateParametrizedConstantFromFormula("c(1) + c(2) + a"));
    ASSERT_NE(constant, nullptr);
    const std::uint64_t before = MeasureEvaluationCost(*constant->GetFunction(), kNoLimit).operations;
    ASSERT_TRUE(constant->SetFunctionParameter("c", *outer->GetFunction()));
    EXPECT_EQ(MeasureEvaluationCost(*constant->GetFunction(), kNoLimit).operations,
              before + 2 * (bound.operations - 1));
}

// Weighing stops past the limit, so an object too large to evaluate is not walked whole either.
TEST(EvaluationCost, StopsPastTheLimit)
{
    ParametrizedFunctionPtr curve = Curve("x*x*x*x*x*x*x*x");
    const std::uint64_t whole = MeasureEvaluationCost(*curve->GetFunction(), kNoLimit).operations;
    EXPECT_EQ(MeasureEvaluationCost(*curve->GetFunction(), whole).operations, whole);
    EXPECT_EQ(MeasureEvaluationCost(*curve->GetFunction(), 5).operations, 6u);
    EXPECT_EQ(MeasureEvaluationCost(*curve->GetFunction(), 0).operations, 1u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
