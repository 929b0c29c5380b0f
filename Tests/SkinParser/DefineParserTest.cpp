/*
 * Tests DEFINE and UNDEFINE. A definition maps an element name to a base_type plus default
 * attributes, which are applied wherever that name appears. The tests cover chains of definitions,
 * the definitions that are refused and the messages logged for them, cycles, and the rule that
 * definitions last for one parse. They also cover the definitions surviving a replayed read and
 * CDefineParser's own serialisation.
 */
#include "SkinParser/DefineParser.h"

#include "Core/MemDataObject.h"
#include "support/ParserFixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Strings = std::vector<std::string>;
using ZephalTest::CParserFixture;

class DefinedElementsTest : public ::testing::Test, public CParserFixture
{
};

// KNOB becomes E with its defaults; $size$ is resolved to 12. Attributes written on the element
// override defaults, as color='blue' does. BIG_KNOB goes through KNOB to E: its own size=40 wins
// over KNOB's 12, its color is $size$ resolved to 12, and base_type shows KNOB, the base of its
// own definition.
TEST_F(DefinedElementsTest, ADefinedNameExpandsIntoItsBaseTypeWithItsDefaults)
{
    m_Parser.SetVariable("size", "12");
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><KNOB base_type='E' size='$size$' color='red'/>"
                          "<BIG_KNOB base_type='KNOB' size='40' shadow='1'/></DEFINE>"
                          "<KNOB/><KNOB color='blue'/><BIG_KNOB color='$size$'/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal,
              (Strings{"<SKIN>", "<E base_type=E color=red size=12>", "</E>", "<E base_type=E color=blue size=12>",
                       "</E>", "<E base_type=KNOB color=12 shadow=1 size=40>", "</E>", "</SKIN>"}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DefinedElementsTest, RedefineUndefineAndRefusals)
{
    // The second KNOB replaces the first with a warning; NOBASE, SELF and A are refused, so uses
    // of them are skipped as unknown tags. Only the first <KNOB/> becomes B. After UNDEFINE, KNOB
    // is unknown, and the last definition maps it to D, which is unknown too.
    EXPECT_FALSE(ParseText("<SKIN><DEFINE><KNOB base_type='E' a='1'/><KNOB base_type='B' b='2'/>"
                           "<NOBASE x='1'/><SELF base_type='SELF'/><A base_type='E'/></DEFINE>"
                           "<KNOB/><NOBASE/><SELF/><UNDEFINE><KNOB/></UNDEFINE><KNOB/>"
                           "<DEFINE><KNOB base_type='D'/></DEFINE><KNOB/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "<B b=2 base_type=B>", "</B>", "</SKIN>"}));
    EXPECT_EQ(Messages(),
              (Strings{"W: KNOB: this element has already been defined. The new definition overrides the previous one.",
                       "E: NOBASE: invalid definition, the mandatory 'base_type' attribute is not defined",
                       "E: SELF: base_type cannot be the same as the defined element name.",
                       "E: A: you cannot redefine reserved elements. Please choose another name for your definition",
                       "I: Skipping 'NOBASE': unknown tag", "I: Skipping 'SELF': unknown tag",
                       "I: Skipping 'KNOB': unknown tag", "I: Skipping 'D': unknown tag"}));
}

// What a defined name expands into is resolved once per name and kept until the definitions
// change: every redefinition and undefinition reaches the elements after it, through chains and
// base types too long for the name table, when read and when replayed.
TEST_F(DefinedElementsTest, EveryChangeOfTheDefinitionsReachesTheElementsAfterIt)
{
    // 80 characters, longer than the name table holds, per the test's comment above.
    const std::string longBase(80, 'L');
    Write("main.xml", "<SKIN><DEFINE><K base_type='E' a='1'/><BIG base_type='K' s='9'/></DEFINE><K/><BIG/>"
                      "<DEFINE><K base_type='X' b='2'/></DEFINE><K a='0'/><BIG/>"
                      "<UNDEFINE><K/></UNDEFINE><K/><BIG/>"
                      "<DEFINE><FAR base_type='" +
                          longBase + "'/></DEFINE><FAR/></SKIN>");
    // After the redefinition, K is X with only b=2, so <K a='0'/> keeps a=0 from the element,
    // while BIG keeps s=9 and loses a=1.
    const Strings journal{"<SKIN>", "<E a=1 base_type=E>",
                          "</E>",   "<E a=1 base_type=K s=9>",
                          "</E>",   "<X a=0 b=2 base_type=X>",
                          "</X>",   "<X b=2 base_type=K s=9>",
                          "</X>",   "</SKIN>"};
    const Strings messages{
        "W: K: this element has already been defined. The new definition overrides the previous one.",
        "I: Skipping 'K': unknown tag", "I: Skipping 'K': unknown tag", "I: Skipping '" + longBase + "': unknown tag"};
    // The same file is parsed twice; the second parse is the replayed one, and both must give the
    // same journal and messages.
    for (const char* pass : {"read", "replayed"}) {
        m_Handlers.m_Journal.clear();
        m_Log.Clear();
        EXPECT_TRUE(Parse("main.xml")) << pass;
        EXPECT_EQ(m_Handlers.m_Journal, journal) << pass;
        EXPECT_EQ(Messages(), messages) << pass;
        // One kept reading in both passes, so the second pass did not add another.
        EXPECT_EQ(m_Parser.GetKeptReadingCount(), 1u) << pass;
    }
}

TEST_F(DefinedElementsTest, DefinitionCyclesAreRefused)
{
    // R would close the cycle P, Q, R, P and is refused; Q base_type='Q' is refused as a self
    // reference, so the first Q definition stays.
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><P base_type='Q'/><Q base_type='R'/><R base_type='P'/>"
                          "<Q base_type='Q'/></DEFINE><P/><Q/></SKIN>"));
    const Strings messages = Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "E: R: invalid definition, its chain of base types leads back to it or is too long.");
    EXPECT_EQ(messages[1], "E: Q: base_type cannot be the same as the defined element name.");
    // P expands to Q, Q to R, and R (never defined) is an unknown tag.
    EXPECT_EQ(messages[2], "I: Skipping 'R': unknown tag");
}

