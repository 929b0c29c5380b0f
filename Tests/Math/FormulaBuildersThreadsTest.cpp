#include "Math/FormulaBuilders.h"
#include "Math/Function.h"
#include "support/ThreadsAtOnce.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace Zephal::Math;

namespace {
namespace ZEPHAL_UNITY_ID {

// Compilations on different threads share nothing but the library's shared instances, which
// each one clones; the first use of those may happen on any of the threads.
TEST(FormulaBuildersThreads, CompilationsOnManyThreadsAgree)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::atomic<int> failures{0};
    ZephalTest::RunOnThreadsAtOnce(kThreads, [&](int t) {
        for (int round = 0; round < kRounds; ++round) {
            std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
                CreateParametrizedBinaryFunctionFromFormula("(a^2/sin(2*pi/b))-a/2 + k * f(a)", "a", "b"));
            std::unique_ptr<IFunction> function(CreateFunctionFromFormula("max(x, -x) * 2", "x"));
            std::unique_ptr<IConstant> broken(CreateConstantFromFormula("1 + (2"));
            if (!surface || !function || broken) {
                ++failures;
                continue;
            }
            surface->SetConstantParameter("k", static_cast<float>(t));
            if (surface->GetFunction()->Evaluate(3.0f, 4.0f) != 7.5f + 3.0f * static_cast<float>(t) ||
                function->Evaluate(-1.5f) != 3.0f)
                ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
}

// A compiled formula keeps its whole evaluation state on the caller's stack: any number of
// threads may evaluate one formula at once, and each sees the values of the tree.
TEST(FormulaBuildersThreads, OneCompiledFormulaEvaluatesOnManyThreadsAtOnce)
{
    constexpr int kThreads = 4;
    constexpr int kValues = 2000;
    std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> surface(
        CreateParametrizedBinaryFunctionFromFormula("(a^2/sin(2*pi/b))-a/2 + k * f(a) + g(a, b)", "a", "b"));
    ASSERT_NE(surface, nullptr);
    surface->SetConstantParameter("k", 0.5f);
    surface->SetFunctionParameter("f", *GetSinFunction());
    const IBinaryFunction& formula = *surface->GetFunction();
    std::vector<float> expected;
    for (int i = 0; i < kValues; ++i)
        expected.push_back(formula.Evaluate(static_cast<float>(i) * 0.01f, 3.0f + static_cast<float>(i) * 0.02f));

    std::atomic<int> failures{0};
    ZephalTest::RunOnThreadsAtOnce(kThreads, [&](int) {
        for (int i = 0; i < kValues; ++i) {
            const float value = formula.Evaluate(static_cast<float>(i) * 0.01f, 3.0f + static_cast<float>(i) * 0.02f);
            if (!(value == expected[static_cast<std::size_t>(i)]))
                ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
