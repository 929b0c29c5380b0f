/*
 * Tests the directives that the skin parser handles itself: INCLUDE and INCLUDE_ONCE, VARIABLE and
 * LOCAL_VARIABLE, SCRIPT and REPEAT, and the refusal of a parse started while another one runs.
 * The fixture writes files under a scratch folder, parses text, and journals every element its
 * handlers see as lines such as "<E v=in>". ValuesOfE pulls the v attribute out of those lines,
 * and Messages returns the logged messages with their level prefix. Most tests run a table of
 * cases and compare the values and messages with exact lists.
 */
#include "SkinParser/SkinParser.h"

#include "support/ParserFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using Zephal::SkinEngine::CSkinParser;
using ZephalTest::CParserFixture;

class SkinParserDirectivesTest : public ::testing::Test, public CParserFixture
{
protected:
    // The values of attribute v of every E element, in order.
    Strings ValuesOfE() const
    {
        Strings values;
        for (const std::string& line : m_Handlers.m_Journal) {
            // rfind at 0 is a prefix test that also skips "</E>" lines. substr drops the leading
            // "<E " and the closing ">", so "<E v=in>" gives "v=in".
            if (line.rfind("<E", 0) == 0)
                values.push_back(line.substr(3, line.size() - 4));
        }
        return values;
    }
};

TEST_F(SkinParserDirectivesTest, IncludeReadsEveryTimeIncludeOnceOnlyOnce)
{
    Write("inc.xml", "<PART><E v='in'/></PART>");
    // INCLUDE reads the file on every use, and "/inc.xml" resolves to the same file; the second
    // INCLUDE_ONCE reads nothing, which gives three values.
    EXPECT_TRUE(ParseText("<SKIN><INCLUDE file='inc.xml'/><INCLUDE file='/inc.xml'/>"
                          "<INCLUDE_ONCE file='inc.xml'/><INCLUDE_ONCE file='inc.xml'/></SKIN>"));
    EXPECT_EQ(ValuesOfE(), (Strings{"v=in", "v=in", "v=in"}));
    m_Handlers.m_Journal.clear();
    EXPECT_TRUE(ParseText("<SKIN><INCLUDE_ONCE file='inc.xml'/></SKIN>"));  // the set is per parse
    EXPECT_EQ(ValuesOfE(), (Strings{"v=in"}));
}

// INCLUDE_ONCE is bounded by its own set, so it reads a file that is already being read (the root
// here) once more, then no more.
TEST_F(SkinParserDirectivesTest, IncludeOnceReadsTheRootOnceMore)
{
    // The root file is read a second time; inside that copy, INCLUDE_ONCE finds main.xml already
    // in its set and stops.
    EXPECT_TRUE(ParseText("<SKIN><E v='root'/><INCLUDE_ONCE file='main.xml'/></SKIN>"));
    EXPECT_EQ(ValuesOfE(), (Strings{"v=root", "v=root"}));
    EXPECT_EQ(m_Handlers.m_Journal.back(), "</SKIN>");

    // A path that changes at every level escapes the set, not the depth limit.
    m_Handlers.m_Journal.clear();
    // Every level prepends "./" to p, so each path text is new ("a.xml", "./a.xml", "././a.xml",
    // and so on) until the depth limit refuses it with a single error.
    Write("a.xml", "<PART><E v='a'/><VARIABLE id='p' override='true' value='./$p$'/>"
                   "<INCLUDE_ONCE file='$p$a.xml'/></PART>");
    EXPECT_FALSE(ParseText("<SKIN><VARIABLE id='p' value=''/><INCLUDE_ONCE file='a.xml'/></SKIN>"));
    EXPECT_EQ(ValuesOfE().size(), CSkinParser::kMaxIncludeDepth - 1);
    ASSERT_EQ(m_Log.GetMessagesCount(0), 1);
    EXPECT_NE(Messages().back().find(": files included more than 64 levels deep, inclusion refused"),
              std::string::npos);
}

