/*
 * Tests the ext chunk data parser. Entries added by name and type are written into a chunk record
 * after a four-byte marker. Each name is prefixed with its type letter, ended with NUL and padded
 * to four bytes, and each value is big-endian. Reading a chunk back finds entries by name and
 * type. Malformed data inside the declared size is read no further than the last whole entry.
 */
#include "AAX/Ext/ExtChunkDataParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace ZephalExt::AAXHost;
using ZephalExt::AAXPlugin::AAXExtChunkDataParser;

// A chunk record with room for size data bytes.
class CChunk
{
public:
    // The buffer is zero-filled and the header's size is set to the room for data.
    explicit CChunk(int32_t size = 1024) : m_Bytes(size_t(kChunkHeaderSize + size), 0) { Header()->m_Size = size; }
    // The header's size becomes the data's length, so the parser may read exactly these bytes.
    CChunk(std::vector<unsigned char> data) : CChunk(int32_t(data.size()))
    {
        std::memcpy(ChunkData(Header()), data.data(), data.size());
    }
    CHostChunkHeader* Header() { return reinterpret_cast<CHostChunkHeader*>(m_Bytes.data()); }
    std::vector<unsigned char> Data()
    {
        const unsigned char* data = ChunkData(Header());
        // Reads as far as the header's size, which WriteChunk sets, so the vector is exactly what
        // was written.
        return {data, data + Header()->m_Size};
    }

private:
    std::vector<unsigned char> m_Bytes;
};

TEST(ExtChunkDataParserTest, WritesTheDocumentedExampleByteForByte)
{
    AAXExtChunkDataParser parser;
    parser.AddDouble("P1", 0.5);
    // 20 = 4 for the marker, 8 for "d_P1", its NUL and padding, and 8 for the double.
    EXPECT_EQ(parser.GetChunkDataSize(), 20);
    CChunk chunk;
    EXPECT_EQ(parser.WriteChunk(chunk.Header()), 0);
    EXPECT_EQ(chunk.Data(), (std::vector<unsigned char>{1, 1, 1,    1,    0x64, 0x5F, 0x50, 0x31, 0, 0,
                                                        0, 0, 0x3F, 0xE0, 0,    0,    0,    0,    0, 0}));
}

TEST(ExtChunkDataParserTest, EmptyParserWritesOnlyTheMarker)
{
    AAXExtChunkDataParser parser;
    CChunk chunk;
    parser.WriteChunk(chunk.Header());
    EXPECT_EQ(chunk.Data(), (std::vector<unsigned char>{1, 1, 1, 1}));
}

struct CEntrySize
{
    const char* m_Name;
    bool m_Double;
    int32_t m_Size;
};

class EntrySizeTest : public ::testing::TestWithParam<CEntrySize>
{
};

TEST_P(EntrySizeTest, NameFieldIsPaddedToFourBytes)
{
    AAXExtChunkDataParser parser;
    if (GetParam().m_Double)
        parser.AddDouble(GetParam().m_Name, 1.0);
    else
        parser.AddLong(GetParam().m_Name, 1);
    // The added 4 is the marker. The names: "d_A" and its NUL fill 4 bytes; "d_AB" needs 5, padded
    // to 8; "d_ABCDE" needs exactly 8; "l_ABCDEF" needs 9, padded to 12.
    EXPECT_EQ(parser.GetChunkDataSize(), 4 + GetParam().m_Size);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntrySizeTest,
                         ::testing::Values(CEntrySize{"A", true, 4 + 8}, CEntrySize{"AB", true, 8 + 8},
                                           CEntrySize{"ABCDE", true, 8 + 8}, CEntrySize{"A", false, 4 + 4},
                                           CEntrySize{"ABCDEF", false, 12 + 4}));

