/*
 * Checks writing an object together with its type identifier and creating it again from that
 * identifier through a runtime deserializer. A written stream holds "isNull" and, for an object
 * that is not null, also "type" and "content". SetUp registers the sample shapes and records how
 * many of them are alive, and TearDown checks the counts again, so every case must free every
 * object it creates. The failure cases take a valid stream and damage one field at a time.
 */
#include "Core/TypeSerializer.h"

#include "Core/MemDataObject.h"

#include "support/SerializationSamples.h"

#include <memory>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CTypeSerializer;
using Zephal::Serialization::TRuntimeDeSerializer;
using Zephal::TestSupport::CSampleAnonymousShape;
using Zephal::TestSupport::CSampleBrokenShape;
using Zephal::TestSupport::CSampleSquare;
using Zephal::TestSupport::ISampleShape;

class TypeSerializerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Zephal::TestSupport::RegisterSampleShapes();
        // Taken after registration, so TearDown compares only against objects created during the
        // test body.
        m_SquaresBefore = CSampleSquare::s_Live;
        m_BrokenBefore = CSampleBrokenShape::s_Live;
    }
    void TearDown() override
    {
        // A different count means a failed or earlier read created a shape and never deleted it.
        EXPECT_EQ(CSampleSquare::s_Live, m_SquaresBefore);
        EXPECT_EQ(CSampleBrokenShape::s_Live, m_BrokenBefore);
    }

    // A stored typed object as the writer leaves it, then edited by the test.
    static void WriteTyped(CMemDataObject& stream, const ISampleShape* shape)
    {
        // In a void helper, a failing ASSERT returns only from the helper, and the calling test
        // goes on with a partly written stream.
        CTypeSerializer writer(shape);
        ASSERT_TRUE(writer.Serialize(stream));
    }

private:
    int m_SquaresBefore = 0;
    int m_BrokenBefore = 0;
};

TEST_F(TypeSerializerTest, AnObjectIsRecreatedFromItsType)
{
    CSampleSquare square(9);
    CMemDataObject stream;
    WriteTyped(stream, &square);
    bool isNull = true;
    EXPECT_TRUE(stream.ReadBool("isNull", isNull));
    EXPECT_FALSE(isNull);
    char* type = nullptr;
    ASSERT_TRUE(stream.ReadString("type", type));
    // The test takes ownership of the returned string buffer through unique_ptr<char[]>.
    const std::unique_ptr<char[]> ownedType(type);
    EXPECT_STREQ(type, CSampleSquare::GetClassIdentifier());
    EXPECT_TRUE(stream.HasValue("content"));

    TRuntimeDeSerializer<ISampleShape> reader;
    ASSERT_TRUE(reader.DeSerialize(stream));
    // GetObject hands over the new object, and the unique_ptr deletes it so the live-count check
    // in TearDown passes.
    std::unique_ptr<ISampleShape> read(reader.GetObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSide(), 9);
}

TEST_F(TypeSerializerTest, ANullObjectIsOnlyItsIsNullFlag)
{
    CMemDataObject stream;
    WriteTyped(stream, nullptr);
    CMemDataObject stored;
    // Writing the stream into another object exposes its item count; 1 shows that only the isNull
    // flag was stored.
    stream.Serialize(stored);
    int count = 0;
    stored.ReadInt("ItemsCount", count);
    EXPECT_EQ(count, 1);
    bool isNull = false;
    EXPECT_TRUE(stream.ReadBool("isNull", isNull));
    EXPECT_TRUE(isNull);

    TRuntimeDeSerializer<ISampleShape> reader;
    EXPECT_TRUE(reader.DeSerialize(stream));
    EXPECT_EQ(reader.GetObject(), nullptr);
}

TEST_F(TypeSerializerTest, AnObjectWithoutATypeNameIsAFailedWrite)
{
    CSampleAnonymousShape anonymous;
    CMemDataObject stream;
    CTypeSerializer writer(&anonymous);
    // The write fails but "isNull" is already stored, while "type" is not, so isNull comes before
    // type.
    EXPECT_FALSE(writer.Serialize(stream));
    EXPECT_TRUE(stream.HasValue("isNull"));
    EXPECT_FALSE(stream.HasValue("type"));
}

TEST_F(TypeSerializerTest, FailedReadsHoldNoObjectAndLeakNothing)
{
    struct Case
    {
        const char* what;
        void (*damage)(CMemDataObject& stream);
    };
    // Each case changes or removes exactly one field of an otherwise valid write.
    const Case cases[] = {
        {"isNull missing", [](CMemDataObject& s) { s.Remove("isNull"); }},
        {"type missing", [](CMemDataObject& s) { s.Remove("type"); }},
        {"type unknown", [](CMemDataObject& s) { s.WriteString("type", "{00000000-0000-4000-8000-000000000000}"); }},
        {"type null", [](CMemDataObject& s) { s.WriteString("type", nullptr); }},
        {"type of another case",
         [](CMemDataObject& s) { s.WriteString("type", "{0C1D2E3F-4A5B-4C6D-8E9F-A0B1C2D3E4F5}"); }},
        {"type registered only as itself",
         [](CMemDataObject& s) { s.WriteString("type", "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"); }},
        {"type written as int", [](CMemDataObject& s) { s.WriteInt("type", 1); }},
        {"content missing", [](CMemDataObject& s) { s.Remove("content"); }},
        {"content unreadable",
         [](CMemDataObject& s) { s.WriteString("type", CSampleBrokenShape::GetClassIdentifier()); }},
        {"content not an object", [](CMemDataObject& s) { s.WriteInt("content", 3); }},
    };
    CSampleSquare square(4);
    // A fresh stream and reader for each case; each read must fail and leave no object behind.
    for (const Case& c : cases) {
        CMemDataObject stream;
        WriteTyped(stream, &square);
        c.damage(stream);
        TRuntimeDeSerializer<ISampleShape> reader;
        EXPECT_FALSE(reader.DeSerialize(stream)) << c.what;
        EXPECT_EQ(reader.GetObject(), nullptr) << c.what;
    }
}

TEST_F(TypeSerializerTest, AReadForgetsButDoesNotDeleteTheEarlierObject)
{
    CSampleSquare square(2);
    CMemDataObject stream;
    WriteTyped(stream, &square);
    TRuntimeDeSerializer<ISampleShape> reader;
    ASSERT_TRUE(reader.DeSerialize(stream));
    std::unique_ptr<ISampleShape> taken(reader.GetObject());
    CMemDataObject empty;
    // A failed read on an empty stream leaves GetObject null but does not delete the object taken
    // earlier.
    EXPECT_FALSE(reader.DeSerialize(empty));
    EXPECT_EQ(reader.GetObject(), nullptr);
    // The earlier object is still valid and is owned by the test.
    EXPECT_EQ(taken->GetSide(), 2);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
