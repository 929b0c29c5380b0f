/*
 * Checks CSkinParser through the shared fixture: a document is written to the fixture's folder or
 * given as text, parsed, and the result is compared with two records, the handlers' journal of
 * "<NAME attrs>" and "</NAME>" lines and the log's messages, each led by its kind ("E: ", "W: ",
 * "I: "). Both records grow across parses, so a test clears them before each parse whose output it
 * compares. The cases cover the root-name rules, unknown and left-out elements, variable
 * expansion, the numeric locale, message formats, when the XML library starts, handler failures
 * and exceptions, late registrations, the depth limit, external entities, UTF-8 and reading on
 * after fatal errors.
 */
#include "SkinParser/SkinParser.h"

#include "Core/MemDataObject.h"
#include "SkinParser/XercesText.h"
#include "Support/CommaLocale.h"
#include "support/ParserFixture.h"

#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <clocale>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using ZephalTest::CParserFixture;

// Adds nothing to CParserFixture; gtest builds a new object for each test, so every test starts
// with its own parser, handlers, log and folder.
class SkinParserTest : public ::testing::Test, public CParserFixture
{
};

struct TRootCase
{
    const char* label;
    const char* root;
    const char* document;
    const char* included;  // inc.xml, or null
    bool result;
    Strings journal;
    Strings messages;
};

TEST_F(SkinParserTest, RootChecks)
{
    // A wrong root fails the parse but its children are still dispatched (A's own tags leave no
    // line, B does), while a second SKIN, at any depth or as an included file's root, is dropped
    // with its own error and its children kept.
    const TRootCase cases[] = {
        {"no root name", "", "<A><B/><A/></A>", nullptr, true, {"<A>", "<B>", "</B>", "<A>", "</A>", "</A>"}, {}},
        {"wrong root",
         "SKIN",
         "<A><B/></A>",
         nullptr,
         false,
         {"<B>", "</B>"},
         {"E: Invalid file: root element must be 'SKIN'"}},
        {"root reused",
         "SKIN",
         "<SKIN><SKIN><B/></SKIN></SKIN>",
         nullptr,
         false,
         {"<SKIN>", "<B>", "</B>", "</SKIN>"},
         {"E: Invalid file: 'SKIN' is reserved for root element"}},
        {"root of an included file",
         "SKIN",
         "<SKIN><INCLUDE file='inc.xml'/></SKIN>",
         "<SKIN><B/></SKIN>",
         false,
         {"<SKIN>", "<B>", "</B>", "</SKIN>"},
         {"E: Invalid file: 'SKIN' is reserved for root element"}},
        {"other root of an included file",
         "SKIN",
         "<SKIN><INCLUDE file='inc.xml'/></SKIN>",
         "<PART><B/></PART>",
         true,
         {"<SKIN>", "<B>", "</B>", "</SKIN>"},
         {"I: Skipping 'PART': unknown tag"}},
    };
    for (const TRootCase& c : cases) {
        SCOPED_TRACE(c.label);
        m_Handlers.m_Journal.clear();
        m_Log.Clear();
        // Set in every case, because the root name stays on the parser from one parse to the next.
        m_Parser.SetRootElementName(c.root);
        if (c.included != nullptr)
            Write("inc.xml", c.included);
        EXPECT_EQ(ParseText(c.document), c.result);
        EXPECT_EQ(m_Handlers.m_Journal, c.journal);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(SkinParserTest, AnUnknownTagIsSkippedWithInformationAndItsChildrenAreDispatched)
{
    // Text between tags leaves neither a message nor a journal line; WIDGET has no handler, so it
    // gets one information message and its child B is still dispatched.
    EXPECT_TRUE(ParseText("<SKIN>\n  text is ignored <WIDGET x='1'><B/></WIDGET></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<B>", "</B>", "</SKIN>"}));
    EXPECT_EQ(Messages(), Strings{"I: Skipping 'WIDGET': unknown tag"});
}

TEST_F(SkinParserTest, AFailingHandlerFailsTheParseButReadingGoesOn)
{
    // A's handler reports failure: the parse returns false, yet A's close and everything after it
    // are still dispatched.
    m_Handlers.m_Failing = {"A"};
    EXPECT_FALSE(ParseText("<SKIN><A/><B/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<A>", "</A>", "<B>", "</B>", "</SKIN>"}));
}

