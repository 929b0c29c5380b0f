/*
 * Tests that the skin parser keeps a recording of each file it reads cleanly and replays it on a
 * later parse. A replay must give the same handler calls, messages and current lines as reading
 * the file again. ParseWithLines runs one pass and appends the parser's current line after each
 * opened element, so comparing two passes compares content and lines together. The cases cover
 * which parses keep readings and how many, changed or newly broken files, name numbering inside a
 * record, and the byte and count bounds of a single reading and of the set of kept readings.
 */
#include "SkinParser/RecordedReadings.h"
#include "SkinParser/SkinParser.h"
#include "support/ParserFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using Zephal::SkinEngine::CRecordedReading;
using Zephal::SkinEngine::CRecordedReadings;
using Zephal::SkinEngine::CSkinParser;
using ZephalTest::CParserFixture;

// The outcome of one pass, copied out so the same fixture can run a second pass.
struct CPass
{
    bool result;
    Strings journal;
    Strings messages;
};

// A parse of the file with each element's journal line followed by the line the parser stood on
// when its handler ran.
CPass ParseWithLines(CParserFixture& fixture, const std::string& name)
{
    // Both are cleared so each pass holds only its own lines; otherwise the second pass would
    // repeat the first.
    fixture.m_Handlers.m_Journal.clear();
    fixture.m_Log.Clear();
    // Each opened element adds "@<line>" after its own journal entry. The lambda captures the
    // fixture by reference.
    fixture.m_Handlers.m_OnOpen = [&fixture](const std::string&, const auto&) {
        fixture.m_Handlers.m_Journal.push_back(
            std::string("@").append(std::to_string(fixture.m_Parser.GetCurrentLine())));
    };
    const bool result = fixture.Parse(name);
    return CPass{result, fixture.m_Handlers.m_Journal, fixture.Messages()};
}

struct TReadingCase
{
    const char* label;
    const char* document;
    const char* included;  // inc.xml, or null
    // Two means the main file plus its include. Zero marks readings the parser refuses to keep:
    // XML errors, an entity declaration, excessive depth, or the element limit.
    size_t kept;           // files whose reading the parser keeps after the first parse
};

// A second parse of the same files gives what the first gave, element by element, with the same
// lines in the handlers' messages, whether its readings were kept and replayed or read again.
TEST(RecordedReadings, ParsingAgainGivesWhatTheFirstParseGave)
{
    // kMaxElementDepth + 1 nested A elements inside SKIN exceed the depth limit. The row with a
    // null document uses this.
    std::string nested;
    for (int i = 0; i <= CSkinParser::kMaxElementDepth; ++i)
        nested += "<A>";
    const TReadingCase cases[] = {
        {"elements and attributes", "<SKIN>\n  <A x='1' y='&lt;2&gt;'>\n    <B/>\n  </A>\n  <C z=''/>\n</SKIN>",
         nullptr, 1},
        {"an included file", "<SKIN>\n<INCLUDE file='inc.xml'/>\n<C/>\n</SKIN>", "<A>\n\n<B q='i'/></A>", 2},
        {"a handler's message with its line", "<SKIN>\n<A/>\n<REPEAT count='3+' index_name='i'><B/></REPEAT>\n</SKIN>",
         nullptr, 1},
        {"a repeat", "<SKIN><REPEAT count='3' index_name='i'>\n<B n='$i$'/></REPEAT></SKIN>", nullptr, 1},
        {"an unknown element", "<SKIN>\n<UNKNOWN/>\n<A/></SKIN>", nullptr, 1},
        {"an XML error", "<SKIN>\n<A>\n<B/>\n</SKIN>", nullptr, 0},
        {"an error in an included file", "<SKIN>\n<INCLUDE file='inc.xml'/>\n<C/></SKIN>", "<A><B></A>", 1},
        {"an entity declaration", "<!DOCTYPE SKIN [<!ENTITY e 'text'>]>\n<SKIN><A v='&e;'/></SKIN>", nullptr, 0},
        {"elements nested too deep", nullptr, nullptr, 0},
        {"a parse stopped by the element limit",
         "<SKIN><REPEAT count='100000'><REPEAT count='100000'><REPEAT count='100000'>"
         "</REPEAT></REPEAT></REPEAT><E/></SKIN>",
         nullptr, 0},
    };
    for (const TReadingCase& row : cases) {
        SCOPED_TRACE(row.label);
        CParserFixture fixture;
        if (row.included != nullptr)
            fixture.Write("inc.xml", row.included);
        fixture.Write("main.xml", row.document != nullptr ? row.document : "<SKIN>" + nested + "</SKIN>");
        const CPass first = ParseWithLines(fixture, "main.xml");
        // The count is checked again after the second pass, so a replay neither adds nor drops
        // readings.
        EXPECT_EQ(fixture.m_Parser.GetKeptReadingCount(), row.kept);
        const CPass second = ParseWithLines(fixture, "main.xml");
        EXPECT_EQ(second.result, first.result);
        EXPECT_EQ(second.journal, first.journal);
        EXPECT_EQ(second.messages, first.messages);
        EXPECT_EQ(fixture.m_Parser.GetKeptReadingCount(), row.kept);
    }
}

