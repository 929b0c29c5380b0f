/*
 * Checks the data buffer, which holds one value of a recorded kind: bool, int, float, double,
 * text, raw block or a nested serializable object. Setters replace both kind and bytes. Getters
 * and IsEqual checks answer only for the stored kind, and a refused getter leaves its output
 * untouched. Text and block getters hand back new arrays that the caller frees with delete[].
 * Serialize writes the kind as an integer under 'type' and the bytes under 'value', and
 * DeSerialize reads them back. Some tests write damaged pairs by hand to see how a read fails.
 */
#include "Core/DataBuffer.h"

#include "Core/MemDataObject.h"
#include "Core/ObjectsFactory.h"

#include <cstring>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CDataBuffer;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::IDeSerialize;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::ISerialize;
using Zephal::Serialization::IWriteDataStream;
namespace DataKind = Zephal::Serialization::DataKind;

// A minimal serializable with a single int under 'v', used as the nested object.
struct CInt : public virtual Zephal::Serialization::ISerializable
{
    int value = 0;
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("v", value); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("v", value); }
};

TEST(DataBufferTest, ANewBufferHoldsNoValue)
{
    CDataBuffer buffer;
    EXPECT_EQ(buffer.GetKind(), DataKind::None);
    EXPECT_EQ(buffer.GetSize(), 0);
    int i = 5;
    char* text = nullptr;
    EXPECT_FALSE(buffer.GetInt(i));
    EXPECT_FALSE(buffer.GetString(text));
    EXPECT_EQ(i, 5);
    // The type name is the same identifier that the object factory tests pass to CreateObject.
    EXPECT_STREQ(buffer.GetTypeName(), "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
}

TEST(DataBufferTest, GettersAnswerOnlyTheStoredKind)
{
    CDataBuffer buffer;
    buffer.SetInt(7);
    int i = 0;
    float f = 1.5f;
    double d = 2.5;
    bool b = true;
    void* data = nullptr;
    int size = -3;
    EXPECT_TRUE(buffer.GetInt(i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(buffer.GetFloat(f));
    EXPECT_FALSE(buffer.GetDouble(d));
    EXPECT_FALSE(buffer.GetBool(b));
    EXPECT_FALSE(buffer.GetData(data, size));
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);
    // Every wrong-kind getter leaves its output as it was, including the block size.
    EXPECT_EQ(size, -3);
    EXPECT_TRUE(buffer.IsEqualInt(7));
    EXPECT_FALSE(buffer.IsEqualInt(8));
    // An int 7 does not equal a float 7.0, so the comparison looks at the kind as well as the
    // value.
    EXPECT_FALSE(buffer.IsEqualFloat(7.0f));
}

TEST(DataBufferTest, ScalarsKeepTheirBytesAndSizes)
{
    CDataBuffer buffer;
    buffer.SetBool(true);
    // A bool takes one byte, a float four and a double eight.
    EXPECT_EQ(buffer.GetSize(), 1);
    EXPECT_TRUE(buffer.IsEqualBool(true));
    EXPECT_FALSE(buffer.IsEqualBool(false));

    buffer.SetFloat(0.5f);
    EXPECT_EQ(buffer.GetKind(), DataKind::Float);
    EXPECT_EQ(buffer.GetSize(), 4);
    float f = 0.0f;
    EXPECT_TRUE(buffer.GetFloat(f));
    EXPECT_EQ(f, 0.5f);

    buffer.SetDouble(-0.0);
    EXPECT_EQ(buffer.GetSize(), 8);
    // The double comparison counts -0.0 as equal to 0.0, and a NaN as equal to a NaN.
    EXPECT_TRUE(buffer.IsEqualDouble(0.0));
    buffer.SetDouble(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(buffer.IsEqualDouble(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(buffer.IsEqualDouble(1.0));
}

TEST(DataBufferTest, TextsStoreTheirNulAndNullIsNoData)
{
    CDataBuffer buffer;
    buffer.SetString("");
    // The empty text still stores its terminating NUL, giving size 1. A null text stores nothing,
    // so '' and null are different values.
    EXPECT_EQ(buffer.GetSize(), 1);
    char* text = nullptr;
    ASSERT_TRUE(buffer.GetString(text));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    // GetString hands back a new array, and the caller frees it.
    delete[] text;
    EXPECT_TRUE(buffer.IsEqualString(""));
    EXPECT_FALSE(buffer.IsEqualString(nullptr));

    buffer.SetString(nullptr);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_TRUE(buffer.IsEqualString(nullptr));
    EXPECT_FALSE(buffer.IsEqualString(""));
    // The output is seeded with a non-null pointer, so the check below proves that GetString
    // writes null rather than leaving the output alone.
    text = reinterpret_cast<char*>(&buffer);
    ASSERT_TRUE(buffer.GetString(text));
    EXPECT_EQ(text, nullptr);

    buffer.SetString("xyz");
    // 'xyz' plus its NUL makes 4 bytes.
    EXPECT_EQ(buffer.GetSize(), 4);
    EXPECT_TRUE(buffer.IsEqualString("xyz"));
    EXPECT_FALSE(buffer.IsEqualString("xy"));
}

TEST(DataBufferTest, BlocksAreCopiedAndComparedByContent)
{
    const unsigned char bytes[] = {1, 2, 0, 255};
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.SetData(bytes, 4));
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(buffer.GetData(data, size));
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(data, bytes, 4), 0);
    // The returned block is a new copy, freed here as a char array.
    delete[] static_cast<char*>(data);
    EXPECT_TRUE(buffer.IsEqualData(bytes, 4));
    EXPECT_FALSE(buffer.IsEqualData(bytes, 3));
    // Equality needs the same size and the same bytes, so three bytes, or a null block of size 0,
    // differ from the stored four.
    EXPECT_FALSE(buffer.IsEqualData(nullptr, 0));

    ASSERT_TRUE(buffer.SetData(nullptr, 0));
    size = 9;
    ASSERT_TRUE(buffer.GetData(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_TRUE(buffer.IsEqualData(nullptr, 0));
    // With size 0 the stored block is empty, and any pointer with size 0 equals it.
    EXPECT_TRUE(buffer.IsEqualData(bytes, 0));

    // A negative size, or a null pointer with a nonzero size, is refused. The refusal leaves the
    // kind as it was.
    EXPECT_FALSE(buffer.SetData(bytes, -1));
    EXPECT_FALSE(buffer.SetData(nullptr, 4));
    EXPECT_EQ(buffer.GetKind(), DataKind::Data);
}

TEST(DataBufferTest, ObjectsAreKeptAsNestedMemoryObjects)
{
    CInt written;
    written.value = 12;
    CDataBuffer buffer;
    // The object is written into a nested memory stream, so the buffer has a nonzero size and
    // reads back through the object's own DeSerialize.
    ASSERT_TRUE(buffer.SetObject(written));
    EXPECT_EQ(buffer.GetKind(), DataKind::Object);
    EXPECT_NE(buffer.GetSize(), 0);
    CInt read;
    EXPECT_TRUE(buffer.GetObject(read));
    EXPECT_EQ(read.value, 12);
    int i = 0;
    EXPECT_FALSE(buffer.GetInt(i));
    EXPECT_FALSE(buffer.IsEqualInt(0));
}

// Writes "type" and "value" as given, to read damaged buffers back.
void WriteStored(CMemDataObject& stream, int kind, const void* bytes, int size)
{
    stream.WriteInt("type", kind);
    stream.WriteData("value", bytes, size);
}

TEST(DataBufferTest, SerializesItsKindAndRawBytes)
{
    CDataBuffer buffer;
    buffer.SetFloat(0.5f);
    CMemDataObject stream;
    ASSERT_TRUE(buffer.Serialize(stream));
    int kind = 0;
    EXPECT_TRUE(stream.ReadInt("type", kind));
    // The kind is stored as a plain integer, and the value as the float's raw bytes.
    EXPECT_EQ(kind, 3);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(stream.ReadData("value", data, size));
    const unsigned char expected[] = {0x00, 0x00, 0x00, 0x3F};
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(data, expected, 4), 0);
    delete[] static_cast<char*>(data);

    CDataBuffer copy;
    ASSERT_TRUE(copy.DeSerialize(stream));
    EXPECT_TRUE(copy.IsEqualFloat(0.5f));
}

TEST(DataBufferTest, ReadsBackEveryKind)
{
    CInt nested;
    nested.value = -4;
    const unsigned char bytes[] = {9, 8, 7};
    // One buffer of each kind, including the null text, whose size is 0.
    CDataBuffer source[8];
    source[0].SetBool(true);
    source[1].SetInt(-123456);
    source[2].SetFloat(1e-40f);
    source[3].SetDouble(1.0 / 3.0);
    source[4].SetString("xyz");
    source[5].SetString(nullptr);
    source[6].SetData(bytes, 3);
    source[7].SetObject(nested);
    for (CDataBuffer& original : source) {
        CMemDataObject stream;
        original.Serialize(stream);
        CDataBuffer copy;
        // Primed with an int, so each read must replace the earlier kind.
        copy.SetInt(99);
        ASSERT_TRUE(copy.DeSerialize(stream)) << original.GetKind();
        EXPECT_EQ(copy.GetKind(), original.GetKind());
        // Only whether the size is zero is compared, which sets the null text apart from the other
        // kinds.
        EXPECT_EQ(copy.GetSize() == 0, original.GetSize() == 0);
    }
    CDataBuffer text;
    CMemDataObject textStream;
    source[4].Serialize(textStream);
    text.DeSerialize(textStream);
    EXPECT_TRUE(text.IsEqualString("xyz"));
    CDataBuffer object;
    CMemDataObject objectStream;
    source[7].Serialize(objectStream);
    object.DeSerialize(objectStream);
    CInt read;
    EXPECT_TRUE(object.GetObject(read));
    EXPECT_EQ(read.value, -4);
}

TEST(DataBufferTest, AnIntStoredWithEightBytesCannotBeRead)
{
    const char bytes[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    CMemDataObject stream;
    WriteStored(stream, DataKind::Int, bytes, 8);
    CDataBuffer buffer;
    // Eight bytes under the Int kind. The read's result is not checked, but GetInt refuses because
    // the size does not fit an int, leaving i at 5.
    buffer.DeSerialize(stream);
    int i = 5;
    EXPECT_FALSE(buffer.GetInt(i));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(buffer.IsEqualInt(1));
}

TEST(DataBufferTest, AStoredTextWithoutItsNulIsRefused)
{
    CMemDataObject stream;
    WriteStored(stream, DataKind::String, "abc", 3);
    CDataBuffer buffer;
    buffer.SetString("before");
    // A stored text without its NUL is refused. The buffer keeps the String kind but holds no
    // data.
    EXPECT_FALSE(buffer.DeSerialize(stream));
    char* text = nullptr;
    EXPECT_TRUE(buffer.GetString(text));  // a text kind without data reads as the null text
    EXPECT_EQ(text, nullptr);
    EXPECT_FALSE(buffer.IsEqualString("abc"));
}

TEST(DataBufferTest, AStoredBoolByteOtherThanZeroOrOneReadsAsTrue)
{
    const unsigned char two = 2;
    CMemDataObject stream;
    // A stored byte of 2 reads as true, and IsEqualBool(true) agrees.
    WriteStored(stream, DataKind::Bool, &two, 1);
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.DeSerialize(stream));
    bool value = false;
    ASSERT_TRUE(buffer.GetBool(value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(buffer.IsEqualBool(true));
}

TEST(DataBufferTest, MissingPartsFailTheRead)
{
    CMemDataObject noValue;
    noValue.WriteInt("type", DataKind::Int);
    CDataBuffer buffer;
    buffer.SetInt(3);
    // Without 'value' the read fails, and the int set before is gone, so GetInt fails.
    EXPECT_FALSE(buffer.DeSerialize(noValue));
    int i = 0;
    EXPECT_FALSE(buffer.GetInt(i));

    CMemDataObject noType;
    const int four = 4;
    noType.WriteData("value", &four, 4);
    CDataBuffer keepsKind;
    keepsKind.SetInt(1);
    // Without 'type' the read still fails. Yet the bytes under 'value' are taken under the kind
    // already held, so the int reads back as 4.
    EXPECT_FALSE(keepsKind.DeSerialize(noType));
    EXPECT_TRUE(keepsKind.GetInt(i));
    EXPECT_EQ(i, 4);

    CMemDataObject objectWithoutValue;
    objectWithoutValue.WriteInt("type", DataKind::Object);
    CDataBuffer object;
    // An Object kind with no 'value' leaves nothing that can be read into an object or serialized
    // again.
    EXPECT_FALSE(object.DeSerialize(objectWithoutValue));
    CInt read;
    EXPECT_FALSE(object.GetObject(read));
    CMemDataObject rewritten;
    EXPECT_FALSE(object.Serialize(rewritten));
}

TEST(DataBufferTest, TheRegistryMakesBuffersAsThemselvesOnly)
{
    // Registers the class factory directly rather than through RegisterCoreClasses.
    Zephal::Runtime::RegisterClassFactory<CDataBuffer>();
    const char* const id = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";
    std::unique_ptr<CDataBuffer> buffer(static_cast<CDataBuffer*>(Zephal::Runtime::CreateObject(id, id)));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetKind(), DataKind::None);
    EXPECT_EQ(buffer->GetSize(), 0);
    // Asking for the buffer under a different interface identifier gives null.
    EXPECT_EQ(Zephal::Runtime::CreateObject(id, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
