/*
 * Tests the lookup table template with nearest, linear and constrained-spline interpolators. A
 * table holds its samples between guard positions, one leading and two trailing for the spline and
 * one trailing for linear. It maps x in [min, max] onto sample indices with scale (count − 1) /
 * (max − min), for example (5 − 1) / (1 − 0) = 4. MakeTable fills samples directly and refreshes
 * the guards, which the constructor does itself when given a function. The tests cover
 * interpolated values, clamping outside the range and for NaN, degenerate ranges and counts,
 * assignment, and agreement of the batched LookupEach with Lookup bit for bit.
 */
#include "Math/LookupTable.h"
#include "Math/Interpolators.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::TConstrainedSplineInterpolator;
using Zephal::Core::TLinearInterpolator;
using Zephal::Core::TLookupTable;
using Zephal::Core::TNearestInterpolator;

using NearestTable = TLookupTable<float, TNearestInterpolator<float, float>>;
using LinearTable = TLookupTable<float, TLinearInterpolator<float, float>>;
using SplineTable = TLookupTable<float, TConstrainedSplineInterpolator<float, float>>;

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

// A table over [min, max] holding the given samples, guards filled.
template <typename Table>
Table MakeTable(const std::vector<float>& samples, float min, float max)
{
    // The table starts empty and is then resized and filled; UpdateGuards is required because
    // SetCount leaves the guards as they were.
    Table table(0, nullptr, min, max);
    table.SetCount(static_cast<int>(samples.size()));
    std::copy(samples.begin(), samples.end(), table.GetSamples());
    table.UpdateGuards();
    return table;
}

float Identity(float x)
{
    return x;
}

struct LookupCase
{
    float x;
    float expected;
};

TEST(LookupTableTest, LinearInterpolatesAndClamps)
{
    const LinearTable table = MakeTable<LinearTable>({0, 10, 20}, 0, 2);
    // The scale is 1, so x = 1.25 lies a quarter of the way from 10 to 20, giving 12.5; NaN and
    // -Inf clamp to sample 0, and +Inf to the last sample.
    const LookupCase cases[] = {{0.5f, 5}, {2, 20}, {5, 20}, {-1, 0}, {NaN, 0}, {1.25f, 12.5f}, {Inf, 20}, {-Inf, 0}};
    for (const LookupCase& c : cases)
        EXPECT_FLOAT_EQ(table.Lookup(c.x), c.expected) << "x = " << c.x;
}

TEST(LookupTableTest, NearestRoundsHalvesUp)
{
    const NearestTable table = MakeTable<NearestTable>({0, 10, 20}, 0, 2);
    // x = 0.5 rounds to index 1 and reads 10, while 0.49 rounds down to index 0.
    const LookupCase cases[] = {{0.49f, 0}, {0.5f, 10}, {1.5f, 20}, {2, 20}, {3, 20}, {-3, 0}, {NaN, 0}};
    for (const LookupCase& c : cases)
        EXPECT_EQ(table.Lookup(c.x), c.expected) << "x = " << c.x;
}

TEST(LookupTableTest, SplineOfTheIdentityIsFlatAtTheEnds)
{
    const SplineTable table(5, Identity, 0, 1);
    EXPECT_EQ(table.GetScale(), 4.0f);
    // Exact at the samples and inside the inner intervals; the guards repeat the end samples, so
    // the tangent is 0 at both ends.
    const LookupCase cases[] = {{0, 0},           {0.25f, 0.25f},   {0.5f, 0.5f},       {0.75f, 0.75f},    {1, 1},
                                {0.375f, 0.375f}, {0.625f, 0.625f}, {0.125f, 0.09375f}, {0.875f, 0.90625f}};
    // At 0.125, t = 0.5 in the first interval; m0 = 0 because the guard equals sample 0, and m1 is
    // the harmonic mean of 0.25 and 0.25, which is 0.25, giving 0 + 0.125 − 0.125 × 0.25 =
    // 0.09375.
    for (const LookupCase& c : cases)
        EXPECT_FLOAT_EQ(table.Lookup(c.x), c.expected) << "x = " << c.x;
}

