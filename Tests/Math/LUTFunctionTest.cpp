/*
 * Checks lookup-table functions: the plain LUT functions evaluate and store only their table,
 * report a distinct type name per interpolation, and clone independent copies. The circular
 * function adds an integer offset that shifts lookups by whole samples around the table. Its tests
 * write a table and an offset into a memory stream, deserialise, and then check evaluation,
 * reduction of bad offsets and the valid region. The deprecated circular function instead shifts x
 * by a stored float offset value wrapped once by the table's range.
 */
#include "Math/LUTFunction.h"
#include "Core/MemDataObject.h"
#include "Math/CircularLUTFunction.h"
#include "Math/DeprecatedCircularLUTFunction.h"
#include "support/StoredForm.h"

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Math;
using MathTests::CStoredFormRecorder;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::TLookupTableSerializer;
using Names = std::vector<std::string>;

const float NaN = std::numeric_limits<float>::quiet_NaN();

float Identity(float x)
{
    return x;
}

// A spline table over [min, max] holding the given samples.
SplineLookupTable Table(const std::vector<float>& samples, float min, float max)
{
    // Built with a null generator, so the samples come only from the copy below; UpdateGuards runs
    // after the copy so that it sees the written samples.
    SplineLookupTable table(static_cast<int>(samples.size()), nullptr, min, max);
    std::copy(samples.begin(), samples.end(), table.GetSamples());
    table.UpdateGuards();
    return table;
}

void StoreTable(CMemDataObject& stream, const SplineLookupTable& table)
{
    stream.WriteObject("table", TLookupTableSerializer<SplineLookupTable>(&table));
}

// Builds a circular function the way it is read from storage: table, then offset, then
// DeSerialize. The EXPECT_TRUE makes a rejected offset fail the calling test.
CircularLUTFunction Circular(const std::vector<float>& samples, float min, float max, int offset)
{
    CMemDataObject stream;
    StoreTable(stream, Table(samples, min, max));
    stream.WriteInt("offset", offset);
    CircularLUTFunction function;
    EXPECT_TRUE(function.DeSerialize(stream));
    return function;
}

struct Case
{
    float x;
    float expected;
};

// A 5-sample spline of the identity over [0, 1] is not exact between samples: 0.125 gives 0.09375.
// Only the table is stored, and a copy read back matches at every x from -0.5 to 1.5, outside the
// range included.
TEST(LUTFunctionTest, EvaluatesItsTableAndStoresOnlyTheTable)
{
    const SplineLUTFunction function(5, Identity, 0, 1);
    EXPECT_FLOAT_EQ(function.Evaluate(0.125f), 0.09375f);
    EXPECT_EQ(function.Evaluate(0.375f), function.GetTable().Lookup(0.375f));

    CStoredFormRecorder recorder;
    ASSERT_TRUE(function.Serialize(recorder));
    EXPECT_EQ(recorder.TopLevelNames(), Names{"table"});
    EXPECT_EQ(recorder.ValueAt("table/valuesCount"), "5");

    CMemDataObject stream;
    ASSERT_TRUE(function.Serialize(stream));
    SplineLUTFunction copy;
    ASSERT_TRUE(copy.DeSerialize(stream));
    for (float x = -0.5f; x <= 1.5f; x += 0.05f)
        EXPECT_EQ(copy.Evaluate(x), function.Evaluate(x)) << x;
}

TEST(LUTFunctionTest, EachInterpolatorHasItsOwnClass)
{
    EXPECT_STREQ(NearestLUTFunction().GetTypeName(), "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}");
    EXPECT_STREQ(LinearLUTFunction().GetTypeName(), "{1AB22102-22F5-45b9-BDAF-54B85C61968F}");
    EXPECT_STREQ(SplineLUTFunction().GetTypeName(), "{CBE364D9-829B-4dd4-91B0-69DE39D28923}");
    EXPECT_STREQ(CircularLUTFunction().GetTypeName(), "{AAC13163-0B6E-4a60-A1BE-257878A0B336}");
    EXPECT_STREQ(DeprecatedCircularLUTFunction().GetTypeName(), "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}");
}

TEST(LUTFunctionTest, ClonesAreIndependent)
{
    // Three linear samples of the identity over [0, 2], so sample 1 sits at x = 1; overwriting it
    // after cloning must leave the clone reading 1.
    LinearLUTFunction function(3, Identity, 0, 2);
    std::unique_ptr<IFunction> clone(function.Clone());
    function.GetTable().GetSamples()[1] = 100;
    EXPECT_EQ(clone->Evaluate(1), 1.0f);
    EXPECT_EQ(function.Evaluate(1), 100.0f);
    EXPECT_STREQ(clone->GetTypeName(), function.GetTypeName());
}

