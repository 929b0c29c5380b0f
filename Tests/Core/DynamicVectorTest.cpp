/*
 * Checks the growable vector. It keeps a size and a separate capacity, lets a growth strategy
 * choose the capacity on each Resize, and uses a copier policy to carry the elements that fit into
 * a new block. The exponential strategy grows to half as much again, or to the size if larger,
 * rounded up to a multiple of 4. It shrinks to the size rounded the same way once the size falls
 * below two thirds of the capacity. The step strategy grows by its step and shrinks to the exact
 * size once the size falls below the capacity less the step.
 */
#include "Core/DynamicVector.h"

#include <climits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CExpGrowthStrategy;
using Zephal::Core::CStepGrowthStrategy;
using Zephal::Core::TDynamicVector;
using Zephal::Core::TEqualOperatorCopier;
using Zephal::Core::TMemoryCopier;
using Zephal::Core::TNCDynamicVector;

using ExpVector = TDynamicVector<int, CExpGrowthStrategy, TMemoryCopier<int>>;
using StepVector = TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier<int>>;

struct CapacityCase
{
    int fromSize;    // size reached first (from an empty vector)
    int expectFrom;  // capacity after that
    int toSize;      // size asked next
    // Passed as Resize's second argument, which allows a shrink.
    bool freeUnused;
    int expectTo;  // capacity after that
};

// Lets googletest print each parameter case by its sizes in failure output.
void PrintTo(const CapacityCase& c, std::ostream* out)
{
    *out << c.fromSize << " -> " << c.toSize << (c.freeUnused ? " freeing" : "");
}

// Brings an empty vector to the wanted starting capacity through the growth rule itself.
template <class Vector>
void Prepare(Vector& v, int size)
{
    // Reaching the start through Resize means the starting capacity also follows the growth rule,
    // as the table's second column records.
    ASSERT_TRUE(v.Resize(size, true));
}

class ExpGrowthTest : public ::testing::TestWithParam<CapacityCase>
{
};

TEST_P(ExpGrowthTest, FollowsTheCapacityTable)
{
    const CapacityCase c = GetParam();
    ExpVector v;
    Prepare(v, c.fromSize);
    EXPECT_EQ(v.GetCapacity(), c.expectFrom);
    ASSERT_TRUE(v.Resize(c.toSize, c.freeUnused));
    EXPECT_EQ(v.GetSize(), c.toSize);
    EXPECT_EQ(v.GetCapacity(), c.expectTo);
    // A block exists exactly when the capacity is nonzero.
    EXPECT_EQ(v.GetData() == nullptr, v.GetCapacity() == 0);
}

// Exponential rule, traced. Growing 8 to 9 gives max(8*3/2, 9) = 12, and growing to 21 gives 21
// rounded up to 24. A shrink needs the size below capacity*2/3 in integer division: from 12, size
// 8 stays and size 5 becomes 8. From capacity 4 the limit is 8/3 = 2, so size 2 keeps 4.
INSTANTIATE_TEST_SUITE_P(Table, ExpGrowthTest,
                         ::testing::Values(CapacityCase{0, 0, 1, false, 4},     // 0 -> 1 gives 4
                                           CapacityCase{8, 8, 9, false, 12},    // 8*3/2 = 12
                                           CapacityCase{8, 8, 20, false, 20},   // the size wins
                                           CapacityCase{8, 8, 21, false, 24},   // rounded up to 4
                                           CapacityCase{12, 12, 8, true, 12},   // 8 is not below 8
                                           CapacityCase{12, 12, 5, true, 8},    // shrinks to 8
                                           CapacityCase{12, 12, 5, false, 12},  // not without the flag
                                           CapacityCase{12, 12, 0, true, 0},    // frees the block
                                           CapacityCase{12, 12, 0, false, 12},
                                           CapacityCase{3, 4, 2, true, 4}));  // 2 is not below 8/3

class StepGrowthTest : public ::testing::TestWithParam<CapacityCase>
{
};

TEST_P(StepGrowthTest, FollowsTheCapacityTable)
{
    const CapacityCase c = GetParam();
    // With a step of 1, growth adds 1 to the capacity unless the size is larger. Shrinking goes to
    // the exact size once the size is below capacity minus 1.
    StepVector v(CStepGrowthStrategy(1));
    Prepare(v, c.fromSize);
    EXPECT_EQ(v.GetCapacity(), c.expectFrom);
    ASSERT_TRUE(v.Resize(c.toSize, c.freeUnused));
    EXPECT_EQ(v.GetSize(), c.toSize);
    EXPECT_EQ(v.GetCapacity(), c.expectTo);
}