TEST_F(SkinParserTest, VariableReferencesAreReplacedOnceWithoutEscape)
{
    m_Parser.SetVariable("a", "1");
    m_Parser.SetVariable("b", "2");
    m_Parser.SetVariable("w", "$a$");
    // Each reference is replaced once, left to right: 'x$a$y' gives x1y; in '$c$a$' the unknown
    // $c$ stays as "$c" and its closing $ opens $a$, giving $c1; in '$a$b$' the trailing b$ has no
    // opening; $w$ gives its value $a$ without expanding it again; '$$' names nothing and stays.
    EXPECT_TRUE(ParseText("<SKIN><E p='x$a$y' q='$a$$b$' r='$c$a$' s='$a$b$' t='$w$' u='$$'/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal[1], "<E p=x1y q=12 r=$c1 s=1b$ t=$a$ u=$$>");
}

TEST_F(SkinParserTest, VariablesAreVisibleOnlyDuringTheParse)
{
    // Set before the first parse only: the second parse no longer sees w and leaves $w$ as
    // written.
    m_Parser.SetVariable("w", "10");
    EXPECT_TRUE(ParseText("<SKIN><E v='$w$'/></SKIN>"));
    EXPECT_TRUE(ParseText("<SKIN><E v='$w$'/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal,
              (Strings{"<SKIN>", "<E v=10>", "</E>", "</SKIN>", "<SKIN>", "<E v=$w$>", "</E>", "</SKIN>"}));
}

TEST_F(SkinParserTest, NumbersAreReadInTheCLocaleAndTheCallersLocaleIsLeftAlone)
{
    Zephal::TestSupport::CCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma";
    std::vector<double> read;
    m_Handlers.m_OnOpen = [&read](const std::string& name, const Zephal::Containers::IConstNamedAttributes& a) {
        if (name == "E")
            read.push_back(std::strtod(a.GetValue("v"), nullptr));
    };
    // During dispatch the C locale holds, so 5/2 is written 2.5, not 2,5, and strtod in the
    // handler reads both values with a point.
    EXPECT_TRUE(ParseText("<SKIN><VARIABLE id='half' formula='5/2'/><E v='$half$'/><E v='0.25'/></SKIN>"));
    EXPECT_EQ(read, (std::vector<double>{2.5, 0.25}));
    EXPECT_EQ(m_Handlers.m_Journal[1], "<E v=2.5>");
    // After a parse, and after one that fails at once on a missing file, the caller's comma locale
    // is back, as strtod("1,5") reading 1.5 shows.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_FALSE(Parse("missing.xml"));
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(std::strtod("1,5", nullptr), 1.5);
}

TEST_F(SkinParserTest, AMissingFileIsOneError)
{
    EXPECT_FALSE(Parse("missing.xml"));
    EXPECT_EQ(Messages(), Strings{"E: " + m_Folder.GetPath() + "/missing.xml: file does not exist"});
    m_Log.Clear();
    // A null path gives the same error with an empty name.
    EXPECT_FALSE(m_Parser.Parse(nullptr));
    EXPECT_EQ(Messages(), Strings{"E: : file does not exist"});
}

TEST_F(SkinParserTest, AFatalXmlErrorNamesItsLineAndTheFileRelativeToTheRoot)
{
    // B is never closed, so the fatal error lands on the third line, where </PART> appears, and is
    // reported with the path relative to the root file's folder.
    Write("parts/broken.xml", "<PART>\n<B>\n</PART>");
    EXPECT_FALSE(ParseText("<SKIN>\n<INCLUDE file='parts/broken.xml'/>\n<C/></SKIN>"));
    const Strings messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("E: Fatal error line 3: ", 0), 0u) << messages.back();
    EXPECT_NE(messages.back().find(" (parts/broken.xml)"), std::string::npos) << messages.back();
    // The including document is read on.
    EXPECT_EQ(m_Handlers.m_Journal.back(), "</SKIN>");
}

TEST_F(SkinParserTest, WarningErrorAndFatalMessageFormats)
{
    // The root folder and current file are set through the public state, so each message's file
    // name can be checked: a file under the root shows its relative path, another shows in full.
    Zephal::Serialization::CMemDataObject state;
    state.WriteString("rootFilePath", "/skins/a/");
    state.WriteString("currentFile", "/skins/a/sub/file.xml");
    ASSERT_TRUE(m_Parser.GetPublicState().DeSerialize(state));
    const Zephal::SkinEngine::CXercesUse xerces;
    XMLCh* message = XERCES_CPP_NAMESPACE::XMLString::transcode("odd thing");
    const XERCES_CPP_NAMESPACE::SAXParseException exception(message, nullptr, nullptr, 12, 4);
    m_Parser.warning(exception);
    m_Parser.error(exception);
    m_Parser.fatalError(exception);
    // The transcoded buffer belongs to the caller and goes back through XMLString::release.
    XERCES_CPP_NAMESPACE::XMLString::release(&message);
    state.WriteString("currentFile", "/elsewhere/other.xml");
    m_Parser.GetPublicState().DeSerialize(state);
    // A null message leaves an empty text, hence the two spaces in "W: 7:  ".
    const XERCES_CPP_NAMESPACE::SAXParseException plain(nullptr, nullptr, nullptr, 7, 1);
    m_Parser.warning(plain);
    // The root folder is a prefix whatever the letter case.
    state.WriteString("rootFilePath", "/skins/MySkin/");
    state.WriteString("currentFile", "/skins/myskin/x.xml");
    m_Parser.GetPublicState().DeSerialize(state);
    m_Parser.warning(plain);
    EXPECT_EQ(Messages(), (Strings{"W: 12: odd thing (sub/file.xml)", "E: line 12: odd thing (sub/file.xml)",
                                   "E: Fatal error line 12: odd thing (sub/file.xml)", "W: 7:  (/elsewhere/other.xml)",
                                   "W: 7:  (x.xml)"}));
}

// A parser made for a window that never reads a skin leaves the XML library alone: its first
// reading initialises it, and the library is kept for the readings after it.
TEST_F(SkinParserTest, TheXMLLibraryWaitsForTheFirstReading)
{
    using XERCES_CPP_NAMESPACE::XMLPlatformUtils;
    // XMLPlatformUtils::Initialize is what sets fgMemoryManager, so it being null means building
    // the fixture's parser did not initialise the library.
    EXPECT_EQ(XMLPlatformUtils::fgMemoryManager, nullptr) << "made with the parser";
    EXPECT_TRUE(ParseText("<SKIN><A/></SKIN>"));
    EXPECT_NE(XMLPlatformUtils::fgMemoryManager, nullptr);
    EXPECT_TRUE(ParseText("<SKIN><B/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<A>", "</A>", "</SKIN>", "<SKIN>", "<B>", "</B>", "</SKIN>"}));
}

TEST_F(SkinParserTest, ExceptionsFromHandlersBecomeMessagesAndReadingGoesOn)
{
    // A runtime_error is logged as "Internal error" and a bad_alloc as "Out of memory"; the
    // journal shows A and B opened but never closed, so an element whose open handler throws gets
    // no close, and C after them is fully dispatched.
    m_Handlers.m_OnOpen = [](const std::string& name, const Zephal::Containers::IConstNamedAttributes&) {
        if (name == "A")
            throw std::runtime_error("boom");
        if (name == "B")
            throw std::bad_alloc();
    };
    EXPECT_FALSE(ParseText("<SKIN><A/><B/><C/></SKIN>"));
    EXPECT_EQ(Messages(), (Strings{"E: Internal error", "E: Out of memory"}));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<A>", "<B>", "<C>", "</C>", "</SKIN>"}));
}

TEST_F(SkinParserTest, TheCurrentElementNameIsTheLastOneRead)
{
    std::vector<std::string> seen;
    m_Handlers.m_OnOpen = [&](const std::string&, const Zephal::Containers::IConstNamedAttributes&) {
        // Called from inside the open handler: the KNOB inside DEFINE is not dispatched, and the
        // instance reports its own name, not its base type E.
        seen.push_back(m_Parser.GetCurrentElementName());
    };
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><KNOB base_type='E'/></DEFINE><KNOB/></SKIN>"));
    EXPECT_EQ(seen, (Strings{"SKIN", "KNOB"}));
    // Once the parse has ended no file is current.
    EXPECT_STREQ(m_Parser.GetCurrentFile(), "");
}

TEST_F(SkinParserTest, HandlersAndTheRootNameSurviveAParseAndResetRestoresOnlyTheParsersOwn)
{
    m_Parser.SetRootElementName("SKIN");
    EXPECT_TRUE(ParseText("<SKIN><B/></SKIN>"));
    EXPECT_TRUE(ParseText("<SKIN><B/></SKIN>"));
    // Two parses of four lines each: the fixture's handlers and the root name were used both
    // times.
    EXPECT_EQ(m_Handlers.m_Journal.size(), 8u);
    m_Parser.Reset();
    m_Handlers.m_Journal.clear();
    m_Log.Clear();
    EXPECT_TRUE(ParseText("<SKIN><VARIABLE id='v' value='1'/><B x='$v$'/></SKIN>"));
    EXPECT_TRUE(m_Handlers.m_Journal.empty());
    // Reset drops the fixture's registrations, so SKIN and B are unknown, while VARIABLE, which
    // the parser handles itself, still works and draws no message.
    EXPECT_EQ(Messages(), (Strings{"I: Skipping 'SKIN': unknown tag", "I: Skipping 'B': unknown tag"}));
}

TEST_F(SkinParserTest, RegistrationReplacesAndRefusesNullNames)
{
    EXPECT_FALSE(m_Parser.RegisterStartElementHandler(nullptr, nullptr));
    EXPECT_FALSE(m_Parser.RegisterEndElementHandler(nullptr, nullptr));
    ZephalTest::CRecordingHandlers other;
    // other registers B after the fixture did, so B's calls go to other only and m_Handlers keeps
    // just SKIN.
    other.Register(m_Parser, {"B"});
    EXPECT_TRUE(ParseText("<SKIN><B/></SKIN>"));
    EXPECT_EQ(other.m_Journal, (Strings{"<B>", "</B>"}));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "</SKIN>"}));
}

