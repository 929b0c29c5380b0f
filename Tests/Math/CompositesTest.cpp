/*
 * Exercises the composite math objects (proxies, compositions and combinations over unary, binary
 * and constant functions) for what they evaluate to, which parts they own, what they fall back to
 * when reading fails, and how they clone. Each composite is built either around the library's
 * shared singletons passed unowned, or around clones passed owned. The tests then check that owned
 * parts are deleted and shared ones never are. Ownership is checked through CTrackedFunction live
 * counts, or by evaluating a singleton after its holder has gone so that ASan and LSan can catch a
 * mistake. Round trips through CMemDataObject check that objects read back evaluate like their
 * source and own what they read.
 */
#include "Core/MemDataObject.h"
#include "Math/BinaryFunction.h"
#include "Math/BinaryFunctionComposition.h"
#include "Math/BinaryFunctionProxy.h"
#include "Math/BinaryFunctionsCombination.h"
#include "Math/Constant.h"
#include "Math/ConstantComposition.h"
#include "Math/ConstantsCombination.h"
#include "Math/Function.h"
#include "Math/FunctionProxy.h"
#include "Math/FunctionsCombination.h"

#include "support/FloatCompare.h"
#include "support/MathTestSupport.h"
#include "support/TrackedFunction.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::Create;
using MathTests::CTrackedFunction;
using MathTests::kInf;
using MathTests::kNaN;
using Zephal::Serialization::CMemDataObject;

// Binary function proxy, composition and combination.

TEST(BinaryCompositesTest, RegistryMadeObjectsAverage)
{
    // Each binary composite made by the registry with its defaults evaluates as the average: (3 +
    // 6) / 2 = 4.5 and (-1 + 1) / 2 = 0.
    const char* classes[] = {CBinaryFunctionProxy::ClassId, CBinaryFunctionComposition::ClassId,
                             CBinaryFunctionsCombination::ClassId};
    for (const char* classId : classes) {
        const auto function = Create<IBinaryFunction>(classId);
        ASSERT_NE(function, nullptr) << classId;
        EXPECT_EQ(function->Evaluate(3.0f, 6.0f), 4.5f) << classId;
        EXPECT_EQ(function->Evaluate(-1.0f, 1.0f), 0.0f) << classId;
    }
}

TEST(BinaryCompositesTest, ProxyGivenNoFunctionHoldsTheAverageUnownedWhateverTheFlag)
{
    {
        // A null function with the ownership flag set still leaves the proxy holding the shared
        // average singleton, with the flag cleared so that the destructor leaves it alone.
        CBinaryFunctionProxy proxy(nullptr, true);
        EXPECT_EQ(proxy.GetFunction(), GetAverageFunction());
        EXPECT_FALSE(proxy.OwnsFunction());
    }
    // The proxy has been destroyed at the end of the block, so the singleton still answering (1 +
    // 2) / 2 = 1.5 shows it was not deleted.
    EXPECT_EQ(GetAverageFunction()->Evaluate(1.0f, 2.0f), 1.5f);
}

TEST(BinaryCompositesTest, SetFunctionDeletesOnlyAnOwnedFunction)
{
    // The proxy starts out owning a heap clone of the sum, which the first SetFunction has to
    // delete.
    CBinaryFunctionProxy proxy(GetSumFunction()->Clone(), true);
    proxy.SetFunction(GetProductFunction(), false);  // the owned sum clone is deleted (LSan)
    EXPECT_EQ(proxy.Evaluate(3.0f, 4.0f), 12.0f);
    proxy.SetFunction(GetDifferenceFunction()->Clone(), true);  // the product singleton stays
    EXPECT_EQ(GetProductFunction()->Evaluate(3.0f, 4.0f), 12.0f);
    // The owned difference clone now answers 3 - 4 = -1.
    EXPECT_EQ(proxy.Evaluate(3.0f, 4.0f), -1.0f);
    EXPECT_TRUE(proxy.OwnsFunction());
}

