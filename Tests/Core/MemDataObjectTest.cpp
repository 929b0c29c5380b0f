/*
 * Exercises CMemDataObject as a keyed in-memory store that serves as both a write stream and a
 * read stream. Each value is written under a name together with its kind, and it can be read back
 * only as that same kind. Nested objects go in through their own Serialize and come back out
 * through DeSerialize. The object also has a stored form: it writes ItemsCount, then ItemName<k>
 * and Item<k> for each entry into another stream, and DeSerialize rebuilds the entries from that
 * form. Strings that are read out are new arrays the caller must free.
 */
#include "Core/MemDataObject.h"

#include "Core/DataBuffer.h"

#include "support/SerializationSamples.h"

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CDataBuffer;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::IWriteDataStream;
using Zephal::TestSupport::CSampleRecord;

struct CPair : public virtual Zephal::Serialization::ISerializable
{
    int a = 0;
    int b = 0;
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool aWritten = stream.WriteInt("a", a);
        // The b write sits on the left of && so it runs even when a failed; with the operands
        // swapped, a failed a would skip writing b.
        return stream.WriteInt("b", b) && aWritten;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool aRead = stream.ReadInt("a", a);
        // Same order as in Serialize: b is read even when reading a failed.
        return stream.ReadInt("b", b) && aRead;
    }
};

// An object whose Serialize reports failure after writing one value.
struct CFailingWriter : public virtual Zephal::Serialization::ISerialize
{
    bool Serialize(IWriteDataStream& stream) const override
    {
        // Leaves one value behind before reporting failure, so a test can see what the stream
        // keeps from a failed nested write.
        stream.WriteInt("partial", 1);
        return false;
    }
};

TEST(MemDataObjectTest, ReadsGiveBackWhatWasWrittenUnderTheSameKind)
{
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteBool("b", true));
    EXPECT_TRUE(stream.WriteInt("i", -7));
    EXPECT_TRUE(stream.WriteFloat("f", 0.25f));
    // 1e300 lies far outside float range, so this value only survives if the double path keeps
    // full precision and range.
    EXPECT_TRUE(stream.WriteDouble("d", 1e300));
    EXPECT_TRUE(stream.WriteString("s", "text"));
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    char* s = nullptr;
    EXPECT_TRUE(stream.ReadBool("b", b));
    EXPECT_TRUE(stream.ReadInt("i", i));
    EXPECT_TRUE(stream.ReadFloat("f", f));
    EXPECT_TRUE(stream.ReadDouble("d", d));
    ASSERT_TRUE(stream.ReadString("s", s));
    // ReadString hands back an array the caller owns; unique_ptr<char[]> frees it with delete[].
    const std::unique_ptr<char[]> owned(s);
    EXPECT_TRUE(b);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(f, 0.25f);
    EXPECT_EQ(d, 1e300);
    EXPECT_STREQ(s, "text");
}

TEST(MemDataObjectTest, KindsAreStrict)
{
    CMemDataObject stream;
    stream.WriteInt("n", 5);
    float f = 1.0f;
    double d = 2.0;
    bool b = true;
    char* s = nullptr;
    // No conversion between kinds: an int is not readable as float, double, bool or string.
    EXPECT_FALSE(stream.ReadFloat("n", f));
    EXPECT_FALSE(stream.ReadDouble("n", d));
    EXPECT_FALSE(stream.ReadBool("n", b));
    EXPECT_FALSE(stream.ReadString("n", s));
    // A failed read leaves every destination exactly as it was before the call.
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 2.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, nullptr);
}

TEST(MemDataObjectTest, AbsentAndNullNamesLeaveTheDestination)
{
    CMemDataObject stream;
    int i = 3;
    EXPECT_FALSE(stream.ReadInt("missing", i));
    // A null name is rejected by reads, writes and HasValue; it is never matched as a key.
    EXPECT_FALSE(stream.ReadInt(nullptr, i));
    EXPECT_EQ(i, 3);
    EXPECT_FALSE(stream.WriteInt(nullptr, 1));
    EXPECT_FALSE(stream.HasValue(nullptr));
}

TEST(MemDataObjectTest, NestedObjectsReadBackIntoOtherObjects)
{
    CPair written;
    written.a = 1;
    written.b = 2;
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteObject("sub", written));
    CPair read;
    EXPECT_TRUE(stream.ReadObject("sub", read));
    EXPECT_EQ(read.a, 1);
    EXPECT_EQ(read.b, 2);
    int i = 0;
    // A nested object is a kind of its own, so reading it as an int fails.
    EXPECT_FALSE(stream.ReadInt("sub", i));
}

TEST(MemDataObjectTest, WriteObjectSucceedsWhateverTheObjectReports)
{
    CMemDataObject stream;
    // WriteObject returns true even though the object's Serialize returned false.
    EXPECT_TRUE(stream.WriteObject("sub", CFailingWriter()));
    CPair read;
    // The entry is stored, but it holds only "partial", so CPair fails to find "a" and "b".
    EXPECT_FALSE(stream.ReadObject("sub", read));
    EXPECT_TRUE(stream.HasValue("sub"));
}