TEST(RecordedReadings, ReplayedLinesAreTheReadersLines)
{
    CParserFixture fixture;
    fixture.Write("main.xml", "<SKIN>\n\n<A\n  x='1'/>\n<B/></SKIN>");
    const CPass first = ParseWithLines(fixture, "main.xml");
    ASSERT_EQ(fixture.m_Parser.GetKeptReadingCount(), 1u);
    const CPass second = ParseWithLines(fixture, "main.xml");
    EXPECT_EQ(first.journal, (Strings{"<SKIN>", "@1", "<A x=1>", "@4", "</A>", "<B>", "@5", "</B>", "</SKIN>"}));
    EXPECT_EQ(second.journal, first.journal);
}

// A file changed between parses is read anew, whether its size changed or only its bytes.
TEST(RecordedReadings, ChangedFileIsReadAgain)
{
    const std::string main = "<SKIN><INCLUDE file='inc.xml'/></SKIN>";
    CParserFixture fixture;
    fixture.Write("inc.xml", "<A v='1'/>");
    fixture.Write("main.xml", main);
    ParseWithLines(fixture, "main.xml");
    ASSERT_EQ(fixture.m_Parser.GetKeptReadingCount(), 2u);
    // The first two edits keep the file's size and change only bytes, so a replay must detect byte
    // changes, not only size changes. The last two make the file longer.
    for (const char* changed : {"<A v='2'/>", "<B v='1'/>", "<A v='1' w='longer'/>", "<A v='1'><C/></A>"}) {
        SCOPED_TRACE(changed);
        fixture.Write("inc.xml", changed);
        const CPass again = ParseWithLines(fixture, "main.xml");
        // A fresh fixture reading the same files gives the reference result.
        CParserFixture fresh;
        fresh.Write("inc.xml", changed);
        fresh.Write("main.xml", main);
        const CPass expected = ParseWithLines(fresh, "main.xml");
        EXPECT_EQ(again.result, expected.result);
        EXPECT_EQ(again.journal, expected.journal);
        // Still two readings: the changed include's reading is replaced, not added alongside.
        EXPECT_EQ(fixture.m_Parser.GetKeptReadingCount(), 2u);
    }
}

// A file made unreadable as XML after a clean reading reports its error again.
TEST(RecordedReadings, FileBrokenAfterACleanReadingReportsItsError)
{
    CParserFixture fixture;
    fixture.Write("main.xml", "<SKIN><A/></SKIN>");
    EXPECT_TRUE(ParseWithLines(fixture, "main.xml").result);
    fixture.Write("main.xml", "<SKIN><A></SKIN>");
    const CPass broken = ParseWithLines(fixture, "main.xml");
    EXPECT_FALSE(broken.result);
    ASSERT_FALSE(broken.messages.empty());
    EXPECT_NE(broken.messages.front().find("Fatal error line 1"), std::string::npos) << broken.messages.front();
    // The broken parse leaves no reading kept, so the earlier clean one is dropped.
    EXPECT_EQ(fixture.m_Parser.GetKeptReadingCount(), 0u);
}

