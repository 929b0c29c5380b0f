/*
 * Checks the adapters that store containers and pointers through the data streams. Vectors and
 * standard containers are written as an integer "<prefix>Count" followed by the items "<prefix>0",
 * "<prefix>1" and so on. The dynamic vector reader resizes its target to the stored count, while
 * the container reader appends to what its target already holds. Named values and named pointers
 * store a name beside their value or object. Typed objects are recreated from their stored type
 * through the registered sample shapes, and the fixture fails any test that leaves the number of
 * live squares changed.
 */
#include "Core/SerializableNamedValue.h"
#include "Core/StdContainerSerializer.h"
#include "Core/TypeSerializer.h"
#include "Core/VectorSerializer.h"

#include "Core/DynamicVector.h"
#include "Core/MemDataObject.h"
#include "Core/XmlDataObject.h"

#include "support/SerializationSamples.h"

#include <list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CExpGrowthStrategy;
using Zephal::Core::TDynamicVector;
using Zephal::Core::TMemoryCopier;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CTypeSerializer;
using Zephal::Serialization::CXmlDataObject;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::IWriteDataStream;
using Zephal::Serialization::kMaxStoredCount;
using Zephal::Serialization::TDynamicVectorDeSerializer;
using Zephal::Serialization::TRuntimeDeSerializer;
using Zephal::Serialization::TSerializableNamedPointer;
using Zephal::Serialization::TSerializableNamedTypedPointer;
using Zephal::Serialization::TSerializableNamedValue;
using Zephal::Serialization::TStdContainerDeSerializer;
using Zephal::Serialization::TStdContainerSerializer;
using Zephal::Serialization::TVectorDeSerializer;
using Zephal::Serialization::TVectorSerializer;
using Zephal::TestSupport::CSampleSquare;
using Zephal::TestSupport::ISampleShape;

using FloatVector = TDynamicVector<float, CExpGrowthStrategy, TMemoryCopier<float>>;

// A record element of the kind the settings lists hold.
struct CSetting : public virtual Zephal::Serialization::ISerializable
{
    int channel = -1;
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("channel", channel); }
    // Returning ReadInt's result makes an element without "channel" fail its own read, which the
    // vector readers then report.
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("channel", channel); }
};
using SettingVector = TDynamicVector<CSetting>;

// SetUp registers the sample shapes so that typed readers can create squares, and records how many
// squares are alive. TearDown requires the same count again, so every square a test creates must
// be deleted by the end of that test.
class SerializersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Zephal::TestSupport::RegisterSampleShapes();
        m_SquaresBefore = CSampleSquare::s_Live;
    }
    void TearDown() override { EXPECT_EQ(CSampleSquare::s_Live, m_SquaresBefore); }

private:
    int m_SquaresBefore = 0;
};

TEST_F(SerializersTest, AVectorIsItsCountAndNumberedItems)
{
    SettingVector settings;
    settings.Resize(3, true);
    for (int i = 0; i < 3; ++i)
        settings[i].channel = 10 + i;
    CMemDataObject stream;
    // The prefix "item" yields the count key "itemCount" and the item keys "item0" through
    // "item2".
    ASSERT_TRUE(TVectorSerializer<SettingVector>(&settings, "item").Serialize(stream));
    int count = 0;
    EXPECT_TRUE(stream.ReadInt("itemCount", count));
    EXPECT_EQ(count, 3);
    for (const char* name : {"item0", "item1", "item2"})
        EXPECT_TRUE(stream.HasValue(name)) << name;
    EXPECT_FALSE(stream.HasValue("item3"));

    SettingVector read;
    // The dynamic reader sizes the empty target from "itemCount" before it reads the items, so
    // read[2] exists afterwards.
    ASSERT_TRUE(TDynamicVectorDeSerializer<SettingVector>(&read, "item").DeSerialize(stream));
    ASSERT_EQ(read.GetSize(), 3);
    EXPECT_EQ(read[2].channel, 12);
}