TEST(MemDataObjectTest, ARewriteReplacesTheValueAndItsKind)
{
    CMemDataObject stream;
    stream.WriteInt("x", 1);
    // A rewrite under the same name replaces both the value and its kind, so the old int is gone.
    stream.WriteString("x", "now text");
    int i = 0;
    EXPECT_FALSE(stream.ReadInt("x", i));
    char* s = nullptr;
    ASSERT_TRUE(stream.ReadString("x", s));
    const std::unique_ptr<char[]> owned(s);
    EXPECT_STREQ(s, "now text");

    CMemDataObject copy;
    stream.Serialize(copy);
    int count = 0;
    EXPECT_TRUE(copy.ReadInt("ItemsCount", count));
    // The stored form counts one item, so the rewrite did not add a second entry for "x".
    EXPECT_EQ(count, 1);
}

TEST(MemDataObjectTest, NullTextsAndEmptyBlocksAreValues)
{
    CMemDataObject stream;
    EXPECT_TRUE(stream.WriteString("null", nullptr));
    EXPECT_TRUE(stream.WriteData("empty", nullptr, 0));
    // s and data start out pointing at the stream itself, and size starts at 7, so the test can
    // see that each read really sets its output to null or zero.
    char* s = reinterpret_cast<char*>(&stream);
    ASSERT_TRUE(stream.ReadString("null", s));
    EXPECT_EQ(s, nullptr);
    void* data = &stream;
    int size = 7;
    ASSERT_TRUE(stream.ReadData("empty", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(MemDataObjectTest, RemoveAndClear)
{
    CMemDataObject stream;
    // Removing a name that is absent still reports success.
    EXPECT_TRUE(stream.Remove("absent"));
    EXPECT_FALSE(stream.HasValue("absent"));
    stream.WriteInt("a", 1);
    stream.WriteInt("b", 2);
    EXPECT_TRUE(stream.Remove("a"));
    EXPECT_FALSE(stream.HasValue("a"));
    EXPECT_TRUE(stream.HasValue("b"));
    stream.Clear();
    EXPECT_FALSE(stream.HasValue("b"));
}

TEST(MemDataObjectTest, ItsStoredFormNamesAndNumbersEveryItem)
{
    CMemDataObject stream;
    stream.WriteFloat("gain", 0.5f);
    CMemDataObject stored;
    ASSERT_TRUE(stream.Serialize(stored));
    int count = 0;
    ASSERT_TRUE(stored.ReadInt("ItemsCount", count));
    EXPECT_EQ(count, 1);
    char* name = nullptr;
    // Item k's name is kept as a string under ItemName<k> and its value under Item<k>. Here the
    // single float "gain" gives ItemsCount 1, ItemName0 "gain" and Item0.
    ASSERT_TRUE(stored.ReadString("ItemName0", name));
    const std::unique_ptr<char[]> owned(name);
    EXPECT_STREQ(name, "gain");
    EXPECT_TRUE(stored.HasValue("Item0"));

    CMemDataObject restored;
    // DeSerialize rebuilds the names and typed values from that form, so "gain" reads back as a
    // float.
    ASSERT_TRUE(restored.DeSerialize(stored));
    float gain = 0;
    EXPECT_TRUE(restored.ReadFloat("gain", gain));
    EXPECT_EQ(gain, 0.5f);
}

TEST(MemDataObjectTest, ARecordRoundTripsThroughAMemoryObjectKeptInAnother)
{
    const CSampleRecord written = CSampleRecord::Filled();
    CMemDataObject inner;
    ASSERT_TRUE(written.Serialize(inner));
    CMemDataObject outer;
    // WriteObject nests inner through inner's own stored form, so the record goes through two
    // memory objects before it is read back.
    ASSERT_TRUE(outer.WriteObject("state", inner));
    CMemDataObject innerCopy;
    ASSERT_TRUE(outer.ReadObject("state", innerCopy));
    CSampleRecord read;
    ASSERT_TRUE(read.DeSerialize(innerCopy));
    EXPECT_TRUE(read == written);
}

TEST(MemDataObjectTest, AMissingItemIsSkipped)
{
    CMemDataObject source;
    source.WriteInt("first", 1);
    source.WriteInt("second", 2);
    CMemDataObject stored;
    source.Serialize(stored);
    // Removing Item1 leaves ItemName1 with no value to go with it.
    stored.Remove("Item1");
    CMemDataObject restored;
    // "old" shows that DeSerialize drops earlier contents, even on a run that fails.
    restored.WriteInt("old", 0);
    EXPECT_FALSE(restored.DeSerialize(stored));
    EXPECT_FALSE(restored.HasValue("old"));
    // The test does not depend on which name was numbered 1. The broken item is skipped and the
    // intact one is restored, so exactly one of the two HasValue results is true.
    EXPECT_EQ(restored.HasValue("first") + restored.HasValue("second"), 1);
}

TEST(MemDataObjectTest, ADuplicateStoredNameKeepsItsFirstItem)
{
    CDataBuffer one;
    one.SetInt(1);
    CDataBuffer two;
    two.SetInt(2);
    // The stored form is built by hand so that two items can carry the same name "x", with
    // CDataBuffer values holding 1 and 2.
    CMemDataObject stored;
    stored.WriteInt("ItemsCount", 2);
    stored.WriteString("ItemName0", "x");
    stored.WriteObject("Item0", one);
    stored.WriteString("ItemName1", "x");
    stored.WriteObject("Item1", two);

    CMemDataObject restored;
    EXPECT_TRUE(restored.DeSerialize(stored));
    int x = 0;
    EXPECT_TRUE(restored.ReadInt("x", x));
    // A repeated name is not an error: the first item's value, 1, is the one kept.
    EXPECT_EQ(x, 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
