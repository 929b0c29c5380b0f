/*
 * Tests a store of named, typed values that can be built on a base object. A value written equal
 * to the base's value points at the base's buffer, and IsUnchanged tells whether the object still
 * matches its base. WriteState fills an object with one value of each kind, so pairs of objects
 * can be compared buffer by buffer through FindBuffer. The last test covers
 * CIncrementalDataBuffer, a single typed value with kind-checked getters and IsEqual comparisons.
 */
#include "Core/IncrementalMemDataObject.h"
#include "Core/Serializable.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CIncrementalDataBuffer;
using Zephal::Serialization::CIncrementalMemDataObject;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::ISerializable;
using Zephal::Serialization::IWriteDataStream;

class CPair : public ISerializable
{
public:
    CPair(int first, int second) : first(first), second(second) {}
    // Both fields are written before the results are combined, so a failing first write does not
    // skip the second.
    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool wroteFirst = stream.WriteInt("first", first);
        return stream.WriteInt("second", second) && wroteFirst;
    }
    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool readFirst = stream.ReadInt("first", first);
        return stream.ReadInt("second", second) && readFirst;
    }
    int first;
    int second;
};

void WriteState(CIncrementalMemDataObject& snapshot, float gain, const CPair& pair)
{
    snapshot.WriteFloat("gain", gain);
    snapshot.WriteInt("mode", 3);
    snapshot.WriteString("title", "Orvane");
    const unsigned char block[] = {1, 2, 3};
    snapshot.WriteData("block", block, sizeof(block));
    snapshot.WriteObject("pair", pair);
}

