/*
 * Tests parametrized functions that are built from formula text. A free name in the formula
 * becomes a constant, function or binary-function parameter, depending on how the formula uses it.
 * Each setter replaces every occurrence of its name and refuses names of another kind.
 * Placeholders that are not set act as zero, identity and average. CCountedFunction counts its
 * instances and copies, so the tests can check that a set function is cloned once, shared by every
 * occurrence and destroyed once. The last test pins down the character-string hash and equality
 * rules.
 */
#include "Math/ParametrizedFunction.h"
#include "Math/BinaryFunction.h"
#include "Math/Constant.h"
#include "Math/FormulaBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

using namespace Zephal::Math;

namespace {
namespace ZEPHAL_UNITY_ID {

using ParametrizedConstantPtr = std::unique_ptr<TIParametrizedFunction<IConstant>>;
using ParametrizedFunctionPtr = std::unique_ptr<TIParametrizedFunction<IFunction>>;
using ParametrizedSurfacePtr = std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>;
using NamesPtr = std::unique_ptr<Zephal::Containers::IConstValueIterator<const char*>>;

// A function that counts its objects and its clones: x * factor.
class CCountedFunction : public virtual IFunction
{
public:
    // Every constructor adds one to s_Alive and the destructor removes one, so the difference
    // between two readings of Alive is the number of instances still alive.
    explicit CCountedFunction(float factor) : m_Factor(factor) { ++s_Alive; }
    // Clone goes through this copy constructor, so Clones counts each clone that the code under
    // test makes.
    CCountedFunction(const CCountedFunction& other) : IFunction(other), m_Factor(other.m_Factor)
    {
        ++s_Alive;
        ++s_Clones;
    }
    ~CCountedFunction() override { --s_Alive; }

    static int Alive() { return s_Alive; }
    static int Clones() { return s_Clones; }