// The dispatch resolves each element name once; handlers registered while a document is read
// (also for an element open at the time) and a root name set between parses reach the elements
// after them, whether the document is read or its kept reading replayed.
TEST_F(SkinParserTest, RegistrationsAndANewRootNameReachTheElementsAfterThem)
{
    ZephalTest::CRecordingHandlers late;
    // late is registered while A is open, inside D: the first LATE and D's open come before it and
    // draw the two messages, but D's close and every LATE after A reach late.
    m_Handlers.m_OnOpen = [&](const std::string& name, const Zephal::Containers::IConstNamedAttributes&) {
        if (name == "A")
            late.Register(m_Parser, {"LATE", "D"});
    };
    m_Parser.SetRootElementName("SKIN");
    Write("main.xml", "<SKIN><LATE/><D><A/><LATE/></D><LATE/></SKIN>");
    ASSERT_TRUE(Parse("main.xml"));
    EXPECT_EQ(late.m_Journal, (Strings{"<LATE>", "</LATE>", "</D>", "<LATE>", "</LATE>"}));
    EXPECT_EQ(Messages(), (Strings{"I: Skipping 'LATE': unknown tag", "I: Skipping 'D': unknown tag"}));
    // The reading of main.xml is kept; the second parse replays it, and now every element finds
    // late's handlers, with no message at all.
    ASSERT_EQ(m_Parser.GetKeptReadingCount(), 1u);

    late.m_Journal.clear();
    m_Log.Clear();
    ASSERT_TRUE(Parse("main.xml"));
    EXPECT_EQ(late.m_Journal, (Strings{"<LATE>", "</LATE>", "<D>", "<LATE>", "</LATE>", "</D>", "<LATE>", "</LATE>"}));
    EXPECT_TRUE(Messages().empty());

    m_Log.Clear();
    // The new root name is applied to the replayed reading too.
    m_Parser.SetRootElementName("OTHER");
    EXPECT_FALSE(Parse("main.xml"));
    EXPECT_EQ(Messages(), (Strings{"E: Invalid file: root element must be 'OTHER'"}));
}