TEST_F(SkinParserDirectivesTest, IncludePathsAreRelativeToTheRootFolderEvenInsideOtherFolders)
{
    Write("parts/a.xml", "<PART><INCLUDE file='parts/b.xml'/></PART>");
    Write("parts/b.xml", "<PART><E v='b'/></PART>");
    EXPECT_TRUE(ParseText("<SKIN><INCLUDE file='parts/a.xml'/></SKIN>"));
    EXPECT_EQ(ValuesOfE(), Strings{"v=b"});
}

TEST_F(SkinParserDirectivesTest, IncludeCyclesAreRefusedWithAnError)
{
    // self.xml is refused on its second entry, and the cycle one to two to "./one.xml" is refused
    // with the path as written. Each PART also logs its own skip message, and the parse still
    // reaches </SKIN> while returning false.
    const std::string self = Write("self.xml", "<PART><E v='self'/><INCLUDE file='self.xml'/></PART>");
    Write("one.xml", "<PART><E v='one'/><INCLUDE file='two.xml'/></PART>");
    const std::string two = Write("two.xml", "<PART><E v='two'/><INCLUDE file='./one.xml'/></PART>");
    EXPECT_FALSE(ParseText("<SKIN><INCLUDE file='self.xml'/><INCLUDE file='one.xml'/><C/></SKIN>"));
    EXPECT_EQ(ValuesOfE(), (Strings{"v=self", "v=one", "v=two"}));
    const std::string refused = ": file already being read, recursive inclusion refused";
    const std::string part = "I: Skipping 'PART': unknown tag";
    EXPECT_EQ(Messages(),
              (Strings{part, "E: " + self + refused, part, part, "E: " + m_Folder.GetPath() + "/./one.xml" + refused}));
    (void)two;
    EXPECT_EQ(m_Handlers.m_Journal.back(), "</SKIN>");
}

TEST_F(SkinParserDirectivesTest, AParseStartedFromAHandlerIsRefusedAndTheRunningParseGoesOn)
{
    const std::string inner = Write("inner.xml", "<SKIN><E v='inner'/></SKIN>");
    bool nestedResult = true;
    // Opening B calls Parse from inside a handler while the outer parse is still running.
    m_Handlers.m_OnOpen = [&](const std::string& name, const auto&) {
        if (name == "B")
            nestedResult = m_Parser.Parse(inner.c_str());
    };
    EXPECT_TRUE(ParseText("<SKIN><B/><E v='outer'/></SKIN>"));  // the refusal is the inner call's
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(ValuesOfE(), Strings{"v=outer"});
    EXPECT_EQ(Messages(), Strings{"E: " + inner + ": the parser is already reading, nested parse refused"});
    EXPECT_EQ(m_Handlers.m_Journal.back(), "</SKIN>");

    m_Handlers.m_OnOpen = nullptr;
    m_Log.Clear();
    EXPECT_TRUE(Parse("inner.xml"));  // nothing of the refused parse is left behind
}

TEST_F(SkinParserDirectivesTest, AMissingIncludeFails)
{
    // An INCLUDE without a file reports an empty path, and parsing continues: <B> follows <SKIN>
    // in the journal.
    EXPECT_FALSE(ParseText("<SKIN><INCLUDE file='none.xml'/><INCLUDE/><B/></SKIN>"));
    EXPECT_EQ(Messages(),
              (Strings{"E: " + m_Folder.GetPath() + "/none.xml: file does not exist", "E: : file does not exist"}));
    EXPECT_EQ(m_Handlers.m_Journal[1], "<B>");
}

struct TVariableCase
{
    const char* element;
    bool result;
    const char* value;  // what $v$ gives afterwards
    Strings messages;
};

