// Built formulas evaluate through a program compiled from their tree. The program must compute
// bit for bit what walking the tree computes, fold only what cannot change, and follow every
// placeholder the owner sets afterwards.
#include "Math/CompiledFormula.h"
#include "Core/MemDataObject.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/FormulaBuilders.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "Math/LUTFunction.h"

#include "support/FloatCompare.h"
#include "support/SameValues.h"
#include "support/StoredForm.h"
#include "support/TreeWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Zephal::Math;
using MathTests::kInf;
using MathTests::kNaN;
using MathTests::TreeWalkOf;
using Zephal::Serialization::CMemDataObject;

namespace {
namespace ZEPHAL_UNITY_ID {

using ParametrizedConstantPtr = std::unique_ptr<TIParametrizedFunction<IConstant>>;
using ParametrizedFunctionPtr = std::unique_ptr<TIParametrizedFunction<IFunction>>;
using ParametrizedSurfacePtr = std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>;

// The program of a formula root, or null when it walks its tree.
const CCompiledFormula* ProgramOf(const IBinaryFunction& root)
{
    if (const auto* combination = dynamic_cast<const CBinaryFunctionsCombination*>(&root))
        return combination->GetCompiledEvaluation();
    if (const auto* composition = dynamic_cast<const CBinaryFunctionComposition*>(&root))
        return composition->GetCompiledEvaluation();
    return nullptr;
}

const CCompiledFormula* ProgramOf(const IFunction& root)
{
    if (const auto* combination = dynamic_cast<const CFunctionsCombination*>(&root))
        return combination->GetCompiledEvaluation();
    if (const auto* composition = dynamic_cast<const CFunctionsComposition*>(&root))
        return composition->GetCompiledEvaluation();
    return nullptr;
}

const CCompiledFormula* ProgramOf(const IConstant& root)
{
    if (const auto* combination = dynamic_cast<const CConstantsCombination*>(&root))
        return combination->GetCompiledEvaluation();
    if (const auto* composition = dynamic_cast<const CConstantComposition*>(&root))
        return composition->GetCompiledEvaluation();
    return nullptr;
}

// Parameters set to values that reach the interesting corners of the formulas below.
template <class T>
void SetParameters(TIParametrizedFunction<T>& formula)
{
    formula.SetConstantParameter("a", 0.75f);
    formula.SetConstantParameter("b", -3.0f);
    formula.SetFunctionParameter("f", *GetSinFunction());
    formula.SetBinaryFunctionParameter("g", *GetPowerFunction());
}

// Formulas of x and y with every kind of node: operators, built-in functions, parameters of the
// three kinds, literal subtrees that fold and live ones that must not, and values that give
// infinities and NaNs.
const char* const kSurfaceFormulas[] = {
    "(x^2/sin(2*pi/y))-x/2",
    "x^2 + y^3 + x^-1 + y^0.5 + x^0",
    "-x + -(y) + !x + !(x - y)",
    "min(x, y) * max(x, 1) - min(2, 3)",
    "x < y || x >= 1 && y != 0",
    "x == y or x <= 0 and !(y > 2)",
    "exp(x) + log(y) + cosh(x / 9) - sinh(y / 9) + tanh(x)",
    "sqrt(x) * cos(y) / tan(x + 1) + floor(x) - ceil(y) + round(x * y) + abs(y - x)",
    "a * x + b * y + a * 2 * pi + 2 * pi * a",
    "(a + 1) * (b - 1) / (2 * pi)",
    "f(x) + f(2 * pi) + f(1) * a",
    "g(x, y) + g(2, 3) + g(a, 2)",
    "f(g(x, 2 * pi) / g(1, a))",
    "1 / 0 + x",
    "0 / 0 * x + y",
    "-(0 / 0) + x",
    "x / 0 - y / 0",
    "2 ^ 3 ^ 2 - x",
    "true * x + false * y",
    "x",
    "pi",
    "sin(2 * pi)",
};

class CompiledSurface : public testing::TestWithParam<const char*>
{
};

TEST_P(CompiledSurface, AgreesWithItsTreeBitForBit)
{
    ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula(GetParam(), "x", "y"));
    ASSERT_NE(formula, nullptr);
    const IBinaryFunction& root = *formula->GetFunction();
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "before setting parameters");
    SetParameters(*formula);
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "after setting parameters");
}