TEST(BinaryCompositesTest, CompositionAppliesTheFunctionToTheBinaryResult)
{
    // The composition applies the unary function to the binary result: square(1 + 3) = 16.
    const CBinaryFunctionComposition composition(GetSquareFunction(), GetSumFunction(), false);
    EXPECT_EQ(composition.Evaluate(1.0f, 3.0f), 16.0f);
}

TEST(BinaryCompositesTest, CombinationTakesFunc1AsTheLeftOperand)
{
    // Func1 returns the first argument and func2 the second, so the difference gives func1 - func2
    // = 5 - 2 = 3; swapping the operands would give -1.
    const CBinaryFunctionsCombination combination(GetXFunction(), GetYFunction(), GetDifferenceFunction(), false);
    EXPECT_EQ(combination.Evaluate(5.0f, 2.0f), 3.0f);
}

TEST(BinaryCompositesTest, ReadingAnEmptyCompositionLeavesBothSingletonsUnowned)
{
    // Both parts start as owned clones, so a fallback that kept the owned flags would delete the
    // singletons.
    CBinaryFunctionComposition composition(GetSquareFunction()->Clone(), GetSumFunction()->Clone(), true);
    const CMemDataObject empty;
    // An empty data object holds no entries, so reading fails and both parts fall back to shared
    // singletons with their ownership flags cleared.
    EXPECT_FALSE(composition.DeSerialize(empty));
    EXPECT_EQ(composition.GetFunction(), GetIdentityFunction());
    EXPECT_EQ(composition.GetBinaryFunction(), GetAverageFunction());
    EXPECT_FALSE(composition.OwnsFunction());
    EXPECT_FALSE(composition.OwnsBinaryFunction());
}

TEST(BinaryCompositesTest, CloneOfARegistryMadeCombinationOwnsFreshClones)
{
    // The registry-made combination evaluates like the average in all three places: average(1.5,
    // 1.5) = 1.5 at (1, 2).
    const auto made = Create<IBinaryFunction>(CBinaryFunctionsCombination::ClassId);
    std::unique_ptr<IBinaryFunction> clone(made->Clone());
    const auto* combination = dynamic_cast<const CBinaryFunctionsCombination*>(clone.get());
    ASSERT_NE(combination, nullptr);
    EXPECT_TRUE(combination->OwnsParts());
    EXPECT_NE(combination->GetFunc1(), GetAverageFunction());
    EXPECT_NE(combination->GetFunc2(), GetAverageFunction());
    EXPECT_NE(combination->GetCombineFunction(), GetAverageFunction());
    // Each part of the clone is a distinct object, so deleting them one by one cannot free the
    // same pointer twice.
    EXPECT_NE(combination->GetFunc1(), combination->GetFunc2());
    // Destroying the clone must delete only its own copies: the singleton and the source still
    // give 1.5 afterwards.
    clone.reset();
    EXPECT_EQ(GetAverageFunction()->Evaluate(1.0f, 2.0f), 1.5f);
    EXPECT_EQ(made->Evaluate(1.0f, 2.0f), 1.5f);
}

TEST(BinaryCompositesTest, ReadBackIntoRegistryMadeObjectsEvaluatesAlike)
{
    // The stored tree is difference(squareRoot(x + y), x), with every level owning its parts, so
    // that nested composites are written and read recursively.
    const CBinaryFunctionsCombination stored(
        new CBinaryFunctionComposition(GetSquareRootFunction()->Clone(), GetSumFunction()->Clone(), true),
        new CBinaryFunctionProxy(GetXFunction()->Clone(), true), GetDifferenceFunction()->Clone(), true);
    CMemDataObject data;
    ASSERT_TRUE(stored.Serialize(data));
    CBinaryFunctionsCombination read;
    // A default combination reads the whole tree and must end up owning every part it created.
    ASSERT_TRUE(read.DeSerialize(data));
    EXPECT_TRUE(read.OwnsParts());
    // The grid covers negative sums under the square root as well as positive ones. Results must
    // match bit for bit, except that two NaNs count as a match whatever their bits.
    for (float x = -2.0f; x <= 9.0f; x += 0.75f)
        for (float y = -3.0f; y <= 9.0f; y += 1.25f)
            EXPECT_TRUE(MathTests::SameBits(read.Evaluate(x, y), stored.Evaluate(x, y)) ||
                        (std::isnan(read.Evaluate(x, y)) && std::isnan(stored.Evaluate(x, y))));
}

