/*
 * Checks parameter value vectors, the variation list built from them, and the sync counter that
 * decides when output data is due. CParamsValues ignores reads and writes out of range, and a zero
 * or negative count makes it empty. CDynamicParamsVariations drops trailing entries that hold
 * nothing but zeros when compacted, and keeps entries and their storage when its count is lowered
 * and raised again. COutputDataSync derives a sample threshold from the two rates and counts
 * samples toward it until Reset.
 */
#include "DSP/ParamsValues.h"
#include "DSP/OutputDataSync.h"
#include "DSP/ParamsVariations.h"

#include <climits>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Audio::DSP;

TEST(ParamsValuesTest, BoundsTestedAccess)
{
    // A null source gives zeros.
    CParamsValues values(3, nullptr);
    EXPECT_EQ(values.GetCount(), 3);
    // Indices 3 and -1 lie out of range and read as 0.
    for (int i : {0, 1, 2, 3, -1})
        EXPECT_EQ(values.GetAt(i), 0.0f) << i;
    // Writes out of range are dropped without touching any entry.
    values.SetAt(-1, 5);
    values.SetAt(3, 5);
    values.SetAt(1, 7);
    EXPECT_EQ(values.GetAt(0), 0.0f);
    EXPECT_EQ(values.GetAt(1), 7.0f);
    EXPECT_EQ(values.GetAt(2), 0.0f);

    const float some[] = {1, 2};
    // A zero or negative count gives an empty vector even when the array is not null.
    for (int count : {0, -4}) {
        CParamsValues none(count, some);
        EXPECT_EQ(none.GetCount(), 0);
        none.SetAt(0, 3);
        EXPECT_EQ(none.GetAt(0), 0.0f);
    }
}