TEST(LookupTableTest, SplineNeverOvershootsAStep)
{
    // The tangent is 0 at samples 1 and 2, because each has one flat neighbouring difference, so
    // the middle interval is a symmetric S-curve through 5 at 1.5 that never leaves [0, 10].
    const SplineTable table = MakeTable<SplineTable>({0, 0, 10, 10}, 0, 3);
    EXPECT_EQ(table.Lookup(0.5f), 0.0f);
    EXPECT_EQ(table.Lookup(1), 0.0f);
    EXPECT_FLOAT_EQ(table.Lookup(1.5f), 5.0f);
    EXPECT_EQ(table.Lookup(2), 10.0f);
    EXPECT_EQ(table.Lookup(2.7f), 10.0f);
    for (float x = -1; x <= 4; x += 0.01f) {
        const float y = table.Lookup(x);
        EXPECT_GE(y, 0.0f) << x;
        EXPECT_LE(y, 10.0f) << x;
    }
}

TEST(LookupTableTest, SplineHasAFlatTangentAtAPeak)
{
    const SplineTable table = MakeTable<SplineTable>({0, 1, 0}, 0, 2);
    // Sample 1 has differences +1 and −1, so its tangent is 0, and so is sample 0's next to its
    // equal guard. At t = 0.9 this gives −2 × 0.729 + 3 × 0.81 = 0.972, and 1.1 mirrors it.
    EXPECT_NEAR(table.Lookup(0.9f), 0.972f, 1e-6f);
    EXPECT_NEAR(table.Lookup(1.1f), 0.972f, 1e-6f);
    EXPECT_FLOAT_EQ(table.Lookup(0.5f), 0.5f);
    EXPECT_EQ(table.Lookup(1), 1.0f);
}

// The spline evaluated in double from its definition as a cubic Hermite curve whose tangents are
// the harmonic mean of the neighbouring differences (0 when their signs differ).
double HermiteReference(double ym, double y0, double y1, double y2, double t)
{
    auto tangent = [](double before, double after) {
        // The harmonic mean 2ab / (a + b) is used only when the product is positive, so a flat or
        // sign-changing pair gives tangent 0.
        return before * after > 0 ? 2 * before * after / (before + after) : 0.0;
    };
    const double m0 = tangent(y0 - ym, y1 - y0);
    const double m1 = tangent(y1 - y0, y2 - y1);
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * y0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * y1 + (t3 - t2) * m1;
}

TEST(LookupTableTest, SplineMatchesTheHermiteCurveOfItsDefinition)
{
    const std::vector<float> samples = {3, -1, 4, 1, 5, 9, 2, 6, 5, 3, 5, 8, 9, 7, 9};
    const SplineTable table = MakeTable<SplineTable>(samples, 0, 14);
    const int n = static_cast<int>(samples.size());
    // Clamping k reproduces the guards: index −1 reads sample 0, and indices n and n + 1 read the
    // last sample.
    auto at = [&](int k) { return static_cast<double>(samples[std::clamp(k, 0, n - 1)]); };
    for (int k = 0; k < n - 1; ++k) {
        for (double t = 0; t < 1; t += 0.125) {
            const double expected = HermiteReference(at(k - 1), at(k), at(k + 1), at(k + 2), t);
            // The 2e-5 tolerance allows for the table computing in float against this double
            // reference.
            EXPECT_NEAR(table.Lookup(static_cast<float>(k + t)), expected, 2e-5) << k << " + " << t;
        }
    }
}

TEST(LookupTableTest, ConstructionFromAFunctionFillsTheGuards)
{
    auto square = [](float x) { return x * x; };
    // With a scale of 1, x² over [1, 4] is sampled at 1, 2, 3 and 4; the spline adds one leading
    // and two trailing guards, and the linear table only one trailing guard.
    const SplineTable spline(4, square, 1, 4);
    const float* positions = spline.GetPositions();
    const std::vector<float> expectedSpline = {1, 1, 4, 9, 16, 16, 16};
    EXPECT_EQ(std::vector<float>(positions, positions + 7), expectedSpline);

    const LinearTable linear(4, square, 1, 4);
    const std::vector<float> expectedLinear = {1, 4, 9, 16, 16};
    EXPECT_EQ(std::vector<float>(linear.GetPositions(), linear.GetPositions() + 5), expectedLinear);
    EXPECT_EQ(linear.GetScale(), 1.0f);
}

TEST(LookupTableTest, ConstructionWithoutAFunctionZeroesEveryPosition)
{
    // Without a function, all 4 + 3 positions are zero, while the scale still follows the range: 3
    // / 6 = 0.5.
    const SplineTable table(4, nullptr, 0, 6);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetScale(), 0.5f);
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(table.GetPositions()[p], 0.0f);
}