INSTANTIATE_TEST_SUITE_P(Formulas, CompiledSurface, testing::ValuesIn(kSurfaceFormulas));

// The function and constant forms, on the same kinds of node.
const char* const kFunctionFormulas[] = {
    "(x^2/sin(2*pi/3))-x/2",
    "-x + !x + min(x, 1) * max(2, x) + abs(floor(x) - round(x))",
    "a * x + f(x) + g(x, a) + f(2 * pi) + g(2, 3)",
    "x < 1 || x > 2 && !(x == 0)",
    "1 / 0 + x * (0 / 0)",
    "exp(log(sqrt(x)))",
};

class CompiledFunction : public testing::TestWithParam<const char*>
{
};

TEST_P(CompiledFunction, AgreesWithItsTreeBitForBit)
{
    ParametrizedFunctionPtr formula(CreateParametrizedFunctionFromFormula(GetParam(), "x"));
    ASSERT_NE(formula, nullptr);
    const IFunction& root = *formula->GetFunction();
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "before setting parameters");
    SetParameters(*formula);
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "after setting parameters");

    std::unique_ptr<IFunction> plain(CreateFunctionFromFormula(GetParam(), "x"));
    if (plain != nullptr)
        MathTests::ExpectSameValues(*TreeWalkOf(*plain), *plain, "plain function");
}

INSTANTIATE_TEST_SUITE_P(Formulas, CompiledFunction, testing::ValuesIn(kFunctionFormulas));

const char* const kConstantFormulas[] = {
    "2 * pi",
    "1 + 2 * 3 ^ 2",
    "sin(1000000) + cos(-1000000)",
    "(-8) ^ (1 / 3)",
    "1 / 0",
    "-1 / 0",
    "0 / 0",
    "-(0 / 0)",
    "round(2.5) - round(-2.5)",
    "!(0 / 0)",
    "a * 2 + f(3) + g(a, 2)",
};

class CompiledConstant : public testing::TestWithParam<const char*>
{
};

TEST_P(CompiledConstant, AgreesWithItsTreeBitForBit)
{
    ParametrizedConstantPtr formula(CreateParametrizedConstantFromFormula(GetParam()));
    ASSERT_NE(formula, nullptr);
    const IConstant& root = *formula->GetFunction();
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "before setting parameters");
    SetParameters(*formula);
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "after setting parameters");
}

INSTANTIATE_TEST_SUITE_P(Formulas, CompiledConstant, testing::ValuesIn(kConstantFormulas));

// A formula whose every leaf is a literal folds into one value, computed by the very functions
// the tree calls: the same bits, NaNs and infinities included.
// The machine computes the library's operators and functions itself, taking each operand from
// wherever it was pushed (a register, an immediate, the stack). Every operation in every such
// place gives the bits of the library function it stands for.
TEST(CompiledFormula, EveryOperationFromEveryPlaceAgreesWithItsTree)
{
    const std::string operators[] = {"+", "-", "*", "/", "^", "<", "<=", ">", ">=", "==", "!=", "&&", "||"};
    const std::string calls[] = {"min", "max"};
    const std::pair<std::string, std::string> operands[] = {
        {"x", "y"},         {"x", "0.5"},         {"0.5", "y"},        {"(x+y)", "y"},       {"x", "(x+y)"},
        {"(x+y)", "0.5"},   {"0.5", "(x+y)"},     {"(x+y)", "(x-y)"},  {"sin(y)", "x"},      {"y", "(x*2)"},
        {"(2*x)", "(y*3)"}, {"x", "(y-x) * 0.5"}, {"f(x)", "(2 + y)"}, {"(x/y)", "g(x, 1)"},
    };
    const std::string functions[] = {"-",   "!",    "sqrt", "abs",  "exp",   "log",  "cos",  "sin",
                                     "tan", "cosh", "sinh", "tanh", "floor", "ceil", "round"};
    std::vector<std::string> texts;
    for (const auto& [left, right] : operands) {
        for (const std::string& op : operators)
            texts.push_back(left + " " + op + " " + right);
        for (const std::string& call : calls)
            texts.push_back(call + "(" + left + ", " + right + ")");
    }
    for (const std::string& function : functions)
        for (const char* argument : {"(x)", "(x * y)", "(2 - y)"})
            texts.push_back(function + argument);
    for (const std::string& text : texts) {
        ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula(text.c_str(), "x", "y"));
        ASSERT_NE(formula, nullptr) << text;
        SetParameters(*formula);
        const IBinaryFunction& root = *formula->GetFunction();
        ASSERT_NE(ProgramOf(root), nullptr) << text;
        MathTests::ExpectSameValues(*TreeWalkOf(root), root, text);
    }
}