TEST(ParamsValuesTest, CopiesFromAnArrayOrAnotherVector)
{
    const float array[] = {1, 2, 3, 4};
    CParamsValues first(4, array);
    // Building from the interface reference tests the copy from any const vector, not the copy
    // constructor.
    const Zephal::Containers::IConstValueVector<float>& source = first;
    CParamsValues second(source);
    ASSERT_EQ(second.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(second.GetAt(i), array[i]);
}

// Entries filled with the given values.
void Fill(CDynamicParamsVariations& variations, const std::vector<std::vector<float>>& entries)
{
    for (size_t e = 0; e < entries.size(); ++e) {
        for (size_t i = 0; i < entries[e].size(); ++i)
            variations.GetAt(static_cast<int>(e)).SetAt(static_cast<int>(i), entries[e][i]);
    }
}

// Only trailing entries whose values are all zero are dropped, and the first entry always stays.
// -0.0 and NaN count as no change, while -1e-30 counts. A zero entry followed by a nonzero one is
// kept, so {1,2},{0,0},{0,1} stays at 3.
TEST(ParamsVariationsTest, CompactDropsTrailingEntriesWithoutChange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct CCase
    {
        std::vector<std::vector<float>> entries;
        int expected;
    };
    const std::vector<CCase> cases = {
        {{{1, 2}, {0, 0}}, 1},         {{{1, 2}, {0, 0.5f}}, 2},    {{{0, 0}}, 1},
        {{{1, 2}, {-0.0f, nan}}, 1},   {{{1, 2}, {0, -1e-30f}}, 2}, {{{1, 2}, {3, 4}, {0, 0}}, 2},
        {{{1, 2}, {0, 0}, {0, 1}}, 3},
    };
    for (const CCase& c : cases) {
        CDynamicParamsVariations variations(static_cast<int>(c.entries.size()), 2);
        Fill(variations, c.entries);
        variations.Compact();
        EXPECT_EQ(variations.GetCount(), c.expected) << c.entries.size();
    }
    // An empty list stays empty.
    CDynamicParamsVariations none(0, 3);
    none.Compact();
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(ParamsVariationsTest, RaisingTheCountAgainGivesBackTheEntriesAsTheyWere)
{
    CDynamicParamsVariations variations(2, 3);
    Fill(variations, {{1, 2, 3}, {0, 0, 0}});
    variations.Compact();
    ASSERT_EQ(variations.GetCount(), 1);
    // Lowering the count to 0 and raising it to 2 gives back the entries that were there before
    // compacting, entry 0 still holding 3 at index 2.
    variations.SetCount(0);
    variations.SetCount(2);
    ASSERT_EQ(variations.GetAt(1).GetCount(), 3);
    const IParamsVariations& seen = variations;
    EXPECT_EQ(seen.GetAt(0).GetAt(2), 3.0f);
    EXPECT_EQ(seen.GetAt(1).GetAt(0), 0.0f);
}

// After three rounds of lowering and raising, entry 1 keeps its capacity, so its storage is reused
// rather than freed and allocated again.
TEST(ParamsVariationsTest, LoweringAndRaisingTheCountAllocatesNothing)
{
    CDynamicParamsVariations variations(2, 8);
    const int capacity = variations.GetAt(1).GetCapacity();
    for (int round = 0; round < 3; ++round) {
        variations.SetCount(0);
        variations.SetCount(1);
        variations.SetCount(2);
    }
    EXPECT_EQ(variations.GetAt(1).GetCapacity(), capacity);
}

TEST(DynamicParamsValuesTest, AssignTakesCountAndValues)
{
    const float array[] = {4, 5, 6};
    CDynamicParamsValues a(3, array), b(1, nullptr);
    // Assignment takes the source's count, from 1 to 3, not only its values.
    b = a;
    ASSERT_EQ(b.GetCount(), 3);
    EXPECT_EQ(b.GetAt(2), 6.0f);
    CDynamicParamsValues c(b);
    EXPECT_EQ(c.GetAt(0), 4.0f);
    c = CDynamicParamsValues();
    EXPECT_EQ(c.GetCount(), 0);
}

// Threshold is the sample rate over the refresh rate, truncated: 44100 / 50 = 882 and 48000 / 7 =
// 6857.14 gives 6857. A zero, negative, NaN or infinite rate gives 0, and 44100 / 1e-9 is past the
// int range, so it is clamped to INT_MAX.
TEST(OutputDataSyncTest, ThresholdFromTheRates)
{
    struct CCase
    {
        double rate;
        double hz;
        int threshold;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const CCase& c :
         {CCase{44100, 50, 882}, CCase{48000, 7, 6857}, CCase{44100, 0, 0}, CCase{44100, nan, 0}, CCase{44100, -50, 0},
          CCase{44100, 1e-9, INT_MAX}, CCase{nan, 50, 0}, CCase{44100, std::numeric_limits<double>::infinity(), 0}}) {
        COutputDataSync sync;
        sync.SetRefreshRate(c.hz);
        sync.SetSampleRate(c.rate);
        EXPECT_EQ(sync.GetThreshold(), c.threshold) << c.rate << " / " << c.hz;
    }
}

// The first block is due at once. After that the 882-sample threshold is reached every second
// 512-sample block: 512 is not due and 1024 is, then Reset starts the count again.
TEST(OutputDataSyncTest, DueOnTheFirstBlockAndThenEveryThresholdOfSamples)
{
    COutputDataSync sync;
    EXPECT_TRUE(sync.IsDataDue());  // nothing set: every block
    sync.SetRefreshRate(50);
    EXPECT_EQ(sync.GetRefreshRate(), 50);
    sync.SetSampleRate(44100);
    std::vector<bool> due;
    for (int block = 0; block < 6; ++block) {
        sync.AddSamples(512);
        due.push_back(sync.IsDataDue());
        if (due.back())
            sync.Reset();
    }
    EXPECT_EQ(due, (std::vector<bool>{true, false, true, false, true, false}));

    // A new refresh rate leaves the counter: 500 counted against a new threshold of 400.
    sync.Reset();
    sync.AddSamples(500);
    sync.SetRefreshRate(44100.0 / 400);
    EXPECT_TRUE(sync.IsDataDue());
}

// Adding INT_MAX reaches the clamped threshold, and the count doesn't wrap. Right after Reset
// nothing is due, so the first-block rule doesn't come back.
TEST(OutputDataSyncTest, CounterSaturates)
{
    COutputDataSync sync;
    sync.SetRefreshRate(1e-9);
    sync.SetSampleRate(44100);  // threshold and counter at the int limit
    sync.AddSamples(INT_MAX);
    EXPECT_TRUE(sync.IsDataDue());
    sync.Reset();
    EXPECT_FALSE(sync.IsDataDue());
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
