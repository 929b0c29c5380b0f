#include "Core/MemDataObject.h"
#include "Math/SweptValues.h"

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {

using Zephal::Math::CSweptRing;
using Zephal::Math::CSweptValues;
using Zephal::Math::IFunction;
using Zephal::Serialization::CMemDataObject;

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float Inf = std::numeric_limits<float>::infinity();

TEST(SweptValuesTest, CapacityRoundsUpToAPowerOfTwo)
{
    struct Case
    {
        int capacity;
        int ringSize;
    };
    const Case cases[] = {{0, 1},     {1, 2},     {2, 2},       {3, 4},          {200, 256}, {256, 256},
                          {257, 512}, {-5, 1},    {1 << 30, 1 << 30}, {(1 << 30) + 1, 1 << 30}};
    for (const Case& c : cases)
        EXPECT_EQ(CSweptRing::RingSizeFor(c.capacity), c.ringSize) << c.capacity;

    CSweptValues values;
    values.SetCapacity(200);
    EXPECT_EQ(values.GetRing().GetSize(), 256);
    EXPECT_EQ(values.GetRing().GetCurrentIndex(), -1);
    EXPECT_EQ(values.GetRing().GetCount(), 0);
}

// A history of capacity 4 fed (1, 10), (2, 20), (3, 30), with the default -1.
class SweptValuesHistoryTest : public ::testing::Test
{
protected:
    SweptValuesHistoryTest()
    {
        m_values.SetCapacity(4);
        m_values.SetDefaultValue(-1);
        EXPECT_TRUE(m_values.AddSample(1, 10));
        EXPECT_TRUE(m_values.AddSample(2, 20));
        EXPECT_TRUE(m_values.AddSample(3, 30));
    }

    CSweptValues m_values;
};

struct ValueCase
{
    float x;
    float expected;
};

TEST_F(SweptValuesHistoryTest, InterpolatesBetweenTheSamplesAroundATime)
{
    EXPECT_EQ(m_values.GetRing().GetPointsPerSecond(), 1.0f);
    const ValueCase cases[] = {{0, 30},   {5, 30},   {Inf, 30}, {-0.5f, 25}, {-1, 20}, {-1.5f, 15},
                               {-2, -1},  {-3, -1},  {NaN, -1}, {-Inf, -1},  {-1e30f, -1}};
    for (const ValueCase& c : cases)
        EXPECT_FLOAT_EQ(m_values.Evaluate(c.x), c.expected) << "x = " << c.x;
}

TEST_F(SweptValuesHistoryTest, RefusesOldAndNaNTimes)
{
    EXPECT_FALSE(m_values.AddSample(2.5f, 40));
    EXPECT_FALSE(m_values.AddSample(3, 40));
    EXPECT_FALSE(m_values.AddSample(NaN, 40));
    EXPECT_EQ(m_values.GetRing().GetCount(), 3);
    EXPECT_EQ(m_values.Evaluate(0), 30.0f);
    EXPECT_FLOAT_EQ(m_values.Evaluate(-0.5f), 25.0f);
}

TEST_F(SweptValuesHistoryTest, AFullRingOverwritesItsOldestSample)
{
    EXPECT_TRUE(m_values.AddSample(4, 40));
    EXPECT_TRUE(m_values.AddSample(5, 50));
    EXPECT_EQ(m_values.GetRing().GetCount(), 4);
    EXPECT_EQ(m_values.GetRing().GetCurrentIndex(), 0);
    EXPECT_EQ(m_values.Evaluate(-3.5f), -1.0f) << "the sample of time 1 is gone";
    EXPECT_FLOAT_EQ(m_values.Evaluate(-2.5f), 25.0f);
    EXPECT_FLOAT_EQ(m_values.Evaluate(-0.25f), 47.5f);
    EXPECT_EQ(m_values.Evaluate(0), 50.0f);
}

TEST_F(SweptValuesHistoryTest, ClonesEvaluateAndAcceptAlike)
{
    for (float t = 4; t <= 9; t += 1)
        ASSERT_TRUE(m_values.AddSample(t, t * t));
    std::unique_ptr<IFunction> clone(m_values.Clone());
    for (float x = -5; x <= 1; x += 0.125f)
        EXPECT_EQ(clone->Evaluate(x), m_values.Evaluate(x)) << x;
    auto* swept = dynamic_cast<CSweptValues*>(clone.get());
    ASSERT_NE(swept, nullptr);
    EXPECT_FALSE(swept->AddSample(9, 0));
    EXPECT_TRUE(swept->AddSample(9.5f, 0));
    EXPECT_TRUE(m_values.AddSample(9.5f, 0));
}

TEST_F(SweptValuesHistoryTest, SetCapacityEmptiesTheHistory)
{
    m_values.SetCapacity(8);
    EXPECT_EQ(m_values.Evaluate(0), -1.0f);
    EXPECT_TRUE(m_values.AddSample(0.5f, 7)) << "an empty history accepts any time";
}

TEST(SweptValuesTest, OneSampleGivesTheNewestValueOnlyForNonNegativeTimes)
{
    CSweptValues values;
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
    EXPECT_FALSE(values.AddSample(1, 10));
    EXPECT_EQ(values.Evaluate(0), 0.0f);
}

TEST(SweptValuesTest, ASteadyStreamIsFoundFromTheEstimate)
{
    CSweptValues values;
    values.SetCapacity(64);
    for (int k = 0; k < 1000; ++k)
        ASSERT_TRUE(values.AddSample(0.02f * static_cast<float>(k), static_cast<float>(k)));
    // The newest sample is 999 at 19.98; 0.5 s back is 25 samples back.
    EXPECT_NEAR(values.Evaluate(-0.5f), 974.0f, 1e-2f);
    EXPECT_NEAR(values.Evaluate(-1.23f), 999.0f - 61.5f, 1e-2f);
    EXPECT_EQ(values.Evaluate(-1.27f), 0.0f) << "before the oldest of the 64 samples";
}

CMemDataObject Stored(const CSweptValues& values)
{
    CMemDataObject stream;
    EXPECT_TRUE(values.Serialize(stream));
    return stream;
}

TEST_F(SweptValuesHistoryTest, RoundTripsThroughItsStoredForm)
{
    m_values.SetDuration(2.5f);
    const CMemDataObject stream = Stored(m_values);
    int version = 0, count = 0, current = 0, mask = 0, valueCount = 0;
    float duration = 0;
    EXPECT_TRUE(stream.ReadInt("version", version));
    EXPECT_EQ(version, 1);
    EXPECT_TRUE(stream.ReadInt("pointsCount", count));
    EXPECT_TRUE(stream.ReadInt("currentIndex", current));
    EXPECT_TRUE(stream.ReadInt("mask", mask));
    EXPECT_TRUE(stream.ReadFloat("duration", duration));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(current, 2);
    EXPECT_EQ(mask, 3);
    EXPECT_EQ(duration, 2.5f);
    auto* column = const_cast<CMemDataObject&>(stream).Child("values");
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->ReadInt("valueCount", valueCount));
    EXPECT_EQ(valueCount, 4) << "the whole column, unfilled slots included";
    EXPECT_TRUE(column->HasValue("value3"));

    CSweptValues copy;
    EXPECT_TRUE(copy.DeSerialize(stream));
    for (float x = -3; x <= 1; x += 0.25f)
        EXPECT_EQ(copy.Evaluate(x), m_values.Evaluate(x)) << x;
    EXPECT_FALSE(copy.AddSample(3, 1));
    EXPECT_TRUE(copy.AddSample(4, 40));
}

