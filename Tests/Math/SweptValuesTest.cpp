/*
 * Checks CSweptValues, a ring of time-stamped samples evaluated at an offset back from its newest
 * sample, together with how it stores and restores that ring. Most tests share a fixture that sets
 * a four-slot capacity and a default value before feeding three samples, because SetCapacity
 * empties whatever was added before it. The cases cover ring sizing, interpolation, refused times,
 * wrap-around, cloning, and serialization through CMemDataObject or CStoredFormRecorder.
 * CStoredHistory writes the stored form field by field, so single fields can be damaged and
 * DeSerialize can be shown to discard the result.
 */
#include "Math/SweptValues.h"
#include "Core/MemDataObject.h"
#include "support/StoredForm.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using MathTests::CStoredFormRecorder;
using MathTests::CWrittenBy;
using Zephal::Math::CSweptRing;
using Zephal::Math::CSweptValues;
using Zephal::Math::IFunction;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::IWriteDataStream;
using Names = std::vector<std::string>;

// NaN and infinity serve both as evaluation offsets and as sample times.
const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

TEST(SweptValuesTest, CapacityRoundsUpToAPowerOfTwo)
{
    struct Case
    {
        int capacity;
        int ringSize;
    };
    // Sizes round up to a power of two, except that capacity 1 already gets two slots. Zero and
    // negative capacities get one slot, and anything above 1 << 30 stays at 1 << 30.
    const Case cases[] = {{0, 1},
                          {1, 2},
                          {2, 2},
                          {3, 4},
                          {200, 256},
                          {256, 256},
                          {257, 512},
                          {-5, 1},
                          {1 << 30, 1 << 30},
                          {(1 << 30) + 1, 1 << 30}};
    for (const Case& c : cases)
        EXPECT_EQ(CSweptRing::RingSizeFor(c.capacity), c.ringSize) << c.capacity;

    CSweptValues values;
    // A fresh ring has its slots but no current slot (-1) and no samples.
    values.SetCapacity(200);
    EXPECT_EQ(values.GetRing().GetSize(), 256);
    EXPECT_EQ(values.GetRing().GetCurrentIndex(), -1);
    EXPECT_EQ(values.GetRing().GetCount(), 0);
}

// A history of capacity 4 fed (1, 10), (2, 20), (3, 30), with the default -1.
class SweptValuesHistoryTest : public ::testing::Test
{
protected:
    // Slots 0, 1 and 2 hold times 1, 2 and 3, so the newest sample is in slot 2 and slot 3 is
    // still free.
    SweptValuesHistoryTest()
    {
        m_Values.SetCapacity(4);
        m_Values.SetDefaultValue(-1);
        EXPECT_TRUE(m_Values.AddSample(1, 10));
        EXPECT_TRUE(m_Values.AddSample(2, 20));
        EXPECT_TRUE(m_Values.AddSample(3, 30));
    }

    CSweptValues m_Values;
};

struct ValueCase
{
    float x;
    float expected;
};

TEST_F(SweptValuesHistoryTest, InterpolatesBetweenTheSamplesAroundATime)
{
    EXPECT_EQ(m_Values.GetRing().GetPointsPerSecond(), 1.0f);
    // Non-negative offsets, including +Inf, give the newest value, 30. Offsets in between
    // interpolate: -0.5 lies halfway from 30 down to 20, giving 25. At -2, the time of the oldest
    // sample, and anything older, NaN or -Inf, the default -1 comes back.
    const ValueCase cases[] = {{0, 30},  {5, 30},  {Inf, 30}, {-0.5f, 25}, {-1, 20},    {-1.5f, 15},
                               {-2, -1}, {-3, -1}, {NaN, -1}, {-Inf, -1},  {-1e30f, -1}};
    for (const ValueCase& c : cases)
        EXPECT_FLOAT_EQ(m_Values.Evaluate(c.x), c.expected) << "x = " << c.x;
}

TEST_F(SweptValuesHistoryTest, RefusesOldAndNaNTimes)
{
    // A time must be strictly later than the newest one: an equal time (3) is refused like an
    // earlier one. A refused sample leaves the count and the values unchanged.
    EXPECT_FALSE(m_Values.AddSample(2.5f, 40));
    EXPECT_FALSE(m_Values.AddSample(3, 40));
    EXPECT_FALSE(m_Values.AddSample(NaN, 40));
    EXPECT_EQ(m_Values.GetRing().GetCount(), 3);
    EXPECT_EQ(m_Values.Evaluate(0), 30.0f);
    EXPECT_FLOAT_EQ(m_Values.Evaluate(-0.5f), 25.0f);
}