// Constants.

TEST(ConstantsTest, HoldersOfAFloatIgnoreTheirArguments)
{
    const CConstantFunction function(2.5f);
    const CConstantBinaryFunction binary(2.5f);
    // The arguments include a huge negative value, zero, NaN and infinity; none of them reaches
    // the held value.
    for (const float x : {-1e30f, 0.0f, kNaN, kInf}) {
        EXPECT_EQ(function.Evaluate(x), 2.5f);
        EXPECT_EQ(binary.Evaluate(x, -x), 2.5f);
    }
    // CConstant takes no argument at all, and SetValue replaces the held value in place.
    CConstant constant(2.5f);
    EXPECT_EQ(constant.Evaluate(), 2.5f);
    constant.SetValue(-7.0f);
    EXPECT_EQ(constant.Evaluate(), -7.0f);
}

TEST(ConstantsTest, HeldFloatsSurviveWritingAndReadingBitForBit)
{
    // The values cover both signed zeros, a value near the most negative float, the smallest
    // denormal, both infinities and NaN, each compared with zero ulps of tolerance.
    for (const float value : {0.0f, -0.0f, 1.5f, -3.4e38f, 1e-45f, kInf, -kInf, kNaN}) {
        const CConstant stored(value);
        CMemDataObject data;
        ASSERT_TRUE(stored.Serialize(data));
        // The reading target starts at 99, so a read that changed nothing would show up as a
        // mismatch.
        CConstant read(99.0f);
        ASSERT_TRUE(read.DeSerialize(data));
        EXPECT_TRUE(MathTests::IsCloseTo(read.Evaluate(), value, 0));
    }
    CConstantFunction function(4.0f);
    EXPECT_FALSE(function.DeSerialize(CMemDataObject()));
    EXPECT_EQ(function.Evaluate(0.0f), 4.0f);  // a missing value keeps the old one
}

TEST(ConstantsTest, CompositionAppliesItsFunctionToItsConstant)
{
    // The composition owns both parts and applies its function to its constant: squareRoot(4) = 2.
    const CConstantComposition composition(GetSquareRootFunction()->Clone(), new CConstant(4.0f), true);
    EXPECT_EQ(composition.Evaluate(), 2.0f);

    CMemDataObject data;
    ASSERT_TRUE(composition.Serialize(data));
    // With the function entry gone, the read fails and the function falls back to the identity, so
    // the intact constant comes out unchanged as 4.
    data.Remove("function");
    CConstantComposition withoutFunction;
    EXPECT_FALSE(withoutFunction.DeSerialize(data));
    EXPECT_EQ(withoutFunction.Evaluate(), 4.0f);

    ASSERT_TRUE(composition.Serialize(data));
    // With the constant entry gone, the constant falls back to one worth 0, and 0 comes out
    // whichever function was read.
    data.Remove("constFunction");
    CConstantComposition withoutConstant;
    EXPECT_FALSE(withoutConstant.DeSerialize(data));
    EXPECT_EQ(withoutConstant.Evaluate(), 0.0f);
}

