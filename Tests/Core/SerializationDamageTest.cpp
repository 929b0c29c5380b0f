// Damaged and hostile stored data: every case must fail cleanly (or read what is sound), leave the
// target as the rules say, and finish in bounded time and memory.
#include "Core/DataBuffer.h"
#include "Core/DynamicVector.h"
#include "Core/MemDataObject.h"
#include "Core/TypeSerializer.h"
#include "Core/VectorSerializer.h"
#include "Core/XmlDataObject.h"
#include "Core/XmlParserLimits.h"

#include "support/SerializationSamples.h"

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Core::CExpGrowthStrategy;
using Zephal::Core::TDynamicVector;
using Zephal::Core::TMemoryCopier;
using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CXmlDataObject;
using Zephal::Serialization::kMaxStoredCount;
using Zephal::Serialization::kMaxXmlAttributes;
using Zephal::Serialization::kMaxXmlDepth;
using Zephal::Serialization::TDynamicVectorDeSerializer;
using Zephal::Serialization::TRuntimeDeSerializer;
using Zephal::TestSupport::CSampleRecord;
using Zephal::TestSupport::ISampleShape;

using FloatVector = TDynamicVector<float, CExpGrowthStrategy, TMemoryCopier<float>>;

std::string Repeat(const std::string& part, int count)
{
    std::string text;
    text.reserve(part.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        text += part;
    return text;
}

bool Load(CXmlDataObject& object, const std::string& text)
{
    return object.LoadFromMemory(text.data(), static_cast<int>(text.size()));
}

// A stored memory object (root "M") holding the items given as XML.
std::string MemoryState(const std::string& count, const std::string& items)
{
    return "<M><ItemsCount>" + count + "</ItemsCount>" + items + "</M>";
}

std::string Item(int index, const char* name, const char* type, const char* value)
{
    const std::string i = std::to_string(index);
    return "<ItemName" + i + ">" + name + "</ItemName" + i + "><Item" + i + "><type>" + type + "</type><value>" +
           value + "</value></Item" + i + ">";
}

TEST(SerializationDamageTest, DocumentsThatMustNotLoad)
{
    struct Case
    {
        const char* what;
        std::string text;
    };
    const std::string lol = "<!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
                            "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;\">]><lolz>&lol3;</lolz>";
    const Case cases[] = {
        {"empty", ""},
        {"blanks", "   \n\t"},
        {"declaration only", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>"},
        {"lone bracket", "<"},
        {"unterminated declaration", "<?xml version=\"1.0"},
        {"unclosed root", "<P><v>1</v>"},
        {"unclosed value", "<P><v>1</P>"},
        {"mismatched end tag", "<P><v>1</w></P>"},
        {"unterminated attribute", "<P a=\"1></P>"},
        {"duplicate attribute", "<P a=\"1\" a=\"2\"/>"},
        {"quote without value", "<P a\"1\"/>"},
        {"unterminated comment", "<P><!-- never ends </P>"},
        {"unterminated cdata", "<P><![CDATA[ never ends </P>"},
        {"text at document level", "just text"},
        {"nul inside", std::string("<P><v>1</v>\0</P>", 16)},
        {"lead byte at the end", "<P>\xf0"},
        {"lead byte swallowing the end tag", "<P>x\xf0</P>"},
        {"entity expansion through a document type", lol},
        {"nesting far too deep", Repeat("<a>", 200000) + Repeat("</a>", 200000)},
        {"nesting one beyond the limit", Repeat("<a>", kMaxXmlDepth + 1) + Repeat("</a>", kMaxXmlDepth + 1)},
        {"deep empty-looking tags", Repeat("<a x='/>'>", kMaxXmlDepth + 1)},
        {"deep behind comments", "<r>" + Repeat("<!--</a>--><a>", kMaxXmlDepth + 5)},
        {"deep behind comments that open with an arrow", "<r>" + Repeat("<!--></a>--><a>", kMaxXmlDepth + 5)},
        {"deep behind character references", "<r>" + Repeat("<a>&#x</a></a>x41;<a>", kMaxXmlDepth)},
        {"deep behind decimal references", "<r>" + Repeat("<a>&#</a></a>#65;<a>", kMaxXmlDepth)},
        {"deep behind references in attributes", "<r>" + Repeat("<a v=\"&#x\"></a></a>x41;\"><a>", kMaxXmlDepth)},
        {"deep behind quoted closes", "<r>" + Repeat("<a x=\"</a></a>\">", kMaxXmlDepth + 5)},
        {"deep behind a declaration", "<r><?xml version=\"</r></r></r>\" ?>" + Repeat("<a>", kMaxXmlDepth + 5)},
        {"deep behind lead bytes", "<r>" + Repeat("<a>x\xe0</", kMaxXmlDepth + 5)},
        {"deep behind a NUL in a multi-byte character",
         std::string("<r>\xe8\0n", 6) + Repeat("<a>", kMaxXmlDepth + 5) + Repeat("</a>", kMaxXmlDepth + 5) + "</r>"},
        {"too many attributes",
         [] {
             std::string element = "<P ";
             for (int i = 0; i <= kMaxXmlAttributes; ++i)
                 element.append("a").append(std::to_string(i)).append("=\"\" ");
             return element.append("/>");
         }()},
    };
    for (const Case& c : cases) {
        CXmlDataObject object("P");
        EXPECT_FALSE(Load(object, c.text)) << c.what;
        int v = 0;
        EXPECT_FALSE(object.ReadInt("v", v)) << c.what;
        EXPECT_FALSE(object.WriteInt("v", 1)) << c.what;
    }
}

TEST(SerializationDamageTest, EveryTruncationOfAStoredStateFailsToLoad)
{
    CXmlDataObject stored("Preset");
    CMemDataObject kept;
    CSampleRecord::Filled().Serialize(kept);
    stored.WriteObject("kept", kept);
    CSampleRecord::Filled().Serialize(stored);
    char* text = nullptr;
    ASSERT_TRUE(stored.SaveToMemory(text));
    const std::string full(text);
    delete[] text;
    // Cutting anywhere before the root's end tag is complete leaves a document without its root.
    const size_t rootEnd = full.rfind("</Preset>");
    for (size_t length = 0; length < rootEnd + 8; ++length) {
        CXmlDataObject loaded("Preset");
        ASSERT_FALSE(loaded.LoadFromMemory(full.data(), static_cast<int>(length))) << length;
    }
    CXmlDataObject loaded("Preset");
    EXPECT_TRUE(Load(loaded, full));
}

TEST(SerializationDamageTest, EntitiesAreNeverExpanded)
{
    // The parser knows no document types: an unknown entity is not expanded (it loses its
    // ampersand, as TinyXML reads it), and a malformed character reference fails the document.
    CXmlDataObject literal("P");
    ASSERT_TRUE(Load(literal, "<P><v>&lol9; &bogus</v></P>"));
    char* text = nullptr;
    ASSERT_TRUE(literal.ReadString("v", text));
    const std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ(text, "lol9; bogus");
    CXmlDataObject malformed("P");
    EXPECT_FALSE(Load(malformed, "<P><v>&#xZZ;</v></P>"));
}

TEST(SerializationDamageTest, DamagedMemoryStatesReadOnlyTheirSoundItems)
{
    struct Case
    {
        const char* what;
        std::string text;
        bool result;
        int items;  // how many of the names "a", "b" are present afterwards
    };
    const std::string goodA = Item(0, "a", "2", "BwAAAA==");
    const std::string goodB = Item(1, "b", "2", "CAAAAA==");
    const Case cases[] = {
        {"sound", MemoryState("2", goodA + goodB), true, 2},
        {"count missing", "<M>" + goodA + "</M>", false, 0},
        {"count negative", MemoryState("-1", goodA), false, 0},
        {"count far too large", MemoryState("2147483647", goodA), false, 0},
        {"count beyond the limit", MemoryState(std::to_string(kMaxStoredCount + 1), goodA), false, 0},
        {"count not a number", MemoryState("many", goodA), true, 0},
        {"count larger than the items", MemoryState("3", goodA + goodB), false, 2},
        {"second item missing", MemoryState("2", goodA), false, 1},
        {"name missing", MemoryState("2", goodA + "<Item1><type>2</type><value>CAAAAA==</value></Item1>"), false, 1},
        {"type missing", MemoryState("2", goodA + "<ItemName1>b</ItemName1><Item1><value>CAAAAA==</value></Item1>"),
         false, 1},
        {"value missing", MemoryState("2", goodA + "<ItemName1>b</ItemName1><Item1><type>2</type></Item1>"), false, 1},
        {"text without its NUL", MemoryState("2", goodA + Item(1, "b", "5", "YWJj")), false, 1},
        {"value not Base64", MemoryState("2", goodA + Item(1, "b", "2", "CAAAAA=")), false, 1},
        {"value with foreign characters", MemoryState("2", goodA + Item(1, "b", "2", "CA@AAA==")), false, 1},
        {"padding inside", MemoryState("2", goodA + Item(1, "b", "2", "CA==AAAA")), false, 1},
        {"int of eight bytes", MemoryState("2", goodA + Item(1, "b", "2", "CAAAAAAAAAA=")), true, 2},
        {"unknown kind", MemoryState("2", goodA + Item(1, "b", "99", "CAAAAA==")), true, 2},
        {"nested object without items", MemoryState("2", goodA + Item(1, "b", "0", "")), false, 1},
        {"value is an object", MemoryState("2", goodA + Item(1, "b", "2", "<x>1</x>")), true, 2},
    };
    for (const Case& c : cases) {
        CXmlDataObject object("M");
        ASSERT_TRUE(Load(object, c.text)) << c.what;
        CMemDataObject state;
        state.WriteInt("old", 1);
        EXPECT_EQ(state.DeSerialize(object), c.result) << c.what;
        EXPECT_FALSE(state.HasValue("old")) << c.what;
        EXPECT_EQ(state.HasValue("a") + state.HasValue("b"), c.items) << c.what;
        // Whatever was kept reads sanely and writes back.
        int value = 0;
        state.ReadInt("b", value);
        char* text = nullptr;
        if (state.ReadString("b", text))
            delete[] text;
        CMemDataObject copy;
        state.Serialize(copy);
    }
}

TEST(SerializationDamageTest, DamagedRecordsKeepTheirDefaults)
{
    CXmlDataObject object("R");
    ASSERT_TRUE(Load(object, "<R><flag>yes</flag><count>12abc</count><gain></gain><position>1e999</position>"
                             "<blob>***</blob><child>text</child></R>"));
    CSampleRecord record;
    record.gain = 0.25f;
    record.position = 2.0;
    record.label = "default";
    EXPECT_FALSE(record.DeSerialize(object));
    EXPECT_FALSE(record.flag);
    EXPECT_EQ(record.count, 12);
    EXPECT_EQ(record.gain, 0.25f);
    EXPECT_EQ(record.position, 2.0);
    EXPECT_EQ(record.label, "default");
    EXPECT_TRUE(record.blob.empty());
    EXPECT_FALSE(record.hasChild);  // the child element exists, but its values are missing
    EXPECT_EQ(record.childCount, 0);
}

TEST(SerializationDamageTest, DamagedListsAndTypedObjectsFail)
{
    Zephal::TestSupport::RegisterSampleShapes();
    const int squaresBefore = Zephal::TestSupport::CSampleSquare::s_Live;
    struct Case
    {
        const char* what;
        const char* text;
    };
    const Case vectors[] = {
        {"negative count", "<V><itemCount>-5</itemCount></V>"},
        {"huge count", "<V><itemCount>2147483647</itemCount></V>"},
        {"count without text", "<V><itemCount/></V>"},
    };
    for (const Case& c : vectors) {
        CXmlDataObject object("V");
        ASSERT_TRUE(Load(object, c.text)) << c.what;
        FloatVector values;
        values.Resize(2, true);
        values[0] = 3.0f;
        EXPECT_FALSE(TDynamicVectorDeSerializer<FloatVector>(&values, "item").DeSerialize(object)) << c.what;
        EXPECT_EQ(values.GetSize(), 2) << c.what;
        EXPECT_EQ(values[0], 3.0f) << c.what;
    }
    const Case typed[] = {
        {"unknown type", "<T><isNull>0</isNull><type>{00000000-0000-0000-0000-000000000000}</type><content/></T>"},
        {"type of a buffer", "<T><isNull>0</isNull><type>{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}</type><content/></T>"},
        {"empty type", "<T><isNull>0</isNull><type></type><content/></T>"},
        {"content missing", "<T><isNull>0</isNull><type>{0C1D2E3F-4A5B-4c6d-8E9F-A0B1C2D3E4F5}</type></T>"},
        {"isNull not a flag", "<T><isNull>maybe</isNull></T>"},
        {"isNull missing", "<T><type>{0C1D2E3F-4A5B-4c6d-8E9F-A0B1C2D3E4F5}</type><content/></T>"},
    };
    for (const Case& c : typed) {
        CXmlDataObject object("T");
        ASSERT_TRUE(Load(object, c.text)) << c.what;
        TRuntimeDeSerializer<ISampleShape> reader;
        const bool read = reader.DeSerialize(object);
        std::unique_ptr<ISampleShape> owned(reader.GetObject());
        EXPECT_EQ(owned, nullptr) << c.what;
        // "isNull" that is not a flag leaves the preset false: the reader then looks for a type.
        EXPECT_FALSE(read) << c.what;
    }
    EXPECT_EQ(Zephal::TestSupport::CSampleSquare::s_Live, squaresBefore);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