// Damaged stored histories: each edit of a good stored form and whether the history survives.
TEST_F(SweptValuesHistoryTest, InconsistentStoredHistoriesAreDiscarded)
{
    struct Case
    {
        const char* what;
        void (*damage)(CMemDataObject&);
    };
    const Case cases[] = {
        {"mask disagrees with the columns", [](CMemDataObject& s) { s.WriteInt("mask", 7); }},
        {"negative mask", [](CMemDataObject& s) { s.WriteInt("mask", -1); }},
        {"largest mask", [](CMemDataObject& s) { s.WriteInt("mask", 0x7fffffff); }},
        {"count beyond the ring", [](CMemDataObject& s) { s.WriteInt("pointsCount", 5); }},
        {"negative count", [](CMemDataObject& s) { s.WriteInt("pointsCount", -2); }},
        {"current slot beyond the ring", [](CMemDataObject& s) { s.WriteInt("currentIndex", 4); }},
        {"current slot below -1", [](CMemDataObject& s) { s.WriteInt("currentIndex", -7); }},
        {"samples but no current slot", [](CMemDataObject& s) { s.WriteInt("currentIndex", -1); }},
        {"columns of different lengths", [](CMemDataObject& s) { s.Child("times")->WriteInt("timeCount", 2); }},
        {"negative column length",
         [](CMemDataObject& s) {
             s.Child("values")->WriteInt("valueCount", -4);
             s.Child("times")->WriteInt("timeCount", -4);
         }},
        {"huge column length without items",
         [](CMemDataObject& s) {
             s.Child("values")->WriteInt("valueCount", 0x40000000);
             s.Child("times")->WriteInt("timeCount", 0x40000000);
             s.WriteInt("mask", 0x3fffffff);
         }},
        {"missing item", [](CMemDataObject& s) { s.Child("values")->Remove("value1"); }},
        {"missing column", [](CMemDataObject& s) { s.Remove("times"); }},
    };
    for (const Case& c : cases) {
        CMemDataObject stream = Stored(m_values);
        c.damage(stream);
        CSweptValues copy;
        copy.SetCapacity(2);
        ASSERT_TRUE(copy.AddSample(0, 5));
        EXPECT_FALSE(copy.DeSerialize(stream)) << c.what;
        EXPECT_EQ(copy.GetRing().GetSize(), 0) << c.what;
        EXPECT_EQ(copy.Evaluate(0), 0.0f) << c.what;
        EXPECT_FALSE(copy.AddSample(10, 1)) << c.what << ": no slots after a discarded read";
    }
}

TEST_F(SweptValuesHistoryTest, AStoredHistoryWithoutVersionIsKeptButReported)
{
    CMemDataObject stream = Stored(m_values);
    stream.Remove("version");
    CSweptValues copy;
    EXPECT_FALSE(copy.DeSerialize(stream));
    EXPECT_FLOAT_EQ(copy.Evaluate(-0.5f), 25.0f);
}

TEST(SweptValuesTest, AnEmptyStoredRingIsKept)
{
    CSweptValues values;
    values.SetCapacity(2);
    CSweptValues copy;
    EXPECT_TRUE(copy.DeSerialize(Stored(values)));
    EXPECT_EQ(copy.GetRing().GetSize(), 2);
    EXPECT_TRUE(copy.AddSample(1, 1));
    // A ring of one slot is not a history that can be stored.
    CSweptValues single;
    single.SetCapacity(0);
    EXPECT_FALSE(copy.DeSerialize(Stored(single)));
}

}  // namespace