TEST(CompiledFormula, LiteralFormulasFoldIntoTheirValue)
{
    const struct
    {
        const char* text;
        float value;
    } cases[] = {
        {"2 * pi", 6.2831855f}, {"1 + 2 * 3 ^ 2", 19.0f}, {"1 / 0", kInf},         {"-1 / 0", -kInf},
        {"0 / 0", kNaN},        {"(-8) ^ (1 / 3)", kNaN}, {"!(0 / 0)", 1.0f},      {"round(2.5)", 3.0f},
        {"-(2 - 2)", -0.0f},    {"min(0 / 0, 1)", 1.0f},  {"max(1, 0 / 0)", kNaN},
    };
    for (const auto& c : cases) {
        ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula(c.text, "x", "y"));
        ASSERT_NE(formula, nullptr) << c.text;
        const IBinaryFunction* surface = formula->GetFunction();
        ASSERT_NE(ProgramOf(*surface), nullptr) << c.text;
        EXPECT_EQ(ProgramOf(*surface)->GetOperationCount(), 1u) << c.text;
        EXPECT_TRUE(MathTests::IsCloseTo(surface->Evaluate(1.0f, 2.0f), c.value, 0)) << c.text;
        EXPECT_TRUE(MathTests::IsCloseTo(surface->Evaluate(1.0f, 2.0f), TreeWalkOf(*surface)->Evaluate(1.0f, 2.0f), 0))
            << c.text;

        std::unique_ptr<IConstant> constant(CreateConstantFromFormula(c.text));
        ASSERT_NE(ProgramOf(*constant), nullptr) << c.text;
        EXPECT_EQ(ProgramOf(*constant)->GetOperationCount(), 1u) << c.text;
        EXPECT_TRUE(MathTests::IsCloseTo(constant->Evaluate(), c.value, 0)) << c.text;
    }
}

// Placeholders change after the build: whatever stands around them, the program reads them
// anew at every evaluation, and only the literal parts next to them fold.
TEST(CompiledFormula, PlaceholdersUnderLiteralLookingSubtreesStayLive)
{
    const struct
    {
        const char* text;
        std::size_t operations;  // after folding the literal parts
        float before;            // a = 0, f = identity, g = average
        float after;             // a = 3, f = negate, g = product
    } cases[] = {
        {"(a + 1) * 2", 3, 2.0f, 8.0f}, {"a * (2 * 3)", 2, 0.0f, 18.0f}, {"2 * 3 * a", 2, 0.0f, 18.0f},
        {"sin(a * 0)", 3, 0.0f, 0.0f},  {"a ^ 2 - a", 4, 0.0f, 6.0f},    {"f(2 * 3)", 2, 6.0f, -6.0f},
        {"f(1) + 1", 3, 2.0f, 0.0f},    {"g(2, 4)", 3, 3.0f, 8.0f},      {"g(a, 1 + 1)", 3, 1.0f, 6.0f},
    };
    for (const auto& c : cases) {
        ParametrizedConstantPtr formula(CreateParametrizedConstantFromFormula(c.text));
        ASSERT_NE(formula, nullptr) << c.text;
        const IConstant& root = *formula->GetFunction();
        ASSERT_NE(ProgramOf(root), nullptr) << c.text;
        EXPECT_EQ(ProgramOf(root)->GetOperationCount(), c.operations) << c.text;
        EXPECT_EQ(root.Evaluate(), c.before) << c.text;
        formula->SetConstantParameter("a", 3.0f);
        formula->SetFunctionParameter("f", *GetNegateFunction());
        formula->SetBinaryFunctionParameter("g", *GetProductFunction());
        EXPECT_EQ(root.Evaluate(), c.after) << c.text;
        formula->SetConstantParameter("a", 0.0f);
        formula->SetFunctionParameter("f", *GetIdentityFunction());
        formula->SetBinaryFunctionParameter("g", *GetAverageFunction());
        EXPECT_EQ(root.Evaluate(), c.before) << c.text;
    }
}

