// Small hostile documents that would make the parser expand, repeat or read without bound: each
// ends the parse with one error that names where it stopped.
#include "SkinParser/ElementAttributes.h"
#include "SkinParser/SkinParser.h"

#include "support/ParserFixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using Zephal::SkinEngine::CSkinParser;
using Zephal::SkinEngine::kMaxExpandedText;
using ZephalTest::CParserFixture;

class SkinParserLimitsTest : public ::testing::Test, public CParserFixture
{
protected:
    Strings Errors() const
    {
        Strings errors;
        for (const std::string& message : Messages()) {
            if (message.rfind("E: ", 0) == 0)
                errors.push_back(message);
        }
        return errors;
    }
};

std::string Repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

const std::string kTooLong =
    ": a text longer than " + std::to_string(kMaxExpandedText) + " bytes after expansion, the parse stops (main.xml)";
const std::string kTooMuch = ": more than " + std::to_string(CSkinParser::kMaxExpansionPerParse) +
                             " bytes of expanded text in one load, the parse stops (main.xml)";

TEST_F(SkinParserLimitsTest, ExpandedTextsAndTheLoadsTotalExpansionAreBounded)
{
    const std::string nearlyFull = std::string(kMaxExpandedText - 100, 'x');
    struct TCase
    {
        const char* name;
        std::string body;
        std::string error;
    };
    const std::vector<TCase> cases = {
        {"a variable that doubles itself",
         "<VARIABLE id='a' value='xxxxxxxx'/>" + Repeated("<VARIABLE id='a' override='true' value='$a$$a$'/>", 39),
         "E: Line 1: VARIABLE" + kTooLong},
        {"a long variable used many times in one value",
         "<VARIABLE id='a' value='" + std::string(1000, 'x') + "'/><X v='" + Repeated("$a$", 1000) + "'/>",
         "E: Line 1: X" + kTooLong},
        {"a template parameter used many times",
         "<TEMPLATE id='T'><X v='" + Repeated("$p$", 2000) + "'/></TEMPLATE><T p='" + std::string(100, 'p') + "'/>",
         "E: Line 1: X" + kTooLong},
        {"a repeat index used many times",
         "<REPEAT index_list='" + std::string(200, 'i') + "'><X v='" + Repeated("$index$", 1000) + "'/></REPEAT>",
         "E: Line 1: X" + kTooLong},
        {"a long variable in every copy of a repeat",
         "<VARIABLE id='v' value='" + nearlyFull + "'/><REPEAT count='5000'><X v='$v$'/></REPEAT>",
         "E: Line 1: X" + kTooMuch},
        {"a defined element whose default is long",
         "<VARIABLE id='v' value='" + nearlyFull + "'/><DEFINE><BIG base_type='X' v='$v$'/></DEFINE>" +
             "<REPEAT count='5000'><BIG/></REPEAT>",
         "E: Line 1: BIG" + kTooMuch},
        {"a long XML entity", "",
         "E: Line 1: entity 'big' is longer than " + std::to_string(CSkinParser::kMaxEntityText) +
             " characters, the parse stops (main.xml)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        m_Handlers.m_Journal.clear();
        const std::string document = c.body.empty()
                                         ? "<!DOCTYPE SKIN [<!ENTITY big '" + std::string(100000, 'x') +
                                               "'>]><SKIN><E v='" + Repeated("&big;", 9000) + "'/><E/></SKIN>"
                                         : "<SKIN>" + c.body + "<E/></SKIN>";
        EXPECT_FALSE(ParseText(document));
        EXPECT_EQ(Errors(), Strings{c.error});
        // Nothing is dispatched after the parse stopped: no E, and the root element stays open.
        for (const std::string& line : m_Handlers.m_Journal)
            EXPECT_NE(line, "<E>");
        EXPECT_TRUE(m_Handlers.m_Journal.empty() || m_Handlers.m_Journal.back() != "</SKIN>");
    }
}

TEST_F(SkinParserLimitsTest, TextsUpToTheBoundExpand)
{
    const std::string half(kMaxExpandedText / 2, 'h');
    EXPECT_TRUE(ParseText("<SKIN><VARIABLE id='a' value='" + half + "'/><E v='$a$$a$'/></SKIN>"));
    ASSERT_EQ(m_Handlers.m_Journal.size(), 4u);
    EXPECT_EQ(m_Handlers.m_Journal[1], "<E v=" + half + half + ">");
}

// Copies count against the load's budget even when their bodies make no element.
TEST_F(SkinParserLimitsTest, EmptyNestedRepeatsEndAtTheBudget)
{
    EXPECT_FALSE(ParseText("<SKIN><REPEAT count='100000'><REPEAT count='100000'><REPEAT count='100000'>"
                           "</REPEAT></REPEAT></REPEAT><E/></SKIN>"));
    EXPECT_EQ(Errors(), Strings{"E: Line 1: REPEAT: more than " + std::to_string(CSkinParser::kMaxElementsPerParse) +
                                " elements and repeat copies in one load, the parse stops (main.xml)"});
    EXPECT_EQ(m_Handlers.m_Journal, Strings{"<SKIN>"});
}

std::string FormulaWorkStop(const std::string& element)
{
    return "E: Line 1: " + element + ": more than " + std::to_string(CSkinParser::kMaxFormulaWorkPerParse) +
           " bytes of formula work in one load (a formula's length at every evaluation, " +
           std::to_string(CSkinParser::kFormulaCompileWeight) + " times it when first compiled), the parse stops " +
           "(main.xml)";
}

// n terms of a sum: "first+0+0...".
std::string Sum(int terms, const std::string& first = "0")
{
    return first + Repeated("+0", terms - 1);
}

// Every evaluation of a formula costs its length plus one, eight times that when its text is
// compiled, which happens once per text and load. A 1,023-byte text evaluated k times costs
// 1,024 x (k + 7): 2,041 copies use the load's formula work to the byte, one more passes it, in
// every place a formula is evaluated. The next load starts again from nothing.
TEST_F(SkinParserLimitsTest, FormulasCostTheirLengthAtEveryEvaluationAndCompileOncePerText)
{
    const std::string zero = "0" + std::string(1022, ' ');
    ASSERT_EQ((zero.size() + 1) * (2041 + CSkinParser::kFormulaCompileWeight - 1),
              CSkinParser::kMaxFormulaWorkPerParse);
    const struct
    {
        const char* element;
        std::string body;  // repeated; nothing dispatched
    } cases[] = {
        {"REPEAT", "<REPEAT count='" + zero + "'/>"},
        {"REPEAT", "<REPEAT count='1' start='" + zero + "'/>"},
        {"VARIABLE", "<VARIABLE id='v' override='true' formula='" + zero + "'/>"},
        {"LOCAL_VARIABLE", "<LOCAL_VARIABLE id='v' formula='" + zero + "'/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 30));
        for (int copies : {2041, 2041, 2042}) {
            m_Log.Clear();
            m_Handlers.m_Journal.clear();
            const bool fits = copies == 2041;
            EXPECT_EQ(
                ParseText("<SKIN><REPEAT count='" + std::to_string(copies) + "'>" + c.body + "</REPEAT><E/></SKIN>"),
                fits);
            EXPECT_EQ(Errors(), fits ? Strings{} : Strings{FormulaWorkStop(c.element)});
            EXPECT_EQ(m_Handlers.m_Journal.size(), fits ? 4u : 1u);
        }
    }
}

// Hostile documents that evaluate long formulas again and again, or a new formula in every copy:
// each ends with the one error of the load's formula work, before anything after it is dispatched.
// A formula that is not valid is reported at every evaluation, as before, within that work.
TEST_F(SkinParserLimitsTest, HostileFormulaWorkEndsTheParse)
{
    // How often one text of that length is evaluated within the work (a sum of 500 terms or more
    // nests too deep to be valid), and how many texts, each compiled, fit in it.
    const auto evaluations = [](size_t length) {
        const size_t cost = length + 1;
        return 1 + (CSkinParser::kMaxFormulaWorkPerParse - cost * CSkinParser::kFormulaCompileWeight) / cost;
    };
    const auto compilations = [](const auto& text) {
        size_t work = 0;
        size_t count = 0;
        for (;; ++count) {
            work += (text(count).size() + 1) * CSkinParser::kFormulaCompileWeight;
            if (work > CSkinParser::kMaxFormulaWorkPerParse)
                return count;
        }
    };
    const struct
    {
        const char* name;
        std::string body;
        const char* element;
        size_t invalid;  // formulas reported as invalid before the end
    } cases[] = {
        {"the fuzz target's 180-byte timeout",
         "<REPEAT count='99999'><REPEAT count='9'><REPEAT count='" + Sum(45) + "'/></REPEAT></REPEAT>", "REPEAT", 0},
        {"a count of 3,000 terms in 100,000 copies",
         "<REPEAT count='100000'><REPEAT count='" + Sum(3000) + "'><E/></REPEAT></REPEAT>", "REPEAT",
         evaluations(Sum(3000).size())},
        {"a count of 1,000 terms in 100,000 copies",
         "<REPEAT count='100000'><REPEAT count='" + Sum(1000) + "'><E/></REPEAT></REPEAT>", "REPEAT",
         evaluations(Sum(1000).size())},
        {"repeats nested three deep",
         "<REPEAT count='100'><REPEAT count='100'><REPEAT count='100'><REPEAT count='" + Sum(300) +
             "'/></REPEAT></REPEAT></REPEAT>",
         "REPEAT", 0},
        {"a count that differs in every copy",
         "<REPEAT count='100000'><REPEAT count='" + Sum(100, "$index$*0") + "'/></REPEAT>", "REPEAT", 0},
        {"a malformed count that differs in every copy",
         "<REPEAT count='100000'><REPEAT count='($index$" + Repeated("+0", 100) + "'/></REPEAT>", "REPEAT",
         compilations(
             [](size_t index) { return std::string("(").append(std::to_string(index)) + Repeated("+0", 100); })},
        {"a long variable formula in every copy",
         "<REPEAT count='100000'><VARIABLE id='v' override='true' formula='" + Sum(400) + "'/></REPEAT>", "VARIABLE",
         0},
        {"a local variable formula that differs in every copy",
         "<REPEAT count='100000'><LOCAL_VARIABLE id='v' formula='" + Sum(100, "$index$") + "'/></REPEAT>",
         "LOCAL_VARIABLE", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Log.Clear();
        m_Handlers.m_Journal.clear();
        EXPECT_FALSE(ParseText("<SKIN>" + c.body + "<E/></SKIN>"));
        const Strings errors = Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.back(), FormulaWorkStop(c.element));
        EXPECT_EQ(errors.size() - 1, c.invalid);
        for (const std::string& line : m_Handlers.m_Journal)
            EXPECT_NE(line, "<E>");
    }
}

// An included file is read from disk once per load, however often it is included; the bytes given
// to the XML reader are counted at every inclusion.
TEST_F(SkinParserLimitsTest, IncludedFilesAreReadOncePerLoadAndCountAtEveryInclusion)
{
    const std::string part = Write("part.xml", "<PART><E v='first'/></PART>");
    m_Handlers.m_OnOpen = [&](const std::string& name, const auto&) {
        if (name == "E")
            Write("part.xml", "<PART><E v='changed'/></PART>");
    };
    EXPECT_TRUE(ParseText("<SKIN><REPEAT count='3'><INCLUDE file='part.xml'/></REPEAT></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal,
              (Strings{"<SKIN>", "<E v=first>", "</E>", "<E v=first>", "</E>", "<E v=first>", "</E>", "</SKIN>"}));
    m_Handlers.m_OnOpen = nullptr;
    m_Handlers.m_Journal.clear();
    EXPECT_TRUE(ParseText("<SKIN><INCLUDE file='part.xml'/></SKIN>"));  // the next load reads it again
    EXPECT_EQ(m_Handlers.m_Journal[1], "<E v=changed>");

    // Each reading costs the XML reader's set-up: their number is bounded too.
    m_Log.Clear();
    EXPECT_FALSE(ParseText("<SKIN><REPEAT count='100000'><INCLUDE file='part.xml'/></REPEAT><E/></SKIN>"));
    EXPECT_EQ(Errors(), Strings{"E: " + part + ": more than " + std::to_string(CSkinParser::kMaxReadingsPerParse) +
                                " files read in one load, the parse stops"});

    m_Log.Clear();
    const std::string comment = "<!--" + std::string(4u * 1024 * 1024, 'x') + "-->";
    Write("big.xml", "<PART>" + comment + "</PART>");
    EXPECT_FALSE(ParseText("<SKIN><REPEAT count='100'><INCLUDE file='big.xml'/></REPEAT><E/></SKIN>"));
    EXPECT_EQ(Errors(),
              Strings{"E: " + m_Folder.GetPath() + "/big.xml: more than " +
                      std::to_string(CSkinParser::kMaxReadPerParse) + " bytes read in one load, the parse stops"});
}

// Included files lie inside the skin's folder or the plug-in's data folder, links resolved; the
// rest is refused with an error and the parse goes on.
TEST_F(SkinParserLimitsTest, IncludesStayInsideTheSkinAndDataFolders)
{
    Write("outside.xml", "<PART><E v='outside'/></PART>");
    Write("data/shared.xml", "<PART><E v='data'/></PART>");
    Write("skin/inside.xml", "<PART><E v='inside'/></PART>");
    Write("skin/sub/unused.xml", "");
    std::filesystem::create_symlink(m_Folder.GetPath() + "/outside.xml", m_Folder.GetPath() + "/skin/link.xml");
    Write("skin/main.xml", "<SKIN><INCLUDE file='../outside.xml'/><INCLUDE_ONCE file='sub/../../outside.xml'/>"
                           "<INCLUDE file='link.xml'/><INCLUDE file='../data/shared.xml'/>"
                           "<INCLUDE file='./inside.xml'/><E v='end'/></SKIN>");
    const std::string refused = ": file lies outside the skin's folder, inclusion refused";
    const std::string skin = m_Folder.GetPath() + "/skin/";
    EXPECT_FALSE(Parse("skin/main.xml"));
    EXPECT_EQ(Errors(),
              (Strings{"E: " + skin + "../outside.xml" + refused, "E: " + skin + "sub/../../outside.xml" + refused,
                       "E: " + skin + "link.xml" + refused, "E: " + skin + "../data/shared.xml" + refused}));
    m_Log.Clear();
    m_Handlers.m_Journal.clear();
    m_Parser.SetDataFolder((m_Folder.GetPath() + "/data").c_str());
    EXPECT_FALSE(Parse("skin/main.xml"));
    EXPECT_EQ(Errors().size(), 3u);
    EXPECT_EQ(m_Handlers.m_Journal,
              (Strings{"<SKIN>", "<E v=data>", "</E>", "<E v=inside>", "</E>", "<E v=end>", "</E>", "</SKIN>"}));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