TEST(IncrementalMemDataObjectTest, ReadsBackEveryKindStrictly)
{
    CIncrementalMemDataObject snapshot;
    // Without a base there is nothing to match, so IsUnchanged is false.
    EXPECT_FALSE(snapshot.IsUnchanged());  // no base
    EXPECT_TRUE(snapshot.WriteBool("b", true));
    EXPECT_TRUE(snapshot.WriteInt("i", -7));
    EXPECT_TRUE(snapshot.WriteFloat("f", 0.25f));
    EXPECT_TRUE(snapshot.WriteDouble("d", 1e300));
    EXPECT_TRUE(snapshot.WriteString("s", "text"));
    // A null string is kept as its own value, distinct from the empty string, as the comparison
    // table below shows.
    EXPECT_TRUE(snapshot.WriteString("null", nullptr));
    const char block[] = "\x01\x00\x02";
    EXPECT_TRUE(snapshot.WriteData("data", block, 3));
    // A zero-size block with a null pointer is accepted.
    EXPECT_TRUE(snapshot.WriteData("empty", nullptr, 0));

    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    EXPECT_TRUE(snapshot.ReadBool("b", b) && b);
    EXPECT_TRUE(snapshot.ReadInt("i", i) && i == -7);
    EXPECT_TRUE(snapshot.ReadFloat("f", f) && f == 0.25f);
    EXPECT_TRUE(snapshot.ReadDouble("d", d) && d == 1e300);
    char* text = nullptr;
    ASSERT_TRUE(snapshot.ReadString("s", text));
    EXPECT_STREQ(text, "text");
    delete[] text;
    // A non-null marker, so the check below shows that ReadString writes nullptr back for a stored
    // null.
    text = reinterpret_cast<char*>(1);
    EXPECT_TRUE(snapshot.ReadString("null", text));
    EXPECT_EQ(text, nullptr);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(snapshot.ReadData("data", data, size));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::memcmp(data, block, 3), 0);
    delete[] static_cast<unsigned char*>(data);
    // Set to a nonzero value, so reading the empty block must reset it to 0.
    size = 5;
    EXPECT_TRUE(snapshot.ReadData("empty", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    // Kinds are strict and a failed read leaves the destination alone.
    i = 42;
    EXPECT_FALSE(snapshot.ReadInt("f", i));
    EXPECT_FALSE(snapshot.ReadInt("missing", i));
    // A null name fails like a missing one.
    EXPECT_FALSE(snapshot.ReadInt(nullptr, i));
    EXPECT_EQ(i, 42);
    CPair pair(0, 0);
    // An int value cannot be read as an object.
    EXPECT_FALSE(snapshot.ReadObject("i", pair));
}

TEST(IncrementalMemDataObjectTest, NamesAreUniqueAndRemovable)
{
    CIncrementalMemDataObject snapshot;
    snapshot.WriteInt("x", 1);
    // Writing the name again with another kind replaces the value rather than adding one, so the
    // count stays 1 and the int read fails.
    snapshot.WriteString("x", "now text");
    EXPECT_EQ(snapshot.GetCount(), 1);
    int value = 0;
    EXPECT_FALSE(snapshot.ReadInt("x", value));
    // Remove returns true whether or not the name exists, even for a null name.
    EXPECT_TRUE(snapshot.Remove("x"));
    EXPECT_TRUE(snapshot.Remove("x"));
    EXPECT_TRUE(snapshot.Remove(nullptr));
    EXPECT_FALSE(snapshot.HasValue("x"));
    // A write under a null name is refused.
    EXPECT_FALSE(snapshot.WriteInt(nullptr, 1));
    EXPECT_FALSE(snapshot.HasValue(nullptr));
    snapshot.WriteInt("a", 1);
    snapshot.Clear();
    EXPECT_EQ(snapshot.GetCount(), 0);
}

TEST(IncrementalMemDataObjectTest, NestedObjectsReadBack)
{
    CIncrementalMemDataObject snapshot;
    EXPECT_TRUE(snapshot.WriteObject("pair", CPair(5, 6)));
    CPair read(0, 0);
    ASSERT_TRUE(snapshot.ReadObject("pair", read));
    EXPECT_EQ(read.first, 5);
    EXPECT_EQ(read.second, 6);
    int value = 0;
    // A nested object is its own kind, so an int read of it fails.
    EXPECT_FALSE(snapshot.ReadInt("pair", value));
}

TEST(IncrementalMemDataObjectTest, SharesWhatDidNotChange)
{
    CIncrementalMemDataObject first;
    WriteState(first, 0.5f, CPair(1, 2));

    // Until something is written, an object built on a base counts as unchanged.
    CIncrementalMemDataObject second(&first);
    EXPECT_TRUE(second.IsUnchanged());
    WriteState(second, 0.25f, CPair(1, 2));
    EXPECT_FALSE(second.IsUnchanged());
    // Only the changed gain gets a new buffer; every equal value points at the base's buffer.
    EXPECT_NE(second.FindBuffer("gain"), first.FindBuffer("gain"));
    for (const char* name : {"mode", "title", "block", "pair"})
        EXPECT_EQ(second.FindBuffer(name), first.FindBuffer(name)) << name;

    float gain = 0;
    EXPECT_TRUE(second.ReadFloat("gain", gain));
    EXPECT_EQ(gain, 0.25f);
    CPair pair(0, 0);
    EXPECT_TRUE(second.ReadObject("pair", pair));
    EXPECT_EQ(pair.second, 2);

    // Values shared with a snapshot survive it.
    CIncrementalMemDataObject third(&second);
    WriteState(third, 0.25f, CPair(1, 9));
    EXPECT_FALSE(third.IsUnchanged());
    // Gain now equals the second object's value and is shared again, while the changed pair gets
    // its own buffer.
    EXPECT_EQ(third.FindBuffer("gain"), second.FindBuffer("gain"));
    EXPECT_NE(third.FindBuffer("pair"), second.FindBuffer("pair"));
    // Clearing the object that held the buffer first must not stop the third from reading it.
    second.Clear();
    EXPECT_TRUE(third.ReadFloat("gain", gain));
    EXPECT_EQ(gain, 0.25f);
}

TEST(IncrementalMemDataObjectTest, AnEqualStateIsUnchangedAtEveryLevel)
{
    CIncrementalMemDataObject first;
    WriteState(first, 0.5f, CPair(1, 2));
    CIncrementalMemDataObject same(&first);
    WriteState(same, 0.5f, CPair(1, 2));
    EXPECT_TRUE(same.IsUnchanged());

    CIncrementalMemDataObject nestedChange(&first);
    WriteState(nestedChange, 0.5f, CPair(1, 3));
    EXPECT_FALSE(nestedChange.IsUnchanged());

    // The same name with another kind is a change.
    CIncrementalMemDataObject kindChange(&first);
    // The float 0.5 written again as a double is a change of kind.
    kindChange.WriteDouble("gain", 0.5);
    EXPECT_FALSE(kindChange.IsUnchanged());

    // A name the base lacks is a change.
    CIncrementalMemDataObject newName(&first);
    newName.WriteInt("other", 3);
    EXPECT_FALSE(newName.IsUnchanged());

    // Writing nothing against a base is unchanged; Clear and SetBase are not.
    CIncrementalMemDataObject empty(&first);
    EXPECT_TRUE(empty.IsUnchanged());
    // Clear counts as a change against the base, and ResetUnchanged sets the flag back while a
    // base remains.
    empty.Clear();
    EXPECT_FALSE(empty.IsUnchanged());
    empty.ResetUnchanged();
    EXPECT_TRUE(empty.IsUnchanged());
    empty.SetBase(nullptr);
    EXPECT_FALSE(empty.IsUnchanged());
    // With no base, ResetUnchanged cannot make the object unchanged.
    empty.ResetUnchanged();
    EXPECT_FALSE(empty.IsUnchanged());
}

TEST(IncrementalMemDataObjectTest, FloatsCompareByTheirBits)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float before;
        float after;
        bool unchanged;
    } cases[] = {{0.5f, 0.5f, true}, {0.0f, -0.0f, false}, {nan, nan, true}, {1.0f, nan, false}, {nan, 1.0f, false}};
    for (const auto& c : cases) {
        CIncrementalMemDataObject first;
        first.WriteFloat("v", c.before);
        CIncrementalMemDataObject second(&first);
        second.WriteFloat("v", c.after);
        EXPECT_EQ(second.IsUnchanged(), c.unchanged) << c.before << " -> " << c.after;
        float read = 0;
        // Whatever the comparison decides, the read returns the written value with its sign and
        // NaN-ness.
        EXPECT_TRUE(second.ReadFloat("v", read));
        EXPECT_EQ(std::signbit(read), std::signbit(c.after));
        EXPECT_EQ(std::isnan(read), std::isnan(c.after));
    }
}