INSTANTIATE_TEST_SUITE_P(Table, StepGrowthTest,
                         ::testing::Values(CapacityCase{4, 4, 5, false, 5},    // capacity + step
                                           CapacityCase{4, 4, 10, false, 10},  // the size wins
                                           CapacityCase{10, 10, 9, true, 10},  // 9 is not below 10 - 1
                                           CapacityCase{10, 10, 8, true, 8},   // exactly the size
                                           CapacityCase{10, 10, 8, false, 10}, CapacityCase{0, 0, 0, true, 0}));

TEST(StepGrowthTest, LargerStepGrowsByTheStep)
{
    StepVector v(CStepGrowthStrategy(16));
    // From 0 the first growth adds the step, giving 16, and size 17 then gives 16 + 16 = 32.
    ASSERT_TRUE(v.Resize(1, false));
    EXPECT_EQ(v.GetCapacity(), 16);
    ASSERT_TRUE(v.Resize(17, false));
    EXPECT_EQ(v.GetCapacity(), 32);
    ASSERT_TRUE(v.Resize(16, true));  // 16 is not below 32 - 16
    EXPECT_EQ(v.GetCapacity(), 32);
    ASSERT_TRUE(v.Resize(15, true));
    EXPECT_EQ(v.GetCapacity(), 15);
}

