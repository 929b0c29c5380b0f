/*
 * Tests the function aggregates: sums, differences, products and divisions over a list of
 * functions, and the composition that chains them. They check how evaluation folds over the
 * entries and treats nulls, how SetCount and SetAt handle ownership and indices outside the list,
 * how lists survive writing and reading, how damaged stored lists are rejected, and how cloning
 * copies entries. CTrackedFunction counts its live instances, so a leak or an extra deletion shows
 * as a changed count.
 */
#include "Core/MemDataObject.h"
#include "Math/BinaryFunction.h"
#include "Math/Constant.h"
#include "Math/Function.h"
#include "Math/FunctionsComposition.h"
#include "Math/FunctionsOperation.h"

#include "support/MathTestSupport.h"
#include "support/TrackedFunction.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::CTrackedFunction;
using Zephal::Serialization::CMemDataObject;

using CSum = TFunctionsOperation<&FunctionsLibrary::Sum>;
using CDifference = TFunctionsOperation<&FunctionsLibrary::Difference>;
using CProduct = TFunctionsOperation<&FunctionsLibrary::Product>;
using CDivision = TFunctionsOperation<&FunctionsLibrary::Division>;

// Fills an owning aggregate with the given functions (null allowed).
template <class A>
std::unique_ptr<A> Owning(std::initializer_list<const IFunction*> functions)
{
    // The second argument true makes the aggregate own its entries, so every function passed in is
    // deleted with it.
    auto aggregate = std::make_unique<A>(static_cast<int>(functions.size()), true);
    int index = 0;
    for (const IFunction* function : functions)
        aggregate->SetAt(index++, function);
    return aggregate;
}

TEST(AggregatesTest, EmptyOperationsAreZeroAndAnEmptyCompositionIsTheIdentity)
{
    for (const float x : {-3.0f, 0.0f, 7.5f}) {
        EXPECT_EQ(CSum().Evaluate(x), 0.0f);
        EXPECT_EQ(CDifference().Evaluate(x), 0.0f);
        EXPECT_EQ(CProduct().Evaluate(x), 0.0f);
        EXPECT_EQ(CDivision().Evaluate(x), 0.0f);
        EXPECT_EQ(CFunctionsComposition().Evaluate(x), x);
        EXPECT_EQ(CFunctionsComposition(3, false).Evaluate(x), x);
    }
}

TEST(AggregatesTest, OperationsFoldFromTheLeftSkippingNullEntries)
{
    // Square of 3 plus 1 with the null in between skipped: 9 + 1 = 10.
    const auto sum = Owning<CSum>({GetSquareFunction()->Clone(), nullptr, new CConstantFunction(1.0f)});
    EXPECT_EQ(sum->Evaluate(3.0f), 10.0f);
    const auto product = Owning<CProduct>({nullptr, new CConstantFunction(5.0f)});
    // A null first entry yields 0 here rather than 5, and 0 / 0 below yields NaN: the fold starts
    // from 0 when the first entry is null.
    EXPECT_EQ(product->Evaluate(3.0f), 0.0f);
    const auto difference =
        Owning<CDifference>({GetIdentityFunction()->Clone(), new CConstantFunction(1.0f), new CConstantFunction(1.0f)});
    // Folding from the left: (5 - 1) - 1 = 3, and below (6 / 2) / 2 = 1.5.
    EXPECT_EQ(difference->Evaluate(5.0f), 3.0f);
    const auto division =
        Owning<CDivision>({GetIdentityFunction()->Clone(), new CConstantFunction(2.0f), new CConstantFunction(2.0f)});
    EXPECT_EQ(division->Evaluate(6.0f), 1.5f);
    const auto byZero = Owning<CDivision>({nullptr, new CConstantFunction(0.0f)});
    EXPECT_TRUE(std::isnan(byZero->Evaluate(1.0f)));
}

TEST(AggregatesTest, CompositionAppliesEntriesInListOrder)
{
    const auto negatedSquare =
        Owning<CFunctionsComposition>({GetSquareFunction()->Clone(), GetNegateFunction()->Clone()});
    // The first entry is applied first: -(3 ^ 2) = -9, while the reverse order gives (-3) ^ 2 = 9.
    EXPECT_EQ(negatedSquare->Evaluate(3.0f), -9.0f);
    const auto squaredNegation =
        Owning<CFunctionsComposition>({GetNegateFunction()->Clone(), GetSquareFunction()->Clone()});
    EXPECT_EQ(squaredNegation->Evaluate(3.0f), 9.0f);
}

TEST(AggregatesTest, SetCountKeepsOrDropsEntriesByOwnership)
{
    // Counts are taken relative to this value so instances left by other tests do not matter.
    const int before = CTrackedFunction::Alive();
    {
        CSum growing(1, true);
        growing.SetAt(0, new CTrackedFunction(1.0f));
        growing.SetCount(3);
        EXPECT_EQ(growing.GetCount(), 3);
        EXPECT_NE(growing.GetAt(0), nullptr);
        EXPECT_EQ(growing.GetAt(1), nullptr);
        EXPECT_EQ(growing.GetAt(2), nullptr);
        // The two null slots added by growing leave the result of the single real entry unchanged.
        EXPECT_EQ(growing.Evaluate(2.0f), 3.0f);
        growing.SetCount(-1);  // refused
        EXPECT_EQ(growing.GetCount(), 3);
    }
    EXPECT_EQ(CTrackedFunction::Alive(), before);

    CSum owning(3, true);
    for (int i = 0; i < 3; ++i)
        owning.SetAt(i, new CTrackedFunction());
    // Shrinking an owning list deletes the dropped entries: of the three, only one stays alive.
    owning.SetCount(1);
    EXPECT_EQ(CTrackedFunction::Alive(), before + 1);

    // Three more live instances on the stack, plus the one kept above, give before + 4.
    CTrackedFunction borrowed[3];
    {
        CSum borrowing(3, false);
        for (int i = 0; i < 3; ++i)
            borrowing.SetAt(i, &borrowed[i]);
        borrowing.SetCount(1);
        EXPECT_EQ(CTrackedFunction::Alive(), before + 4);
        borrowing.SetAt(0, nullptr);
    }
    // A borrowing list deletes nothing when it shrinks or is destroyed, so the count is still
    // before + 4.
    EXPECT_EQ(CTrackedFunction::Alive(), before + 4);
}