// The power function stays the library's single-precision power function for every exponent,
// also for 2, where it does not always give the product x * x.
TEST(CompiledFormula, PowersAreThoseOfThePowerFunction)
{
    const float bases[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f, -8.0f, 3.0e19f, -3.0e19f, 1e-30f,
                           // Bases whose power 2 differs from their product with themselves.
                           0x1.aabb88p+43f, -0x1.555aaap-42f, 0x1.8p-74f, kInf, -kInf, kNaN};
    const float exponents[] = {2.0f, 3.0f, -1.0f, -2.0f, 0.0f, 1.0f, 0.5f, 1.0f / 3.0f, kInf, -kInf, kNaN};
    ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula("x ^ y", "x", "y"));
    const IBinaryFunction& general = *formula->GetFunction();
    ParametrizedFunctionPtr square(CreateParametrizedFunctionFromFormula("x ^ 2", "x"));
    ASSERT_NE(ProgramOf(*square->GetFunction()), nullptr);
    for (const float base : bases) {
        EXPECT_TRUE(MathTests::IsCloseTo(square->GetFunction()->Evaluate(base), FunctionsLibrary::Power(base, 2.0f), 0))
            << base;
        for (const float exponent : exponents)
            EXPECT_TRUE(
                MathTests::IsCloseTo(general.Evaluate(base, exponent), FunctionsLibrary::Power(base, exponent), 0))
                << base << " ^ " << exponent;
    }
    // The bases above are there for a reason: at them the product really differs.
    const float base = 0x1.aabb88p+43f;
    EXPECT_FALSE(MathTests::SameBits(FunctionsLibrary::Power(base, 2.0f), base * base));
}

// A clone carries a program of its own, over its own nodes: it no longer follows the
// placeholders of the formula it was cloned from.
TEST(CompiledFormula, ClonesAreCompiledOverTheirOwnNodes)
{
    ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula("a * x + f(y)", "x", "y"));
    formula->SetConstantParameter("a", 2.0f);
    std::unique_ptr<IBinaryFunction> clone(formula->GetFunction()->Clone());
    ASSERT_NE(ProgramOf(*clone), nullptr);
    EXPECT_NE(ProgramOf(*clone), ProgramOf(*formula->GetFunction()));
    formula->SetConstantParameter("a", 5.0f);
    formula->SetFunctionParameter("f", *GetNegateFunction());
    EXPECT_EQ(formula->GetFunction()->Evaluate(1.0f, 3.0f), 2.0f);
    EXPECT_EQ(clone->Evaluate(1.0f, 3.0f), 5.0f);
    formula.reset();
    EXPECT_EQ(clone->Evaluate(2.0f, 1.0f), 5.0f);
}

// Reading replaces the whole tree: a compiled root compiles the tree it read; an object made by
// the registry stays a plain tree walker, as before.
TEST(CompiledFormula, ReadingCompilesTheNewTreeOfACompiledRoot)
{
    ParametrizedSurfacePtr storedFormula(CreateParametrizedBinaryFunctionFromFormula("x * 3 - y", "x", "y"));
    const IBinaryFunction* stored = storedFormula->GetFunction();
    CMemDataObject data;
    ASSERT_TRUE(stored->Serialize(data));

    ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula("x + 1", "x", "y"));
    auto& root = dynamic_cast<CBinaryFunctionsCombination&>(*formula->GetFunction());
    const CCompiledFormula* before = root.GetCompiledEvaluation();
    ASSERT_TRUE(root.DeSerialize(data));
    ASSERT_NE(root.GetCompiledEvaluation(), nullptr);
    EXPECT_NE(root.GetCompiledEvaluation(), before);
    EXPECT_EQ(root.Evaluate(2.0f, 1.0f), 5.0f);

    CBinaryFunctionsCombination made;
    ASSERT_TRUE(made.DeSerialize(data));
    EXPECT_EQ(made.GetCompiledEvaluation(), nullptr);
    EXPECT_EQ(made.Evaluate(2.0f, 1.0f), 5.0f);
}

