/*
 * Tests CSweptCurvesFunction, which stores curves sampled at increasing times in a fixed ring and
 * evaluates a pair of arguments, a time offset and x. It interpolates in time between the stored
 * curves, with 0 taken as the newest sample, and reaches a default curve at and beyond the oldest.
 * The fixture fills a ring of four slots with two constant curves. The tests cover evaluation,
 * ownership of the given curves, clones, the stored form as seen by CStoredFormRecorder, round
 * trips through a memory object, a hand-written history with an empty slot and damaged stored
 * forms.
 */
#include "Math/SweptCurvesFunction.h"
#include "Core/MemDataObject.h"
#include "Core/TypeSerializer.h"
#include "Math/Constant.h"
#include "Math/LUTFunction.h"
#include "Math/StaticClasses.h"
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
using Zephal::Math::CConstantFunction;
using Zephal::Math::CSweptCurvesFunction;
using Zephal::Math::IBinaryFunction;
using Zephal::Math::LinearLUTFunction;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CTypeSerializer;
using Zephal::Serialization::IWriteDataStream;
using Names = std::vector<std::string>;

// Used both as an evaluation time and as a sample time, to check that neither is accepted.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// Sampled by the linear table at two points on 0..1, giving 0 and 2, so x = 0.5 reads 1.
float Ramp(float x)
{
    return 2 * x;
}

// Constant curves 0 at time 0 and 10 at time 1 in a ring of 4.
class SweptCurvesTest : public ::testing::Test
{
protected:
    SweptCurvesTest()
    {
        // The stored form names curves by class identifier, and reading them back creates them
        // through the registry, so registration must come first.
        Zephal::Math::RegisterStaticClasses();
        // The ring needs slots before samples; a default object has none and refuses every curve.
        m_Curves.SetCapacity(4);
        EXPECT_TRUE(m_Curves.AddSample(0, CConstantFunction(0)));
        EXPECT_TRUE(m_Curves.AddSample(1, CConstantFunction(10)));
    }

    // Holds the two samples described above in a ring of four slots, leaving two slots empty.
    CSweptCurvesFunction m_Curves;
};

TEST_F(SweptCurvesTest, InterpolatesInTimeBetweenStoredCurves)
{
    // Every curve is constant, so x never matters. At -0.25 the value is a quarter of the way from
    // 10 back to 0: 10 - 0.25 × 10 = 7.5.
    for (float x : {-3.0f, 0.0f, 0.5f, 100.0f}) {
        EXPECT_EQ(m_Curves.Evaluate(0, x), 10.0f);
        EXPECT_FLOAT_EQ(m_Curves.Evaluate(-0.25f, x), 7.5f);
        // At -1, the age of the oldest sample, the default curve applies, as the ramp shows below.
        EXPECT_EQ(m_Curves.Evaluate(-1, x), 0.0f) << "the default curve";
        EXPECT_EQ(m_Curves.Evaluate(-2, x), 0.0f);
        EXPECT_EQ(m_Curves.Evaluate(NaN, x), 0.0f);
    }
    // With the ramp as default, x = 0.5 at time -1 reads 1 and x = 1 reads 2.
    m_Curves.SetDefaultFunction(LinearLUTFunction(2, Ramp, 0, 1));
    EXPECT_EQ(m_Curves.Evaluate(-1, 0.5f), 1.0f);
    EXPECT_EQ(m_Curves.Evaluate(-1, 1), 2.0f);
}

// Changing the caller's curve after AddSample leaves the stored value at 20. A repeated time 2 and
// a NaN time are both refused and change nothing.
TEST_F(SweptCurvesTest, KeepsClonesOfTheCurvesItIsGiven)
{
    CConstantFunction curve(20);
    EXPECT_TRUE(m_Curves.AddSample(2, curve));
    curve.SetValue(-100);
    EXPECT_EQ(m_Curves.Evaluate(0, 0), 20.0f);
    EXPECT_FALSE(m_Curves.AddSample(2, curve));
    EXPECT_FALSE(m_Curves.AddSample(NaN, curve));
    EXPECT_EQ(m_Curves.Evaluate(0, 0), 20.0f);
}

// The original shrinks to two slots after cloning, yet the clone still interpolates 5 at -0.5.
TEST_F(SweptCurvesTest, ClonesShareNothing)
{
    std::unique_ptr<IBinaryFunction> clone(m_Curves.Clone());
    m_Curves.SetCapacity(2);
    EXPECT_EQ(clone->Evaluate(0, 0), 10.0f);
    EXPECT_FLOAT_EQ(clone->Evaluate(-0.5f, 0), 5.0f);
    EXPECT_STREQ(clone->GetTypeName(), "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}");
}

// Adding a curve without slots fails and evaluation gives 0.
TEST(SweptCurvesFunctionTest, WithoutSlotsEveryCurveIsRefused)
{
    CSweptCurvesFunction curves;
    EXPECT_FALSE(curves.AddSample(0, CConstantFunction(1)));
    EXPECT_EQ(curves.Evaluate(0, 0), 0.0f);
}

