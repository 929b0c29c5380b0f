// One formula evaluated by a formula object of ours and by muparser, on the same values, side by
// side; and what compiling the formula costs each.
#include "Math/BinaryFunctionsCombination.h"
#include "Math/FormulaBuilders.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The formula compared, the same with its power written as a product (the cost of everything
// but the power function), and the same with a parameter k, which a compiled formula reads anew
// at every evaluation.
constexpr const char* kFormulas[] = {"(a^2/sin(2*pi/b))-a/2", "(a*a/sin(2*pi/b))-a/2", "(a^2/sin(2*pi/b))-a/2*k"};
constexpr float kParameter = 0.5f;
constexpr std::size_t kValueCount = 1024;

struct SInputs
{
    std::vector<float> a;
    std::vector<float> b;
};

// a in [-10, 10), b in [3, 50): 2*pi/b stays away from the zeros of the sine.
const SInputs& Inputs()
{
    static const SInputs inputs = [] {
        SInputs made;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            made.a.push_back(-10.0f + 20.0f * static_cast<float>(i) / kValueCount);
            made.b.push_back(3.0f + 47.0f * static_cast<float>((i * 389) % kValueCount) / kValueCount);
        }
        return made;
    }();
    return inputs;
}

std::unique_ptr<Zephal::Math::TIParametrizedFunction<Zephal::Math::IBinaryFunction>> BuildOurs(const char* formula)
{
    std::unique_ptr<Zephal::Math::TIParametrizedFunction<Zephal::Math::IBinaryFunction>> ours(
        CreateParametrizedBinaryFunctionFromFormula(formula, "a", "b"));
    ours->SetConstantParameter("k", kParameter);
    return ours;
}

// muparser's pi is "_pi"; the formula language's is "pi".
void SetUpMuparser(mu::Parser& parser, const char* formula, double& a, double& b)
{
    static double k = kParameter;
    parser.DefineConst("pi", 3.14159265358979323846);
    parser.DefineVar("k", &k);
    parser.DefineVar("a", &a);
    parser.DefineVar("b", &b);
    parser.SetExpr(formula);
}

// Both must compute the same thing before their speeds mean anything.
void CheckAgreement(const char* formula)
{
    auto ours = BuildOurs(formula);
    double a = 0.0;
    double b = 0.0;
    mu::Parser parser;
    SetUpMuparser(parser, formula, a, b);
    for (std::size_t i = 0; i < kValueCount; ++i) {
        a = Inputs().a[i];
        b = Inputs().b[i];
        const double expected = parser.Eval();
        const double actual = ours->GetFunction()->Evaluate(Inputs().a[i], Inputs().b[i]);
        if (std::fabs(actual - expected) > 1e-4 * std::fmax(1.0, std::fabs(expected))) {
            std::fprintf(stderr, "%s differs at a=%g b=%g: %g against %g\n", formula, a, b, actual, expected);
            std::abort();
        }
    }
}

const char* FormulaOf(benchmark::State& state)
{
    const char* formula = kFormulas[state.range(0)];
    state.SetLabel(formula);
    CheckAgreement(formula);
    return formula;
}

void BM_FormulaEvaluate_Ours(benchmark::State& state)
{
    auto ours = BuildOurs(FormulaOf(state));
    const Zephal::Math::IBinaryFunction& surface = *ours->GetFunction();
    const SInputs& inputs = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < kValueCount; ++i)
            sum += surface.Evaluate(inputs.a[i], inputs.b[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValueCount);
}
BENCHMARK(BM_FormulaEvaluate_Ours)->Arg(0)->Arg(1)->Arg(2);

// The same formula object walked node by node, as it is evaluated when it carries no compiled
// program (a copy made by the copy constructor): what the compiled program saves.
void BM_FormulaEvaluate_OursTreeWalk(benchmark::State& state)
{
    auto ours = BuildOurs(FormulaOf(state));
    const Zephal::Math::CBinaryFunctionsCombination walk(
        dynamic_cast<const Zephal::Math::CBinaryFunctionsCombination&>(*ours->GetFunction()));
    const Zephal::Math::IBinaryFunction& surface = walk;
    const SInputs& inputs = Inputs();
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < kValueCount; ++i)
            sum += surface.Evaluate(inputs.a[i], inputs.b[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValueCount);
}
BENCHMARK(BM_FormulaEvaluate_OursTreeWalk)->Arg(0)->Arg(1)->Arg(2);

void BM_FormulaEvaluate_Muparser(benchmark::State& state)
{
    const char* formula = FormulaOf(state);
    double a = 0.0;
    double b = 0.0;
    mu::Parser parser;
    SetUpMuparser(parser, formula, a, b);
    const SInputs& inputs = Inputs();
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            a = inputs.a[i];
            b = inputs.b[i];
            sum += parser.Eval();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValueCount);
}
BENCHMARK(BM_FormulaEvaluate_Muparser)->Arg(0)->Arg(1)->Arg(2);

void BM_FormulaCompile_Ours(benchmark::State& state)
{
    for (auto _ : state) {
        auto ours = BuildOurs(kFormulas[0]);
        benchmark::DoNotOptimize(ours.get());
    }
}
BENCHMARK(BM_FormulaCompile_Ours);

void BM_FormulaCompile_Muparser(benchmark::State& state)
{
    double a = 1.0;
    double b = 4.0;
    for (auto _ : state) {
        mu::Parser parser;
        SetUpMuparser(parser, kFormulas[0], a, b);
        // muparser compiles on its first evaluation.
        benchmark::DoNotOptimize(parser.Eval());
    }
}
BENCHMARK(BM_FormulaCompile_Muparser);

}  // namespace