// Whoever replaces entries of a composition one by one may go on changing them: the composition
// goes back to walking its tree.
TEST(CompiledFormula, ReplacingAnEntryDropsTheProgram)
{
    std::unique_ptr<IFunction> function(CreateFunctionFromFormula("sin(x)", "x"));
    auto& composition = dynamic_cast<CFunctionsComposition&>(*function);
    ASSERT_NE(composition.GetCompiledEvaluation(), nullptr);
    auto* constant = new CConstantFunction(4.0f);
    composition.SetAt(1, constant);
    EXPECT_EQ(composition.GetCompiledEvaluation(), nullptr);
    EXPECT_EQ(composition.Evaluate(1.0f), 4.0f);
    constant->SetValue(7.0f);
    EXPECT_EQ(composition.Evaluate(1.0f), 7.0f);
    composition.SetCount(1);
    EXPECT_EQ(composition.Evaluate(1.5f), 1.5f);
}

// A node of a class the compiler does not know is called at every evaluation, with the
// arguments the tree would give it; it is never folded, whatever it returns.
class CCountingSurface : public virtual IBinaryFunction
{
public:
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeName() const override { return nullptr; }
    float Evaluate(float x, float y) const override { return x * 10.0f + y + static_cast<float>(m_Calls++); }
    IBinaryFunction* Clone() const override { return new CCountingSurface; }

    mutable int m_Calls = 0;
};

TEST(CompiledFormula, UnknownNodesAreCalledWithTheTreesArguments)
{
    auto* leaf = new CCountingSurface;
    auto* combiner = new CCountingSurface;
    // combiner(leaf(x, y), 2 * 3) + 1
    CBinaryFunctionsCombination root(
        new CBinaryFunctionsCombination(leaf,
                                        new CBinaryFunctionsCombination(new CConstantBinaryFunction(2.0f),
                                                                        new CConstantBinaryFunction(3.0f),
                                                                        GetProductFunction()->Clone(), true),
                                        combiner, true),
        new CConstantBinaryFunction(1.0f), GetSumFunction()->Clone(), true);
    root.CompileEvaluation(CLiveConstants());
    ASSERT_NE(root.GetCompiledEvaluation(), nullptr);
    EXPECT_EQ(root.Evaluate(1.0f, 2.0f), (12.0f * 10.0f + 6.0f) + 1.0f);
    EXPECT_EQ(root.Evaluate(1.0f, 2.0f), (13.0f * 10.0f + 6.0f + 1.0f) + 1.0f);
    EXPECT_EQ(leaf->m_Calls, 2);
    EXPECT_EQ(combiner->m_Calls, 2);
}

// Trees read from storage or built by hand can nest what the builders never do: a combination
// applied as a function to a computed value, a composite combining function, constants in
// function places, null entries. Each needs the value in hand twice, or not at all.
TEST(CompiledFormula, HandBuiltTreesAgreeWithTheirWalk)
{
    auto* composition = new CFunctionsComposition(5, true);
    composition->SetAt(0, new CFunctionsCombination(GetIdentityFunction()->Clone(), GetSinFunction()->Clone(),
                                                    GetProductFunction()->Clone(), true));
    composition->SetAt(1, new CFunctionsCombination(GetIdentityFunction()->Clone(), new CConstantFunction(2.0f),
                                                    GetPowerFunction()->Clone(), true));
    composition->SetAt(2, new CFunctionProxy(GetAbsFunction()->Clone(), true));
    composition->SetAt(4, GetNegateFunction()->Clone());
    CFunctionsCombination function(composition, new CConstantFunction(0.5f), GetSumFunction()->Clone(), true);
    function.CompileEvaluation(CLiveConstants());
    ASSERT_NE(function.GetCompiledEvaluation(), nullptr);
    MathTests::ExpectSameValues(*TreeWalkOf(function), function, "function");

    // (y - x) by a composite combining function, then a constant combining function, then a
    // constant applied as a function.
    CBinaryFunctionsCombination surface(
        new CBinaryFunctionsCombination(GetXFunction()->Clone(), GetYFunction()->Clone(),
                                        new CBinaryFunctionsCombination(GetYFunction()->Clone(),
                                                                        GetXFunction()->Clone(),
                                                                        GetDifferenceFunction()->Clone(), true),
                                        true),
        new CBinaryFunctionsCombination(
            GetXFunction()->Clone(),
            new CBinaryFunctionComposition(new CConstantFunction(3.0f), GetYFunction()->Clone(), true),
            new CConstantBinaryFunction(5.0f), true),
        GetProductFunction()->Clone(), true);
    surface.CompileEvaluation(CLiveConstants());
    ASSERT_NE(surface.GetCompiledEvaluation(), nullptr);
    MathTests::ExpectSameValues(*TreeWalkOf(surface), surface, "surface");
    EXPECT_EQ(surface.Evaluate(1.0f, 4.0f), 15.0f);

    // sqrt(2 + (3 + 3)), the sum taken as a function of the constant 3.
    CConstantsCombination constant(
        new CConstant(2.0f),
        new CConstantComposition(new CFunctionsCombination(GetIdentityFunction()->Clone(),
                                                           GetIdentityFunction()->Clone(), GetSumFunction()->Clone(),
                                                           true),
                                 new CConstant(3.0f), true),
        new CBinaryFunctionComposition(GetSquareRootFunction()->Clone(), GetSumFunction()->Clone(), true), true);
    constant.CompileEvaluation(CLiveConstants());
    ASSERT_NE(constant.GetCompiledEvaluation(), nullptr);
    EXPECT_TRUE(MathTests::SameBits(constant.Evaluate(), std::sqrt(8.0f)));
    EXPECT_TRUE(MathTests::SameBits(constant.Evaluate(), TreeWalkOf(constant)->Evaluate()));
}