// Past the depth limit the reading ends, so that the XML library does not go on working through the
// rest of the nesting (its time grows with the square of the depth); the includer stops as well.
TEST_F(SkinParserTest, DeepNestingEndsTheParseWithOneError)
{
    constexpr int kLimit = Zephal::SkinEngine::CSkinParser::kMaxElementDepth;
    // The outer A sits on the first line and the 2000 inner ones on the second, which is where the
    // error is reported; 2001 closes balance the document.
    std::string nested = "<A>\n";
    for (int i = 0; i < 2000; ++i)
        nested += "<A>";
    for (int i = 0; i < 2001; ++i)
        nested += "</A>";
    Write("deep.xml", nested);
    // The inclusion stops the includer as well, so B and every close are missing from the journal.
    EXPECT_FALSE(ParseText("<SKIN><INCLUDE file='deep.xml'/><B/></SKIN>"));
    EXPECT_EQ(Messages(), Strings{"E: Fatal error line 2: elements nested deeper than " + std::to_string(kLimit) +
                                  " levels, the parse stops (deep.xml)"});
    // SKIN, then the first kLimit levels of the included file; no element ends, nothing after.
    ASSERT_EQ(m_Handlers.m_Journal.size(), static_cast<size_t>(kLimit) + 1);
    EXPECT_EQ(m_Handlers.m_Journal.back(), "<A>");
}

