/*
 * Exercises CXmlDataObject end to end. Values are written through the IWriteDataStream calls and
 * saved to a file or to memory. The saved text is compared with stored test files or literal text,
 * then loaded back and read through IReadDataStream. Small helpers turn a saved object into a
 * std::string, and CWriter and CNested build nested objects from plain functions and from a depth.
 * The tests cover the three layouts, number parsing, whitespace, names, duplicates, broken UTF-8,
 * the file and depth limits, and what an object still allows after a failed load.
 */
#include "Core/XmlDataObject.h"

#include "Core/MemDataObject.h"
#include "Core/XmlParserLimits.h"

#include "Support/TestFiles.h"
#include "support/SerializationSamples.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::Serialization::CMemDataObject;
using Zephal::Serialization::CXmlBaseDataObject;
using Zephal::Serialization::CXmlDataObject;
using Zephal::Serialization::IReadDataStream;
using Zephal::Serialization::ISerialize;
using Zephal::Serialization::IWriteDataStream;
using Zephal::TestSupport::CSampleRecord;
using Zephal::TestSupport::ReadTestFile;
using Zephal::TestSupport::ScratchPath;
using Zephal::TestSupport::TestDataPath;

// Writes what the function given writes, as a nested object.
class CWriter : public virtual ISerialize
{
public:
    using Function = void (*)(IWriteDataStream& stream);
    // Only a captureless lambda or a free function converts to Function, so each nested writer in
    // these tests carries no state of its own.
    explicit CWriter(Function write) : m_Write(write) {}
    // Always reports success and drops whatever the writes return, so a refused nested write shows
    // only in the saved text.
    bool Serialize(IWriteDataStream& stream) const override
    {
        m_Write(stream);
        return true;
    }

private:
    Function m_Write;
};