TEST(LookupTableTest, OneSampleWithARangeIsSampledAtNaN)
{
    // The step 1/(N-1) is infinite, so the one sample is taken at NaN; the guards at the bounds.
    const SplineTable table(1, Identity, 0, 1);
    EXPECT_EQ(table.GetCount(), 1);
    // With one sample, count − 1 is 0, so the scale is 0.
    EXPECT_EQ(table.GetScale(), 0.0f);
    EXPECT_TRUE(std::isnan(table.GetSamples()[0]));
    EXPECT_EQ(table.GetPositions()[0], 0.0f);
    EXPECT_EQ(table.GetPositions()[2], 1.0f);
    EXPECT_EQ(table.GetPositions()[3], 1.0f);
}

TEST(LookupTableTest, ScaleFollowsTheRangeOnlyWhileItIsOrdered)
{
    // Over [0, 0] the scale is 0; SetMax(5) gives 10 / 5 = 2.
    SplineTable table(11, nullptr, 0, 0);
    EXPECT_EQ(table.GetScale(), 0.0f);
    table.SetMax(5);
    EXPECT_EQ(table.GetScale(), 2.0f);
    table.SetMin(5);
    EXPECT_EQ(table.GetScale(), 2.0f) << "equal bounds keep the previous scale";
    table.SetMin(NaN);
    EXPECT_EQ(table.GetScale(), 2.0f) << "a NaN bound keeps the previous scale";
    table.SetMin(0);
    // Changing the count also recomputes the scale: 20 / 5 = 4.
    table.SetCount(21);
    EXPECT_EQ(table.GetScale(), 4.0f);
}

TEST(LookupTableTest, SetCountKeepsTheFirstSamplesAndLeavesTheGuards)
{
    SplineTable table = MakeTable<SplineTable>({1, 2, 3, 4}, 0, 3);
    table.SetCount(2);
    EXPECT_EQ(table.GetSamples()[0], 1.0f);
    EXPECT_EQ(table.GetSamples()[1], 2.0f);
    // Positions 3 and 4 still hold the samples 3 and 4 until the owner refreshes the guards.
    EXPECT_EQ(table.GetPositions()[3], 3.0f);
    table.UpdateGuards();
    EXPECT_EQ(table.GetPositions()[3], 2.0f);
    EXPECT_EQ(table.GetPositions()[4], 2.0f);
    // Beyond the range, Lookup clamps to the new last sample.
    EXPECT_EQ(table.Lookup(10), 2.0f);
}

TEST(LookupTableTest, AssignSameCountCopiesSamplesGuardsAndRangeIntoTheSameStore)
{
    SplineTable target = MakeTable<SplineTable>({0, 0, 0, 0}, 0, 1);
    const float* store = target.GetPositions();
    const SplineTable source = MakeTable<SplineTable>({1, 5, 2, 8}, -6, 6);
    ASSERT_TRUE(target.AssignSameCount(source));
    // With the same count, the store is reused rather than reallocated, so the positions pointer
    // is unchanged.
    EXPECT_EQ(target.GetPositions(), store);
    EXPECT_EQ(target.GetMin(), -6.0f);
    EXPECT_EQ(target.GetMax(), 6.0f);
    EXPECT_EQ(target.GetScale(), source.GetScale());
    for (int k = 0; k < 4 + SplineTable::GuardCount; ++k)
        EXPECT_EQ(target.GetPositions()[k], source.GetPositions()[k]) << k;
    for (float x : {-7.0f, -6.0f, -1.5f, 0.0f, 2.25f, 6.0f, 9.0f})
        EXPECT_EQ(target.Lookup(x), source.Lookup(x)) << x;

    // Another count: nothing is assigned.
    const SplineTable longer = MakeTable<SplineTable>({9, 9, 9, 9, 9}, 0, 2);
    // Five samples against four makes the assignment fail and leave the count, the range and the
    // samples untouched.
    EXPECT_FALSE(target.AssignSameCount(longer));
    EXPECT_EQ(target.GetCount(), 4);
    EXPECT_EQ(target.GetMax(), 6.0f);
    EXPECT_EQ(target.GetSamples()[1], 5.0f);
}