    // Serialization and the type name are stubs; these tests never store this class.
    bool Serialize(Zephal::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Zephal::Serialization::IReadDataStream&) override { return true; }
    const char* GetTypeName() const override { return nullptr; }
    float Evaluate(float x) const override { return x * m_Factor; }
    IFunction* Clone() const override { return new CCountedFunction(*this); }

private:
    float m_Factor;
    // The counters are static and shared by all tests, so the tests compare against readings taken
    // first and never against fixed values.
    static inline int s_Alive = 0;
    static inline int s_Clones = 0;
};

// Every name of an iterator, checking that none comes twice.
template <class Iterator>
std::set<std::string> Names(Iterator* iterator)
{
    // Ownership is taken at once, so the iterator is deleted even when an expectation fails.
    NamesPtr owned(iterator);
    std::set<std::string> names;
    // First must come before any read; a name that repeats is reported, and the set still keeps it
    // only once.
    for (owned->First(); !owned->IsDone(); owned->Next())
        EXPECT_TRUE(names.insert(owned->GetValue()).second) << "twice: " << owned->GetValue();
    return names;
}

using NameSet = std::set<std::string>;

TEST(ParametrizedFunction, FormulaWithoutFreeNamesHasNoParameters)
{
    // Every name here is used in its built-in role, and x is the variable, so there are no
    // parameters and setting x or pi is refused.
    ParametrizedFunctionPtr function(CreateParametrizedFunctionFromFormula("sin(x) * pi + min(x, 2)", "x"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(Names(function->GetConstantParameterNames()), NameSet{});
    EXPECT_EQ(Names(function->GetFunctionParameterNames()), NameSet{});
    EXPECT_EQ(Names(function->GetBinaryFunctionParameterNames()), NameSet{});
    EXPECT_FALSE(function->SetConstantParameter("x", 1.0f));
    EXPECT_FALSE(function->SetConstantParameter("pi", 1.0f));
}

TEST(ParametrizedFunction, NamesAreListedByKind)
{
    ParametrizedFunctionPtr function(
        CreateParametrizedFunctionFromFormula("a + a(x) + b * c(x, gain.left) + d(1) - b", "x"));
    ASSERT_NE(function, nullptr);
    // Because a is used both bare and as a call, it is listed under both kinds; b is used twice
    // but listed once, and the dotted name gain.left is accepted.
    EXPECT_EQ(Names(function->GetConstantParameterNames()), (NameSet{"a", "b", "gain.left"}));
    EXPECT_EQ(Names(function->GetFunctionParameterNames()), (NameSet{"a", "d"}));
    // c is called with two arguments, so it is a binary parameter, while d(1) with one constant
    // argument is a function parameter.
    EXPECT_EQ(Names(function->GetBinaryFunctionParameterNames()), NameSet{"c"});
}

TEST(ParametrizedFunction, NameIteratorStartsBeforeTheFirstName)
{
    ParametrizedConstantPtr constant(CreateParametrizedConstantFromFormula("a"));
    ASSERT_NE(constant, nullptr);
    NamesPtr names(constant->GetConstantParameterNames());
    // Before First is called, the iterator already reports that it is done.
    EXPECT_TRUE(names->IsDone());
    names->First();
    ASSERT_FALSE(names->IsDone());
    EXPECT_STREQ(names->GetValue(), "a");
    names->Next();
    EXPECT_TRUE(names->IsDone());
}

TEST(ParametrizedFunction, ConstantParameterSetsEveryOccurrence)
{
    ParametrizedFunctionPtr function(CreateParametrizedFunctionFromFormula("a + a * a - x", "x"));
    ASSERT_NE(function, nullptr);
    // With a unset (0) at x = 1: 0 + 0*0 - 1 = -1; with a = 2: 2 + 4 - 1 = 5; with a = 3: 3 + 9 -
    // 1 = 11.
    EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(1.0f), -1.0f);
    EXPECT_TRUE(function->SetConstantParameter("a", 2.0f));
    EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(1.0f), 5.0f);
    EXPECT_TRUE(function->SetConstantParameter("a", 3.0f));
    EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(1.0f), 11.0f);
}

TEST(ParametrizedFunction, SettersRefuseUnknownNullAndOtherKindNames)
{
    ParametrizedFunctionPtr function(CreateParametrizedFunctionFromFormula("f(x) + g(x, 1) + a", "x"));
    ASSERT_NE(function, nullptr);
    CCountedFunction twice(2.0f);
    // The setters refuse names of the wrong kind, names that differ only in case, and null names.
    EXPECT_FALSE(function->SetConstantParameter("f", 1.0f));
    EXPECT_FALSE(function->SetConstantParameter("A", 1.0f));
    EXPECT_FALSE(function->SetConstantParameter(nullptr, 1.0f));
    EXPECT_FALSE(function->SetConstantParameter("", 1.0f));
    EXPECT_FALSE(function->SetFunctionParameter("a", twice));
    EXPECT_FALSE(function->SetFunctionParameter("g", twice));
    EXPECT_FALSE(function->SetFunctionParameter(nullptr, twice));
    EXPECT_FALSE(function->SetBinaryFunctionParameter("f", *GetProductFunction()));
    EXPECT_FALSE(function->SetBinaryFunctionParameter(nullptr, *GetProductFunction()));
    // Nothing changed: f is the identity, g the average, a zero.
    EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(3.0f), 3.0f + 2.0f + 0.0f);
}

TEST(ParametrizedFunction, UnsetPlaceholdersAreIdentityAverageAndZero)
{
    ParametrizedFunctionPtr function(CreateParametrizedFunctionFromFormula("f(x) + a", "x"));
    ParametrizedFunctionPtr average(CreateParametrizedFunctionFromFormula("g(x, 3)", "x"));
    ASSERT_TRUE(function && average);
    // f is the identity, so f(5) + 0 = 5, and the average of 5 and 3 is 4.
    EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(5.0f), 5.0f);
    EXPECT_FLOAT_EQ(average->GetFunction()->Evaluate(5.0f), 4.0f);
}