TEST(DynamicVectorTest, KeepsTheElementsThatFitAcrossReallocation)
{
    ExpVector v;
    ASSERT_TRUE(v.Resize(8, false));
    for (int i = 0; i < 8; ++i)
        v[i] = 100 + i;
    // Growing from capacity 8 to 50 carries the eight stored values into the new block.
    ASSERT_TRUE(v.Resize(50, false));  // grows
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(v[i], 100 + i);
    ASSERT_TRUE(v.Resize(3, true));  // shrinks to capacity 4
    EXPECT_EQ(v.GetCapacity(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(v[i], 100 + i);
}

TEST(DynamicVectorTest, AssignmentCopierCarriesObjectsOver)
{
    // This copier carries elements over by assignment, so std::string objects move whole rather
    // than as raw bytes.
    TDynamicVector<std::string, CStepGrowthStrategy, TEqualOperatorCopier<std::string>> v;
    ASSERT_TRUE(v.Resize(2, false));
    v[0] = "first, long enough to live on the heap";
    v[1] = "second";
    ASSERT_TRUE(v.Resize(40, false));
    EXPECT_EQ(v[0], "first, long enough to live on the heap");
    EXPECT_EQ(v[1], "second");
    EXPECT_EQ(v[39], "");  // default-constructed by the allocation

    // Copies are deep: changing the copy leaves v alone, and assigning back brings the change
    // over.
    auto copy = v;
    copy[1] = "changed";
    EXPECT_EQ(copy.GetSize(), 40);
    EXPECT_EQ(v[1], "second");
    v = copy;
    EXPECT_EQ(v[1], "changed");
}

TEST(NCDynamicVectorTest, DropsContentsWhenTheCapacityChangesOnly)
{
    // This vector has no copier. On a capacity change the old elements are dropped, not carried
    // over.
    TNCDynamicVector<std::string, CStepGrowthStrategy> v(CStepGrowthStrategy(4));
    ASSERT_TRUE(v.Resize(2, false));
    EXPECT_EQ(v.GetCapacity(), 4);
    v[0] = "kept";
    v[1] = "kept too";
    ASSERT_TRUE(v.Resize(4, false));  // within the capacity: elements stay
    EXPECT_EQ(v[0], "kept");
    ASSERT_TRUE(v.Resize(1, false));
    ASSERT_TRUE(v.Resize(2, false));
    EXPECT_EQ(v[1], "kept too");      // past the size, still what it held
    ASSERT_TRUE(v.Resize(5, false));  // grows: contents dropped
    // Step 4 from capacity 4 gives 8.
    EXPECT_EQ(v.GetCapacity(), 8);
    EXPECT_EQ(v[0], "");
    EXPECT_EQ(v[1], "");
}

TEST(DynamicVectorTest, NewVectorIsEmptyWithoutBlock)
{
    ExpVector v;
    EXPECT_EQ(v.GetSize(), 0);
    EXPECT_EQ(v.GetCapacity(), 0);
    EXPECT_EQ(v.GetData(), nullptr);
}

TEST(DynamicVectorTest, AttachedOddCapacityShrinksByTheUsualRule)
{
    // After Attach the capacity need not be a multiple of 4.
    ExpVector nine;
    // The adopted capacity of 9 is not a multiple of 4, a value the growth rule never produces
    // itself.
    nine.Attach(new int[9], 9, 9);
    nine[0] = 7;
    ASSERT_TRUE(nine.Resize(5, false));  // 5 < 6: the candidate 8 is below 9 and needs the flag
    EXPECT_EQ(nine.GetCapacity(), 9);
    ASSERT_TRUE(nine.Resize(5, true));
    EXPECT_EQ(nine.GetCapacity(), 8);
    EXPECT_EQ(nine[0], 7);
}

TEST(DynamicVectorTest, AttachedOddCapacityCanShrinkUpwardsWithoutTheFlag)
{
    // 1 < 3*2/3: the shrink candidate (1 rounded up to 4) exceeds the capacity 3, so the block is
    // reallocated to 4 whatever the flag, keeping the elements that fit.
    ExpVector three;
    three.Attach(new int[3], 3, 3);
    three[0] = 11;
    ASSERT_TRUE(three.Resize(1, false));
    EXPECT_EQ(three.GetCapacity(), 4);
    EXPECT_EQ(three.GetSize(), 1);
    EXPECT_EQ(three[0], 11);
}

TEST(DynamicVectorTest, DetachHandsTheBlockOver)
{
    ExpVector v;
    ASSERT_TRUE(v.Resize(3, false));
    v[2] = 5;
    // Detach gives the block to the caller, who frees it, and leaves the vector empty without a
    // block.
    int* block = v.Detach();
    EXPECT_EQ(v.GetSize(), 0);
    EXPECT_EQ(v.GetCapacity(), 0);
    EXPECT_EQ(v.GetData(), nullptr);
    EXPECT_EQ(block[2], 5);
    delete[] block;
}

struct Big
{
    char bytes[64];
};

TEST(DynamicVectorTest, RefusesNegativeAndHugeSizesWithoutChange)
{
    ExpVector v;
    ASSERT_TRUE(v.Resize(5, false));
    v[0] = 1;
    const int capacity = v.GetCapacity();
    // Negative sizes down to INT_MIN are refused and leave size, capacity and contents as they
    // were.
    for (int bad : {-1, INT_MIN}) {
        EXPECT_FALSE(v.Resize(bad, true)) << bad;
        EXPECT_EQ(v.GetSize(), 5);
        EXPECT_EQ(v.GetCapacity(), capacity);
        EXPECT_EQ(v[0], 1);
    }
    TDynamicVector<Big, CExpGrowthStrategy, TMemoryCopier<Big>> big;
    // INT_MAX / 64 + 1 elements of 64 bytes come to more than INT_MAX bytes, so this is refused
    // too, and no block is made.
    EXPECT_FALSE(big.Resize(INT_MAX, false));
    EXPECT_FALSE(big.Resize(INT_MAX / 64 + 1, false));
    EXPECT_EQ(big.GetSize(), 0);
    EXPECT_EQ(big.GetData(), nullptr);
}

TEST(DynamicVectorTest, GrowthRulesDoNotOverflowNearTheLimit)
{
    // GrowCapacity returns a 64-bit value, so (INT_MAX - 8) * 3 / 2 comes out above INT_MAX
    // instead of wrapping, and is still rounded to a multiple of 4.
    const int64_t grown = CExpGrowthStrategy::GrowCapacity(INT_MAX - 8, INT_MAX - 7);
    EXPECT_GT(grown, int64_t(INT_MAX));
    EXPECT_EQ(grown % 4, 0);
    // The size INT_MAX wins, and rounding it up to a multiple of 4 passes INT_MAX.
    EXPECT_GT(CExpGrowthStrategy::GrowCapacity(1, INT_MAX), int64_t(INT_MAX));
    // Two thirds of INT_MAX lies above INT_MAX / 2, so this must report a shrink, although
    // capacity * 2 itself would not fit in an int.
    EXPECT_TRUE(CExpGrowthStrategy::ShouldShrink(INT_MAX, INT_MAX / 2));
    // The step rule adds the step to the capacity: (INT_MAX - 1) + INT_MAX = 2 * INT_MAX - 1, held
    // in 64 bits.
    EXPECT_EQ(CStepGrowthStrategy(INT_MAX).GrowCapacity(INT_MAX - 1, INT_MAX), int64_t(INT_MAX) * 2 - 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