TEST_F(SkinParserDirectivesTest, VariableFormulasValuesAndOverrides)
{
    // Results carry float rounding (0.1 prints as 0.10000000149), and integral results print
    // without decimals. formula wins over value, and a failing definition leaves $v$ unexpanded.
    const TVariableCase cases[] = {
        {"<VARIABLE id='v' formula='1/3'/>", true, "0.33333334327", {}},
        {"<VARIABLE id='v' formula='4/2'/>", true, "2", {}},
        {"<VARIABLE id='v' formula='0.1'/>", true, "0.10000000149", {}},
        {"<VARIABLE id='v' formula='2.5' value='7'/>", true, "2.5", {}},
        {"<VARIABLE id='v' formula='10000000000*10000000000'/>", true, "1.00000002e+20", {}},
        {"<VARIABLE id='v' value='text'/>", true, "text", {}},
        {"<VARIABLE id='v'/>", true, "", {}},
        {"<VARIABLE id='v' formula='1+'/>", false, "$v$", {"E: v:'1+' is an invalid formula."}},
        {"<VARIABLE id='v' formula='1/0'/>", false, "$v$", {"E: v:'1/0' is an invalid formula."}},
        {"<VARIABLE value='1'/>", false, "$v$", {"E: mandatory id for VARIABLE attribute empty or missing"}},
        {"<VARIABLE id='' value='1'/>", false, "$v$", {"E: mandatory id for VARIABLE attribute empty or missing"}},
    };
    for (const TVariableCase& c : cases) {
        SCOPED_TRACE(c.element);
        m_Handlers.m_Journal.clear();
        m_Log.Clear();
        // Each element is followed by an E that reads $v$, so the expansion shows whether the
        // definition took effect.
        EXPECT_EQ(ParseText(std::string("<SKIN>") + c.element + "<E v='$v$'/></SKIN>"), c.result);
        EXPECT_EQ(ValuesOfE(), Strings{std::string("v=") + c.value});
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(SkinParserDirectivesTest, RedefiningAVariableWarnsUnlessOverrideIsExactlyTrue)
{
    const std::string warning = "W: v variable already in use. New definition will overwrite previous one.";
    const struct
    {
        const char* override;
        Strings messages;
    } cases[] = {{"true", {}}, {"TRUE", {warning}}, {"yes", {warning}}, {nullptr, {warning}}};
    for (const auto& c : cases) {
        m_Handlers.m_Journal.clear();
        m_Log.Clear();
        const std::string attribute = c.override != nullptr ? std::string(" override='") + c.override + "'" : "";
        EXPECT_TRUE(ParseText("<SKIN><VARIABLE id='v' value='1'/><VARIABLE id='v' value='2'" + attribute +
                              "/><E v='$v$'/></SKIN>"));
        EXPECT_EQ(ValuesOfE(), Strings{"v=2"});
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(SkinParserDirectivesTest, ALocalVariableLivesUntilItsParentEnds)
{
    EXPECT_TRUE(ParseText("<SKIN><VARIABLE id='g' value='global'/>"
                          "<A><LOCAL_VARIABLE id='l' value='5'/><E v='$l$'/><B><E v='$l$'/></B>"
                          "<LOCAL_VARIABLE id='g' value='changed' override='true'/></A>"
                          "<E v='$l$'/><E v='$g$'/></SKIN>"));
    // l is visible in A and the nested B but stays literal after A ends, while the override of g
    // made inside A persists.
    EXPECT_EQ(ValuesOfE(), (Strings{"v=5", "v=5", "v=$l$", "v=changed"}));
}

TEST_F(SkinParserDirectivesTest, ScriptIsNotSupported)
{
    // A SCRIPT with src only warns and the parse succeeds; without src it is an error and the
    // parse fails.
    EXPECT_TRUE(ParseText("<SKIN><SCRIPT src=''/></SKIN>"));
    EXPECT_EQ(Messages(), Strings{"W: SCRIPT: current engine does not supports scripts."});
    m_Log.Clear();
    EXPECT_FALSE(ParseText("<SKIN><SCRIPT/></SKIN>"));
    EXPECT_EQ(Messages(), Strings{"E: SCRIPT: missing mandatory src attribute."});
}

struct TRepeatCase
{
    const char* repeat;
    bool result;
    Strings values;
    Strings messages;
};

TEST_F(SkinParserDirectivesTest, RepeatCountsStartsAndIndexLists)
{
    // Without index_name, $i$ stays literal. Empty list entries and a trailing ";" give empty
    // values. count is a formula, and 2.9 gives two copies. start at 2147483647 continues to
    // 2147483648. A bad start logs an error and counts from 0.
    const TRepeatCase cases[] = {
        {"count='3' start='1' index_name='i'", true, {"v=1", "v=2", "v=3"}, {}},
        {"count='2'", true, {"v=$i$", "v=$i$"}, {}},
        {"index_list='a;b;;c' count='9' index_name='i'",
         true,
         {"v=a", "v=b", "v=", "v=c"},
         {"W: REPEAT: index_list attribute overrides count attribute"}},
        {"index_list='x;' index_name='i'", true, {"v=x", "v="}, {}},
        {"", true, {}, {}},
        {"count='2*3' index_name='i'", true, {"v=0", "v=1", "v=2", "v=3", "v=4", "v=5"}, {}},
        {"count='2.9' start='-1' index_name='i'", true, {"v=-1", "v=0"}, {}},
        {"count='-1'", true, {}, {}},
        {"count=' +2' start='2147483647' index_name='i'", true, {"v=2147483647", "v=2147483648"}, {}},
        {"count='3+' index_name='i'", false, {}, {"E: Line 1:'3+' is an invalid formula."}},
        {"count='1e12'", false, {}, {"E: Line 1:'1e12' is an invalid formula."}},
        {"count='2' start='1/0' index_name='i'", false, {"v=0", "v=1"}, {"E: Line 1:'1/0' is an invalid formula."}},
        {"count='200000'",
         true,
         {},
         {"W: REPEAT: count 200000 is above the limit of 100000, the body is not repeated"}},
    };
    for (const TRepeatCase& c : cases) {
        SCOPED_TRACE(c.repeat);
        m_Handlers.m_Journal.clear();
        m_Log.Clear();
        EXPECT_EQ(ParseText(std::string("<SKIN><REPEAT ") + c.repeat + "><E v='$i$'/></REPEAT></SKIN>"), c.result);
        EXPECT_EQ(ValuesOfE(), c.values);
        EXPECT_EQ(Messages(), c.messages);
    }
}

TEST_F(SkinParserDirectivesTest, NestedRepeatsWithSameAndDifferentIndexNames)
{
    EXPECT_TRUE(ParseText("<SKIN><REPEAT count='2' index_name='i'><REPEAT count='2' index_name='j'>"
                          "<E v='$i$$j$'/></REPEAT></REPEAT></SKIN>"));
    // Different index names give every pair, with the outer index changing slowest.
    EXPECT_EQ(ValuesOfE(), (Strings{"v=00", "v=01", "v=10", "v=11"}));
    m_Handlers.m_Journal.clear();
    // The inner body is recorded while the outer copy replays it: its references carry the outer index.
    EXPECT_TRUE(ParseText("<SKIN><REPEAT count='2' index_name='i'><REPEAT count='3' start='5' index_name='i'>"
                          "<E v='$i$'/></REPEAT></REPEAT></SKIN>"));
    EXPECT_EQ(ValuesOfE(), (Strings{"v=0", "v=0", "v=0", "v=1", "v=1", "v=1"}));
}

TEST_F(SkinParserDirectivesTest, RepeatBodiesAreRecordedRawAndProcessedPerCopy)
{
    // The LOCAL_VARIABLE is evaluated per copy, 2*0 then 2*1, and is gone after the REPEAT.
    EXPECT_TRUE(ParseText("<SKIN><REPEAT count='2' index_name='i'><LOCAL_VARIABLE id='twice' formula='2*$i$'/>"
                          "<E v='$twice$'/></REPEAT><E v='$twice$'/></SKIN>"));
    EXPECT_EQ(ValuesOfE(), (Strings{"v=0", "v=2", "v=$twice$"}));
}

TEST_F(SkinParserDirectivesTest, NestedRepeatsCannotMultiplyWithoutBound)
{
    // Six nested counts of 100000 would ask for 10^30 copies. The per-parse element limit stops
    // them, so the journal stays within two lines per allowed element and a single message is
    // logged.
    std::string document = "<SKIN>";
    for (int i = 0; i < 6; ++i)
        document += "<REPEAT count='100000'>";
    document += "<B/>";
    for (int i = 0; i < 6; ++i)
        document += "</REPEAT>";
    EXPECT_FALSE(ParseText(document + "</SKIN>"));
    EXPECT_LE(static_cast<long>(m_Handlers.m_Journal.size()), 2 * CSkinParser::kMaxElementsPerParse);
    EXPECT_EQ(m_Log.GetMessagesCount(0), 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