TEST_F(SweptValuesHistoryTest, AFullRingOverwritesItsOldestSample)
{
    // Times 1 to 4 fill slots 0 to 3, so time 5 wraps into slot 0 and replaces time 1. At -0.25
    // the value lies a quarter of the way from 50 back toward 40, giving 47.5.
    EXPECT_TRUE(m_Values.AddSample(4, 40));
    EXPECT_TRUE(m_Values.AddSample(5, 50));
    EXPECT_EQ(m_Values.GetRing().GetCount(), 4);
    EXPECT_EQ(m_Values.GetRing().GetCurrentIndex(), 0);
    EXPECT_EQ(m_Values.Evaluate(-3.5f), -1.0f) << "the sample of time 1 is gone";
    EXPECT_FLOAT_EQ(m_Values.Evaluate(-2.5f), 25.0f);
    EXPECT_FLOAT_EQ(m_Values.Evaluate(-0.25f), 47.5f);
    EXPECT_EQ(m_Values.Evaluate(0), 50.0f);
}

TEST_F(SweptValuesHistoryTest, ClonesEvaluateAndAcceptAlike)
{
    // After these samples the ring holds times 6 to 9 with values t squared.
    for (float t = 4; t <= 9; t += 1)
        ASSERT_TRUE(m_Values.AddSample(t, t * t));
    // The clone must match the original value for value and also keep the newest time. That is why
    // it refuses time 9 and accepts 9.5.
    std::unique_ptr<IFunction> clone(m_Values.Clone());
    for (float x = -5; x <= 1; x += 0.125f)
        EXPECT_EQ(clone->Evaluate(x), m_Values.Evaluate(x)) << x;
    auto* swept = dynamic_cast<CSweptValues*>(clone.get());
    ASSERT_NE(swept, nullptr);
    EXPECT_FALSE(swept->AddSample(9, 0));
    EXPECT_TRUE(swept->AddSample(9.5f, 0));
    // The original still accepts 9.5 after the clone did, so the two rings advance independently.
    EXPECT_TRUE(m_Values.AddSample(9.5f, 0));
}

TEST_F(SweptValuesHistoryTest, SetCapacityEmptiesTheHistory)
{
    // The default value survives the capacity change, but the samples do not.
    m_Values.SetCapacity(8);
    EXPECT_EQ(m_Values.Evaluate(0), -1.0f);
    EXPECT_TRUE(m_Values.AddSample(0.5f, 7)) << "an empty history accepts any time";
}

TEST(SweptValuesTest, OneSampleGivesTheNewestValueOnlyForNonNegativeTimes)
{
    CSweptValues values;
    // Capacity 0 still gives one slot. With a single sample, any negative offset has nothing to
    // interpolate toward and yields the default.
    values.SetCapacity(0);
    values.SetDefaultValue(3);
    EXPECT_EQ(values.Evaluate(0), 3.0f);
    EXPECT_TRUE(values.AddSample(1, 10));
    EXPECT_EQ(values.Evaluate(0), 10.0f);
    EXPECT_EQ(values.Evaluate(2), 10.0f);
    EXPECT_EQ(values.Evaluate(-0.001f), 3.0f);
    // A ring of one slot keeps only the newest sample.
    EXPECT_TRUE(values.AddSample(2, 20));
    EXPECT_EQ(values.Evaluate(0), 20.0f);
    EXPECT_EQ(values.Evaluate(-0.5f), 3.0f);
}

TEST(SweptValuesTest, WithoutSlotsEverySampleIsRefused)
{
    CSweptValues values;
    // A default-built history has no slots and a default value of 0.
    EXPECT_FALSE(values.AddSample(1, 10));
    EXPECT_EQ(values.Evaluate(0), 0.0f);
}

TEST(SweptValuesTest, ASteadyStreamIsFoundFromTheEstimate)
{
    CSweptValues values;
    values.SetCapacity(64);
    // Each time is computed from k rather than accumulated, so the spacing does not drift. Only
    // the last 64 samples, 935 to 999, remain in the ring.
    for (int k = 0; k < 1000; ++k)
        ASSERT_TRUE(values.AddSample(0.02f * static_cast<float>(k), static_cast<float>(k)));
    // The newest sample is 999 at 19.98; 0.5 s back is 25 samples back.
    EXPECT_NEAR(values.Evaluate(-0.5f), 974.0f, 1e-2f);
    // With a 0.02 s spacing, an offset of 1.23 s is 61.5 samples back, which interpolates to
    // 937.5.
    EXPECT_NEAR(values.Evaluate(-1.23f), 999.0f - 61.5f, 1e-2f);
    // The oldest kept sample lies 63 steps back, at -1.26, so -1.27 falls outside and gives the
    // default, 0.
    EXPECT_EQ(values.Evaluate(-1.27f), 0.0f) << "before the oldest of the 64 samples";
}

