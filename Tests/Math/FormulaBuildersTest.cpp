/*
 * Tests the builders that turn formula text into a constant, a function of one variable, a surface
 * of two variables, or the parametrized versions of these. The value suites run each formula
 * through every applicable builder. Each run compares the parse tree from ParseToText with an
 * expected string and each result with an expected number. The object tests use dynamic_cast to
 * inspect the built tree: composition or combination nodes whose parts are private copies of the
 * library instances. The name and malformed suites require every builder to return null, and the
 * last test checks the error text written into an optional CCharString.
 */
#include "Math/FormulaBuilders.h"
#include "Math/BinaryFunction.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionsCombination.h"
#include "Math/FunctionsComposition.h"
#include "support/FormulaTreeText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

using namespace Zephal::Math;
using ZephalTest::ParseToText;

namespace {
namespace ZEPHAL_UNITY_ID {

using FunctionPtr = std::unique_ptr<IFunction>;
using ConstantPtr = std::unique_ptr<IConstant>;
using ParametrizedConstantPtr = std::unique_ptr<TIParametrizedFunction<IConstant>>;
using ParametrizedFunctionPtr = std::unique_ptr<TIParametrizedFunction<IFunction>>;
using ParametrizedSurfacePtr = std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>;

constexpr float kE = 2.71828182845904523536f;
// kPi is the float nearest pi, which is what the name "pi" evaluates to in every form below.
constexpr float kPi = 3.14159274f;

// Transcendental results may differ from the C library's in the last bits; everything else is exact.
void ExpectValue(float actual, float expected, const std::string& what)
{
    // NaN is checked first because NaN never compares equal, so EXPECT_NEAR could not pass.
    // Infinities need exact equality because inf minus inf is NaN. Otherwise the tolerance is
    // relative: an expected 19 allows 1.9e-5, while an expected 0.25 allows 1e-6.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what;
    else if (std::isinf(expected))
        EXPECT_EQ(actual, expected) << what;
    else
        EXPECT_NEAR(actual, expected, 1e-6f * std::fmax(1.0f, std::fabs(expected))) << what;
}

// A formula of x, its tree and its value at x, checked in every form that can build it: the
// plain and parametrized functions of x, the surface of x and y, and, without x, the constants.
struct SFormulaCase
{
    const char* text;
    // The expected ParseToText rendering, e.g. "PLUS(1,MULT(2,POW(3,2)))" for "1 + 2 * 3 ^ 2".
    const char* tree;
    // The argument given to the function forms; the surface also gets y = 123, which a formula of
    // x alone must ignore.
    float x;
    float value;
};

// Lets gtest show a failing parameter as its formula text instead of raw bytes.
void PrintTo(const SFormulaCase& c, std::ostream* out)
{
    *out << c.text;
}

class FormulaValue : public testing::TestWithParam<SFormulaCase>
{
};

TEST_P(FormulaValue, IsTheSameInEveryForm)
{
    const SFormulaCase& c = GetParam();
    const std::string what = std::string("formula: ") + c.text;
    // The tree is checked separately from the built objects, so a wrong value can be told apart
    // from a wrong parse.
    EXPECT_EQ(ParseToText(c.text), c.tree) << what;

    FunctionPtr function(CreateFunctionFromFormula(c.text, "x"));
    // ASSERT ends the test on null, so the next line never dereferences a null pointer.
    ASSERT_NE(function, nullptr) << what;
    ExpectValue(function->Evaluate(c.x), c.value, what + " (function)");

    ParametrizedFunctionPtr parametrized(CreateParametrizedFunctionFromFormula(c.text, "x"));
    ASSERT_NE(parametrized, nullptr) << what;
    ExpectValue(parametrized->GetFunction()->Evaluate(c.x), c.value, what + " (parametrized function)");

    ParametrizedSurfacePtr surface(CreateParametrizedBinaryFunctionFromFormula(c.text, "x", "y"));
    ASSERT_NE(surface, nullptr) << what;
    ExpectValue(surface->GetFunction()->Evaluate(c.x, 123.0f), c.value, what + " (surface)");

    // This is a search for the character 'x', not for the variable, so any text containing that
    // letter skips the constant forms.
    if (std::string(c.text).find('x') == std::string::npos) {
        ConstantPtr constant(CreateConstantFromFormula(c.text));
        ASSERT_NE(constant, nullptr) << what;
        ExpectValue(constant->Evaluate(), c.value, what + " (constant)");
        ParametrizedConstantPtr parametrizedConstant(CreateParametrizedConstantFromFormula(c.text));
        ASSERT_NE(parametrizedConstant, nullptr) << what;
        ExpectValue(parametrizedConstant->GetFunction()->Evaluate(), c.value, what + " (parametrized constant)");
    }
}

// "16777217" yields 16777216 because a float cannot hold 2^24 + 1 and rounds to the even
// neighbour. "007" keeps its zeros in the tree, and true and false evaluate to 1 and 0.
const SFormulaCase kLiteralCases[] = {
    {"7", "7", 0, 7.0f},
    {"007", "007", 0, 7.0f},
    {"2.5", "2.5", 0, 2.5f},
    {".25", ".25", 0, 0.25f},
    {"16777217", "16777217", 0, 16777216.0f},
    {"pi", "PARAM(pi)", 0, kPi},
    {"2 * pi", "MULT(2,PARAM(pi))", 0, 6.2831855f},
    {"true + 1", "PLUS(true,1)", 0, 2.0f},
    {"false", "false", 0, 0.0f},
    {"x", "PARAM(x)", 3.5f, 3.5f},
};
INSTANTIATE_TEST_SUITE_P(Literals, FormulaValue, testing::ValuesIn(kLiteralCases));

// Precedence runs "^" over "*" over "+". Comparisons and logic yield only 1 or 0, as "x || 0" at x
// = 2 giving 1 shows. "=" and "==" build the same node, as do "!=" and "<>". "1 / x" at 0 gives
// +infinity rather than failing.
const SFormulaCase kOperatorCases[] = {
    {"1 + 2 * 3 ^ 2", "PLUS(1,MULT(2,POW(3,2)))", 0, 19.0f},
    {"x - 1 - 1", "MINUS(MINUS(PARAM(x),1),1)", 5.0f, 3.0f},
    {"x / 4 / 2", "DIV(DIV(PARAM(x),4),2)", 16.0f, 2.0f},
    {"1 / x", "DIV(1,PARAM(x))", 0.0f, INFINITY},
    // Unary minus binds tighter than "^", and "^" is left-associative.
    {"-x^2", "POW(NEGATE(PARAM(x)),2)", 3.0f, 9.0f},
    {"-(x^2)", "NEGATE(POW(PARAM(x),2))", 3.0f, -9.0f},
    {"2^3^2", "POW(POW(2,3),2)", 0, 64.0f},
    {"2^-x", "POW(2,NEGATE(PARAM(x)))", 1.0f, 0.5f},
    {"-(-x)", "NEGATE(NEGATE(PARAM(x)))", 2.0f, 2.0f},
    {"x < 2", "LTH(PARAM(x),2)", 1.0f, 1.0f},
    {"x < 2", "LTH(PARAM(x),2)", 2.0f, 0.0f},
    {"x <= 1", "LTEQ(PARAM(x),1)", 1.0f, 1.0f},
    {"x > 1", "GT(PARAM(x),1)", 1.0f, 0.0f},
    {"x >= 1", "GTEQ(PARAM(x),1)", 1.0f, 1.0f},
    {"x = 1", "EQUALS(PARAM(x),1)", 1.0f, 1.0f},
    {"x == 2", "EQUALS(PARAM(x),2)", 1.0f, 0.0f},
    {"x != 1", "NOTEQUALS(PARAM(x),1)", 1.0f, 0.0f},
    {"x <> 2", "NOTEQUALS(PARAM(x),2)", 1.0f, 1.0f},
    {"x or 0", "OR(PARAM(x),0)", 0.0f, 0.0f},
    {"x || 0", "OR(PARAM(x),0)", 2.0f, 1.0f},
    {"x and 1", "AND(PARAM(x),1)", 3.0f, 1.0f},
    {"x && 0", "AND(PARAM(x),0)", 3.0f, 0.0f},
    {"not x", "NOT(PARAM(x))", 0.0f, 1.0f},
    {"!x", "NOT(PARAM(x))", 5.0f, 0.0f},
    {"x > 1 and x < 3 or x = 10", "OR(AND(GT(PARAM(x),1),LTH(PARAM(x),3)),EQUALS(PARAM(x),10))", 10.0f, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Operators, FormulaValue, testing::ValuesIn(kOperatorCases));

const SFormulaCase kBuiltInCases[] = {
    {"exp(x)", "exp(PARAM(x))", 1.0f, kE},
    {"log(x)", "log(PARAM(x))", kE, 1.0f},
    {"cosh(x)", "cosh(PARAM(x))", 0.0f, 1.0f},
    {"sinh(x)", "sinh(PARAM(x))", 1.0f, std::sinh(1.0f)},
    {"tanh(x)", "tanh(PARAM(x))", 1.0f, std::tanh(1.0f)},
    {"sqrt(x)", "sqrt(PARAM(x))", 16.0f, 4.0f},
    {"sqrt(x)", "sqrt(PARAM(x))", -4.0f, 0.0f},
    {"cos(x)", "cos(PARAM(x))", 0.0f, 1.0f},
    {"sin(pi / 2)", "sin(DIV(PARAM(pi),2))", 0.0f, 1.0f},
    {"tan(x)", "tan(PARAM(x))", 1.0f, std::tan(1.0f)},
    {"floor(x)", "floor(PARAM(x))", -1.5f, -2.0f},
    {"ceil(x)", "ceil(PARAM(x))", 1.2f, 2.0f},
    {"round(x)", "round(PARAM(x))", 2.5f, 3.0f},
    {"round(x)", "round(PARAM(x))", -2.5f, -3.0f},
    {"abs(x)", "abs(PARAM(x))", -3.0f, 3.0f},
    {"min(x, 3)", "min(PARAM(x),3)", 2.0f, 2.0f},
    {"max(x, 3)", "max(PARAM(x),3)", 2.0f, 3.0f},
    {"max(min(x, 1), -1)", "max(min(PARAM(x),1),NEGATE(1))", -7.0f, -1.0f},
    {"(x^2 / sin(2*pi/4)) - x/2", "MINUS(DIV(POW(PARAM(x),2),sin(DIV(MULT(2,PARAM(pi)),4))),DIV(PARAM(x),2))", 3.0f,
     7.5f},
};
INSTANTIATE_TEST_SUITE_P(BuiltIns, FormulaValue, testing::ValuesIn(kBuiltInCases));

struct SSurfaceCase
{
    const char* text;
    // The name bound to the first argument of Evaluate.
    const char* xVariable;
    // The name bound to the second argument of Evaluate.
    const char* yVariable;
    float x;
    float y;
    float value;
};

void PrintTo(const SSurfaceCase& c, std::ostream* out)
{
    *out << c.text;
}

class SurfaceValue : public testing::TestWithParam<SSurfaceCase>
{
};

TEST_P(SurfaceValue, EvaluatesAtXAndY)
{
    const SSurfaceCase& c = GetParam();
    ParametrizedSurfacePtr surface(CreateParametrizedBinaryFunctionFromFormula(c.text, c.xVariable, c.yVariable));
    ASSERT_NE(surface, nullptr) << c.text;
    ExpectValue(surface->GetFunction()->Evaluate(c.x, c.y), c.value, c.text);
}

// "y ^ x" at x = 3, y = 2 gives 2^3 = 8, so names bind by position, not by spelling. -sqrt(9 + 16)
// gives -5. With both names "v", x = 1 and y = 4 give 1, so the first binding wins. In the last
// case a = 3, b = 4 gives 9 / sin(pi/2) - 1.5 = 7.5.
INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceValue,
                         testing::Values(SSurfaceCase{"x - y", "x", "y", 5.0f, 2.0f, 3.0f},
                                         SSurfaceCase{"y ^ x", "x", "y", 3.0f, 2.0f, 8.0f},
                                         SSurfaceCase{"min(x, y) * max(x, y)", "x", "y", 3.0f, -2.0f, -6.0f},
                                         SSurfaceCase{"-sqrt(x*x + y*y)", "x", "y", 3.0f, 4.0f, -5.0f},
                                         SSurfaceCase{"x < y", "x", "y", 1.0f, 2.0f, 1.0f},
                                         SSurfaceCase{"a / b", "a", "b", 1.0f, 4.0f, 0.25f},
                                         // Equal variable names: the name is x.
                                         SSurfaceCase{"v", "v", "v", 1.0f, 4.0f, 1.0f},
                                         // "pi" is never a variable.
                                         SSurfaceCase{"pi", "pi", "y", 1.0f, 2.0f, kPi},
                                         SSurfaceCase{"(a^2/sin(2*pi/b))-a/2", "a", "b", 3.0f, 4.0f, 7.5f}));

// The objects a formula is made of: fresh clones of the library's instances, owned by the tree.
TEST(FormulaObjects, NegationIsACompositionOfIdentityThenNegate)
{
    // "-x" builds a two-entry composition: identity (the variable) first, then negate.
    FunctionPtr function(CreateFunctionFromFormula("-x", "x"));
    auto* composition = dynamic_cast<CFunctionsComposition*>(function.get());
    ASSERT_NE(composition, nullptr);
    ASSERT_EQ(composition->GetCount(), 2);
    // The composition owns its entries, so deleting the tree deletes the copies.
    EXPECT_TRUE(composition->OwnsEntries());
    EXPECT_STREQ(composition->GetAt(0)->GetTypeName(), GetIdentityFunction()->GetTypeName());
    EXPECT_STREQ(composition->GetAt(1)->GetTypeName(), GetNegateFunction()->GetTypeName());
    // Pointer inequality shows the entries are separate objects of the same type, not the shared
    // library instances.
    EXPECT_NE(composition->GetAt(0), GetIdentityFunction());
    EXPECT_NE(composition->GetAt(1), GetNegateFunction());

    // Unary "not" builds the same shape, with the not function in the second slot.
    FunctionPtr notFunction(CreateFunctionFromFormula("not x", "x"));
    auto* notComposition = dynamic_cast<CFunctionsComposition*>(notFunction.get());
    ASSERT_NE(notComposition, nullptr);
    EXPECT_STREQ(notComposition->GetAt(1)->GetTypeName(), GetNotFunction()->GetTypeName());
}

TEST(FormulaObjects, OperatorsAndMinMaxAreCombinations)
{
    FunctionPtr function(CreateFunctionFromFormula("min(x, 2)", "x"));
    auto* combination = dynamic_cast<CFunctionsCombination*>(function.get());
    ASSERT_NE(combination, nullptr);
    EXPECT_TRUE(combination->OwnsParts());
    // The combine function is a min-typed copy, and the first part is the identity standing for x.
    EXPECT_STREQ(combination->GetCombineFunction()->GetTypeName(), GetMinFunction()->GetTypeName());
    EXPECT_NE(combination->GetCombineFunction(), GetMinFunction());
    EXPECT_STREQ(combination->GetFunc1()->GetTypeName(), GetIdentityFunction()->GetTypeName());

    // Nothing is folded: two literals stay two constants under their operator.
    ConstantPtr constant(CreateConstantFromFormula("2 * pi"));
    // "2 * pi" stays a product of two constants; pi is a separate constant evaluating to kPi.
    auto* product = dynamic_cast<CConstantsCombination*>(constant.get());
    ASSERT_NE(product, nullptr);
    EXPECT_STREQ(product->GetCombineFunction()->GetTypeName(), GetProductFunction()->GetTypeName());
    EXPECT_FLOAT_EQ(product->GetFunc1()->Evaluate(), 2.0f);
    EXPECT_FLOAT_EQ(product->GetFunc2()->Evaluate(), kPi);
}

TEST(FormulaObjects, SurfaceVariablesAreXAndY)
{
    // The surface maps its first variable name to the X function and its second to the Y function.
    // When both names are equal, the X binding is used.
    ParametrizedSurfacePtr a(CreateParametrizedBinaryFunctionFromFormula("a", "a", "b"));
    ParametrizedSurfacePtr b(CreateParametrizedBinaryFunctionFromFormula("b", "a", "b"));
    ParametrizedSurfacePtr same(CreateParametrizedBinaryFunctionFromFormula("a", "a", "a"));
    ASSERT_TRUE(a && b && same);
    EXPECT_STREQ(a->GetFunction()->GetTypeName(), GetXFunction()->GetTypeName());
    EXPECT_STREQ(b->GetFunction()->GetTypeName(), GetYFunction()->GetTypeName());
    EXPECT_STREQ(same->GetFunction()->GetTypeName(), GetXFunction()->GetTypeName());
    EXPECT_NE(a->GetFunction(), GetXFunction());
}

TEST(FormulaObjects, ACloneOfABuiltFormulaEvaluatesAlike)
{
    // The original is reset before the clone is evaluated, so the clone must not depend on
    // anything freed with it. EXPECT_FLOAT_EQ allows a difference of 4 ULPs from the C library
    // result.
    FunctionPtr function(CreateFunctionFromFormula("max(sin(x) * 2, x - 1) / 3", "x"));
    ASSERT_NE(function, nullptr);
    FunctionPtr clone(function->Clone());
    function.reset();
    for (float x : {-2.0f, 0.0f, 0.5f, 4.0f})
        EXPECT_FLOAT_EQ(clone->Evaluate(x), std::fmax(std::sin(x) * 2.0f, x - 1.0f) / 3.0f);
}

// Names: the plain forms know only "pi" and their variables, exactly as written.
TEST(FormulaNames, PlainFormsRefuseFreeNames)
{
    // Names are case-sensitive ("X", "Pi" and "Sin" fail), unknown calls such as f fail, and min
    // and exp need their exact argument counts. A null or empty variable name builds nothing, even
    // for "x".
    EXPECT_EQ(ConstantPtr(CreateConstantFromFormula("x")), nullptr);
    EXPECT_EQ(ConstantPtr(CreateConstantFromFormula("pi + a")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("x + a", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("X", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("Pi", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("Sin(x)", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("f(x)", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("min(x)", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("exp(x, 1)", "x")), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("x", nullptr)), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("x", "")), nullptr);

    // Another variable name; "pi" wins over a variable of that name.
    FunctionPtr t(CreateFunctionFromFormula("t * 2", "t"));
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->Evaluate(4.0f), 8.0f);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula("x", "t")), nullptr);
    // With the variable also named "pi", the constant wins, so the argument 1.0 is ignored and the
    // result is kPi.
    FunctionPtr pi(CreateFunctionFromFormula("pi", "pi"));
    ASSERT_NE(pi, nullptr);
    EXPECT_FLOAT_EQ(pi->Evaluate(1.0f), kPi);
}

// Malformed formulas: null in every form, with no crash and no leak.
class MalformedFormula : public testing::TestWithParam<std::string>
{
};

// Covers all five builders. Wrapping each result in a smart pointer means a wrongly built object
// is still deleted.
void ExpectNothingBuilt(const char* text)
{
    EXPECT_EQ(ConstantPtr(CreateConstantFromFormula(text)), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula(text, "x")), nullptr);
    EXPECT_EQ(ParametrizedConstantPtr(CreateParametrizedConstantFromFormula(text)), nullptr);
    EXPECT_EQ(ParametrizedFunctionPtr(CreateParametrizedFunctionFromFormula(text, "x")), nullptr);
    EXPECT_EQ(ParametrizedSurfacePtr(CreateParametrizedBinaryFunctionFromFormula(text, "x", "y")), nullptr);
}

TEST_P(MalformedFormula, BuildsNothing)
{
    ExpectNothingBuilt(GetParam().c_str());
}

// Nested(2) is "((1))": depth opening parentheses around a single literal.
std::string Nested(int depth)
{
    return std::string(static_cast<std::size_t>(depth), '(') + "1" + std::string(static_cast<std::size_t>(depth), ')');
}

// Chain(2) is "1+a+a": one PLUS node per addition, each nested inside the next because "+" is
// left-associative.
std::string Chain(int additions)
{
    std::string text = "1";
    for (int i = 0; i < additions; ++i)
        text += "+a";
    return text;
}

// "1e5" and "1." are not number forms of this language. "--1", "-not 1" and "not not 1" show that
// unary operators do not stack without parentheses, unlike "-(-x)" above.
INSTANTIATE_TEST_SUITE_P(SyntaxErrors, MalformedFormula,
                         testing::Values("", " ", "(", "(1", "((1)", "1)", "1 +", "1 +* 2", "* 2", "--1", "-not 1",
                                         "not not 1", "1 2", "1e5", "1.", "f(1,)", "f(", "f(1 2)", "f(1)(2)", "a b",
                                         "'abc", "#abc", "|", "@"));

// What the lexer cannot read is never silently dropped, even where the rest would build.
INSTANTIATE_TEST_SUITE_P(LexicalErrors, MalformedFormula,
                         testing::Values("1 | 2 + 3", "x & x", "x @", "x + 1 ;", "1..5", "#", "x #abc", "x 'abc",
                                         "x + \x01", "x\v", "x \xc3\xa9", "min(x, 2) \xff", "sin(x) ~"));

// These texts parse, so the failure comes from giving values to the tree. "g(a, 'b')" fails on its
// string argument even though the parametrized forms accept free names such as g and a.
INSTANTIATE_TEST_SUITE_P(Unbuildable, MalformedFormula,
                         // Strings, dates and "%" parse but mean nothing; calls need one or two arguments.
                         testing::Values("'text'", "1 + 'a'", "#2020-01-01#", "7 % 2", "sin(1 % 2)", "f()", "sin()",
                                         "min(1, 2, 3)", "g(1, 2, 3)", "exp(1) + 'a'", "f(1 % 2)", "g(a, 'b')",
                                         "a + f(1, #d#)"));

TEST(MalformedFormulaEdges, HostileTextsBuildNothing)
{
    // Nested(101) is one level beyond the 100-parenthesis limit, 100000 bytes exceeds the
    // 65536-byte limit, and Chain(600) exceeds the 500-operation limit. The 400-digit case fails
    // on its range even though " + a" would be a valid parameter in the parametrized forms.
    const std::pair<const char*, std::string> cases[] = {
        {"literal beyond the float range", std::string(40, '9')},
        {"literal just beyond the largest float", "340282357000000000000000000000000000000"},
        // Two strings joined, not "1" + a temporary: GCC 12 warns (-Wrestrict, falsely) on that.
        {"literal of 400 digits", std::string("1") + std::string(400, '0') + " + a"},
        {"parentheses one level too deep", Nested(101)},
        {"text beyond the length limit", std::string(100000, '(')},
        {"chain of operators too deep", Chain(600)},
        {"control bytes", "\x01\x02\x03"},
        {"high bytes", "\xff\xfe\xfd"},
        {"operator before a high byte", "1 + \x80"},
        // The entries take NUL-terminated texts: what follows a NUL is never seen.
        {"NUL after an operator", std::string("1 +\0 2", 6)},
        {"NUL first", std::string("\0"
                                  "1",
                                  2)},
    };
    for (const auto& [label, text] : cases) {
        // Labels any failure with the case name, since the texts themselves may be unprintable.
        SCOPED_TRACE(label);
        ExpectNothingBuilt(text.c_str());
    }
}

TEST(MalformedFormulaEdges, NullTextsAndTheLargestLiteral)
{
    // A null text yields null from every builder rather than being dereferenced.
    EXPECT_EQ(ConstantPtr(CreateConstantFromFormula(nullptr)), nullptr);
    EXPECT_EQ(FunctionPtr(CreateFunctionFromFormula(nullptr, "x")), nullptr);
    EXPECT_EQ(ParametrizedConstantPtr(CreateParametrizedConstantFromFormula(nullptr)), nullptr);
    EXPECT_EQ(ParametrizedFunctionPtr(CreateParametrizedFunctionFromFormula(nullptr, "x")), nullptr);
    EXPECT_EQ(ParametrizedSurfacePtr(CreateParametrizedBinaryFunctionFromFormula(nullptr, "x", "y")), nullptr);

    // The largest float still builds, and so do nestings right at the limits (a name sits two levels
    // below its operator: PARAM, then the name).
    ConstantPtr largest(CreateConstantFromFormula("340282346638528859811704183484516925440"));
    ASSERT_NE(largest, nullptr);
    EXPECT_EQ(largest->Evaluate(), 3.40282347e38f);
    // One hundred parentheses is exactly the limit and still builds.
    ConstantPtr nested(CreateConstantFromFormula(Nested(100).c_str()));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->Evaluate(), 1.0f);
    // A very long literal inside the range is accepted and rounds to the float nearest 1/3.
    ConstantPtr longFloat(CreateConstantFromFormula(("0." + std::string(300, '3')).c_str()));
    ASSERT_NE(longFloat, nullptr);
    EXPECT_EQ(longFloat->Evaluate(), 1.0f / 3.0f);
    // In the parametrized form "a" becomes a settable parameter. SetConstantParameter returns true
    // for a known name, and with a = 2 the result is 1 + 497 * 2 = 995.
    ParametrizedConstantPtr chain(CreateParametrizedConstantFromFormula(Chain(497).c_str()));
    ASSERT_NE(chain, nullptr);
    EXPECT_TRUE(chain->SetConstantParameter("a", 2.0f));
    EXPECT_EQ(chain->GetFunction()->Evaluate(), 995.0f);
}

// A formula that builds nothing says why, for the skin author who wrote it: the same cause in
// each of the three parametrized forms.
TEST(MalformedFormulaEdges, EachFailureSaysWhy)
{
    // Positions count characters from 1, and a newline counts as one character. In "1 +* 2" the
    // '*' is character 4, and in "x +\n)" the ')' is character 5. An unreadable character is
    // reported ahead of the syntax error that would follow, as "1 @ +" shows.
    const std::pair<std::string, const char*> cases[] = {
        {"x*(", "syntax error (the formula ends too early)"},
        {"1 +* 2", "syntax error at character 4"},
        {"(x", "syntax error (the formula ends too early)"},
        {"x @ 2", "a character the formula language does not have at character 3"},
        {"1 | 2 + 3", "a character the formula language does not have at character 3"},
        {"1 @ +", "a character the formula language does not have at character 3"},
        {Nested(101), "nested too deep (more than 100 parentheses, or more than 500 operations, within each other)"},
        {Chain(600), "nested too deep (more than 100 parentheses, or more than 500 operations, within each other)"},
        {std::string(70000, '1'), "longer than 65536 bytes"},
        {std::string(40, '9'),
         "the number 9999999999999999999999999999999999999999 lies beyond the single-precision range"},
        {"1 + 'a'", "''a'' has no value in a formula"},
        {"7 % 2", "'%' has no value in a formula"},
        {"g(1, 2, 3)", "'g' is called with 3 arguments (functions take one or two)"},
        {"sin()", "'sin' is called with 0 arguments (functions take one or two)"},
        {"", "syntax error (the formula ends too early)"},
        {"f(1,)", "syntax error at character 5"},
        {"x +\n)", "syntax error at character 5"},
        {"#2020-01-01#", "'#2020-01-01#' has no value in a formula"},
    };
    for (const auto& [text, cause] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // The constant text starts as "kept?" to show that a failure overwrites earlier content
        // instead of appending to it.
        Zephal::Core::CCharString constant("kept?");
        Zephal::Core::CCharString function;
        Zephal::Core::CCharString surface;
        EXPECT_EQ(ParametrizedConstantPtr(CreateParametrizedConstantFromFormula(text.c_str(), &constant)), nullptr);
        EXPECT_EQ(ParametrizedFunctionPtr(CreateParametrizedFunctionFromFormula(text.c_str(), "x", &function)),
                  nullptr);
        EXPECT_EQ(ParametrizedSurfacePtr(CreateParametrizedBinaryFunctionFromFormula(text.c_str(), "x", "y", &surface)),
                  nullptr);
        EXPECT_STREQ(constant.GetString(), cause);
        EXPECT_STREQ(function.GetString(), cause);
        EXPECT_STREQ(surface.GetString(), cause);
    }
    // A formula that builds leaves the text alone.
    Zephal::Core::CCharString untouched("kept");
    // "f(x) + a" builds in the parametrized form with f and a left free, and a successful build
    // leaves the text unchanged.
    EXPECT_NE(ParametrizedFunctionPtr(CreateParametrizedFunctionFromFormula("f(x) + a", "x", &untouched)), nullptr);
    EXPECT_STREQ(untouched.GetString(), "kept");
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
