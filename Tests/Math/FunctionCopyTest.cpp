/*
 * Tests CopyFunctionInPlace and CPreparedTableCopy on lookup-table functions, owning combinations
 * of two tables, library functions and constants. Helpers build tables over [0, 10], pair two
 * tables through a binary function, and sample a function at five points, so every copy is judged
 * by the values the target computes afterwards. The in-place cases show a copy that succeeds makes
 * the target compute the source's values, and one that is refused leaves the target's values as
 * they were. The prepared-copy tests cover Prepare, then repeated Apply calls into the target's
 * own sample store.
 */
#include "Math/FunctionCopy.h"
#include "Math/BinaryFunction.h"
#include "Math/Constant.h"
#include "Math/Function.h"
#include "Math/FunctionsCombination.h"
#include "Math/LUTFunction.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using FunctionPtr = std::unique_ptr<IFunction>;

// A table function over [0, 10] with the given samples.
template <class TFunction = SplineLUTFunction>
FunctionPtr Table(const std::vector<float>& samples)
{
    // The table is built without samples, then filled by writing straight into its store.
    // UpdateGuards follows, as every sample write in this file is followed by it before the table
    // is evaluated.
    auto function = std::make_unique<TFunction>(static_cast<int>(samples.size()), nullptr, 0.0f, 10.0f);
    std::copy(samples.begin(), samples.end(), function->GetTable().GetSamples());
    function->GetTable().UpdateGuards();
    return function;
}

// An owning combination of two tables, as a published copy of a combined curve is.
FunctionPtr Combined(const std::vector<float>& first, const std::vector<float>& second,
                     const IBinaryFunction* combine = GetAverageFunction())
{
    // The combination takes both released tables and a clone of combine. The final true is the
    // flag that the non-owning case below sets to false, and the copy refuses that case.
    return std::make_unique<CFunctionsCombination>(Table(first).release(), Table(second).release(), combine->Clone(),
                                                   true);
}

// The values at a few points across the tables' range.
std::vector<float> Values(const IFunction& function)
{
    // Both ends of the range and points between samples are included, so two tables with equal
    // samples but different interpolation can still give different values.
    std::vector<float> values;
    for (float x : {0.0f, 1.7f, 4.0f, 6.5f, 10.0f})
        values.push_back(function.Evaluate(x));
    return values;
}

// Factories rather than objects, so every run of a case builds a fresh target and source.
struct CCopyCase
{
    const char* name;
    std::function<FunctionPtr()> target;
    std::function<FunctionPtr()> source;
    // True when the copy must report success and leave the target evaluating like the source.
    bool copied;
};

class FunctionCopyTest : public ::testing::TestWithParam<CCopyCase>
{
};

// A copy makes the target compute what the source computes; a refused one leaves the target as
// it was, even when the mismatch lies deep in the tree after parts that would have matched.
TEST_P(FunctionCopyTest, CopiesWholeTreesOfTheSameShapeOrLeavesTheTargetAlone)
{
    // The target's values are taken before the call, so a refused copy can be checked to have
    // changed nothing at all.
    const FunctionPtr target = GetParam().target();
    const FunctionPtr source = GetParam().source();
    const std::vector<float> before = Values(*target);
    EXPECT_EQ(CopyFunctionInPlace(*target, *source), GetParam().copied);
    EXPECT_EQ(Values(*target), GetParam().copied ? Values(*source) : before);
}