TEST(RecordedReadingBounds, RecordStopsAtItsBound)
{
    CRecordedReading reading("content");
    ASSERT_TRUE(reading.AddStart(1, "A"));
    EXPECT_TRUE(reading.AddAttribute("a", "1"));
    EXPECT_TRUE(reading.AddEnd(1, "A"));
    // AddAttribute is accepted only right after a start, so it fails after AddEnd.
    EXPECT_FALSE(reading.AddAttribute("b", "2")) << "an attribute belongs to a start";
    // One value of half the byte bound fits, but a second one, or an end whose name is that long,
    // would pass the bound and is refused.
    const std::string big(CRecordedReading::kMaxRecordBytes / 2, 'x');
    ASSERT_TRUE(reading.AddStart(2, "B"));
    EXPECT_TRUE(reading.AddAttribute("big", big));
    EXPECT_FALSE(reading.AddAttribute("big2", big));
    EXPECT_FALSE(reading.AddEnd(2, big));
    EXPECT_LE(reading.GetSize(), CRecordedReading::kMaxRecordBytes);
}

// Names the parser numbers are stored once per record, however many elements bear them; names
// it does not number are stored at each use. Both read back as given.
TEST(RecordedReadingBounds, NumberedNamesAreStoredOnce)
{
    CRecordedReading numbered("content");
    CRecordedReading plain("content");
    for (int line = 1; line <= 3; ++line) {
        ASSERT_TRUE(numbered.AddStart(line, "PANEL", 0));
        ASSERT_TRUE(numbered.AddAttribute("width", "10", 1));
        ASSERT_TRUE(numbered.AddAttribute("h\xc3\xa9", "20"));
        ASSERT_TRUE(numbered.AddEnd(line, "PANEL", 0));
        ASSERT_TRUE(plain.AddStart(line, "PANEL"));
        ASSERT_TRUE(plain.AddAttribute("width", "10"));
        ASSERT_TRUE(plain.AddAttribute("h\xc3\xa9", "20"));
        ASSERT_TRUE(plain.AddEnd(line, "PANEL"));
    }
    // Plain stores "PANEL" (5 bytes) for 3 starts and 3 ends, while numbered stores it once:
    // 5*(6-1). "width" is stored 3 times versus once: 5*(3-1). The unnumbered non-ASCII name costs
    // the same in both. That makes 25 + 10 = 35 bytes.
    EXPECT_EQ(plain.GetSize() - numbered.GetSize(), 5 * (2 * 3 - 1) + 5 * (3 - 1));
    numbered.EndRecording();
    const std::vector<Zephal::SkinEngine::CRecordedElement>& elements = numbered.GetElements();
    ASSERT_EQ(elements.size(), 6u);
    for (const auto& element : elements) {
        EXPECT_EQ(numbered.GetText(element.name), "PANEL");
        // All six elements share one name offset, showing the numbered name is stored once.
        EXPECT_EQ(element.name.offset, elements.front().name.offset);
        if (!element.start)
            continue;
        ASSERT_EQ(element.attributeCount, 2u);
        const auto* attributes = numbered.GetAttributes(element);
        EXPECT_EQ(numbered.GetText(attributes[0].name), "width");
        EXPECT_EQ(numbered.GetText(attributes[0].value), "10");
        EXPECT_EQ(numbered.GetText(attributes[1].name), "h\xc3\xa9");
        EXPECT_EQ(numbered.GetText(attributes[1].value), "20");
    }
}