// A lookup-table function inside a formula tree is one of those nodes too.
TEST(CompiledFormula, SampledFunctionsInsideATreeAgreeWithTheTree)
{
    auto* table = new LinearLUTFunction(16, &FunctionsLibrary::Sin, -3.0f, 3.0f);
    CFunctionsCombination root(table, new CConstantFunction(2.0f), GetProductFunction()->Clone(), true);
    root.CompileEvaluation(CLiveConstants());
    ASSERT_NE(root.GetCompiledEvaluation(), nullptr);
    MathTests::ExpectSameValues(*TreeWalkOf(root), root, "lookup table");
}

// What does not fit the machine's fixed stack is left to the tree walk, with the same values.
TEST(CompiledFormula, FormulasBeyondTheMachineWalkTheirTree)
{
    std::string deep = "x";
    for (int i = 0; i < 80; ++i)
        deep = "x + (" + deep + ")";
    std::unique_ptr<IFunction> function(CreateFunctionFromFormula(deep.c_str(), "x"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(ProgramOf(*function), nullptr);
    EXPECT_EQ(function->Evaluate(1.0f), 81.0f);

    std::string shallow = "x";
    for (int i = 0; i < 80; ++i)
        shallow = "(" + shallow + ") + x";
    std::unique_ptr<IFunction> shallowFunction(CreateFunctionFromFormula(shallow.c_str(), "x"));
    ASSERT_NE(shallowFunction, nullptr);
    EXPECT_NE(ProgramOf(*shallowFunction), nullptr);
    EXPECT_EQ(shallowFunction->Evaluate(1.0f), 81.0f);
}

// Compiling is a way of evaluating, nothing more: what a formula writes is what its tree
// writes, and reading that back gives the same values.
TEST(CompiledFormula, CompiledFormulasWriteTheirTree)
{
    ParametrizedSurfacePtr formula(CreateParametrizedBinaryFunctionFromFormula("x^2/sin(2*pi/y) - a", "x", "y"));
    formula->SetConstantParameter("a", 0.25f);
    const IBinaryFunction& root = *formula->GetFunction();
    ASSERT_NE(ProgramOf(root), nullptr);
    MathTests::CStoredFormRecorder compiled;
    MathTests::CStoredFormRecorder walked;
    ASSERT_TRUE(root.Serialize(compiled));
    ASSERT_TRUE(TreeWalkOf(root)->Serialize(walked));
    EXPECT_EQ(compiled.GetEntries(), walked.GetEntries());

    CMemDataObject data;
    ASSERT_TRUE(root.Serialize(data));
    CBinaryFunctionsCombination readBack;
    ASSERT_TRUE(readBack.DeSerialize(data));
    MathTests::ExpectSameValues(root, readBack, "read back");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