// Tables copy only between the same class with the same count. Combinations need matching parts
// and the same combining function. The non-owning and compiled combinations are refused although
// their parts match. Two clones of one library function match; two different ones do not.
// Constants of one class are still refused. The last lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionCopyTest,
    ::testing::Values(CCopyCase{"SplineTables",
                                [] {
                                    return Table({1, 2, 3, 4});
                                },
                                [] {
                                    return Table({4, 0, 8, -2});
                                },
                                true},
                      CCopyCase{"LinearTables",
                                [] {
                                    return Table<LinearLUTFunction>({1, 2, 3});
                                },
                                [] {
                                    return Table<LinearLUTFunction>({7, 5, 1});
                                },
                                true},
                      CCopyCase{"NearestTables",
                                [] {
                                    return Table<NearestLUTFunction>({1, 2});
                                },
                                [] {
                                    return Table<NearestLUTFunction>({9, 3});
                                },
                                true},
                      CCopyCase{"TablesOfAnotherCount",
                                [] {
                                    return Table({1, 2, 3, 4});
                                },
                                [] {
                                    return Table({4, 0, 8});
                                },
                                false},
                      CCopyCase{"TablesOfAnotherInterpolation",
                                [] {
                                    return Table({1, 2, 3});
                                },
                                [] {
                                    return Table<LinearLUTFunction>({7, 5, 1});
                                },
                                false},
                      CCopyCase{"Combinations",
                                [] {
                                    return Combined({1, 2, 3}, {3, 2, 1});
                                },
                                [] {
                                    return Combined({5, 6, 7}, {0, 9, 4});
                                },
                                true},
                      CCopyCase{"CombinationWhoseSecondPartHasAnotherCount",
                                [] {
                                    return Combined({1, 2, 3}, {3, 2, 1});
                                },
                                [] {
                                    // The first tables match and the second differ only in count
                                    // (3 against 2). A copy done part by part would already have
                                    // overwritten the first table, so Values checks that it did
                                    // not.
                                    return Combined({5, 6, 7}, {0, 9});
                                },
                                false},
                      CCopyCase{"CombinationsJoinedDifferently",
                                [] {
                                    return Combined({1, 2, 3}, {3, 2, 1});
                                },
                                [] {
                                    return Combined({5, 6, 7}, {0, 9, 4}, GetMaxFunction());
                                },
                                false},
                      CCopyCase{"CombinationThatDoesNotOwnItsParts",
                                [] {
                                    // The static table outlives every run of this factory and
                                    // serves as both parts, so a combination that does not own it
                                    // never frees it.
                                    static const FunctionPtr shared = Table({1, 2, 3});
                                    return FunctionPtr(
                                        new CFunctionsCombination(shared.get(), shared.get(), nullptr, false));
                                },
                                [] {
                                    return Combined({5, 6, 7}, {0, 9, 4});
                                },
                                false},
                      CCopyCase{"CompiledCombination",
                                [] {
                                    FunctionPtr combined = Combined({1, 2, 3}, {3, 2, 1});
                                    // Compiling against a default CLiveConstants puts the
                                    // combination in a state that the copy refuses, even though
                                    // its parts match the source's.
                                    dynamic_cast<CFunctionsCombination&>(*combined).CompileEvaluation(CLiveConstants());
                                    return combined;
                                },
                                [] {
                                    return Combined({5, 6, 7}, {0, 9, 4});
                                },
                                false},
                      CCopyCase{"LibraryFunctions", [] { return FunctionPtr(GetSquareFunction()->Clone()); },
                                [] { return FunctionPtr(GetSquareFunction()->Clone()); }, true},
                      CCopyCase{"DifferentLibraryFunctions", [] { return FunctionPtr(GetSquareFunction()->Clone()); },
                                [] { return FunctionPtr(GetExpFunction()->Clone()); }, false},
                      CCopyCase{"ConstantsHoldAValueThatIsNotCopied",
                                [] { return FunctionPtr(new CConstantFunction(1.0f)); },
                                [] { return FunctionPtr(new CConstantFunction(2.0f)); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy writes into the target's existing part objects instead of replacing its pointers.
// Afterwards the target no longer depends on the source, and copying the target onto itself
// succeeds without changing it.
TEST(FunctionCopyInPlaceTest, KeepsTheTargetsObjectsAndLeavesTheSourceIndependent)
{
    const FunctionPtr target = Combined({1, 2, 3}, {3, 2, 1});
    auto& combination = dynamic_cast<CFunctionsCombination&>(*target);
    const IFunction* first = combination.GetFunc1();
    const IFunction* second = combination.GetFunc2();
    const FunctionPtr source = Combined({5, 6, 7}, {0, 9, 4});
    ASSERT_TRUE(CopyFunctionInPlace(*target, *source));
    EXPECT_EQ(combination.GetFunc1(), first);
    EXPECT_EQ(combination.GetFunc2(), second);
    const std::vector<float> copied = Values(*target);
    // The source's first table changes after the copy: the target keeps what it copied.
    auto& sourceTable =
        dynamic_cast<const SplineLUTFunction&>(*dynamic_cast<CFunctionsCombination&>(*source).GetFunc1());
    // The pointee is not really const, so const_cast lets the test write sample 0 of the source.
    // This only shows that the target does not read it; the source's guards are not updated here.
    const_cast<SplineLUTFunction&>(sourceTable).GetTable().GetSamples()[0] = 100.0f;
    EXPECT_EQ(Values(*target), copied);
    EXPECT_TRUE(CopyFunctionInPlace(*target, *target));
    EXPECT_EQ(Values(*target), copied);
}

// A clone of a shared library instance and a freshly built function of the same class both copy.
// Average onto Max is refused.
TEST(FunctionCopyInPlaceTest, BinaryFunctionsOfOneLibraryClassAreInterchangeable)
{
    const std::unique_ptr<IBinaryFunction> average(GetAverageFunction()->Clone());
    const std::unique_ptr<IBinaryFunction> distance(new TBinaryFunction<&FunctionsLibrary::Distance>);
    EXPECT_TRUE(CopyFunctionInPlace(*average, *GetAverageFunction()));
    EXPECT_TRUE(CopyFunctionInPlace(*distance, TBinaryFunction<&FunctionsLibrary::Distance>()));
    EXPECT_FALSE(CopyFunctionInPlace(*average, *GetMaxFunction()));
    CConstantBinaryFunction constant(3.0f);
    // Two constant binary functions of one class are still refused; the target keeps 3 rather than
    // taking 4.
    EXPECT_FALSE(CopyFunctionInPlace(constant, CConstantBinaryFunction(4.0f)));
    EXPECT_EQ(constant.Evaluate(0.0f, 0.0f), 3.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace

namespace {
namespace ZEPHAL_UNITY_ID {

// IsPreparedFor answers for the exact target and source order given to Prepare, so the swapped
// pair is false even after a successful Prepare. Apply is tried only where Prepare succeeded.
TEST(PreparedTableCopyTest, PreparesOnlyLookupTablesOfOneClass)
{
    struct CRow
    {
        const char* name;
        std::function<FunctionPtr()> target;
        std::function<FunctionPtr()> source;
        bool prepared;
    };
    const CRow rows[] = {
        {"spline tables",
         [] {
             return Table({0, 0, 0});
         },
         [] {
             return Table({1, 2, 3});
         },
         true},
        {"linear tables",
         [] {
             return Table<LinearLUTFunction>({0, 0});
         },
         [] {
             return Table<LinearLUTFunction>({4, 5});
         },
         true},
        {"nearest tables", [] { return Table<NearestLUTFunction>({0}); }, [] { return Table<NearestLUTFunction>({6}); },
         true},
        {"two table classes",
         [] {
             return Table({0, 0});
         },
         [] {
             return Table<LinearLUTFunction>({1, 2});
         },
         false},
        {"combinations",
         [] {
             return Combined({0, 0}, {0, 0});
         },
         [] {
             return Combined({1, 2}, {3, 4});
         },
         false},
        {"constants", [] { return FunctionPtr(new CConstantFunction(0)); },
         [] { return FunctionPtr(new CConstantFunction(1)); }, false},
    };
    // Each row builds its own objects and its own CPreparedTableCopy, so no row's result depends
    // on an earlier one.
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.name);
        FunctionPtr target = row.target();
        FunctionPtr source = row.source();
        CPreparedTableCopy copy;
        EXPECT_EQ(copy.Prepare(*target, *source), row.prepared);
        EXPECT_EQ(copy.IsPreparedFor(*target, *source), row.prepared);
        EXPECT_FALSE(copy.IsPreparedFor(*source, *target));
        if (row.prepared) {
            EXPECT_TRUE(copy.Apply());
            EXPECT_EQ(Values(*target), Values(*source));
        }
    }
}

// One Prepare serves several Apply calls as the source's samples change, each into the target's
// original store. Once the source holds 4 samples against the target's 3, Apply fails.
TEST(PreparedTableCopyTest, CopiesAgainUntilTheCountsDiffer)
{
    SplineLUTFunction target(3, nullptr, 0.0f, 10.0f);
    SplineLUTFunction source(3, nullptr, 0.0f, 10.0f);
    const float* store = target.GetTable().GetSamples();
    CPreparedTableCopy copy;
    ASSERT_TRUE(copy.Prepare(target, source));
    for (float value : {5.0f, 7.0f}) {
        std::fill_n(source.GetTable().GetSamples(), 3, value);
        source.GetTable().UpdateGuards();
        EXPECT_TRUE(copy.Apply());
        // All three samples equal value, so the curve is flat and 5.0 must map exactly to value.
        EXPECT_EQ(target.Evaluate(5.0f), value);
        // Copied into the target's own store.
        EXPECT_EQ(target.GetTable().GetSamples(), store);
    }
    // A source grown beyond the target's room is not copied: the target keeps its values.
    source.GetTable().SetCount(4);
    EXPECT_FALSE(copy.Apply());
    // The target still holds the 7s written by the last successful Apply.
    EXPECT_EQ(target.Evaluate(5.0f), 7.0f);
    EXPECT_EQ(target.GetTable().GetCount(), 3);
}

// With the room of the source's table, the copy follows every count the source takes within it,
// in the target's own store.
TEST(PreparedTableCopyTest, FollowsNewCountsWithinTheReservedRoom)
{
    SplineLUTFunction target(3, nullptr, 0.0f, 10.0f);
    SplineLUTFunction source(3, nullptr, 0.0f, 10.0f);
    source.GetTable().Reserve(64);
    CPreparedTableCopy copy;
    ASSERT_TRUE(copy.Prepare(target, source));
    // Called after Prepare; it gives the target room for at least the source's 64 reserved
    // samples, so later counts up to 64 need no new store.
    copy.ReserveTarget();
    EXPECT_GE(target.GetTable().GetCapacity(), 64);
    const float* store = target.GetTable().GetSamples();
    for (int count : {64, 2, 17}) {
        SCOPED_TRACE(count);
        source.GetTable().SetCount(count);
        std::fill_n(source.GetTable().GetSamples(), count, float(count));
        source.GetTable().UpdateGuards();
        ASSERT_TRUE(copy.Apply());
        EXPECT_EQ(target.GetTable().GetCount(), count);
        EXPECT_EQ(target.Evaluate(5.0f), float(count));
        // The store stays the one taken after ReserveTarget, across growing to 64 and shrinking to
        // 2 and 17.
        EXPECT_EQ(target.GetTable().GetSamples(), store);
    }
    // 65 is one past the reserved 64, so Apply refuses and the count stays at 17 from the last
    // success.
    source.GetTable().SetCount(65);
    EXPECT_FALSE(copy.Apply());
    EXPECT_EQ(target.GetTable().GetCount(), 17);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
