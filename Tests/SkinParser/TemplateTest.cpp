/*
 * Drives template handling through the recording parser fixture. A TEMPLATE element stores its
 * body under its id, with its other attributes as parameter defaults. An element named by that id
 * replays the body, replacing $name$ texts and placing its own children at TEMPLATE_INNER_CONTENT,
 * or after the body when there is no marker. Only SKIN, A, B, C, E and X are journaled, so
 * definition and instance elements never appear. The last test uses CTemplateParser directly and
 * sends its map through serialisation.
 */
#include "SkinParser/TemplateParser.h"

#include "Core/MemDataObject.h"
#include "Core/MemMessageLog.h"
#include "support/ParserFixture.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using Zephal::Containers::CNamedAttributes;
using Zephal::Containers::IConstNamedAttributes;
using Zephal::SkinEngine::CTemplateParser;
using Zephal::SkinEngine::IParsedTemplate;
using Zephal::SkinEngine::IParsedTemplateInstance;
using ZephalTest::CParserFixture;

class TemplateTest : public ::testing::Test, public CParserFixture
{
};

TEST_F(TemplateTest, TheInstanceChildrenGoToTheContentPosition)
{
    // The first instance gives p='1' and a child, so A gets x=1 and holds C. The second gives
    // neither, so p falls back to the declared 'none' and A stays empty.
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T' p='none'><A x='$p$'><TEMPLATE_INNER_CONTENT/></A><B/></TEMPLATE>"
                          "<T p='1'><C/></T><T/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<A x=1>", "<C>", "</C>", "</A>", "<B>", "</B>", "<A x=none>",
                                             "</A>", "<B>", "</B>", "</SKIN>"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(TemplateTest, DefaultsUndeclaredParametersAndVariables)
{
    m_Parser.SetVariable("w", "W");
    m_Parser.SetVariable("a", "variable");
    // First instance: a is the template default, which wins over the parser variable a; b and id
    // come from the instance; w is the parser variable; z, known nowhere, stays as written. The
    // second instance sets only a, so $b$ and $id$ stay as written.
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T' a='default'><E v='$a$-$b$-$id$-$w$-$z$'/></TEMPLATE>"
                          "<T b='2' id='inst'/><T a='given'/></SKIN>"));
    // Index 0 is <SKIN> and index 2 the first </E>.
    EXPECT_EQ(m_Handlers.m_Journal[1], "<E v=default-2-inst-W-$z$>");
    EXPECT_EQ(m_Handlers.m_Journal[3], "<E v=given-$b$-$id$-W-$z$>");
}

TEST_F(TemplateTest, WithoutContentPositionTheChildrenFollowTheBody)
{
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T'><A/></TEMPLATE><T><C/></T></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<A>", "</A>", "<C>", "</C>", "</SKIN>"}));
}

TEST_F(TemplateTest, ASecondContentMarkerIsAnOrdinaryElement)
{
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT><X/></TEMPLATE_INNER_CONTENT>"
                          "<TEMPLATE_INNER_CONTENT/></TEMPLATE><T><C/></T></SKIN>"));
    // Only the instance's C appears. The first marker is where C goes, and the X inside that
    // marker is not emitted. The second marker is reported, then skipped as an unknown tag.
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<C>", "</C>", "</SKIN>"}));
    EXPECT_EQ(Messages(), (Strings{"W: TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE",
                                   "I: Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"}));
}

TEST_F(TemplateTest, SelfInstantiationStopsAfter256Levels)
{
    // R instantiates itself, so the chain is cut after 256 bodies and the parse reports failure.
    // Reading still goes on, so the B after the instance is journaled, third from the end.
    EXPECT_FALSE(ParseText("<SKIN><TEMPLATE id='R'><E/><R/></TEMPLATE><R/><B/></SKIN>"));
    int count = 0;
    for (const std::string& line : m_Handlers.m_Journal)
        count += line == "<E>" ? 1 : 0;
    EXPECT_EQ(count, 256);
    EXPECT_EQ(Messages(), Strings{"W: Recursion detected: 'R has been recursively instantiated more than 256 times."});
    EXPECT_EQ(m_Handlers.m_Journal[m_Handlers.m_Journal.size() - 3], "<B>");
}

TEST_F(TemplateTest, MissingAndDuplicateIdsAreRefusedAndTheirBodiesSkipped)
{
    // The template without id and the second T are refused, and their bodies are dropped. The
    // first T stays, so the instance plays B.
    EXPECT_FALSE(ParseText("<SKIN><TEMPLATE><A/></TEMPLATE><TEMPLATE id='T'><B/></TEMPLATE>"
                           "<TEMPLATE id='T'><C/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<B>", "</B>", "</SKIN>"}));
    EXPECT_EQ(Messages(),
              (Strings{"E: id attribute missing in template definition.", "E: 'T': template already defined."}));
}