TEST_F(SkinParserTest, ExternalEntitiesAreNeverLoaded)
{
    // The entity names a file beside the document; the parse fails and no dispatched value carries
    // the file's text.
    Write("secret.txt", "top secret");
    EXPECT_FALSE(ParseText("<?xml version='1.0'?>\n<!DOCTYPE SKIN [<!ENTITY leak SYSTEM 'secret.txt'>]>\n"
                           "<SKIN><E v='&leak;'/></SKIN>"));
    for (const std::string& line : m_Handlers.m_Journal)
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(SkinParserTest, NamesAndValuesReachHandlersAsUtf8)
{
    // Non-ASCII bytes in a value and in an attribute name come back to the handlers unchanged, and
    // the character reference arrives as its UTF-8 bytes.
    EXPECT_TRUE(ParseText("<SKIN><B label='caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80' \xc3\xb1='&#233;'/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal,
              (Strings{"<SKIN>", "<B label=caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xc3\xb1=\xc3\xa9>", "</B>",
                       "</SKIN>"}));
}

// The parser keeps its XML readers from parse to parse and from include to include: a reading
// stopped by a fatal error, at the top or in an included file, leaves nothing behind.
TEST_F(SkinParserTest, ReadingGoesOnCleanlyAfterFatalErrorsInDocumentsAndIncludes)
{
    Write("broken.xml", "<PART><A>");
    Write("good.xml", "<PART><C v='2'/></PART>");
    // The first parse stops on a mismatched tag in the top document, the second on a file that
    // ends inside open elements in an include.
    EXPECT_FALSE(ParseText("<SKIN><A v='1'><B></A></SKIN>"));
    EXPECT_FALSE(ParseText("<SKIN><INCLUDE file='broken.xml'/><INCLUDE file='good.xml'/><B/></SKIN>"));
    m_Handlers.m_Journal.clear();
    m_Log.Clear();
    // The readers kept from the failed parses must give a clean result here: only the expected
    // PART information and a complete journal.
    EXPECT_TRUE(ParseText("<SKIN><INCLUDE file='good.xml'/><E x='1'/></SKIN>"));
    EXPECT_EQ(Messages(), (Strings{"I: Skipping 'PART': unknown tag"}));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<C v=2>", "</C>", "<E x=1>", "</E>", "</SKIN>"}));
}

// An open handler may refuse its element without failing the load: nothing inside it is dispatched
// or expanded (repeats, templates, includes, the children an instance puts inside it), its close
// handler does not run and what follows it is dispatched as before.
TEST_F(SkinParserTest, AnElementLeftOutByItsHandlerTakesItsContentWithIt)
{
    struct TCase
    {
        const char* label;
        std::string document;
        Strings journal;
    };
    Write("inc.xml", "<PART><C/></PART>");
    const TCase cases[] = {
        {"children and grandchildren",
         "<SKIN><A><B><C/></B><E/></A><B/></SKIN>",
         {"<SKIN>", "<A>", "<B>", "</B>", "</SKIN>"}},
        {"a repeat inside is not expanded",
         "<SKIN><A><REPEAT count='100000'><B/></REPEAT></A><C/></SKIN>",
         {"<SKIN>", "<A>", "<C>", "</C>", "</SKIN>"}},
        {"an include inside is not read",
         "<SKIN><A><INCLUDE file='inc.xml'/></A><B/></SKIN>",
         {"<SKIN>", "<A>", "<B>", "</B>", "</SKIN>"}},
        {"each copy of a repeat",
         "<SKIN><REPEAT count='2'><A><B/></A><C/></REPEAT></SKIN>",
         {"<SKIN>", "<A>", "<C>", "</C>", "<A>", "<C>", "</C>", "</SKIN>"}},
        {"an instance's children placed inside it",
         "<SKIN><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/></A><B/></TEMPLATE><T><C/></T><E/></SKIN>",
         {"<SKIN>", "<A>", "<B>", "</B>", "<E>", "</E>", "</SKIN>"}},
        {"a left-out element nested in kept ones",
         "<SKIN><B><A><A/></A><C/></B></SKIN>",
         {"<SKIN>", "<B>", "<A>", "<C>", "</C>", "</B>", "</SKIN>"}},
    };
    // A's open handler leaves A out: A's open line is journaled, but nothing inside it and not its
    // close.
    m_Handlers.m_OnOpen = [this](const std::string& name, const Zephal::Containers::IConstNamedAttributes&) {
        if (name == "A")
            m_Parser.LeaveOutElement();
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        m_Handlers.m_Journal.clear();
        m_Log.Clear();
        // Leaving out is not an error: every case parses with true and logs no "E: " message.
        EXPECT_TRUE(ParseText(c.document));
        EXPECT_EQ(m_Handlers.m_Journal, c.journal);
        for (const std::string& message : Messages())
            EXPECT_NE(message.rfind("E: ", 0), 0u) << message;
    }
    // A parse that stops inside a left-out element leaves nothing behind for the next one.
    EXPECT_FALSE(ParseText("<SKIN><A><B>"));
    m_Handlers.m_OnOpen = nullptr;
    m_Handlers.m_Journal.clear();
    EXPECT_TRUE(ParseText("<SKIN><B/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<B>", "</B>", "</SKIN>"}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