TEST(ParametrizedFunction, OneCloneServesEveryOccurrenceAndDiesOnce)
{
    const int aliveBefore = CCountedFunction::Alive();
    const int clonesBefore = CCountedFunction::Clones();
    {
        // f occurs four times, and one of the calls is nested inside another.
        ParametrizedFunctionPtr function(CreateParametrizedFunctionFromFormula("f(x) + f(2) * f(f(1))", "x"));
        ASSERT_NE(function, nullptr);
        {
            CCountedFunction triple(3.0f);
            EXPECT_TRUE(function->SetFunctionParameter("f", triple));
            // Exactly one clone is made for all four occurrences.
            EXPECT_EQ(CCountedFunction::Clones() - clonesBefore, 1);
        }
        // Once triple is destroyed, only the stored clone is still alive.
        EXPECT_EQ(CCountedFunction::Alive() - aliveBefore, 1);
        // With f(x) = 3x: f(1) = 3, f(2) = 6 and f(f(1)) = f(3) = 9, so the result is 3 + 6*9 =
        // 57.
        EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(1.0f), 3.0f + 6.0f * 9.0f);

        // A second value destroys the first clone exactly once; every occurrence takes the new one.
        CCountedFunction half(0.5f);
        EXPECT_TRUE(function->SetFunctionParameter("f", static_cast<const IFunction&>(half)));
        EXPECT_EQ(CCountedFunction::Clones() - clonesBefore, 2);
        // There are two clones in total, but only half and the new clone are alive, so the first
        // clone was deleted.
        EXPECT_EQ(CCountedFunction::Alive() - aliveBefore, 2);
        // With f(x) = 0.5x: 0.5 + f(2)*f(0.5) = 0.5 + 1*0.25 = 0.75.
        EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(1.0f), 0.5f + 1.0f * 0.25f);
    }
    // Destroying the parametrized function frees the last clone.
    EXPECT_EQ(CCountedFunction::Alive(), aliveBefore);
}

TEST(ParametrizedFunction, BinaryFunctionParameterTakesAClone)
{
    ParametrizedSurfacePtr surface(CreateParametrizedBinaryFunctionFromFormula("g(x, y) + g(y, 1)", "x", "y"));
    ASSERT_NE(surface, nullptr);
    // With the default average: g(2,4) = 3 and g(4,1) = 2.5. With product: 8 + 4 = 12. With
    // difference: -2 + 3 = 1.
    EXPECT_FLOAT_EQ(surface->GetFunction()->Evaluate(2.0f, 4.0f), 3.0f + 2.5f);
    EXPECT_TRUE(surface->SetBinaryFunctionParameter("g", *GetProductFunction()));
    EXPECT_FLOAT_EQ(surface->GetFunction()->Evaluate(2.0f, 4.0f), 8.0f + 4.0f);
    EXPECT_TRUE(surface->SetBinaryFunctionParameter("g", *GetDifferenceFunction()));
    EXPECT_FLOAT_EQ(surface->GetFunction()->Evaluate(2.0f, 4.0f), -2.0f + 3.0f);
}

TEST(ParametrizedFunction, ParametrizedConstantTakesEveryKind)
{
    ParametrizedConstantPtr constant(CreateParametrizedConstantFromFormula("gain * f(2) + g(1, 3)"));
    ASSERT_NE(constant, nullptr);
    // Before any setting: 0*f(2) + avg(1,3) = 0 + 2. After setting: 10*6 + max(1,3) = 63.
    EXPECT_FLOAT_EQ(constant->GetFunction()->Evaluate(), 0.0f * 2.0f + 2.0f);
    CCountedFunction triple(3.0f);
    EXPECT_TRUE(constant->SetConstantParameter("gain", 10.0f));
    EXPECT_TRUE(constant->SetFunctionParameter("f", triple));
    EXPECT_TRUE(constant->SetBinaryFunctionParameter("g", *GetMaxFunction()));
    EXPECT_FLOAT_EQ(constant->GetFunction()->Evaluate(), 60.0f + 3.0f);
}

// Which names become which parameters.
TEST(ParametrizedFunction, BuiltInNamesUsedOtherwiseBecomeParameters)
{
    ParametrizedFunctionPtr function(
        CreateParametrizedFunctionFromFormula("min(x) + exp(x, 1) + pi(x) + sin + Sin(x) + X + max(x, 1)", "x"));
    ASSERT_NE(function, nullptr);
    // A built-in name becomes a parameter when it is used in a shape other than its own: min with
    // one argument, exp with two, pi as a call, sin with no call. Matching is case-sensitive, so
    // Sin and X are parameters, while max(x, 1) stays the built-in.
    EXPECT_EQ(Names(function->GetConstantParameterNames()), (NameSet{"sin", "X"}));
    EXPECT_EQ(Names(function->GetFunctionParameterNames()), (NameSet{"min", "pi", "Sin"}));
    EXPECT_EQ(Names(function->GetBinaryFunctionParameterNames()), NameSet{"exp"});
}