TEST_F(DefinedElementsTest, DefinitionsLastForOneParseOnly)
{
    // A definition from the first parse is gone in the second, so <KNOB/> produces nothing.
    EXPECT_TRUE(ParseText("<SKIN><DEFINE><KNOB base_type='E'/></DEFINE><KNOB/></SKIN>"));
    m_Handlers.m_Journal.clear();
    EXPECT_TRUE(ParseText("<SKIN><KNOB/></SKIN>"));
    EXPECT_EQ(m_Handlers.m_Journal, (Strings{"<SKIN>", "</SKIN>"}));
}

TEST(DefineParserTest, SerialisedDefinitionsComeBackAndKeepExistingOnes)
{
    Zephal::CoreUtilities::CMemMessageLog log;
    Zephal::SkinEngine::CDefineParser source(&log);
    Zephal::Containers::CNamedAttributes knob;
    knob.SetValue("base_type", "E");
    knob.SetValue("size", "3");
    source.Define("KNOB", knob);
    Zephal::Containers::CNamedAttributes slider;
    slider.SetValue("base_type", "B");
    source.Define("SLIDER", slider);
    Zephal::Serialization::CMemDataObject stored;
    ASSERT_TRUE(source.Serialize(stored));

    Zephal::SkinEngine::CDefineParser target(&log);
    Zephal::Containers::CNamedAttributes other;
    other.SetValue("base_type", "C");
    target.Define("SLIDER", other);
    // Serialised definitions are added without replacing existing ones: KNOB arrives, while SLIDER
    // keeps its base type C.
    ASSERT_TRUE(target.DeSerialize(stored));
    EXPECT_EQ(target.GetCount(), 2);
    EXPECT_STREQ(target.GetBaseType("KNOB"), "E");
    EXPECT_STREQ(target.GetBaseType("SLIDER"), "C");
    Zephal::Containers::CNamedAttributes element;
    // Expand returns the base type and fills in the defaults of the definition.
    EXPECT_STREQ(target.Expand("KNOB", element), "E");
    EXPECT_STREQ(element.GetValue("size"), "3");

    Zephal::Serialization::CMemDataObject empty;
    // Deserialising an empty data object fails.
    EXPECT_FALSE(target.DeSerialize(empty));
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