TEST(IncrementalMemDataObjectTest, TextsAndBlocksCompareByContent)
{
    CIncrementalMemDataObject first;
    first.WriteString("s", "abc");
    first.WriteString("n", nullptr);
    first.WriteData("d", "xy", 2);
    first.WriteData("e", nullptr, 0);
    const struct
    {
        const char* name;
        const char* text;
        bool isText;
        int size;
        bool unchanged;
    } cases[] = {
        {"s", "abc", true, 0, true},    {"s", "abd", true, 0, false},  {"s", nullptr, true, 0, false},
        {"s", "", true, 0, false},      {"n", nullptr, true, 0, true}, {"n", "", true, 0, false},
        {"d", "xy", false, 2, true},    {"d", "xz", false, 2, false},  {"d", "xy", false, 1, false},
        {"e", nullptr, false, 0, true}, {"e", "q", false, 0, true},    {"e", "q", false, 1, false},
    };
    for (const auto& c : cases) {
        CIncrementalMemDataObject second(&first);
        if (c.isText)
            second.WriteString(c.name, c.text);
        else
            second.WriteData(c.name, c.text, c.size);
        EXPECT_EQ(second.IsUnchanged(), c.unchanged) << c.name << " " << (c.text ? c.text : "null");
    }
}

TEST(IncrementalMemDataObjectTest, AFailingNestedWriteStoresNothing)
{
    class CFailing : public ISerializable
    {
    public:
        bool Serialize(IWriteDataStream& stream) const override
        {
            stream.WriteInt("partial", 1);
            return false;
        }
        bool DeSerialize(const IReadDataStream&) override { return false; }
    };
    CIncrementalMemDataObject snapshot;
    snapshot.WriteInt("sub", 1);
    // A failing nested write leaves nothing under the name, not even the int stored there before.
    EXPECT_FALSE(snapshot.WriteObject("sub", CFailing()));
    EXPECT_FALSE(snapshot.HasValue("sub"));
}

TEST(IncrementalDataBufferTest, GettersNeedTheirOwnKind)
{
    CIncrementalDataBuffer buffer;
    // A default buffer has kind kNone, and its getters fail.
    EXPECT_EQ(buffer.GetKind(), CIncrementalDataBuffer::kNone);
    int value = 3;
    EXPECT_FALSE(buffer.GetInt(value));
    char* text = nullptr;
    EXPECT_FALSE(buffer.GetString(text));

    buffer.SetInt(7);
    EXPECT_TRUE(buffer.GetInt(value));
    EXPECT_EQ(value, 7);
    float f = 1.0f;
    EXPECT_FALSE(buffer.GetFloat(f));
    // IsEqual checks the kind as well: 7 as a float does not equal the stored int 7.
    EXPECT_TRUE(buffer.IsEqualInt(7));
    EXPECT_FALSE(buffer.IsEqualFloat(7.0f));

    buffer.SetString("");
    // A stored empty string reports size 1 and compares unequal to a null string.
    EXPECT_EQ(buffer.GetSize(), 1);
    EXPECT_TRUE(buffer.IsEqualString(""));
    EXPECT_FALSE(buffer.IsEqualString(nullptr));
    ASSERT_TRUE(buffer.GetString(text));
    EXPECT_STREQ(text, "");
    delete[] text;
    buffer.SetString(nullptr);
    EXPECT_TRUE(buffer.IsEqualString(nullptr));
    // A buffer holding a string has no nested object.
    EXPECT_EQ(buffer.GetNestedObject(), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