TEST(ConstantsTest, CloneOfAFallenBackCompositionOwnsItsOwnIdentity)
{
    CConstantComposition composition;
    // The read result is ignored here; the point is to leave the composition holding the identity
    // singleton unowned.
    composition.DeSerialize(CMemDataObject());
    ASSERT_EQ(composition.GetFunction(), GetIdentityFunction());
    // Cloning must turn the borrowed singleton into an owned copy. After the clone is destroyed,
    // the singleton still maps 3 to 3, so the clone did not delete it.
    std::unique_ptr<IConstant> clone(composition.Clone());
    const auto* copy = dynamic_cast<const CConstantComposition*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetFunction(), GetIdentityFunction());
    EXPECT_TRUE(copy->OwnsFunction());
    EXPECT_TRUE(copy->OwnsConstant());
    clone.reset();
    EXPECT_EQ(GetIdentityFunction()->Evaluate(3.0f), 3.0f);
}

TEST(ConstantsTest, CombinationSubtractsFunc2FromFunc1)
{
    // Func1 is the left operand: 3 - 4 = -1.
    const CConstantsCombination combination(new CConstant(3.0f), new CConstant(4.0f), GetDifferenceFunction()->Clone(),
                                            true);
    EXPECT_EQ(combination.Evaluate(), -1.0f);

    // A default combination owns nothing and evaluates to 0 before it reads anything.
    CConstantsCombination made;
    ASSERT_FALSE(made.OwnsParts());
    EXPECT_EQ(made.Evaluate(), 0.0f);
    CMemDataObject data;
    ASSERT_TRUE(combination.Serialize(data));
    ASSERT_TRUE(made.DeSerialize(data));
    EXPECT_EQ(made.Evaluate(), -1.0f);
    EXPECT_TRUE(made.OwnsParts());
}

TEST(ConstantsTest, CombinationReadFromNothingIsZeroJoinedByTheAverage)
{
    CConstantsCombination combination(new CConstant(3.0f), new CConstant(4.0f), GetSumFunction()->Clone(), true);
    // Reading nothing fails. Both constants fall back to 0, and the joining function to an owned
    // object of the average's class rather than the singleton itself: average(0, 0) = 0.
    EXPECT_FALSE(combination.DeSerialize(CMemDataObject()));
    EXPECT_EQ(combination.Evaluate(), 0.0f);
    EXPECT_STREQ(combination.GetCombineFunction()->GetTypeName(), GetAverageFunction()->GetTypeName());
    EXPECT_NE(combination.GetCombineFunction(), GetAverageFunction());
    EXPECT_TRUE(combination.OwnsParts());
}

TEST(ConstantsTest, RegistryMadeCombinationsShareTheirZerosWithoutLeaking)
{
    // Many registry-made combinations, some read into and some not: nothing may leak (LSan) and
    // nothing shared may be deleted (ASan).
    for (int i = 0; i < 8; ++i) {
        // Each object comes from the registry, and on even iterations it also reads empty data, so
        // both the default path and the fallback path are run.
        const auto made = Create<IConstant>(CConstantsCombination::ClassId);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Evaluate(), 0.0f);
        if (i % 2 == 0)
            made->DeSerialize(CMemDataObject());
    }
}

// One row of the value table: a label for failure messages, a factory whose object the caller
// owns, the expected result and the ulp tolerance passed to IsCloseTo.
struct ConstantCase
{
    const char* what;
    std::function<IConstant*()> make;
    float expected;
    int ulps;
};

// The composition owns the function it is given, so callers pass a heap object such as a clone,
// never a singleton.
IConstant* Apply(IFunction* function, float value)
{
    return new CConstantComposition(function, new CConstant(value), true);
}

// Combines a over b, with a as func1, the left operand; the combination owns combineFunction as
// well as both new constants.
IConstant* Join(float a, float b, IBinaryFunction* combineFunction)
{
    return new CConstantsCombination(new CConstant(a), new CConstant(b), combineFunction, true);
}

