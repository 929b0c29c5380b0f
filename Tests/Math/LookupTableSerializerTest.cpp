/*
 * Tests the templates that write a lookup table to a data object and read it back. The stored form
 * is the range as "min" and "max", the sample count as "valuesCount", and the raw samples as a
 * "values" byte block; guard positions are not written, and the reader rebuilds them.
 * DamagedTableTest starts from a known two-sample table and reads hand-made streams into it. This
 * checks which parts of a damaged stream are taken, which are ignored and when reading reports
 * failure.
 */
#include "Math/LookupTableSerializer.h"
#include "Core/MemDataObject.h"
#include "Math/LUTFunction.h"

#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Math::LinearLookupTable;
using Zephal::Math::SplineLookupTable;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::TLookupTableDeSerializer;
using Zephal::Serialization::TLookupTableSerializer;

float Cube(float x)
{
    return x * x * x;
}

// A spline table exposes count + 3 positions: one leading guard, the samples, then two trailing
// guards, as the fixture's {5, 5, 6, 6, 6} shows for two samples.
std::vector<float> Positions(const SplineLookupTable& table)
{
    return std::vector<float>(table.GetPositions(), table.GetPositions() + table.GetCount() + 3);
}

TEST(LookupTableSerializerTest, WritesRangeCountAndSamplesWithoutGuards)
{
    // Three samples of x³ over [-1, 1] are taken at -1, 0 and 1, giving -1, 0 and 1.
    const SplineLookupTable table(3, Cube, -1, 1);
    CMemDataObject stream;
    ASSERT_TRUE(TLookupTableSerializer<SplineLookupTable>(&table).Serialize(stream));
    float min = 0, max = 0;
    int count = 0;
    EXPECT_TRUE(stream.ReadFloat("min", min));
    EXPECT_TRUE(stream.ReadFloat("max", max));
    EXPECT_TRUE(stream.ReadInt("valuesCount", count));
    EXPECT_EQ(min, -1.0f);
    EXPECT_EQ(max, 1.0f);
    EXPECT_EQ(count, 3);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(stream.ReadData("values", data, size));
    // 3 samples × 4 bytes = 12, so no guard value is in the block.
    ASSERT_EQ(size, 12);
    // Little-endian IEEE floats: -1 is BF800000, 0 is 0, 1 is 3F800000.
    const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x80, 0xBF, 0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + size), expected);
    // The block from ReadData belongs to the caller and is released as a char array.
    delete[] static_cast<char*>(data);
}

TEST(LookupTableSerializerTest, RoundTripRestoresSamplesGuardsAndScale)
{
    // Nine samples of x³ over [-2, 2] end at -8 and 8; the leading guard copies -8 and the two
    // trailing guards copy 8.
    const SplineLookupTable source(9, Cube, -2, 2);
    CMemDataObject stream;
    ASSERT_TRUE(TLookupTableSerializer<SplineLookupTable>(&source).Serialize(stream));

    SplineLookupTable copy;
    ASSERT_TRUE(TLookupTableDeSerializer<SplineLookupTable>(&copy).DeSerialize(stream));
    EXPECT_EQ(copy.GetCount(), 9);
    EXPECT_EQ(copy.GetScale(), source.GetScale());
    EXPECT_EQ(Positions(copy), Positions(source));
    EXPECT_EQ(copy.GetPositions()[0], -8.0f);
    EXPECT_EQ(copy.GetPositions()[10], 8.0f);
    EXPECT_EQ(copy.GetPositions()[11], 8.0f);
    // The range runs past both ends so that clamped reads are compared too.
    for (float x = -2.5f; x <= 2.5f; x += 0.1f)
        EXPECT_EQ(copy.Lookup(x), source.Lookup(x)) << x;

    LinearLookupTable linear;
    const LinearLookupTable linearSource(4, Cube, 0, 3);
    CMemDataObject linearStream;
    ASSERT_TRUE(TLookupTableSerializer<LinearLookupTable>(&linearSource).Serialize(linearStream));
    ASSERT_TRUE(TLookupTableDeSerializer<LinearLookupTable>(&linear).DeSerialize(linearStream));
    // A linear table has one trailing guard: samples 0, 1, 8, 27 over [0, 3], then position 4
    // repeats 27.
    EXPECT_EQ(linear.GetPositions()[4], 27.0f);
}