// The reader's names, kept in the parser's table or converted each time (names that are not
// ASCII, long names and names past the table's bound), reach the handlers, the record and its
// replay alike.
TEST(RecordedReadings, NamesKeptOrNotReachHandlersAlike)
{
    CParserFixture fixture;
    // Registers a handler for a non-ASCII element name so that element reaches a handler.
    fixture.m_Handlers.Register(fixture.m_Parser, {"\xc3\x84"});
    const std::string longName(300, 'n');
    // The document mixes attribute order, a non-ASCII element and attribute, a 300-byte attribute
    // name, and 1100 distinct attribute names on C elements. This covers names kept in the table
    // and names converted each time.
    std::string document =
        "<SKIN>\n<A x='1' y='2'/>\n<A y='3' x='4'/>\n<\xc3\x84 \xc3\xa9='5' x='6'/>\n<B " + longName + "='7'/>\n";
    for (int i = 0; i < 1100; ++i)
        document += "<C a" + std::to_string(i) + "='" + std::to_string(i) + "'/>";
    document += "\n<A x='8'/></SKIN>";
    fixture.Write("main.xml", document);
    const CPass first = ParseWithLines(fixture, "main.xml");
    ASSERT_TRUE(first.result);
    ASSERT_EQ(fixture.m_Parser.GetKeptReadingCount(), 1u);
    // Attributes are listed by name whatever their order in the file, as "<A x=4 y=3>" shows.
    const Strings expectedStart{"<SKIN>", "@1",          "<A x=1 y=2>",
                                "@2",     "</A>",        "<A x=4 y=3>",
                                "@3",     "</A>",        "<\xc3\x84 x=6 \xc3\xa9=5>",
                                "@4",     "</\xc3\x84>", "<B " + longName + "=7>",
                                "@5",     "</B>"};
    ASSERT_GT(first.journal.size(), expectedStart.size());
    EXPECT_EQ(Strings(first.journal.begin(), first.journal.begin() + std::ptrdiff_t(expectedStart.size())),
              expectedStart);
    // Each C element adds three lines (open, "@line", close), so C number 1099 opens at
    // expectedStart.size() + 3*1099.
    EXPECT_EQ(first.journal[expectedStart.size() + 3 * 1099], "<C a1099=1099>");
    // The last four entries are "<A x=8>", its line, "</A>" and "</SKIN>".
    EXPECT_EQ(first.journal[first.journal.size() - 4], "<A x=8>");
    const CPass second = ParseWithLines(fixture, "main.xml");
    EXPECT_EQ(second.result, first.result);
    EXPECT_EQ(second.journal, first.journal);
    EXPECT_EQ(second.messages, first.messages);
}

TEST(RecordedReadingBounds, KeptReadingsStopAtTheirBounds)
{
    CRecordedReadings readings;
    // Five more readings than the bound are offered; the extra ones are refused and the count
    // stays at the bound.
    for (size_t i = 0; i < CRecordedReadings::kMaxReadings + 5; ++i)
        readings.Keep("file" + std::to_string(i), std::make_unique<CRecordedReading>("<A/>"));
    EXPECT_EQ(readings.GetCount(), CRecordedReadings::kMaxReadings);
    EXPECT_FALSE(readings.HasRoomFor(1));
    // A file kept again replaces its reading.
    readings.Keep("file0", std::make_unique<CRecordedReading>("<B/>"));
    EXPECT_EQ(readings.GetCount(), CRecordedReadings::kMaxReadings);
    // Find matches on both file name and content, so the replaced content is no longer found.
    EXPECT_EQ(readings.Find("file0", "<A/>"), nullptr);
    EXPECT_NE(readings.Find("file0", "<B/>"), nullptr);
    readings.Clear();
    EXPECT_EQ(readings.GetCount(), 0u);
    EXPECT_TRUE(readings.HasRoomFor(1));
    // Even an empty set has no room for more bytes than a single record's bound.
    EXPECT_FALSE(readings.HasRoomFor(CRecordedReading::kMaxRecordBytes + 1));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