// Constant objects over the edges of the library: NaN and infinities flow through unchanged
// rules.
TEST(ConstantsTest, ValueTableOfConstantObjects)
{
    // The expected values record the library's own rules, which depart from plain IEEE results in
    // places. Square root of -4 gives 0, NaN == NaN gives 1, and min yields 3 or NaN depending on
    // which side the NaN stands. The decibel conversions get 1 and 2 ulps of slack. The average
    // overflows because 3e38 + 3e38 is already infinite before halving.
    const ConstantCase cases[] = {
        {"NaN", [] { return new CConstant(kNaN); }, kNaN, 0},
        {"-inf", [] { return new CConstant(-kInf); }, -kInf, 0},
        {"log 0", [] { return Apply(GetLogFunction()->Clone(), 0.0f); }, -kInf, 0},
        {"sqrt -4", [] { return Apply(GetSquareRootFunction()->Clone(), -4.0f); }, 0.0f, 0},
        {"not NaN", [] { return Apply(GetNotFunction()->Clone(), kNaN); }, 1.0f, 0},
        {"round -2.5", [] { return Apply(GetRoundFunction()->Clone(), -2.5f); }, -3.0f, 0},
        {"exp inf", [] { return Apply(GetExpFunction()->Clone(), kInf); }, kInf, 0},
        {"todB 0.5", [] { return Apply(new TFunction<&FunctionsLibrary::TodB>, 0.5f); }, -6.02059984f, 1},
        {"fromdB -6", [] { return Apply(new TFunction<&FunctionsLibrary::FromdB>, -6.0f); }, 0.501187205f, 2},
        {"min NaN 3", [] { return Join(kNaN, 3.0f, GetMinFunction()->Clone()); }, 3.0f, 0},
        {"min 3 NaN", [] { return Join(3.0f, kNaN, GetMinFunction()->Clone()); }, kNaN, 0},
        {"max NaN 1", [] { return Join(kNaN, 1.0f, GetMaxFunction()->Clone()); }, 1.0f, 0},
        {"NaN == NaN", [] { return Join(kNaN, kNaN, GetEqualityFunction()->Clone()); }, 1.0f, 0},
        {"NaN != 1", [] { return Join(kNaN, 1.0f, GetNotEqualFunction()->Clone()); }, 0.0f, 0},
        {"NaN < 1", [] { return Join(kNaN, 1.0f, GetLowerThanFunction()->Clone()); }, 1.0f, 0},
        {"NaN >= 1", [] { return Join(kNaN, 1.0f, GetGreaterThanEqualFunction()->Clone()); }, 0.0f, 0},
        {"NaN and 1", [] { return Join(kNaN, 1.0f, GetAndFunction()->Clone()); }, 0.0f, 0},
        {"NaN or 5", [] { return Join(kNaN, 5.0f, GetOrFunction()->Clone()); }, 1.0f, 0},
        {"1 / 0", [] { return Join(1.0f, 0.0f, GetDivisionFunction()->Clone()); }, kInf, 0},
        {"0 / 0", [] { return Join(0.0f, 0.0f, GetDivisionFunction()->Clone()); }, kNaN, 0},
        {"-8 ^ 1/3", [] { return Join(-8.0f, 1.0f / 3.0f, GetPowerFunction()->Clone()); }, kNaN, 0},
        {"average overflow", [] { return Join(3.0e38f, 3.0e38f, GetAverageFunction()->Clone()); }, kInf, 0},
        {"inf + -inf", [] { return Join(kInf, -kInf, GetSumFunction()->Clone()); }, kNaN, 0},
        {"module 3 4", [] { return Join(3.0f, 4.0f, new TBinaryFunction<&FunctionsLibrary::Module>); }, 5.0f, 0},
        {"distance -inf 0", [] { return Join(-kInf, 0.0f, new TBinaryFunction<&FunctionsLibrary::Distance>); }, kInf,
         0},
    };
    // Each case is checked on the object and on its clone, and unique_ptr deletes both, so a clone
    // that shared parts with its source would show up as a double free.
    for (const ConstantCase& c : cases) {
        const std::unique_ptr<IConstant> constant(c.make());
        EXPECT_TRUE(MathTests::IsCloseTo(constant->Evaluate(), c.expected, c.ulps)) << c.what;
        const std::unique_ptr<IConstant> clone(constant->Clone());
        EXPECT_TRUE(MathTests::IsCloseTo(clone->Evaluate(), c.expected, c.ulps)) << c.what << " (clone)";
    }
}