// A table of 2 samples {5, 6} over [0, 1] that a damaged stream is read into.
class DamagedTableTest : public ::testing::Test
{
protected:
    // Only the max is set, so the range is [0, 1] with min left at its default of 0.
    DamagedTableTest()
    {
        m_Table.SetCount(2);
        m_Table.GetSamples()[0] = 5;
        m_Table.GetSamples()[1] = 6;
        m_Table.SetMax(1);
        m_Table.UpdateGuards();
    }

    bool Read() { return TLookupTableDeSerializer<SplineLookupTable>(&m_Table).DeSerialize(m_Stream); }

    void ExpectUnchangedSamples()
    {
        EXPECT_EQ(m_Table.GetCount(), 2);
        EXPECT_EQ(Positions(m_Table), (std::vector<float>{5, 5, 6, 6, 6}));
    }

    // The stored form of a table over [10, 20] with the given count and block length.
    void Store(int count, int bytes)
    {
        // Clear drops every name, so each Store replaces the previous stream completely.
        m_Stream.Clear();
        m_Stream.WriteFloat("min", 10);
        m_Stream.WriteFloat("max", 20);
        m_Stream.WriteInt("valuesCount", count);
        const std::vector<char> block(static_cast<size_t>(bytes), 0);
        m_Stream.WriteData("values", block.data(), bytes);
    }

    SplineLookupTable m_Table;
    CMemDataObject m_Stream;
};

TEST_F(DamagedTableTest, ABlockOfTheWrongLengthIsIgnoredButTheRangeIsTaken)
{
    // Four samples need 16 bytes, so the 12-byte block is rejected, yet Read still reports success
    // and the new range is applied.
    Store(4, 12);
    EXPECT_TRUE(Read());
    ExpectUnchangedSamples();
    EXPECT_EQ(m_Table.GetMin(), 10.0f);
    EXPECT_EQ(m_Table.GetMax(), 20.0f);
}

TEST_F(DamagedTableTest, CountsThatOverflowOrAreNegativeNeverMatchABlock)
{
    struct Case
    {
        int count;
        int bytes;
    };
    // 0x40000001 samples are 4 bytes in 32-bit arithmetic; 0x40000000 are 0.
    const Case cases[] = {{0x40000001, 4}, {0x40000000, 0}, {-1, 0}, {-1, 4}, {INT_MIN, 0}, {INT_MAX, 4}};
    for (const Case& c : cases) {
        Store(c.count, c.bytes);
        // Every name is present, so Read succeeds; only the samples and count are left alone.
        EXPECT_TRUE(Read()) << c.count;
        ExpectUnchangedSamples();
    }
}

TEST_F(DamagedTableTest, MissingNamesAreReportedAndTheRestIsStillRead)
{
    // The one-sample block matches its count, so with "min" removed Read returns false but still
    // takes the max and samples, and min stays at 0.
    Store(1, 4);
    m_Stream.Remove("min");
    EXPECT_FALSE(Read());
    EXPECT_EQ(m_Table.GetMin(), 0.0f);
    EXPECT_EQ(m_Table.GetMax(), 20.0f);
    EXPECT_EQ(m_Table.GetCount(), 1);

    // The count of 1 from the case above stays, because neither a block without a count nor a
    // count without a block is taken.
    Store(3, 12);
    m_Stream.Remove("values");
    EXPECT_FALSE(Read());
    EXPECT_EQ(m_Table.GetCount(), 1);

    Store(3, 12);
    m_Stream.Remove("valuesCount");
    EXPECT_FALSE(Read());
    EXPECT_EQ(m_Table.GetCount(), 1);
}

TEST_F(DamagedTableTest, AnEmptyStoredTableLeavesZeroGuards)
{
    // A zero count with an empty block is a valid match: the table becomes empty, its three guards
    // are zeroed, and any lookup returns 0.
    Store(0, 0);
    EXPECT_TRUE(Read());
    EXPECT_EQ(m_Table.GetCount(), 0);
    EXPECT_EQ(m_Table.Lookup(15), 0.0f);
    EXPECT_EQ(Positions(m_Table), (std::vector<float>{0, 0, 0}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