TEST_F(SerializersTest, AnEmptyVectorIsOnlyItsCount)
{
    FloatVector empty;
    CMemDataObject stream;
    ASSERT_TRUE(TVectorSerializer<FloatVector>(&empty, "value").Serialize(stream));
    CMemDataObject stored;
    // Storing the stream as a memory state shows how many values it holds through "ItemsCount". A
    // value of 1 means that "valueCount" is the only entry written for an empty vector.
    stream.Serialize(stored);
    int items = 0;
    stored.ReadInt("ItemsCount", items);
    EXPECT_EQ(items, 1);
    int count = -1;
    EXPECT_TRUE(stream.ReadInt("valueCount", count));
    EXPECT_EQ(count, 0);
    // With an empty target and an empty stream, the non-resizing reader still reports success.
    EXPECT_TRUE(TVectorDeSerializer<FloatVector>(&empty, "value").DeSerialize(CMemDataObject()));
}

TEST_F(SerializersTest, FloatVectorsRoundTripThroughXml)
{
    FloatVector values;
    values.Resize(4, true);
    // The values cover a negative zero, a value below the smallest normal float and one near the
    // largest float, so the XML text form must keep all of them exactly.
    const float written[] = {0.1f, -0.0f, 1e-40f, 3e38f};
    for (int i = 0; i < 4; ++i)
        values[i] = written[i];
    CXmlDataObject stream("V");
    ASSERT_TRUE(TVectorSerializer<FloatVector>(&values, "value").Serialize(stream));
    FloatVector read;
    ASSERT_TRUE(TDynamicVectorDeSerializer<FloatVector>(&read, "value").DeSerialize(stream));
    ASSERT_EQ(read.GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read[i], written[i]) << i;
}

// Without "itemCount" the reader fails before touching the target, so the preset size of 2 and the
// 5.0 at index 0 both remain.
TEST_F(SerializersTest, TheVectorReaderWithoutACountLeavesTheVector)
{
    FloatVector values;
    values.Resize(2, true);
    values[0] = 5.0f;
    CMemDataObject stream;
    EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(&values, "item").DeSerialize(stream));
    EXPECT_EQ(values.GetSize(), 2);
    EXPECT_EQ(values[0], 5.0f);
}

// The stored count of 2 is applied first. Item 0 is read, item 1 is missing, so the call fails and
// the vector keeps size 2 and the value it did read.
TEST_F(SerializersTest, AMissingItemFailsButTheVectorTakesTheStoredSize)
{
    CMemDataObject stream;
    stream.WriteInt("itemCount", 2);
    stream.WriteFloat("item0", 1.5f);
    FloatVector values;
    EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(&values, "item").DeSerialize(stream));
    ASSERT_EQ(values.GetSize(), 2);
    EXPECT_EQ(values[0], 1.5f);
}

TEST_F(SerializersTest, ImpossibleCountsLeaveTheVectorAsItWas)
{
    // INT_MIN is written as -2147483647 - 1 because 2147483648 does not fit in an int literal.
    // Every count here is either negative or above kMaxStoredCount, and each must be rejected
    // before any resize.
    for (int count : {-1, -2147483647 - 1, kMaxStoredCount + 1, 2147483647}) {
        CMemDataObject stream;
        stream.WriteInt("itemCount", count);
        FloatVector values;
        values.Resize(3, true);
        values[1] = 4.0f;
        EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(&values, "item").DeSerialize(stream)) << count;
        EXPECT_EQ(values.GetSize(), 3) << count;
        EXPECT_EQ(values[1], 4.0f) << count;
    }
}