// The stored form of a value history, written by hand so that each field can be damaged.
struct CStoredHistory
{
    // Slot 3 is unused but is still written, because a stored column spans the whole ring.
    std::vector<float> values = {10, 20, 30, 0};
    std::vector<float> times = {1, 2, 3, 0};
    int valueCount = 4;
    int timeCount = 4;
    // An index here is skipped when writing the values column; -1 skips none.
    int missingValueItem = -1;
    int current = 2;
    // A mask of 3 matches a four-slot ring; the damage cases break this relation.
    int mask = 3;
    int count = 3;
    bool withVersion = true;
    bool withTimes = true;

    void Write(CMemDataObject& stream) const
    {
        if (withVersion)
            stream.WriteInt("version", 1);
        // Each column is a nested object holding its declared length followed by one item per
        // index. The declared length is written independently of the items, so the two can
        // disagree.
        stream.WriteObject("values", CWrittenBy([this](IWriteDataStream& column) {
                               column.WriteInt("valueCount", valueCount);
                               for (int i = 0; i < static_cast<int>(values.size()); ++i)
                                   if (i != missingValueItem)
                                       column.WriteFloat(("value" + std::to_string(i)).c_str(), values[i]);
                               return true;
                           }));
        if (withTimes)
            stream.WriteObject("times", CWrittenBy([this](IWriteDataStream& column) {
                                   column.WriteInt("timeCount", timeCount);
                                   for (int i = 0; i < static_cast<int>(times.size()); ++i)
                                       column.WriteFloat(("time" + std::to_string(i)).c_str(), times[i]);
                                   return true;
                               }));
        stream.WriteInt("currentIndex", current);
        stream.WriteInt("mask", mask);
        stream.WriteInt("pointsCount", count);
        // These trailing fields match the fixture's defaults, so an undamaged history reads like
        // the fixture.
        stream.WriteFloat("duration", 0);
        stream.WriteFloat("pointsPerSecond", 1);
        stream.WriteFloat("defaultValue", -1);
    }
};

TEST_F(SweptValuesHistoryTest, StoresItsWholeRingInOrder)
{
    // The non-zero duration makes its field visible in the stored form.
    m_Values.SetDuration(2.5f);
    CStoredFormRecorder recorder;
    ASSERT_TRUE(m_Values.Serialize(recorder));
    EXPECT_EQ(recorder.TopLevelNames(), (Names{"version", "values", "times", "currentIndex", "mask", "pointsCount",
                                               "duration", "pointsPerSecond", "defaultValue"}));
    // Only a sample of the item paths is checked, enough to show that every ring slot is written,
    // the unused slot 3 included.
    const std::pair<const char*, const char*> expected[] = {
        {"version", "1"},       {"values/valueCount", "4"}, {"values/value0", "10"}, {"values/value2", "30"},
        {"values/value3", "0"}, {"times/timeCount", "4"},   {"times/time1", "2"},    {"currentIndex", "2"},
        {"mask", "3"},          {"pointsCount", "3"},       {"duration", "2.5"},     {"pointsPerSecond", "1"},
        {"defaultValue", "-1"}};
    for (const auto& [path, value] : expected)
        EXPECT_EQ(recorder.ValueAt(path), value) << path;
}

TEST_F(SweptValuesHistoryTest, RoundTripsThroughAMemoryObject)
{
    CMemDataObject stream;
    ASSERT_TRUE(m_Values.Serialize(stream));
    CSweptValues copy;
    EXPECT_TRUE(copy.DeSerialize(stream));
    for (float x = -3; x <= 1; x += 0.25f)
        EXPECT_EQ(copy.Evaluate(x), m_Values.Evaluate(x)) << x;
    // The copy restores the newest time as well, so time 3 is refused and time 4 accepted.
    EXPECT_FALSE(copy.AddSample(3, 1));
    EXPECT_TRUE(copy.AddSample(4, 40));
}

TEST(SweptValuesTest, AHandWrittenHistoryReadsLikeTheOriginal)
{
    CMemDataObject stream;
    CStoredHistory().Write(stream);
    CSweptValues values;
    EXPECT_TRUE(values.DeSerialize(stream));
    EXPECT_FLOAT_EQ(values.Evaluate(-0.5f), 25.0f);
    // As in the fixture, the oldest time yields the default.
    EXPECT_EQ(values.Evaluate(-2), -1.0f);
}