// Two of four slots hold curves. An empty slot is written as isNull 1 with no type entry.
TEST_F(SweptCurvesTest, StoresEmptySlotsAsNullObjects)
{
    CStoredFormRecorder recorder;
    ASSERT_TRUE(m_Curves.Serialize(recorder));
    EXPECT_EQ(recorder.TopLevelNames(), (Names{"version", "values", "times", "currentIndex", "mask", "pointsCount",
                                               "duration", "pointsPerSecond", "defaultValue"}));
    const std::pair<const char*, const char*> expected[] = {
        {"values/valueCount", "4"},
        {"values/value0/isNull", "0"},
        {"values/value0/type", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"},
        {"values/value1/content/value", "10"},
        {"values/value3/isNull", "1"},
        {"values/value3/type", "(absent)"},
        {"defaultValue/type", "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}"},
        {"defaultValue/content/value", "0"}};
    for (const auto& [path, value] : expected)
        EXPECT_EQ(recorder.ValueAt(path), value) << path;
}

// Reading also restores the default, -4 at time -3. A missing version is tolerated.
TEST_F(SweptCurvesTest, RoundTripsWithItsDefault)
{
    m_Curves.SetDefaultFunction(CConstantFunction(-4));
    CMemDataObject stream;
    ASSERT_TRUE(m_Curves.Serialize(stream));
    CSweptCurvesFunction copy;
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_EQ(copy.Evaluate(0, 0), 10.0f);
    EXPECT_FLOAT_EQ(copy.Evaluate(-0.5f, 0), 5.0f);
    EXPECT_EQ(copy.Evaluate(-3, 0), -4.0f);

    stream.Remove("version");
    CSweptCurvesFunction noVersion;
    EXPECT_TRUE(noVersion.DeSerialize(stream)) << "the version does not count for curves";
}

// A stored history of two slots whose older counted slot holds no curve, with the default -4.
void WriteHistoryWithAnEmptySlot(CMemDataObject& stream)
{
    const CConstantFunction ten(10), minusFour(-4);
    stream.WriteInt("version", 1);
    stream.WriteObject("values", CWrittenBy([&](IWriteDataStream& column) {
                           column.WriteInt("valueCount", 2);
                           column.WriteObject("value0", CTypeSerializer(nullptr));
                           column.WriteObject("value1", CTypeSerializer(&ten));
                           return true;
                       }));
    stream.WriteObject("times", CWrittenBy([](IWriteDataStream& column) {
                           column.WriteInt("timeCount", 2);
                           column.WriteFloat("time0", 0);
                           column.WriteFloat("time1", 1);
                           return true;
                       }));
    stream.WriteInt("currentIndex", 1);
    stream.WriteInt("mask", 1);
    stream.WriteInt("pointsCount", 2);
    stream.WriteFloat("duration", 0);
    stream.WriteFloat("pointsPerSecond", 1);
    stream.WriteObject("defaultValue", CTypeSerializer(&minusFour));
}

// The empty slot reads as the default -4, so -0.5 gives 10 + 0.5 × (-14) = 3 and the clone gives
// 6.5 at -0.25.
TEST(SweptCurvesFunctionTest, AnEmptySlotInsideTheHistoryReadsAsTheDefault)
{
    Zephal::Math::RegisterStaticClasses();
    CMemDataObject stream;
    WriteHistoryWithAnEmptySlot(stream);
    CSweptCurvesFunction curves;
    ASSERT_TRUE(curves.DeSerialize(stream));
    EXPECT_EQ(curves.Evaluate(0, 0), 10.0f);
    EXPECT_FLOAT_EQ(curves.Evaluate(-0.5f, 0), 3.0f);
    std::unique_ptr<IBinaryFunction> clone(curves.Clone());
    EXPECT_FLOAT_EQ(clone->Evaluate(-0.25f, 0), 6.5f);
}

// Overwriting the mask makes reading fail and leaves an empty ring that refuses samples. A missing
// default also fails, yet keeps the curves and resets the default to 0 rather than 9.
TEST_F(SweptCurvesTest, DamagedStoredHistoriesFallBackToAnEmptyOne)
{
    CMemDataObject stream;
    ASSERT_TRUE(m_Curves.Serialize(stream));
    stream.WriteInt("mask", 1);
    CSweptCurvesFunction copy;
    EXPECT_FALSE(copy.DeSerialize(stream));
    EXPECT_EQ(copy.GetRing().GetSize(), 0);
    EXPECT_EQ(copy.Evaluate(0, 5), 0.0f);
    EXPECT_FALSE(copy.AddSample(3, CConstantFunction(1)));

    CMemDataObject noDefault;
    ASSERT_TRUE(m_Curves.Serialize(noDefault));
    noDefault.Remove("defaultValue");
    CSweptCurvesFunction withoutDefault;
    withoutDefault.SetDefaultFunction(CConstantFunction(9));
    EXPECT_FALSE(withoutDefault.DeSerialize(noDefault));
    EXPECT_EQ(withoutDefault.Evaluate(-5, 0), 0.0f);
    EXPECT_EQ(withoutDefault.Evaluate(0, 0), 10.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