TEST_F(SerializersTest, TypedObjectsInAVectorAreRecreated)
{
    CSampleSquare first(3);
    CSampleSquare second(4);
    // The null entry in the middle stores an empty pointer, so the reader at the same index has to
    // come back with no object.
    TDynamicVector<CTypeSerializer> writers;
    writers.Resize(3, true);
    writers[0] = CTypeSerializer(&first);
    writers[1] = CTypeSerializer(nullptr);
    writers[2] = CTypeSerializer(&second);
    CXmlDataObject stream("Functions");
    ASSERT_TRUE(TVectorSerializer<TDynamicVector<CTypeSerializer>>(&writers, "function").Serialize(stream));

    TDynamicVector<TRuntimeDeSerializer<ISampleShape>> readers;
    ASSERT_TRUE(TDynamicVectorDeSerializer<TDynamicVector<TRuntimeDeSerializer<ISampleShape>>>(&readers, "function")
                    .DeSerialize(stream));
    ASSERT_EQ(readers.GetSize(), 3);
    // GetObject hands the recreated square to the caller. The unique_ptr deletes it, which keeps
    // the fixture's live count balanced.
    std::unique_ptr<ISampleShape> shape0(readers[0].GetObject());
    std::unique_ptr<ISampleShape> shape2(readers[2].GetObject());
    ASSERT_NE(shape0, nullptr);
    EXPECT_EQ(shape0->GetSide(), 3);
    EXPECT_EQ(readers[1].GetObject(), nullptr);
    ASSERT_NE(shape2, nullptr);
    EXPECT_EQ(shape2->GetSide(), 4);
}

using NamedFloats = std::list<TSerializableNamedValue<float>>;

TEST_F(SerializersTest, AListAppendsWhatItReads)
{
    // Each element is a name paired with a float. The list serializer writes "paramCount" and then
    // one entry per element.
    NamedFloats written = {{"gain", 0.5f}, {"pan", -1.0f}};
    CMemDataObject stream;
    ASSERT_TRUE(TStdContainerSerializer<NamedFloats>(&written, "param").Serialize(stream));
    int count = 0;
    EXPECT_TRUE(stream.ReadInt("paramCount", count));
    EXPECT_EQ(count, 2);

    // The target already holds "old". Reading appends after it, giving 3 elements with "pan" last.
    NamedFloats read = {{"old", 1.0f}};
    ASSERT_TRUE(
        (TStdContainerDeSerializer<TSerializableNamedValue<float>, NamedFloats>(&read, "param").DeSerialize(stream)));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_STREQ(read.back().GetName(), "pan");
    EXPECT_EQ(read.back().GetValue(), -1.0f);
}

TEST_F(SerializersTest, AListStopsAppendingAtTheFirstMissingItem)
{
    using NamedInts = std::list<TSerializableNamedValue<int>>;
    NamedInts written = {{"a", 1}, {"b", 2}, {"c", 3}};
    CMemDataObject stream;
    TStdContainerSerializer<NamedInts>(&written, "item").Serialize(stream);
    // Removing "item1" leaves "item0" and "item2" in the stream. Reading stops at the gap, so only
    // "a" is appended and "c" is never read.
    stream.Remove("item1");
    NamedInts read;
    EXPECT_FALSE(
        (TStdContainerDeSerializer<TSerializableNamedValue<int>, NamedInts>(&read, "item").DeSerialize(stream)));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_STREQ(read.front().GetName(), "a");

    // A negative count or one above kMaxStoredCount is rejected before anything is appended, so
    // the list keeps its single element.
    for (int badCount : {-3, kMaxStoredCount + 1}) {
        CMemDataObject damaged;
        damaged.WriteInt("itemCount", badCount);
        NamedInts untouched = {{"x", 9}};
        EXPECT_FALSE((TStdContainerDeSerializer<TSerializableNamedValue<int>, NamedInts>(&untouched, "item")
                          .DeSerialize(damaged)));
        EXPECT_EQ(untouched.size(), 1u);
    }
}

TEST_F(SerializersTest, NamedTextValuesKeepEmptyTexts)
{
    TSerializableNamedValue<char*> written("gain", "");
    // Layout 0 writes to and reads from the memory object; layout 1 uses the XML object. The casts
    // select the same stream for both directions.
    for (int layout = 0; layout < 2; ++layout) {
        CMemDataObject memory;
        CXmlDataObject xml("V");
        IWriteDataStream& out = layout == 0 ? static_cast<IWriteDataStream&>(memory) : xml;
        const IReadDataStream& in = layout == 0 ? static_cast<const IReadDataStream&>(memory) : xml;
        ASSERT_TRUE(written.Serialize(out));
        // The reader starts with a different name and text, so the test only passes if both are
        // replaced, including the text by an empty one.
        TSerializableNamedValue<char*> read("old", "text");
        EXPECT_TRUE(read.DeSerialize(in)) << layout;
        EXPECT_STREQ(read.GetName(), "gain");
        EXPECT_STREQ(read.GetValue(), "");
    }
}