TEST(AggregatesTest, SetAtOutsideTheListChangesNothing)
{
    CSum sum(1, true);
    auto* kept = new CConstantFunction(2.0f);
    sum.SetAt(0, kept);
    const std::unique_ptr<IFunction> stray(new CConstantFunction(5.0f));
    // Indices 1 and -1 lie outside the one-entry list, so neither call stores stray, which its
    // unique_ptr still owns.
    sum.SetAt(1, stray.get());
    sum.SetAt(-1, stray.get());
    EXPECT_EQ(sum.GetCount(), 1);
    EXPECT_EQ(sum.Evaluate(0.0f), 2.0f);
}

TEST(AggregatesTest, NullEntriesSurviveWritingAndReading)
{
    const auto stored = Owning<CSum>({GetSquareFunction()->Clone(), nullptr, new CConstantFunction(1.0f)});
    CMemDataObject data;
    ASSERT_TRUE(stored->Serialize(data));
    CSum read;
    ASSERT_TRUE(read.DeSerialize(data));
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetAt(1), nullptr);
    // The aggregate made by reading owns the entries it read.
    EXPECT_TRUE(read.OwnsEntries());
    EXPECT_EQ(read.Evaluate(3.0f), 10.0f);
}

// Builds the stored "functions" list by hand.
class CListWriter : public Zephal::Serialization::ISerialize
{
public:
    // count is written as itemCount even when it disagrees with the number of types; a null type
    // writes a null entry, and withCount false leaves itemCount out.
    CListWriter(int count, std::initializer_list<const char*> types, bool withCount = true)
        : m_Count(count), m_Types(types), m_WithCount(withCount)
    {
    }
    bool Serialize(Zephal::Serialization::IWriteDataStream& stream) const override
    {
        if (m_WithCount)
            stream.WriteInt("itemCount", m_Count);
        int index = 0;
        for (const char* type : m_Types) {
            const std::string name = "item" + std::to_string(index++);
            if (type)
                stream.WriteObject(name.c_str(), MathTests::CTypedEntryWriter(type));
            else
                stream.WriteObject(name.c_str(), MathTests::CNullEntryWriter());
        }
        return true;
    }

private:
    int m_Count;
    std::vector<const char*> m_Types;
    bool m_WithCount;
};

TEST(AggregatesTest, DamagedListsReadAsEmptyOwningAggregates)
{
    MathTests::Create<IFunction>(CSum::ClassId);
    const char* square = GetSquareFunction()->GetTypeName();
    const char* average = GetAverageFunction()->GetTypeName();
    struct Case
    {
        const char* what;
        CListWriter list;
    };
    const Case cases[] = {
        {"no count", CListWriter(2, {square, square}, false)},
        {"second item of another interface", CListWriter(2, {square, average})},
        {"second item missing", CListWriter(2, {square})},
        {"negative count", CListWriter(-1, {square})},
        {"forged huge count", CListWriter(0x7fffffff, {square, square})},
    };
    for (const Case& c : cases) {
        CMemDataObject data;
        data.WriteObject("functions", c.list);
        // Each case starts from a one-entry list, so the checks show that a failed read leaves the
        // list empty and owning, evaluating to 0.
        auto sum = Owning<CSum>({GetSquareFunction()->Clone()});
        EXPECT_FALSE(sum->DeSerialize(data)) << c.what;
        EXPECT_EQ(sum->GetCount(), 0) << c.what;
        EXPECT_TRUE(sum->OwnsEntries()) << c.what;
        EXPECT_EQ(sum->Evaluate(2.0f), 0.0f) << c.what;
    }
    CMemDataObject exact;
    // A count that matches its items, one of them null, reads fine: the composition applies only
    // the square, 3 ^ 2 = 9.
    exact.WriteObject("functions", CListWriter(2, {nullptr, square}));
    CFunctionsComposition composition;
    EXPECT_TRUE(composition.DeSerialize(exact));
    EXPECT_EQ(composition.Evaluate(3.0f), 9.0f);
}

TEST(AggregatesTest, ClonesOwnCopiesOfEveryEntry)
{
    const CConstantFunction two(2.0f);
    CProduct borrowing(3, false);
    borrowing.SetAt(0, GetIdentityFunction());
    borrowing.SetAt(2, &two);
    // The clone owns fresh copies even though the source only borrowed; the null slot stays null
    // and is skipped, so 3 * 2 = 6.
    std::unique_ptr<TNFunctionsAggregate<IFunction>> clone(borrowing.CloneAggregate());
    EXPECT_TRUE(clone->OwnsEntries());
    EXPECT_NE(clone->GetAt(0), GetIdentityFunction());
    EXPECT_EQ(clone->GetAt(1), nullptr);
    EXPECT_NE(clone->GetAt(2), &two);
    EXPECT_EQ(clone->Evaluate(3.0f), 6.0f);
    EXPECT_STREQ(clone->GetTypeName(), CProduct::ClassId);

    const auto owning = Owning<CFunctionsComposition>({GetSquareFunction()->Clone()});
    std::unique_ptr<IFunction> copy(owning->Clone());
    EXPECT_EQ(copy->Evaluate(4.0f), 16.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