TEST(LookupTableTest, EmptyAndDegenerateTablesReadSafely)
{
    const SplineTable empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.Lookup(1), 0.0f);
    const NearestTable emptyNearest;
    EXPECT_EQ(emptyNearest.Lookup(NaN), 0.0f);

    // Equal bounds: every x reads sample 0.
    const LinearTable flat = MakeTable<LinearTable>({4, 5, 6}, 2, 2);
    EXPECT_EQ(flat.Lookup(-10), 4.0f);
    EXPECT_EQ(flat.Lookup(10), 4.0f);

    // Bounds that overflow the range or are not numbers keep the index inside the table.
    const std::vector<std::pair<float, float>> ranges = {{-3e38f, 3e38f}, {-Inf, Inf}, {0, Inf},   {NaN, 1},
                                                         {0, NaN},        {1, 0},      {0, 1e-30f}};
    // Each pair gives a scale that is infinite, NaN, zero, negative or huge; every interpolator
    // must still return a value between the samples 1 and 3.
    for (const auto& [min, max] : ranges) {
        const SplineTable spline = MakeTable<SplineTable>({1, 2, 3}, min, max);
        const LinearTable linear = MakeTable<LinearTable>({1, 2, 3}, min, max);
        const NearestTable nearest = MakeTable<NearestTable>({1, 2, 3}, min, max);
        for (float x : {-Inf, -1.f, 0.f, 0.5f, 1e30f, Inf, NaN}) {
            for (float y : {spline.Lookup(x), linear.Lookup(x), nearest.Lookup(x)}) {
                EXPECT_GE(y, 1.0f) << min << ".." << max << " at " << x;
                EXPECT_LE(y, 3.0f) << min << ".." << max << " at " << x;
            }
        }
    }
}

TEST(LookupTableTest, NaNSamplesPropagate)
{
    // A NaN sample spoils the intervals next to it but not sample 2 read at its own index.
    const LinearTable table = MakeTable<LinearTable>({0, NaN, 2}, 0, 2);
    EXPECT_TRUE(std::isnan(table.Lookup(0.5f)));
    // The linear formula multiplies the NaN difference by 0 at sample 0 as well.
    EXPECT_TRUE(std::isnan(table.Lookup(0)));
    EXPECT_EQ(table.Lookup(2), 2.0f);
}

// Many points read at once give the bits each Lookup gives: inside, at and beyond the ends, NaN and
// infinities, over more points than one block of the batched interpolation holds.
template <typename Table>
void ExpectEachAsOneByOne(const Table& table, const char* name)
{
    // 150 evenly spaced points run from −0.5 to 10.5, past both ends of [0, 10], after the special
    // values. The 12345 fill must remain past count, so LookupEach writes exactly count values.
    std::vector<float> at = {NaN, -Inf, Inf, -1.0f, 0.0f, 10.0f, 11.0f, 9.999999f};
    for (int i = 0; i < 150; ++i)
        at.push_back(-0.5f + 11.0f * float(i) / 149.0f);
    for (const int count : {0, 1, 7, 64, 65, int(at.size())}) {
        std::vector<float> values(at.size(), 12345.0f);
        table.LookupEach(at.data(), values.data(), count);
        for (int i = 0; i < int(at.size()); ++i) {
            const float expected = i < count ? table.Lookup(at[size_t(i)]) : 12345.0f;
            EXPECT_TRUE(std::memcmp(&values[size_t(i)], &expected, sizeof expected) == 0 ||
                        (std::isnan(values[size_t(i)]) && std::isnan(expected)))
                << name << ", " << count << " points, point " << i << " at " << at[size_t(i)];
        }
    }
}

TEST(LookupTableTest, ManyPointsReadAtOnceAreReadAsOneByOne)
{
    const std::vector<float> noisy = {3.0f, -1.0f, 4.0f, 1.0f, -5.0f, 9.0f, 2.0f, 6.0f, 5.0f, -3.0f, 5.0f};
    ExpectEachAsOneByOne(MakeTable<SplineTable>(noisy, 0.0f, 10.0f), "spline");
    ExpectEachAsOneByOne(MakeTable<LinearTable>(noisy, 0.0f, 10.0f), "linear");
    ExpectEachAsOneByOne(MakeTable<NearestTable>(noisy, 0.0f, 10.0f), "nearest");
    // The last three cases cover edge tables: a single sample, a NaN sample next to a guard, and
    // an empty table.
    ExpectEachAsOneByOne(MakeTable<SplineTable>({2.0f}, 0.0f, 10.0f), "one sample");
    ExpectEachAsOneByOne(MakeTable<SplineTable>({NaN, 1.0f, 2.0f}, 0.0f, 10.0f), "NaN sample");
    ExpectEachAsOneByOne(SplineTable(0, nullptr, 0.0f, 10.0f), "empty");
}

TEST(LookupTableTest, CountsAreHeldWithinTheLimit)
{
    SplineTable table;
    // A negative count, whether set or passed to the constructor, becomes 0, and lookups on the
    // empty table return 0.
    table.SetCount(-5);
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Lookup(0), 0.0f);
    const LinearTable negative(-3, Identity, 0, 1);
    EXPECT_EQ(negative.GetCount(), 0);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