TEST_F(SerializersTest, NamedTextValuesReadTheirTextOnlyWithTheirName)
{
    CMemDataObject noName;
    // With a value but no name, the read fails and the text already held is kept.
    noName.WriteString("value", "new");
    TSerializableNamedValue<char*> keeps("n", "kept");
    EXPECT_FALSE(keeps.DeSerialize(noName));
    EXPECT_STREQ(keeps.GetValue(), "kept");

    CMemDataObject noValue;
    // With a name but no value, the read fails, yet the name is taken and the text becomes empty.
    noValue.WriteString("name", "m");
    TSerializableNamedValue<char*> empties("n", "dropped");
    EXPECT_FALSE(empties.DeSerialize(noValue));
    EXPECT_STREQ(empties.GetName(), "m");
    EXPECT_STREQ(empties.GetValue(), "");

    CMemDataObject numbersWithoutName;
    // The integer form behaves differently: with no name the read still fails, but the value 5 is
    // taken.
    numbersWithoutName.WriteInt("value", 5);
    TSerializableNamedValue<int> number("n", 1);
    EXPECT_FALSE(number.DeSerialize(numbersWithoutName));
    EXPECT_EQ(number.GetValue(), 5);
}

TEST_F(SerializersTest, ANamedPointerFillsTheObjectItPointsTo)
{
    CSetting written;
    written.channel = 7;
    CMemDataObject stream;
    ASSERT_TRUE(TSerializableNamedPointer<CSetting>("midi", &written).Serialize(stream));
    CSetting target;
    // The reader starts with an empty name. It takes the stored name and fills the object it
    // points to in place.
    TSerializableNamedPointer<CSetting> reader("", &target);
    ASSERT_TRUE(reader.DeSerialize(stream));
    EXPECT_STREQ(reader.GetName(), "midi");
    EXPECT_EQ(target.channel, 7);
}

TEST_F(SerializersTest, ANamedTypedPointerReplacesItsObject)
{
    CSampleSquare square(6);
    CXmlDataObject stream("V");
    ASSERT_TRUE(TSerializableNamedTypedPointer<ISampleShape>("curve", &square).Serialize(stream));

    // The holder starts with a square of side 1. Reading replaces it with a new square of side 6,
    // and the fixture's live count requires that the replaced square does not outlive the test.
    TSerializableNamedTypedPointer<ISampleShape> holder("old", new CSampleSquare(1));
    ASSERT_TRUE(holder.DeSerialize(stream));
    std::unique_ptr<ISampleShape> read(holder.GetObject());
    EXPECT_STREQ(holder.GetName(), "curve");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSide(), 6);

    CXmlDataObject nullStream("V");
    // A null pointer is serialized. Reading it back fails and leaves the holder with no object.
    TSerializableNamedTypedPointer<ISampleShape>("none", nullptr).Serialize(nullStream);
    TSerializableNamedTypedPointer<ISampleShape> nullHolder("old", new CSampleSquare(1));
    EXPECT_FALSE(nullHolder.DeSerialize(nullStream));
    EXPECT_EQ(nullHolder.GetObject(), nullptr);
}

TEST_F(SerializersTest, AListOfTypedPointersRoundTrips)
{
    using Holders = std::list<TSerializableNamedTypedPointer<ISampleShape>>;
    CSampleSquare a(1);
    CSampleSquare b(2);
    Holders written = {{"a", &a}, {"b", &b}};
    CXmlDataObject stream("L");
    ASSERT_TRUE(TStdContainerSerializer<Holders>(&written, "item").Serialize(stream));
    Holders read;
    ASSERT_TRUE((TStdContainerDeSerializer<TSerializableNamedTypedPointer<ISampleShape>, Holders>(&read, "item")
                     .DeSerialize(stream)));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.back().GetObject()->GetSide(), 2);
    // The recreated squares are deleted here, which the fixture's live count requires.
    for (auto& holder : read)
        delete holder.GetObject();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