TEST(ParametrizedFunction, OnlyTheNamedVariableIsAVariable)
{
    ParametrizedFunctionPtr function(CreateParametrizedFunctionFromFormula("x + t * 2", "t"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(Names(function->GetConstantParameterNames()), NameSet{"x"});
    EXPECT_TRUE(function->SetConstantParameter("x", 1.0f));
    // x is now a constant set to 1, so at t = 4 the result is 1 + 4*2 = 9.
    EXPECT_FLOAT_EQ(function->GetFunction()->Evaluate(4.0f), 9.0f);

    ParametrizedSurfacePtr surface(CreateParametrizedBinaryFunctionFromFormula("a - b + x", "a", "b"));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(Names(surface->GetConstantParameterNames()), NameSet{"x"});
    // x is left at 0, so 5 - 1 + 0 = 4.
    EXPECT_FLOAT_EQ(surface->GetFunction()->Evaluate(5.0f, 1.0f), 4.0f);
}

TEST(ParametrizedFunction, ASingleNameIsTheWholeFormula)
{
    ParametrizedConstantPtr constant(CreateParametrizedConstantFromFormula("level"));
    ASSERT_NE(constant, nullptr);
    // A formula that is a single name becomes the placeholder constant itself, with no node
    // wrapped around it.
    EXPECT_NE(dynamic_cast<CConstant*>(constant->GetFunction()), nullptr);
    EXPECT_TRUE(constant->SetConstantParameter("level", -6.0f));
    EXPECT_FLOAT_EQ(constant->GetFunction()->Evaluate(), -6.0f);
}

TEST(ParametrizedFunction, SetFunctionReplacesAndOwnsTheFormula)
{
    const int aliveBefore = CCountedFunction::Alive();
    {
        TParametrizedFunction<IFunction> function;
        // A default-built object holds no formula until SetFunction is called.
        EXPECT_EQ(function.GetFunction(), nullptr);
        function.SetFunction(new CCountedFunction(1.0f));
        EXPECT_EQ(CCountedFunction::Alive() - aliveBefore, 1);
        auto* second = new CCountedFunction(2.0f);
        function.SetFunction(second);
        // Alive stays at 1 after the second set, so SetFunction deleted the formula it held
        // before.
        EXPECT_EQ(CCountedFunction::Alive() - aliveBefore, 1);
        EXPECT_EQ(function.GetFunction(), second);
    }
    // The destructor deletes the formula it holds.
    EXPECT_EQ(CCountedFunction::Alive(), aliveBefore);
}

TEST(ParametrizedFunction, PlaceholdersAreRegisteredInWalkOrder)
{
    // Registration keeps every occurrence; setting goes through the list in the order planted.
    TParametrizedFunction<IConstant> function;
    auto* first = new CConstant(0.0f);
    auto* second = new CConstant(0.0f);
    // Both placeholders are added under one name, and one set reaches both; the name is listed
    // once.
    function.AddConstantPlaceholder("p", first);
    function.AddConstantPlaceholder("p", second);
    EXPECT_TRUE(function.SetConstantParameter("p", 4.0f));
    EXPECT_FLOAT_EQ(first->Evaluate(), 4.0f);
    EXPECT_FLOAT_EQ(second->Evaluate(), 4.0f);
    EXPECT_EQ(Names(function.GetConstantParameterNames()), NameSet{"p"});
    // The object never owned the placeholders.
    delete first;
    delete second;
}

TEST(ParametrizedFunction, CharStringHashFollowsTheFixedRule)
{
    Zephal::CoreUtilities::CCharStringHash hash;
    EXPECT_EQ(hash(Zephal::Core::CCharString("")), 0u);
    EXPECT_EQ(hash(Zephal::Core::CCharString()), 0u);
    // The hash runs h = 5*h + c from 0, so "ab" gives 5*97 + 98 = 583.
    EXPECT_EQ(hash(Zephal::Core::CCharString("ab")), 5u * 'a' + 'b');
    // Characters count as signed bytes: 0xFF is -1.
    EXPECT_EQ(hash(Zephal::Core::CCharString("a\xff")), 5u * 'a' - 1u);
    Zephal::CoreUtilities::CCharStringEquals equals;
    EXPECT_TRUE(equals(Zephal::Core::CCharString(), Zephal::Core::CCharString("")));
    // Equality is case-sensitive.
    EXPECT_FALSE(equals(Zephal::Core::CCharString("a"), Zephal::Core::CCharString("A")));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