TEST(ExtChunkDataParserTest, LongAndShortValuesAreBigEndian)
{
    AAXExtChunkDataParser parser;
    parser.AddLong("L", -1);
    CChunk chunk;
    parser.WriteChunk(chunk.Header());
    // -1 is written as four 0xFF bytes after the four-byte name field "l_L" and its NUL.
    EXPECT_EQ(chunk.Data(), (std::vector<unsigned char>{1, 1, 1, 1, 'l', '_', 'L', 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    AAXExtChunkDataParser reader;
    reader.ReadChunk(chunk.Header());
    int32_t value = 0;
    EXPECT_TRUE(reader.FindLong("L", &value));
    EXPECT_EQ(value, -1);

    // A short entry takes a two-byte value padded to four, then a double follows; both count as
    // entries.
    CChunk shortChunk({1, 1, 1, 1, 's', '_', 'S', 0, 0x12, 0x34, 0, 0, 'd', '_', 'D', 0, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
    reader.ReadChunk(shortChunk.Header());
    EXPECT_EQ(reader.GetEntryCount(), 2);
    EXPECT_FALSE(reader.FindLong("S", &value));  // a short is neither long nor double
    double wide = 0;
    EXPECT_TRUE(reader.FindDouble("D", &wide));
    EXPECT_EQ(wide, 1.0);
    // Lookups are by type as well as name, so a double is not found as a long.
    EXPECT_FALSE(reader.FindLong("D", &value));
}

TEST(ExtChunkDataParserTest, RoundTripKeepsOrderAndSearchWrapsAround)
{
    AAXExtChunkDataParser parser;
    parser.AddDouble("A", 0.25);
    parser.AddLong("B", 7);
    parser.AddDouble("C", -3.5);
    CChunk chunk;
    parser.WriteChunk(chunk.Header());
    // Set after writing, so the version read back comes from the header, not from the parser's own
    // setting.
    chunk.Header()->m_Version = 9;
    AAXExtChunkDataParser reader;
    reader.ReadChunk(chunk.Header());
    EXPECT_EQ(reader.GetVersion(), 9);
    EXPECT_EQ(reader.FindName("C"), 2);
    EXPECT_EQ(reader.FindName("A"), 0);  // after the last entry the search starts again at 0
    EXPECT_EQ(reader.FindName("B"), 1);
    // A name that is absent answers -1 after the search has wrapped once.
    EXPECT_EQ(reader.FindName("missing"), -1);
}

struct CHostileChunk
{
    const char* m_Name;
    std::vector<unsigned char> m_Data;
    int m_Entries;
};

class HostileChunkTest : public ::testing::TestWithParam<CHostileChunk>
{
};

TEST_P(HostileChunkTest, ReadsOnlyWithinTheDataSize)
{
    // The declared size is exactly the case's bytes, so any read past them would go beyond the
    // data.
    CChunk chunk(GetParam().m_Data);
    AAXExtChunkDataParser parser;
    parser.ReadChunk(chunk.Header());
    EXPECT_EQ(parser.GetEntryCount(), GetParam().m_Entries);
}

// Fewer bytes than the marker, or a different marker, yield nothing. A cut value or a name without
// its NUL ends the reading. An unknown type is skipped and reading goes on, and a name of only the
// type letter still counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileChunkTest,
    ::testing::Values(CHostileChunk{"SizeThree", {9, 9, 9}, 0}, CHostileChunk{"OnlyMarker", {1, 1, 1, 1}, 0},
                      CHostileChunk{"WrongMarker", {1, 1, 1, 2, 'l', '_', 'A', 0, 0, 0, 0, 1}, 0},
                      CHostileChunk{"DoubleCutShort", {1, 1, 1, 1, 'd', '_', 'A', 0, 0x3F, 0xF0, 0, 0}, 0},
                      CHostileChunk{"LongCutShort", {1, 1, 1, 1, 'l', '_', 'A', 0, 0, 0}, 0},
                      CHostileChunk{"NameWithoutNul", {1, 1, 1, 1, 'd', '_', 'A', 'B', 'C'}, 0},
                      CHostileChunk{"UnknownTypeSkipped", {1, 1, 1, 1, 'x', 0, 0, 0, 'l', '_', 'B', 0, 0, 0, 0, 2}, 1},
                      CHostileChunk{"PrefixOnly", {1, 1, 1, 1, 'l', 0, 0, 0, 0, 0, 0, 1}, 1}),
    [](const auto& info) { return std::string(info.param.m_Name); });

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