// Damaged stored histories: each edit of a good stored form leaves an empty history without slots.
TEST(SweptValuesTest, InconsistentStoredHistoriesAreDiscarded)
{
    struct Case
    {
        const char* what;
        void (*damage)(CStoredHistory&);
    };
    // Each case edits one field of an otherwise valid history. The edits cover mask and size
    // mismatches, counts and current slots out of range, a current slot without samples and the
    // reverse, columns of different lengths, a ring size that is not a power of two, and missing
    // items or columns.
    const Case cases[] = {
        {"mask disagrees with the columns", [](CStoredHistory& h) { h.mask = 7; }},
        {"negative mask", [](CStoredHistory& h) { h.mask = -1; }},
        {"largest mask", [](CStoredHistory& h) { h.mask = 0x7fffffff; }},
        {"count beyond the ring", [](CStoredHistory& h) { h.count = 5; }},
        {"negative count", [](CStoredHistory& h) { h.count = -2; }},
        {"current slot beyond the ring", [](CStoredHistory& h) { h.current = 4; }},
        {"current slot below -1", [](CStoredHistory& h) { h.current = -7; }},
        {"samples but no current slot", [](CStoredHistory& h) { h.current = -1; }},
        {"a current slot but no samples", [](CStoredHistory& h) { h.count = 0; }},
        {"columns of different lengths",
         [](CStoredHistory& h) {
             h.times.resize(2);
             h.timeCount = 2;
         }},
        {"ring of three slots",
         [](CStoredHistory& h) {
             h.values.resize(3);
             h.times.resize(3);
             h.valueCount = h.timeCount = 3;
             h.mask = 2;
         }},
        {"negative column lengths", [](CStoredHistory& h) { h.valueCount = h.timeCount = -4; }},
        {"huge column lengths without items",
         [](CStoredHistory& h) {
             h.valueCount = h.timeCount = 0x40000000;
             h.mask = 0x3fffffff;
         }},
        {"missing item", [](CStoredHistory& h) { h.missingValueItem = 1; }},
        {"missing times", [](CStoredHistory& h) { h.withTimes = false; }},
    };
    for (const Case& c : cases) {
        CStoredHistory history;
        c.damage(history);
        CMemDataObject stream;
        history.Write(stream);
        CSweptValues copy;
        // The copy is first given a slot and a sample, so the test can tell that a failed read
        // really resets it.
        copy.SetCapacity(2);
        ASSERT_TRUE(copy.AddSample(0, 5));
        EXPECT_FALSE(copy.DeSerialize(stream)) << c.what;
        EXPECT_EQ(copy.GetRing().GetSize(), 0) << c.what;
        EXPECT_EQ(copy.Evaluate(0), 0.0f) << c.what << ": the default is 0 again";
        EXPECT_FALSE(copy.AddSample(10, 1)) << c.what << ": no slots after a discarded read";
    }
}

TEST(SweptValuesTest, AStoredHistoryWithoutVersionIsKeptButReported)
{
    CStoredHistory history;
    history.withVersion = false;
    CMemDataObject stream;
    history.Write(stream);
    CSweptValues copy;
    // The read reports failure, yet the samples are still loaded and evaluate as stored.
    EXPECT_FALSE(copy.DeSerialize(stream));
    EXPECT_FLOAT_EQ(copy.Evaluate(-0.5f), 25.0f);
}

TEST(SweptValuesTest, AHistoryWithoutSlotsReadsBackAsItWasWritten)
{
    const CSweptValues fresh;
    CMemDataObject stream;
    ASSERT_TRUE(fresh.Serialize(stream));
    CSweptValues copy;
    copy.SetCapacity(4);
    copy.SetDefaultValue(8);
    // Reading a slotless history succeeds and replaces the copy's four slots and default 8 with no
    // slots and default 0.
    EXPECT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(copy.GetRing().GetSize(), 0);
    EXPECT_EQ(copy.Evaluate(0), 0.0f);
    EXPECT_FALSE(copy.AddSample(1, 1));
}

TEST(SweptValuesTest, AnEmptyStoredRingIsKept)
{
    CSweptValues values;
    values.SetCapacity(2);
    CMemDataObject stream;
    ASSERT_TRUE(values.Serialize(stream));
    CSweptValues copy;
    EXPECT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(copy.GetRing().GetSize(), 2);
    EXPECT_TRUE(copy.AddSample(1, 1));

    // A ring of one slot is not a history that can be read back.
    CSweptValues single;
    single.SetCapacity(0);
    CMemDataObject singleStream;
    ASSERT_TRUE(single.Serialize(singleStream));
    // The one-slot stream is read into the same copy that earlier succeeded, and that read is
    // refused.
    EXPECT_FALSE(copy.DeSerialize(singleStream));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