// Function proxy, combination and composition.

TEST(FunctionCompositesTest, ProxyWithoutFunctionIsTheIdentity)
{
    // A default proxy holds the identity singleton and passes -4.5 through unchanged.
    const CFunctionProxy proxy;
    EXPECT_EQ(proxy.GetFunction(), GetIdentityFunction());
    EXPECT_EQ(proxy.Evaluate(-4.5f), -4.5f);
    CFunctionProxy read(GetSquareFunction()->Clone(), true);
    // The failed read replaces the owned square with the identity, so 3 gives 3 rather than 9.
    EXPECT_FALSE(read.DeSerialize(CMemDataObject()));
    EXPECT_EQ(read.Evaluate(3.0f), 3.0f);
}

TEST(FunctionCompositesTest, ProxiesSharingOneFunctionDeleteItOnlyThroughTheOwner)
{
    // Counts are taken relative to the live count before the test, so tracked objects alive from
    // elsewhere do not matter.
    const int before = CTrackedFunction::Alive();
    auto* shared = new CTrackedFunction(1.0f);
    auto owner = std::make_unique<CFunctionProxy>(shared, true);
    auto borrower = std::make_unique<CFunctionProxy>(shared, false);
    // Destroying the borrower must not delete the shared function: the count stays one up and the
    // owner still answers 2 for 1.
    borrower.reset();
    EXPECT_EQ(CTrackedFunction::Alive(), before + 1);
    EXPECT_EQ(owner->Evaluate(1.0f), 2.0f);
    owner.reset();
    EXPECT_EQ(CTrackedFunction::Alive(), before);
}

TEST(FunctionCompositesTest, CombinationsJoinTheirFunctionsLeftToRight)
{
    // Registry defaults are the identity twice, joined by the average: average(3, 3) = 3.
    const auto made = Create<IFunction>(CFunctionsCombination::ClassId);
    EXPECT_EQ(made->Evaluate(3.0f), 3.0f);
    // Square minus identity: 9 - 3 = 6, 4 - (-2) = 6 and 0.25 - 0.5 = -0.25.
    const CFunctionsCombination combination(GetSquareFunction(), GetIdentityFunction(), GetDifferenceFunction(), false);
    EXPECT_EQ(combination.Evaluate(3.0f), 6.0f);
    EXPECT_EQ(combination.Evaluate(-2.0f), 6.0f);
    EXPECT_EQ(combination.Evaluate(0.5f), -0.25f);
}

TEST(FunctionCompositesTest, CombinationWithoutCombiningFunctionAveragesWhatItRead)
{
    const CFunctionsCombination stored(GetSquareFunction()->Clone(), GetNegateFunction()->Clone(),
                                       GetProductFunction()->Clone(), true);
    CMemDataObject data;
    ASSERT_TRUE(stored.Serialize(data));
    // Only the joining entry is removed, so both functions are read intact while the read as a
    // whole fails.
    data.Remove("combineFunction");
    CFunctionsCombination read;
    EXPECT_FALSE(read.DeSerialize(data));
    // The square gives 16, the negation gives -4, and the fallback average joins them to 6.
    EXPECT_EQ(read.Evaluate(4.0f), (16.0f - 4.0f) * 0.5f);
}