// SaveToMemory hands back a buffer that the caller frees with delete[]. The unique_ptr takes it
// before the string copy, and a null buffer gives an empty string.
std::string SavedToMemory(const CXmlDataObject& object)
{
    char* text = nullptr;
    EXPECT_TRUE(object.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string();
}

// Goes through a real file so the file form can be compared byte for byte with a stored file. The
// scratch file is removed after it is read.
std::string SavedToFile(const CXmlDataObject& object)
{
    const std::string path = ScratchPath("saved.xml");
    EXPECT_TRUE(object.SaveFile(path.c_str()));
    const std::string text = ReadTestFile(path);
    std::remove(path.c_str());
    return text;
}

// Returns "<absent>" when ReadString fails, so a failed read is told apart from a stored empty
// text. The buffer that is read is freed with delete[].
std::string ReadText(const IReadDataStream& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "<absent>";
    const std::unique_ptr<char[]> owned(text);
    return text;
}

// The example preset: "version" = 2 and the nested "GUI" with "useDefault" = true.
void WriteExamplePreset(CXmlDataObject& preset)
{
    preset.WriteInt("version", 2);
    // The lambda receives the inner object's stream, so "useDefault" lands under "GUI" rather than
    // beside "version".
    preset.WriteObject("GUI", CWriter([](IWriteDataStream& gui) { gui.WriteBool("useDefault", true); }));
}

TEST(XmlDataObjectTest, SavesTheFileFormByteForByte)
{
    CXmlDataObject preset("Preset");
    WriteExamplePreset(preset);
    // The file form must match the stored file exactly, whitespace included.
    EXPECT_EQ(SavedToFile(preset), ReadTestFile(TestDataPath("PresetFile.xml")));
}

TEST(XmlDataObjectTest, SavesTheCompactMemoryFormFollowedByANul)
{
    CXmlDataObject preset("Preset");
    WriteExamplePreset(preset);
    char* text = nullptr;
    ASSERT_TRUE(preset.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    const std::string expected = ReadTestFile(TestDataPath("PresetMemoryForm.xml"));
    // An empty expected file would let an empty save pass, so it is refused first.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::string(text), expected);
    // The memory form must end with a NUL right after the expected text, at index expected.size().
    EXPECT_EQ(text[expected.size()], '\0');
}

TEST(XmlDataObjectTest, AMemoryObjectSavesItsItemsAndTheirBuffers)
{
    CMemDataObject state;
    state.WriteFloat("gain", 0.5f);
    CXmlDataObject preset("Preset");
    // A CMemDataObject nests like any other object, and its float comes back exactly after going
    // through the stored file.
    ASSERT_TRUE(preset.WriteObject("state", state));
    EXPECT_EQ(SavedToFile(preset), ReadTestFile(TestDataPath("MemoryStateFile.xml")));

    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFile(TestDataPath("MemoryStateFile.xml").c_str()));
    CMemDataObject restored;
    ASSERT_TRUE(loaded.ReadObject("state", restored));
    float gain = 0.0f;
    EXPECT_TRUE(restored.ReadFloat("gain", gain));
    EXPECT_EQ(gain, 0.5f);
}

// Covers every writer kind. It includes limits (INT_MIN, FLT_MAX, denormals, infinity, NaN),
// markup and control characters, blanks around text, an empty string, zero-length data and an
// empty nested object.
void WriteEveryValue(IWriteDataStream& values)
{
    values.WriteBool("on", true);
    values.WriteBool("off", false);
    values.WriteInt("negative", -12);
    values.WriteInt("smallest", std::numeric_limits<int>::min());
    values.WriteFloat("half", 0.5f);
    values.WriteFloat("tenth", 0.1f);
    values.WriteFloat("large", 1e20f);
    values.WriteFloat("tiny", 1e-5f);
    values.WriteFloat("maximum", std::numeric_limits<float>::max());
    values.WriteFloat("denormal", std::numeric_limits<float>::denorm_min());
    values.WriteFloat("infinite", std::numeric_limits<float>::infinity());
    values.WriteFloat("notANumber", std::numeric_limits<float>::quiet_NaN());
    values.WriteDouble("one", 1.0);
    values.WriteDouble("third", 1.0 / 3.0);
    values.WriteDouble("tenthDouble", 0.1);
    values.WriteDouble("hugeDouble", 1e300);
    values.WriteDouble("denormalDouble", std::numeric_limits<double>::denorm_min());
    values.WriteString("markup", "a<b & c>");
    values.WriteString("quotes", "\"it's\"");
    values.WriteString("controls", "tab\tline\nreturn\rbell\a");
    values.WriteString("reference", "&#x41; stays text");
    values.WriteString("blanks", "  x  ");
    values.WriteString("accented", "caf\xc3\xa9");
    values.WriteString("empty", "");
    const unsigned char floatBytes[] = {0x00, 0x00, 0x00, 0x3F};
    values.WriteData("floatBytes", floatBytes, 4);
    // Four bytes take in the literal's terminating NUL, so the data is "xyz" followed by a zero
    // byte, as the read test expects.
    values.WriteData("text", "xyz", 4);
    // A null pointer with size zero, which ReadData later returns as a null pointer and size 0.
    values.WriteData("noBytes", nullptr, 0);
    values.WriteObject("nested", CWriter([](IWriteDataStream& nested) {
                           nested.WriteObject("inner",
                                              CWriter([](IWriteDataStream& inner) { inner.WriteInt("depth", 2); }));
                           nested.WriteObject("nothing", CWriter([](IWriteDataStream&) {}));
                       }));
}

TEST(XmlDataObjectTest, WritesEveryKindOfValueInItsTextForm)
{
    CXmlDataObject values("Values");
    WriteEveryValue(values);
    EXPECT_EQ(SavedToFile(values), ReadTestFile(TestDataPath("ValuesFile.xml")));
}

TEST(XmlDataObjectTest, ReadsEveryKindOfValueBack)
{
    CXmlDataObject values("Values");
    ASSERT_TRUE(values.LoadFile(TestDataPath("ValuesFile.xml").c_str()));
    bool on = false;
    int smallest = 0;
    float tenth = 0, denormal = 0, maximum = 0;
    double third = 0, denormalDouble = 0;
    EXPECT_TRUE(values.ReadBool("on", on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(values.ReadInt("smallest", smallest));
    EXPECT_EQ(smallest, std::numeric_limits<int>::min());
    EXPECT_TRUE(values.ReadFloat("tenth", tenth));
    EXPECT_EQ(tenth, 0.1f);
    EXPECT_TRUE(values.ReadFloat("maximum", maximum));
    EXPECT_EQ(maximum, std::numeric_limits<float>::max());
    EXPECT_TRUE(values.ReadFloat("denormal", denormal));
    EXPECT_EQ(denormal, std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(values.ReadDouble("third", third));
    EXPECT_EQ(third, 1.0 / 3.0);
    EXPECT_TRUE(values.ReadDouble("denormalDouble", denormalDouble));
    EXPECT_EQ(denormalDouble, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(ReadText(values, "markup"), "a<b & c>");
    EXPECT_EQ(ReadText(values, "quotes"), "\"it's\"");
    EXPECT_EQ(ReadText(values, "controls"), "tab\tline\nreturn\rbell\a");
    EXPECT_EQ(ReadText(values, "reference"), "&#x41; stays text");
    EXPECT_EQ(ReadText(values, "blanks"), "  x  ");
    EXPECT_EQ(ReadText(values, "accented"), "caf\xc3\xa9");
    EXPECT_EQ(ReadText(values, "empty"), "");
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(values.ReadData("text", data, size));
    // ReadData allocates the bytes it returns, and they are freed with delete[].
    const std::unique_ptr<char[]> owned(static_cast<char*>(data));
    ASSERT_EQ(size, 4);
    EXPECT_EQ(std::memcmp(data, "xyz", 4), 0);
    // Both are preset to non-null and nonzero values, so the test sees ReadData overwrite them
    // with null and 0.
    void* none = &size;
    int noneSize = 5;
    EXPECT_TRUE(values.ReadData("noBytes", none, noneSize));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noneSize, 0);
}

TEST(XmlDataObjectTest, TextsThatAreNotNumbersLeaveTheDestination)
{
    CXmlDataObject values("Values");
    ASSERT_TRUE(values.LoadFile(TestDataPath("ValuesFile.xml").c_str()));
    float infinite = 7.0f, notANumber = 8.0f;
    double markup = 9.0;
    int empty = 10;
    // A text that holds no number still reads as true but leaves the destination as it was; this
    // applies to the stored infinity and NaN and to markup read as a double.
    EXPECT_TRUE(values.ReadFloat("infinite", infinite));
    EXPECT_EQ(infinite, 7.0f);
    EXPECT_TRUE(values.ReadFloat("notANumber", notANumber));
    EXPECT_EQ(notANumber, 8.0f);
    EXPECT_TRUE(values.ReadDouble("markup", markup));
    EXPECT_EQ(markup, 9.0);
    // Only a value with no text at all makes the read fail.
    EXPECT_FALSE(values.ReadInt("empty", empty));  // no text at all
    EXPECT_EQ(empty, 10);
}

TEST(XmlDataObjectTest, NumbersAreParsedAsStreamExtractions)
{
    const int kept = 77;
    const float keptFloat = 77.0f;
    const int keptBool = -1;
    struct Case
    {
        const char* text;
        int asInt;
        float asFloat;
        int asBool;  // 0, 1, or keptBool
    };
    // Each row gives the int, float and bool the text reads as, where kept, keptFloat and keptBool
    // mean the destination is unchanged. Reading stops at the first character that does not fit,
    // so "12xy" gives 12, "2.75" gives int 2 and "0x10" reads only its leading 0. An out-of-range
    // value keeps the destination: "2147483648" overflows int but not float, while for "1e50" the
    // float overflows and int reads just "1". A bool takes only 0 or 1.
    const Case cases[] = {
        {"5", 5, 5.0f, keptBool},
        {"12xy", 12, 12.0f, keptBool},
        {"  -3 ", -3, -3.0f, keptBool},
        {"+4", 4, 4.0f, keptBool},
        {"xyz", kept, keptFloat, keptBool},
        {"2.75", 2, 2.75f, keptBool},
        {"1", 1, 1.0f, 1},
        {"0", 0, 0.0f, 0},
        {"true", kept, keptFloat, keptBool},
        {"2147483648", kept, 2147483648.0f, keptBool},
        {"1e50", 1, keptFloat, 1},
        {"0x10", 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        CXmlDataObject values("Values");
        values.WriteString("n", c.text);
        int i = kept;
        float f = keptFloat;
        // A bool is tried preset both ways, so an unchanged value is told from a parsed one: for
        // "5", presetTrue stays true and presetFalse stays false.
        bool presetTrue = true;
        bool presetFalse = false;
        // Every read returns true, even when the text held no number for that kind.
        EXPECT_TRUE(values.ReadInt("n", i)) << c.text;
        EXPECT_TRUE(values.ReadFloat("n", f)) << c.text;
        EXPECT_TRUE(values.ReadBool("n", presetTrue)) << c.text;
        EXPECT_TRUE(values.ReadBool("n", presetFalse)) << c.text;
        EXPECT_EQ(i, c.asInt) << c.text;
        EXPECT_EQ(f, c.asFloat) << c.text;
        EXPECT_EQ(presetTrue, c.asBool == keptBool ? true : c.asBool == 1) << c.text;
        EXPECT_EQ(presetFalse, c.asBool == keptBool ? false : c.asBool == 1) << c.text;
    }
}

// Values keep no kind: the int 5 reads as the float 5 and as the string "5". An empty text makes
// ReadInt fail and leaves i at 3.
TEST(XmlDataObjectTest, KindsConvertThroughText)
{
    CXmlDataObject values("Values");
    values.WriteInt("n", 5);
    float f = 0.0f;
    EXPECT_TRUE(values.ReadFloat("n", f));
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(ReadText(values, "n"), "5");
    values.WriteString("k", "");
    EXPECT_EQ(ReadText(values, "k"), "");
    int i = 3;
    EXPECT_FALSE(values.ReadInt("k", i));
    EXPECT_EQ(i, 3);
}

TEST(XmlDataObjectTest, BlankOnlyTextReadsAsEmpty)
{
    CXmlDataObject values("Values");
    values.WriteString("spaces", "   ");
    values.WriteString("controls", "\t\n\r ");
    values.WriteString("padded", "  x  ");
    char* text = nullptr;
    ASSERT_TRUE(values.SaveToMemory(text));
    const std::unique_ptr<char[]> owned(text);
    CXmlDataObject loaded("Values");
    // After a save and load, a text of only blanks or whitespace control characters reads back
    // empty, while blanks around a non-blank character are kept.
    ASSERT_TRUE(loaded.LoadFromMemory(text, static_cast<int>(std::strlen(text))));
    EXPECT_EQ(ReadText(loaded, "spaces"), "");
    EXPECT_EQ(ReadText(loaded, "controls"), "");
    EXPECT_EQ(ReadText(loaded, "padded"), "  x  ");
}

TEST(XmlDataObjectTest, ARewrittenNameMovesToTheEnd)
{
    CXmlDataObject values("R");
    values.WriteInt("a", 1);
    values.WriteInt("b", 2);
    // Writing an existing name drops the old element and appends a new one, so the order becomes
    // b, then a.
    values.WriteInt("a", 3);
    // The memory form puts the declaration directly before the root, with no whitespace anywhere.
    EXPECT_EQ(SavedToMemory(values), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><R><b>2</b><a>3</a></R>");
}

TEST(XmlDataObjectTest, RemoveAndClear)
{
    CXmlDataObject values("R");
    values.WriteInt("a", 1);
    values.WriteObject("o", CWriter([](IWriteDataStream& o) { o.WriteInt("x", 1); }));
    EXPECT_TRUE(values.HasValue("o"));
    EXPECT_TRUE(values.Remove("o"));
    // Remove also returns true for a name that is no longer there.
    EXPECT_TRUE(values.Remove("o"));
    EXPECT_FALSE(values.HasValue("o"));
    EXPECT_TRUE(values.HasValue("a"));
    values.Clear();
    EXPECT_FALSE(values.HasValue("a"));
    // After Clear the root remains and is saved as an empty element.
    EXPECT_EQ(SavedToMemory(values), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><R />");
}

TEST(XmlDataObjectTest, AForeignRootNameLoads)
{
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><v>4</v></Root>";
    CXmlDataObject preset("Preset");
    // The root's name comes from the loaded text, not from the constructor, and saving gives back
    // the loaded text unchanged.
    ASSERT_TRUE(preset.LoadFromMemory(text.data(), static_cast<int>(text.size())));
    int v = 0;
    EXPECT_TRUE(preset.ReadInt("v", v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(SavedToMemory(preset), text);
}

TEST(XmlDataObjectTest, AFailedLoadLeavesNothingToReadOrWrite)
{
    CXmlDataObject preset("Preset");
    preset.WriteInt("v", 1);
    // A failed load leaves the object with no document. Earlier values are gone, reads and writes
    // fail and Remove returns false. The memory save still reports success but yields no text.
    EXPECT_FALSE(preset.LoadFile(ScratchPath("missing.xml").c_str()));
    int v = 0;
    EXPECT_FALSE(preset.HasValue("v"));
    EXPECT_FALSE(preset.ReadInt("v", v));
    EXPECT_FALSE(preset.WriteInt("v", 2));
    EXPECT_FALSE(preset.WriteObject("o", CWriter([](IWriteDataStream&) {})));
    EXPECT_FALSE(preset.Remove("v"));
    preset.Clear();
    EXPECT_EQ(SavedToMemory(preset), "");
}

// Only regular files up to the documented size are read: a pipe would block, a device or a large
// file would grow without end.
TEST(XmlDataObjectTest, LoadFileReadsOnlyRegularFilesUpToTheLimit)
{
    const Zephal::TestSupport::CScratchFolder folder;
    const std::string fifo = folder.GetPath() + "/fifo.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder.GetPath() + "/zero.xml";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    const std::string small = folder.Write("small.xml", "<Root><v>1</v></Root>");
    std::string padded = "<Root><v>2</v></Root>";
    // Pads the document with blanks to exactly kMaxFileSize bytes, and tooLarge adds one byte
    // more. The limit therefore includes a file of exactly that size.
    padded += std::string(static_cast<size_t>(CXmlDataObject::kMaxFileSize) - padded.size(), ' ');
    const std::string largest = folder.Write("largest.xml", padded);
    const std::string tooLarge = folder.Write("large.xml", padded + " ");
    const struct
    {
        std::string path;
        bool loads;
    } cases[] = {{fifo, false}, {zero, false},   {folder.GetPath(), false},
                 {small, true}, {largest, true}, {tooLarge, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CXmlDataObject data("Root");
        EXPECT_EQ(data.LoadFile(c.path.c_str()), c.loads);
        int v = 0;
        // ReadInt succeeds only after a successful load, so a failed load leaves no value behind.
        EXPECT_EQ(data.ReadInt("v", v), c.loads);
    }
}

TEST(XmlDataObjectTest, LoadFromMemoryNeedsNoTerminatingNul)
{
    const std::string text = "<P><v>12</v></P>";
    // An exact-size heap block: reading past its end would be caught.
    std::vector<char> block(text.begin(), text.end());
    CXmlDataObject preset("P");
    ASSERT_TRUE(preset.LoadFromMemory(block.data(), static_cast<int>(block.size())));
    int v = 0;
    EXPECT_TRUE(preset.ReadInt("v", v));
    EXPECT_EQ(v, 12);
    // Ten bytes cut the document short, so the parse fails. A null pointer or a negative length is
    // refused outright.
    EXPECT_FALSE(preset.LoadFromMemory(block.data(), 10));
    EXPECT_FALSE(preset.LoadFromMemory(nullptr, 3));
    EXPECT_FALSE(preset.LoadFromMemory(block.data(), -1));
}

TEST(XmlDataObjectTest, FileNewlinesBecomeLineFeeds)
{
    const std::string path = ScratchPath("crlf.xml");
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // The text holds CRLF and a lone CR, which read back as LF. The indented line breaks
        // between elements do not become part of any value.
        std::fputs("<P>\r\n    <t>a\r\nb\rc</t>\r\n</P>\r\n", file);
        std::fclose(file);
    }
    CXmlDataObject preset("P");
    ASSERT_TRUE(preset.LoadFile(path.c_str()));
    EXPECT_EQ(ReadText(preset, "t"), "a\nb\nc");
    std::remove(path.c_str());
}

TEST(XmlDataObjectTest, SavingToAnUnwritablePathFails)
{
    CXmlDataObject preset("P");
    // Saving fails both into a folder that does not exist and with a null path.
    EXPECT_FALSE(preset.SaveFile((ScratchPath("no-such-folder") + "/x.xml").c_str()));
    EXPECT_FALSE(preset.SaveFile(nullptr));
}

TEST(XmlDataObjectTest, TheTypedLayoutNamesValuesByAttribute)
{
    // In this layout each value carries its name in a "name" attribute, so any string can be a
    // name.
    CXmlDataObject preset("Preset", CXmlBaseDataObject::kLayoutTypedElements);
    preset.WriteInt("version", 2);
    preset.WriteFloat("gain", 0.25f);
    preset.WriteDouble("position", -1.5);
    preset.WriteBool("on", true);
    preset.WriteString("label", "a \"b\"");
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    preset.WriteData("bytes", bytes, 5);
    preset.WriteObject("GUI", CWriter([](IWriteDataStream& gui) { gui.WriteBool("useDefault", false); }));
    EXPECT_EQ(SavedToFile(preset), ReadTestFile(TestDataPath("TypedLayoutFile.xml")));

    // Lookup goes by the "name" attribute, whatever the tag.
    const std::string text =
        "<P><WHATEVER name=\"gain\">0.5</WHATEVER><OBJECT name=\"o\"><X name=\"v\">3</X></OBJECT></P>";
    CXmlDataObject loaded("P", CXmlBaseDataObject::kLayoutTypedElements);
    ASSERT_TRUE(loaded.LoadFromMemory(text.data(), static_cast<int>(text.size())));
    float gain = 0.0f;
    EXPECT_TRUE(loaded.ReadFloat("gain", gain));
    EXPECT_EQ(gain, 0.5f);
    struct CV : public virtual Zephal::Serialization::IDeSerialize
    {
        int v = 0;
        bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("v", v); }
    } nested;
    EXPECT_TRUE(loaded.ReadObject("o", nested));
    EXPECT_EQ(nested.v, 3);
    // The tag is not a key: only "name" attributes are looked up.
    EXPECT_FALSE(loaded.HasValue("WHATEVER"));
}

TEST(XmlDataObjectTest, TheAttributeLayoutKeepsValuesInAttributes)
{
    // In this layout values sit in attributes and an object is a child element.
    CXmlDataObject preset("Preset", CXmlBaseDataObject::kLayoutAttributes);
    preset.WriteInt("version", 2);
    preset.WriteFloat("gain", 0.25f);
    preset.WriteString("label", "a \"b\"");
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    preset.WriteData("bytes", bytes, 5);
    preset.WriteObject("GUI", CWriter([](IWriteDataStream& gui) { gui.WriteBool("useDefault", false); }));
    EXPECT_EQ(SavedToFile(preset), ReadTestFile(TestDataPath("AttributeLayoutFile.xml")));
    EXPECT_EQ(ReadText(preset, "label"), "a \"b\"");
    EXPECT_TRUE(preset.HasValue("GUI"));
    // An object is no attribute: its name holds no text to read.
    char* text = nullptr;
    // HasValue finds the object, but ReadString and ReadData fail on it because the name holds no
    // attribute text.
    EXPECT_FALSE(preset.ReadString("GUI", text));
    void* data = nullptr;
    int size = 0;
    EXPECT_FALSE(preset.ReadData("GUI", data, size));
    preset.Clear();
    EXPECT_FALSE(preset.HasValue("version"));
    EXPECT_FALSE(preset.HasValue("GUI"));
}

TEST(XmlDataObjectTest, NamesThatCannotBeReadBackAreRefused)
{
    // None of these is a valid XML name (leading digit or hyphen, blank, empty, markup, slash), so
    // the element and attribute layouts refuse them. The typed layout keeps the name in an
    // attribute value and accepts each one.
    for (const char* name : {"0", "a b", "", "<x>", "a/b", "-x"}) {
        CXmlDataObject elements("P");
        EXPECT_FALSE(elements.WriteInt(name, 1)) << name;
        EXPECT_FALSE(elements.WriteObject(name, CWriter([](IWriteDataStream&) {}))) << name;
        CXmlDataObject attributes("P", CXmlBaseDataObject::kLayoutAttributes);
        EXPECT_FALSE(attributes.WriteString(name, "v")) << name;
        CXmlDataObject typed("P", CXmlBaseDataObject::kLayoutTypedElements);
        EXPECT_TRUE(typed.WriteInt(name, 1)) << name;
        int v = 0;
        EXPECT_TRUE(typed.ReadInt(name, v)) << name;
    }
    CXmlDataObject elements("P");
    // A null string value is refused.
    EXPECT_FALSE(elements.WriteString("s", nullptr));
    // Letters, digits, underscore, dot, hyphen and colon make an accepted name.
    EXPECT_TRUE(elements.WriteInt("_a1.b-c:d", 1));
}

TEST(XmlDataObjectTest, TheFirstOfDuplicateNamesHoldsTheValue)
{
    const std::string text = "<P><v>1</v><v>2</v><w>3</w></P>";
    CXmlDataObject preset("P");
    ASSERT_TRUE(preset.LoadFromMemory(text.data(), static_cast<int>(text.size())));
    int v = 0;
    // Of two elements with one name, the first holds the value.
    EXPECT_TRUE(preset.ReadInt("v", v));
    EXPECT_EQ(v, 1);
    // Remove drops only the first, so the second becomes visible.
    preset.Remove("v");
    EXPECT_TRUE(preset.ReadInt("v", v));
    EXPECT_EQ(v, 2);
    preset.WriteInt("v", 4);
    // The write dropped the remaining "v" and appended the new one. No declaration is saved
    // because the loaded text had none.
    EXPECT_EQ(SavedToMemory(preset), "<P><w>3</w><v>4</v></P>");
}

TEST(XmlDataObjectTest, TextsOfEveryKindRoundTrip)
{
    std::string allBytes;
    // Every byte from 1 to 127, control characters included.
    for (int c = 1; c < 128; ++c)
        allBytes += static_cast<char>(c);
    // Texts that look like references, escapes, CDATA or comment ends, or that have blanks at
    // either end, must come back unchanged.
    const std::string texts[] = {
        "",    "plain",  "a<b & c", "&#x41;",   "&amp;",  "]]>",
        "-->", "  lead", "trail  ", " \tx\n\r", allBytes, "\xe2\x82\xac \xf0\x9f\x8e\xb5",
    };
    for (const std::string& text : texts) {
        // Runs through the layout values 0, 1 and 2, passed to the constructor as plain ints.
        for (int mode = 0; mode < 3; ++mode) {
            CXmlDataObject written("P", mode);
            ASSERT_TRUE(written.WriteString("t", text.c_str()));
            const std::string saved = SavedToMemory(written);
            CXmlDataObject read("P", mode);
            ASSERT_TRUE(read.LoadFromMemory(saved.data(), static_cast<int>(saved.size()))) << saved;
            EXPECT_EQ(ReadText(read, "t"), text) << "mode " << mode << ": " << saved;
        }
    }
}

TEST(XmlDataObjectTest, ABrokenUtf8SequenceIsWrittenSoThatTheDocumentStillLoads)
{
    CXmlDataObject written("P");
    // A byte that starts a multi-byte sequence without its continuation is saved as a two-byte
    // sequence, so the document still loads. Here 0xE0 reads back as 0xC3 0xA0 and 0xF0 as 0xC3
    // 0xB0, and the "<" after it is still read as text.
    written.WriteString("t", "x\xe0");
    written.WriteString("u", "\xf0<");
    const std::string saved = SavedToMemory(written);
    CXmlDataObject read("P");
    ASSERT_TRUE(read.LoadFromMemory(saved.data(), static_cast<int>(saved.size()))) << saved;
    EXPECT_EQ(ReadText(read, "t"), "x\xc3\xa0");
    EXPECT_EQ(ReadText(read, "u"), "\xc3\xb0<");
}

TEST(XmlDataObjectTest, ARecordRoundTripsInEveryLayout)
{
    const CSampleRecord written = CSampleRecord::Filled();
    for (int mode = 0; mode < 3; ++mode) {
        CXmlDataObject stored("State", mode);
        ASSERT_TRUE(written.Serialize(stored));
        const std::string path = ScratchPath("record.xml");
        ASSERT_TRUE(stored.SaveFile(path.c_str()));
        // The root name differs from the one saved, and loading accepts it in every layout.
        CXmlDataObject fromFile("Other", mode);
        ASSERT_TRUE(fromFile.LoadFile(path.c_str()));
        std::remove(path.c_str());
        CSampleRecord read;
        EXPECT_TRUE(read.DeSerialize(fromFile)) << mode;
        EXPECT_TRUE(read == written) << mode;

        const std::string saved = SavedToMemory(stored);
        CXmlDataObject fromMemory("Other", mode);
        ASSERT_TRUE(fromMemory.LoadFromMemory(saved.data(), static_cast<int>(saved.size())));
        CSampleRecord readFromMemory;
        EXPECT_TRUE(readFromMemory.DeSerialize(fromMemory)) << mode;
        EXPECT_TRUE(readFromMemory == written) << mode;
    }
}

TEST(XmlDataObjectTest, AMemoryObjectRoundTripsThroughXml)
{
    const CSampleRecord written = CSampleRecord::Filled();
    CMemDataObject kept;
    // The whole record goes into a memory object, which is then nested in the XML.
    written.Serialize(kept);
    CXmlDataObject stored("Preset");
    ASSERT_TRUE(stored.WriteObject("kept", kept));
    const std::string saved = SavedToMemory(stored);
    CXmlDataObject loaded("Preset");
    ASSERT_TRUE(loaded.LoadFromMemory(saved.data(), static_cast<int>(saved.size())));
    CMemDataObject restored;
    ASSERT_TRUE(loaded.ReadObject("kept", restored));
    CSampleRecord read;
    ASSERT_TRUE(read.DeSerialize(restored));
    EXPECT_TRUE(read == written);
}

// Nests n objects "o" into one another.
class CNested : public virtual ISerialize
{
public:
    explicit CNested(int levels) : m_Levels(levels) {}
    bool Serialize(IWriteDataStream& stream) const override
    {
        // Each level writes one object "o" that holds the next level, and level 0 writes the leaf.
        // CNested(n) thus makes n objects and one leaf element.
        return m_Levels == 0 ? stream.WriteInt("leaf", 1) : stream.WriteObject("o", CNested(m_Levels - 1));
    }

private:
    int m_Levels;
};

TEST(XmlDataObjectTest, NestingUpToTheParserLimitLoads)
{
    using Zephal::Serialization::kMaxXmlDepth;
    // The root, the nested objects and the leaf value are one element level each.
    for (int depth : {kMaxXmlDepth - 1, kMaxXmlDepth, kMaxXmlDepth + 1}) {
        CXmlDataObject stored("P");
        // Makes depth - 2 objects, which with the root and the leaf gives exactly depth element
        // levels. For example, depth = kMaxXmlDepth gives kMaxXmlDepth - 2 objects, one root and
        // one leaf.
        ASSERT_TRUE(CNested(depth - 2).Serialize(stored));
        const std::string saved = SavedToMemory(stored);
        CXmlDataObject loaded("P");
        // Saving works at every depth; only loading is limited, succeeding up to kMaxXmlDepth and
        // failing one level above.
        EXPECT_EQ(loaded.LoadFromMemory(saved.data(), static_cast<int>(saved.size())), depth <= kMaxXmlDepth) << depth;
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