TEST(CircularLUTFunctionTest, WrapsTheOffsetAroundTheEnd)
{
    // With samples 0..3 over [0, 3] and offset 2, x reads sample (x + 2) mod 4: 0 → 2, 2 → 0, 3 →
    // 1, and 2.5 lies halfway between samples 0 and 1, giving 0.375 under the spline. x outside
    // the range acts as the nearer end (9 → 1, -4 → 2), and NaN acts as the lower end. Between the
    // last sample and the wrap, at 1.5, the value stays 3 instead of heading toward 0.
    const CircularLUTFunction function = Circular({0, 1, 2, 3}, 0, 3, 2);
    EXPECT_EQ(function.GetCount(), 4);
    EXPECT_EQ(function.GetOffset(), 2);
    const Case cases[] = {{0, 2}, {1, 3}, {1.5f, 3}, {2, 0}, {2.5f, 0.375f}, {3, 1}, {9, 1}, {-4, 2}, {NaN, 2}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(function.Evaluate(c.x), c.expected) << "x = " << c.x;
}

TEST(CircularLUTFunctionTest, WithoutOffsetItIsTheSplineFunction)
{
    const std::vector<float> samples = {4, -2, 7, 7, 1, 0, 3};
    // Offset 0 must give the same bits as a SplineLUTFunction on the same table, also outside [-1,
    // 5].
    const CircularLUTFunction circular = Circular(samples, -1, 5, 0);
    SplineLUTFunction spline;
    spline.GetTable() = Table(samples, -1, 5);
    for (float x = -2; x <= 6; x += 0.05f)
        EXPECT_EQ(circular.Evaluate(x), spline.Evaluate(x)) << x;
}

TEST(CircularLUTFunctionTest, StoresTableThenOffsetAndClones)
{
    const CircularLUTFunction function = Circular({0, 1, 2, 3}, 0, 3, 3);
    CStoredFormRecorder recorder;
    ASSERT_TRUE(function.Serialize(recorder));
    EXPECT_EQ(recorder.TopLevelNames(), (Names{"table", "offset"}));
    EXPECT_EQ(recorder.ValueAt("offset"), "3");
    // Four float samples are stored as 16 bytes.
    EXPECT_EQ(recorder.ValueAt("table/values"), "16 bytes");

    std::unique_ptr<IFunction> clone(function.Clone());
    for (float x = 0; x <= 3; x += 0.25f)
        EXPECT_EQ(clone->Evaluate(x), function.Evaluate(x)) << x;
}

TEST(CircularLUTFunctionTest, OffsetsOutsideTheTableAreReducedAndReported)
{
    struct OffsetCase
    {
        int stored;
        int kept;
    };
    // Four samples: offsets 0 .. 4 are valid (4 wraps to the same positions as 0).
    const OffsetCase cases[] = {{5, 1}, {-1, 3}, {1000, 0}, {INT_MIN, 0}, {INT_MAX, 3}};
    // Each stored offset is reduced modulo the sample count, even at the int limits: 5 → 1, -1 →
    // 3, 1000 → 0, INT_MIN → 0, INT_MAX → 3. DeSerialize returns false for a bad offset yet keeps
    // the reduced one, and evaluation stays within the samples.
    for (const OffsetCase& c : cases) {
        CMemDataObject stream;
        StoreTable(stream, Table({0, 1, 2, 3}, 0, 3));
        stream.WriteInt("offset", c.stored);
        CircularLUTFunction function;
        EXPECT_FALSE(function.DeSerialize(stream)) << c.stored;
        EXPECT_EQ(function.GetOffset(), c.kept) << c.stored;
        for (float x = -1; x <= 4; x += 0.25f) {
            const float y = function.Evaluate(x);
            EXPECT_GE(y, 0.0f);
            EXPECT_LE(y, 3.0f);
        }
    }
    // Offset 4, equal to the count, is accepted and reads like offset 0.
    CMemDataObject stream;
    StoreTable(stream, Table({0, 1, 2, 3}, 0, 3));
    stream.WriteInt("offset", 4);
    CircularLUTFunction function;
    EXPECT_TRUE(function.DeSerialize(stream));
    EXPECT_EQ(function.Evaluate(1), 1.0f);
}

TEST(CircularLUTFunctionTest, AMissingOffsetIsKeptWithinTheNewTable)
{
    CircularLUTFunction function = Circular({0, 1, 2, 3, 4, 5}, 0, 5, 5);
    CMemDataObject smaller;
    StoreTable(smaller, Table({7, 8}, 0, 1));
    // The stream has no offset, so reading fails, but the old offset 5 is still reduced for the
    // new 2-sample table: 5 mod 2 = 1.
    EXPECT_FALSE(function.DeSerialize(smaller));
    EXPECT_EQ(function.GetCount(), 2);
    EXPECT_EQ(function.GetOffset(), 1);
}

TEST(CircularLUTFunctionTest, ReadsTheCountOfTheStoredTable)
{
    CircularLUTFunction function(3, Identity, 0, 1);
    EXPECT_EQ(function.GetCount(), 3);
    CMemDataObject stream;
    StoreTable(stream, Table({1, 2, 3, 4, 5, 6, 7}, 0, 6));
    stream.WriteInt("offset", 6);
    // Offset 6 is checked against the 7 samples just read, not the 3 the function had; x = 1 reads
    // sample (1 + 6) mod 7 = 0, which holds 1.
    EXPECT_TRUE(function.DeSerialize(stream));
    EXPECT_EQ(function.GetCount(), 7);
    EXPECT_EQ(function.Evaluate(1), 1.0f);
}

TEST(CircularLUTFunctionTest, ValidRegionReadsItsStartSampleOutside)
{
    CircularLUTFunction function = Circular({10, 11, 12, 13, 14, 15, 16, 17}, 0, 7, 0);
    // In region [2, 5], x inside reads its own sample (3 → 13), while x outside reads the start
    // sample 12.
    function.SetValidRegion(2, 5);
    EXPECT_EQ(function.Evaluate(1), 12.0f);
    EXPECT_EQ(function.Evaluate(3), 13.0f);
    EXPECT_EQ(function.Evaluate(6), 12.0f);
    // A region whose start exceeds its end wraps over the table end: 6..7 and 0..1 read normally,
    // while x = 3 reads the start sample 16.
    function.SetValidRegion(6, 1);
    EXPECT_EQ(function.Evaluate(0.5f), function.GetTable().Lookup(0.5f));
    EXPECT_EQ(function.Evaluate(7), 17.0f);
    EXPECT_EQ(function.Evaluate(3), 16.0f);
    function.SetValidRegion(2, 8);
    EXPECT_EQ(function.Evaluate(1), function.GetTable().Lookup(1)) << "a region beyond the table is ignored";
}

TEST(DeprecatedCircularLUTFunctionTest, ShiftsAndWrapsOnceByTheRange)
{
    // Identity over [0, 10] with offset value 4: x + 4 is wrapped by one range of 10 and then
    // clamped. So 3 → 7, 8 → 12 - 10 = 2, -20 → -16 + 10 = -6 → 0, 30 → 34 - 10 = 24 → 10, and NaN
    // → 0.
    CMemDataObject stream;
    StoreTable(stream, SplineLookupTable(11, Identity, 0, 10));
    stream.WriteFloat("offsetValue", 4);
    DeprecatedCircularLUTFunction function;
    ASSERT_TRUE(function.DeSerialize(stream));
    EXPECT_EQ(function.GetOffsetValue(), 4.0f);
    const Case cases[] = {{3, 7}, {8, 2}, {6.5f, 0.375f}, {-20, 0}, {30, 10}, {NaN, 0}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(function.Evaluate(c.x), c.expected) << "x = " << c.x;

    CStoredFormRecorder recorder;
    ASSERT_TRUE(function.Serialize(recorder));
    EXPECT_EQ(recorder.TopLevelNames(), (Names{"table", "offsetValue"}));
    EXPECT_EQ(recorder.ValueAt("offsetValue"), "4");
    std::unique_ptr<IFunction> clone(function.Clone());
    EXPECT_EQ(clone->Evaluate(8), 2.0f);
    EXPECT_STREQ(clone->GetTypeName(), "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}");

    // A stream without offsetValue fails and leaves the previous offset value in place.
    CMemDataObject noOffset;
    StoreTable(noOffset, SplineLookupTable(11, Identity, 0, 10));
    EXPECT_FALSE(function.DeSerialize(noOffset));
    EXPECT_EQ(function.GetOffsetValue(), 4.0f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