TEST_F(TemplateTest, TemplatesLastOneParseAndDefinedNamesMayNameThem)
{
    // DEFINE makes K an element that instantiates T with p set to k.
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T' p='0'><E v='$p$'/></TEMPLATE>"
                          "<DEFINE><K base_type='T' p='k'/></DEFINE><K/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal[1], "<E v=k>");
    m_Handlers.m_Journal.clear();
    // The new parse no longer knows T: the element adds nothing and the parse still succeeds.
    EXPECT_TRUE(ParseText("<SKIN><T/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "</SKIN>"}));
}

TEST_F(TemplateTest, ALeftoverInstanceOfAStoppedParseIsNeverContinued)
{
    // The fatal error stops the reading inside the instance element.
    EXPECT_FALSE(ParseText("<SKIN><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/></A></TEMPLATE><T><C/>"));
    m_Handlers.m_Journal.clear();
    // Had the instance left open by the failed parse been resumed, its C would follow here.
    EXPECT_TRUE(ParseText("<SKIN><TEMPLATE id='T'><B/></TEMPLATE><T/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<B>", "</B>", "</SKIN>"}));
}

// Records what a replay emits.
class CReplayRecorder : public Zephal::SkinEngine::IParserElementHandler
{
public:
    bool StartElement(const char* name, const IConstNamedAttributes& attributes) override
    {
        m_Journal.push_back(ZephalTest::Describe(name, attributes));
        return true;
    }
    bool EndElement(const char* name) override
    {
        m_Journal.push_back(std::string("</") + name + ">");
        return true;
    }
    Strings m_Journal;
};

TEST(TemplatesMapTest, TheMapRoundTripsThroughSerialisation)
{
    Zephal::CoreUtilities::CMemMessageLog log;
    // Templates are fed by hand in parse order: open, body elements, close. T holds A with the
    // marker inside, then B; U is empty.
    CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    CNamedAttributes definition;
    definition.SetValue("id", "T");
    definition.SetValue("p", "none");
    ASSERT_TRUE(recorder.OpenTemplate(definition));
    CNamedAttributes a;
    a.SetValue("x", "$p$");
    recorder.StartElement("A", a);
    recorder.StartElement("TEMPLATE_INNER_CONTENT", CNamedAttributes());
    recorder.EndElement("TEMPLATE_INNER_CONTENT");
    recorder.EndElement("A");
    recorder.StartElement("B", CNamedAttributes());
    recorder.EndElement("B");
    recorder.CloseTemplate();
    definition.SetValue("id", "U");
    ASSERT_TRUE(recorder.OpenTemplate(definition));
    recorder.CloseTemplate();

    Zephal::Serialization::CMemDataObject stored;
    ASSERT_TRUE(recorder.GetTemplatesMap().Serialize(stored));
    CTemplateParser copy("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
    ASSERT_TRUE(copy.GetTemplatesMap().DeSerialize(stored));
    EXPECT_EQ(copy.GetTemplates().GetCount(), 2);

    CNamedAttributes parameters;
    parameters.SetValue("p", "1");
    CReplayRecorder original;
    std::unique_ptr<IParsedTemplateInstance> paused(
        recorder.GetTemplatesMap().Find("T")->CreateInstance(parameters, original));
    ASSERT_NE(paused, nullptr);
    EXPECT_TRUE(paused->Continue());
    CReplayRecorder restored;
    // From the copy, CreateInstance returns null, yet the whole body has already been replayed,
    // with the marker as an ordinary element.
    EXPECT_EQ(copy.GetTemplatesMap().Find("T")->CreateInstance(parameters, restored), nullptr);
    // The stored form carries no node kind: the content position comes back as an ordinary element.
    EXPECT_EQ(original.m_Journal, (Strings{"<A x=1>", "</A>", "<B>", "</B>"}));
    EXPECT_EQ(restored.m_Journal,
              (Strings{"<A x=1>", "<TEMPLATE_INNER_CONTENT>", "</TEMPLATE_INNER_CONTENT>", "</A>", "<B>", "</B>"}));

    // Extract takes U out of the map and hands it to the caller, so Find misses it afterwards.
    std::unique_ptr<IParsedTemplate> extracted(copy.GetTemplatesMap().Extract("U"));
    EXPECT_NE(extracted, nullptr);
    EXPECT_EQ(copy.GetTemplatesMap().Find("U"), nullptr);
    Zephal::Serialization::CMemDataObject empty;
    // An empty data object does not deserialise into a map.
    EXPECT_FALSE(copy.GetTemplatesMap().DeSerialize(empty));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
