// Formulas of several kinds evaluated by formula objects of ours and by muparser, on the same
// values, side by side; and what compiling each formula costs both. formula_table.py runs the
// two sides interleaved and prints their ratios.
#include "Math/FormulaBuilders.h"
#include "Math/FormulaParser.h"
#include "Math/support/TreeWalk.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// One formula of a and b in both languages. The parameters k1 to k5 are set once; a compiled
// formula of ours reads them anew at every evaluation.
struct SFormula
{
    const char* kind;
    const char* ours;
    const char* muparser;
};

constexpr SFormula kFormulas[] = {
    {"sine", "(a^2/sin(2*pi/b))-a/2", "(a^2/sin(2*pi/b))-a/2"},
    {"sine, product", "(a*a/sin(2*pi/b))-a/2", "(a*a/sin(2*pi/b))-a/2"},
    {"sine, parameter", "(a^2/sin(2*pi/b))-a/2*k1", "(a^2/sin(2*pi/b))-a/2*k1"},
    {"arithmetic", "a*b + a/b - 3*a + b*0.5 - 1", "a*b + a/b - 3*a + b*0.5 - 1"},
    {"root", "sqrt(a*a+b*b)", "sqrt(a*a+b*b)"},
    {"powers", "a^3 - b^0.5 + (a*b)^2", "a^3 - b^0.5 + (a*b)^2"},
    {"comparisons", "max(a, b) * (a > b) + min(a, 2*b) - (a <= 1 && b > 4)",
     "max(a, b) * (a > b) + min(a, 2*b) - (a <= 1 && b > 4)"},
    {"exp and trigonometry", "exp(-b/10) * sin(a) + cos(a*b) - tanh(a/b)",
     "exp(-b/10) * sin(a) + cos(a*b) - tanh(a/b)"},
    {"nested parentheses", "((a+1)*((b-2)/(a+3)) - ((a*b)+(b/(1+a*a))))*(2-(a-(b-(a-1))))",
     "((a+1)*((b-2)/(a+3)) - ((a*b)+(b/(1+a*a))))*(2-(a-(b-(a-1))))"},
    {"parameters", "k1*a + k2*b + k3*a*b + k4 - k5*a*a", "k1*a + k2*b + k3*a*b + k4 - k5*a*a"},
};
constexpr int kFormulaCount = static_cast<int>(sizeof kFormulas / sizeof kFormulas[0]);
constexpr const char* kParameterNames[] = {"k1", "k2", "k3", "k4", "k5"};
constexpr double kParameterValues[] = {0.5, -1.25, 0.75, 3.0, 0.125};
constexpr std::size_t kValueCount = 1024;

struct SInputs
{
    std::vector<float> a;
    std::vector<float> b;
};

// a in [-10, 10), b in [3, 50): 2*pi/b stays away from the zeros of the sine.
SInputs MakeInputs()
{
    SInputs made;
    for (std::size_t i = 0; i < kValueCount; ++i) {
        made.a.push_back(-10.0f + 20.0f * static_cast<float>(i) / kValueCount);
        made.b.push_back(3.0f + 47.0f * static_cast<float>((i * 389) % kValueCount) / kValueCount);
    }
    return made;
}

using COurs = std::unique_ptr<Zephal::Math::TIParametrizedFunction<Zephal::Math::IBinaryFunction>>;

COurs BuildOurs(const char* formula)
{
    COurs ours(CreateParametrizedBinaryFunctionFromFormula(formula, "a", "b"));
    if (ours == nullptr) {
        std::fprintf(stderr, "%s does not compile\n", formula);
        std::abort();
    }
    for (std::size_t i = 0; i < std::size(kParameterNames); ++i)
        ours->SetConstantParameter(kParameterNames[i], static_cast<float>(kParameterValues[i]));
    return ours;
}

// muparser keeps the addresses of its variables: the parameters live beside the parser.
struct SMuparser
{
    mu::Parser parser;
    double a = 0.0;
    double b = 0.0;
    double parameters[std::size(kParameterNames)] = {};
};