TEST(FunctionCompositesTest, SetFunctionsReplacesThePartsAndDeletesOnlyOwnedOnes)
{
    const int before = CTrackedFunction::Alive();
    CTrackedFunction first(1.0f);
    CTrackedFunction second(10.0f);
    // The combination owns two heap tracked functions, and together with the two locals the count
    // stands four above the baseline; a null joining function is accepted.
    CFunctionsCombination combination(new CTrackedFunction(100.0f), new CTrackedFunction(200.0f), nullptr, true);
    ASSERT_EQ(CTrackedFunction::Alive(), before + 4);

    // Not owned: the owned parts go, the caller's objects are held as they are.
    combination.SetFunctions(&first, &second, GetMaxFunction(), false);
    // Only the two owned heap functions were deleted; the locals remain.
    EXPECT_EQ(CTrackedFunction::Alive(), before + 2);
    EXPECT_EQ(combination.GetFunc1(), &first);
    EXPECT_EQ(combination.GetCombineFunction(), GetMaxFunction());
    EXPECT_FALSE(combination.OwnsParts());
    // With these tracked functions giving 3 and 12 at 2, the max joins them to 12.
    EXPECT_EQ(combination.Evaluate(2.0f), 12.0f);

    // Owned: the combination keeps clones, and replacing them again deletes the clones only.
    combination.SetFunctions(&second, &first, GetDifferenceFunction(), true);
    // Ownership given with caller objects means clones: two new tracked copies appear, and the
    // locals are not taken over.
    EXPECT_EQ(CTrackedFunction::Alive(), before + 4);
    EXPECT_NE(combination.GetFunc1(), &second);
    EXPECT_NE(combination.GetCombineFunction(), GetDifferenceFunction());
    EXPECT_TRUE(combination.OwnsParts());
    // Swapped operands give 12 - 3 = 9.
    EXPECT_EQ(combination.Evaluate(2.0f), 9.0f);
    // Null parts with no ownership delete the two owned clones and fall back to identity, identity
    // and average: average(2, 2) = 2.
    combination.SetFunctions(nullptr, nullptr, nullptr, false);
    EXPECT_EQ(CTrackedFunction::Alive(), before + 2);
    EXPECT_EQ(combination.GetFunc1(), GetIdentityFunction());
    EXPECT_EQ(combination.GetCombineFunction(), GetAverageFunction());
    EXPECT_EQ(combination.Evaluate(2.0f), 2.0f);
}

TEST(FunctionCompositesTest, SetFunctionsMayHandBackItsOwnPartsAndKeepsACompiledProgramInStep)
{
    CFunctionsCombination combination(GetSquareFunction()->Clone(), GetNegateFunction()->Clone(),
                                      GetSumFunction()->Clone(), true);
    // After compiling, the combination holds a compiled evaluation alongside its parts.
    combination.CompileEvaluation(CLiveConstants());
    ASSERT_NE(combination.GetCompiledEvaluation(), nullptr);
    EXPECT_EQ(combination.Evaluate(3.0f), 6.0f);
    // The parts handed in are the very ones about to be replaced, so they have to be copied before
    // the old ones are deleted.
    combination.SetFunctions(combination.GetFunc2(), combination.GetFunc1(), GetDifferenceFunction(), true);
    EXPECT_NE(combination.GetCompiledEvaluation(), nullptr);
    // The compiled evaluation survives the swap and reflects the new parts: negate(3) - square(3)
    // = -3 - 9 = -12.
    EXPECT_EQ(combination.Evaluate(3.0f), -12.0f);
}

TEST(FunctionCompositesTest, ClonesAreIndependentOfTheirSource)
{
    auto source =
        std::make_unique<CFunctionsCombination>(new CFunctionProxy(GetSquareFunction()->Clone(), true),
                                                GetNegateFunction()->Clone(), GetSumFunction()->Clone(), true);
    std::unique_ptr<IFunction> clone(source->Clone());
    // Deleting the source, with its nested owned proxy, must leave the clone whole: 9 + (-3) = 6.
    source.reset();
    EXPECT_EQ(clone->Evaluate(3.0f), 6.0f);

    // The proxy only borrows the square singleton, yet its clone must hold and own a fresh copy.
    const CFunctionProxy proxy(GetSquareFunction(), false);
    std::unique_ptr<IFunction> proxyClone(proxy.Clone());
    const auto* copy = dynamic_cast<const CFunctionProxy*>(proxyClone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetFunction(), GetSquareFunction());
    EXPECT_TRUE(copy->OwnsFunction());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