// muparser's pi is "_pi"; the formula language's is "pi".
void SetUpMuparser(SMuparser& mu, const char* formula)
{
    mu.parser.DefineConst("pi", 3.14159265358979323846);
    for (std::size_t i = 0; i < std::size(kParameterNames); ++i) {
        mu.parameters[i] = kParameterValues[i];
        mu.parser.DefineVar(kParameterNames[i], &mu.parameters[i]);
    }
    mu.parser.DefineVar("a", &mu.a);
    mu.parser.DefineVar("b", &mu.b);
    mu.parser.SetExpr(formula);
}

// Both must compute the same thing before their speeds mean anything.
void CheckAgreement(const SFormula& formula, const SInputs& inputs)
{
    COurs ours = BuildOurs(formula.ours);
    SMuparser mu;
    SetUpMuparser(mu, formula.muparser);
    for (std::size_t i = 0; i < kValueCount; ++i) {
        mu.a = inputs.a[i];
        mu.b = inputs.b[i];
        const double expected = mu.parser.Eval();
        const double actual = ours->GetFunction()->Evaluate(inputs.a[i], inputs.b[i]);
        if (std::fabs(actual - expected) > 1e-3 * std::fmax(1.0, std::fabs(expected))) {
            std::fprintf(stderr, "%s differs at a=%g b=%g: %g against %g\n", formula.ours, mu.a, mu.b, actual,
                         expected);
            std::abort();
        }
    }
}

const SFormula& FormulaOf(benchmark::State& state, const SInputs& inputs)
{
    const SFormula& formula = kFormulas[state.range(0)];
    state.SetLabel(formula.kind);
    CheckAgreement(formula, inputs);
    return formula;
}

template <class Function>
void EvaluateAll(benchmark::State& state, const Function& surface, const SInputs& inputs)
{
    for (auto _ : state) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < kValueCount; ++i)
            sum += surface.Evaluate(inputs.a[i], inputs.b[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValueCount);
}

void BM_FormulaEvaluate_Ours(benchmark::State& state)
{
    const SInputs inputs = MakeInputs();
    COurs ours = BuildOurs(FormulaOf(state, inputs).ours);
    EvaluateAll(state, *ours->GetFunction(), inputs);
}
BENCHMARK(BM_FormulaEvaluate_Ours)->DenseRange(0, kFormulaCount - 1);

// The same formula object walked node by node, as it is evaluated when it carries no compiled
// program: what the compiled program saves.
void BM_FormulaEvaluate_OursTreeWalk(benchmark::State& state)
{
    const SInputs inputs = MakeInputs();
    COurs ours = BuildOurs(FormulaOf(state, inputs).ours);
    const std::unique_ptr<Zephal::Math::IBinaryFunction> walk = MathTests::TreeWalkOf(*ours->GetFunction());
    EvaluateAll(state, *walk, inputs);
}
BENCHMARK(BM_FormulaEvaluate_OursTreeWalk)->DenseRange(0, kFormulaCount - 1);

void BM_FormulaEvaluate_Muparser(benchmark::State& state)
{
    const SInputs inputs = MakeInputs();
    SMuparser mu;
    SetUpMuparser(mu, FormulaOf(state, inputs).muparser);
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            mu.a = inputs.a[i];
            mu.b = inputs.b[i];
            sum += mu.parser.Eval();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kValueCount);
}
BENCHMARK(BM_FormulaEvaluate_Muparser)->DenseRange(0, kFormulaCount - 1);

// From text to an object that evaluates: parse, build, compile the program, set parameters.
void BM_FormulaCompile_Ours(benchmark::State& state)
{
    const SFormula& formula = kFormulas[state.range(0)];
    state.SetLabel(formula.kind);
    for (auto _ : state) {
        COurs ours = BuildOurs(formula.ours);
        benchmark::DoNotOptimize(ours.get());
    }
}
BENCHMARK(BM_FormulaCompile_Ours)->DenseRange(0, kFormulaCount - 1);

// The parse alone: lexer, parser and the copy of the syntax tree.
void BM_FormulaCompile_OursParseOnly(benchmark::State& state)
{
    const SFormula& formula = kFormulas[state.range(0)];
    state.SetLabel(formula.kind);
    for (auto _ : state) {
        Zephal::Math::CFormulaParser parser;
        benchmark::DoNotOptimize(parser.Parse(formula.ours));
    }
}
BENCHMARK(BM_FormulaCompile_OursParseOnly)->DenseRange(0, kFormulaCount - 1);

// A new muparser object for each formula, as every formula object of ours is new.
void BM_FormulaCompile_Muparser(benchmark::State& state)
{
    const SFormula& formula = kFormulas[state.range(0)];
    state.SetLabel(formula.kind);
    for (auto _ : state) {
        SMuparser mu;
        SetUpMuparser(mu, formula.muparser);
        // muparser compiles on its first evaluation.
        benchmark::DoNotOptimize(mu.parser.Eval());
    }
}
BENCHMARK(BM_FormulaCompile_Muparser)->DenseRange(0, kFormulaCount - 1);

// One muparser object given one formula after the other: its parse alone.
void BM_FormulaCompile_MuparserReused(benchmark::State& state)
{
    const SFormula& formula = kFormulas[state.range(0)];
    state.SetLabel(formula.kind);
    SMuparser mu;
    SetUpMuparser(mu, formula.muparser);
    for (auto _ : state) {
        mu.parser.SetExpr(formula.muparser);
        benchmark::DoNotOptimize(mu.parser.Eval());
    }
}
BENCHMARK(BM_FormulaCompile_MuparserReused)->DenseRange(0, kFormulaCount - 1);

// Malformed texts, as skin authors type them, that both languages refuse: an operand missing, a
// parenthesis not closed (our parser makes up the missing one before it gives up), a call not
// finished, two operands side by side.
constexpr SFormula kMalformed[] = {
    {"operand missing", "a*b +", "a*b +"},
    {"parenthesis not closed", "(a + b*2", "(a + b*2"},
    {"call not finished", "sqrt(a, ", "sqrt(a, "},
    {"operands side by side", "a b + 1", "a b + 1"},
};
constexpr int kMalformedCount = static_cast<int>(sizeof kMalformed / sizeof kMalformed[0]);

bool MuparserRefuses(SMuparser& mu, const char* formula)
{
    try {
        mu.parser.SetExpr(formula);
        mu.parser.Eval();
        return false;
    } catch (const mu::Parser::exception_type&) {
        return true;
    }
}

// Both sides must refuse the text before their speeds mean anything.
const SFormula& MalformedOf(benchmark::State& state)
{
    const SFormula& formula = kMalformed[state.range(0)];
    state.SetLabel(formula.kind);
    SMuparser mu;
    SetUpMuparser(mu, "a");
    if (CreateParametrizedBinaryFunctionFromFormula(formula.ours, "a", "b") != nullptr ||
        !MuparserRefuses(mu, formula.muparser)) {
        std::fprintf(stderr, "%s is not refused by both\n", formula.ours);
        std::abort();
    }
    return formula;
}

// From text to the refusal: the thread's parser is used again after a refusal as after a success.
void BM_FormulaReject_Ours(benchmark::State& state)
{
    const SFormula& formula = MalformedOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateParametrizedBinaryFunctionFromFormula(formula.ours, "a", "b"));
}
BENCHMARK(BM_FormulaReject_Ours)->DenseRange(0, kMalformedCount - 1);

// A new muparser object for each text, as for compilation.
void BM_FormulaReject_Muparser(benchmark::State& state)
{
    const SFormula& formula = MalformedOf(state);
    for (auto _ : state) {
        SMuparser mu;
        SetUpMuparser(mu, "a");
        benchmark::DoNotOptimize(MuparserRefuses(mu, formula.muparser));
    }
}
BENCHMARK(BM_FormulaReject_Muparser)->DenseRange(0, kMalformedCount - 1);

}  // namespace
