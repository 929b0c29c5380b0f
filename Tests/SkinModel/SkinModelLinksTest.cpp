/*
 * Tests of the link elements: links between parameters, multi links over parameters, curves and
 * strings, parameter connections, parameter-to-string formatting, and the open-URL action. A link
 * moves the source's value to its target once linking is done and again on each later change of
 * the source. The open-URL tests swap in a recording program runner for the current thread, so the
 * test can check each launch as an argument vector.
 */
#include "DataModel/CaptureParamToStringLink.h"
#include "Desktop/Controls/OpenDocument.h"
#include "Desktop/Services/ProgramRunner.h"
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/ModelDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::IMessageLog;
using Testing::CModelDocument;

// Assumes the curve exists; the result is the curve's value at x.
float CurveAt(CModelDocument& doc, const char* id, float x)
{
    return FindConstCurve(&doc.m_Model.GetObjects(), id, false)->Get().Evaluate(x);
}

TEST(SkinModelLinks, ALinkDeclaredBeforeItsEndsPushesTheSourceAtTheLinkPass)
{
    CModelDocument doc;
    doc.Write("<PARAM_LINK from='a' to='b'/>"
              "<PARAM id='a' min='0' max='10' default='7'/>"
              "<PARAM id='b' min='0' max='10' default='1'/>"
              "<PARAM_LINK from='a' to='kept' trigger_condition='modify'/>"
              "<PARAM_LINK from='a' to='capital' trigger_condition='Modify'/>"
              "<PARAM id='kept' min='0' max='10' default='1'/>"
              "<PARAM id='capital' min='0' max='10' default='1'/>");
    ASSERT_TRUE(doc.Load(true));
    // Declared before either end, the link still pushes a's default of 7 into b during linking.
    EXPECT_EQ(doc.Param("b")->Get(), 7.0f);
    // With the lowercase 'modify' condition there is no push at link time, only on a later change,
    // as the set to 3 below shows.
    EXPECT_EQ(doc.Param("kept")->Get(), 1.0f);
    // 'Modify' with a capital letter behaves like a link without a condition and pushes at once.
    EXPECT_EQ(doc.Param("capital")->Get(), 7.0f);
    doc.Param("a")->Set(3.0f);
    EXPECT_EQ(doc.Param("kept")->Get(), 3.0f);
}

TEST(SkinModelLinks, AMultiLinkGetsOneCommandPerPieceAndTheEmptyPieceFails)
{
    CModelDocument doc;
    doc.Write("<PARAM id='a' min='0' max='10' default='2'/>"
              "<PARAM id='b' min='0' max='10' default='4'/>"
              "<PARAM id='sum' min='0' max='10'/>"
              "<PARAM_MULTI_LINK from='a;;b' to='sum' mux_function='max'/>");
    // "a;;b" splits into three pieces, and the empty middle piece names no object, so loading
    // fails.
    EXPECT_FALSE(doc.Load(false));
    // The empty id is why the message begins with ": ".
    EXPECT_EQ(doc.Messages(IMessageLog::kError),
              (std::vector<std::string>{": Unknown identifier (object does not exist).",
                                        "Fatal error: model parsing failed"}));
    // The other pieces are still linked: max(2, 4) is 4, and setting a to 9 then gives 9.
    EXPECT_EQ(doc.Param("sum")->Get(), 4.0f);
    doc.Param("a")->Set(9.0f);
    EXPECT_EQ(doc.Param("sum")->Get(), 9.0f);
}

TEST(SkinModelLinks, CurveMultiLinksDivideOrSum)
{
    CModelDocument doc;
    doc.Write("<CURVE id='f1' y_default='6'/><CURVE id='f2' y_default='2'/><CURVE id='zero' y_default='0'/>"
              "<CURVE id='ratio'/><CURVE id='total'/><CURVE id='unknown'/><CURVE id='byzero'/>"
              "<CURVE_MULTI_LINK from='f1;f2' to='ratio' mux_function='/'/>"
              "<CURVE_MULTI_LINK from='f1;f2' to='total'/>"
              "<CURVE_MULTI_LINK from='f1;f2' to='unknown' mux_function='x'/>"
              "<CURVE_MULTI_LINK from='f1;zero' to='byzero' mux_function='/'/>");
    ASSERT_TRUE(doc.Load(false));
    // '/' gives 6 / 2 = 3.
    EXPECT_FLOAT_EQ(CurveAt(doc, "ratio", 1.0f), 3.0f);
    // Without mux_function the curves are summed, 6 + 2 = 8; the unknown 'x' sums in the same way.
    EXPECT_FLOAT_EQ(CurveAt(doc, "total", 1.0f), 8.0f);
    EXPECT_FLOAT_EQ(CurveAt(doc, "unknown", 1.0f), 8.0f);
    // Dividing by the zero curve yields infinity rather than an error.
    EXPECT_TRUE(std::isinf(CurveAt(doc, "byzero", 1.0f)));
}

TEST(SkinModelLinks, StringMultiLinksJoinWithoutASeparatorByDefault)
{
    CModelDocument doc;
    doc.Write("<STRING id='a' default='left'/><STRING id='b' default='right'/><STRING id='joined'/>"
              "<STRING id='spaced'/>"
              "<STRING_MULTI_LINK from='a;b' to='joined'/>"
              "<STRING_MULTI_LINK from='a;b' to='spaced' separator=' | '/>");
    ASSERT_TRUE(doc.Load(false));
    // Without a separator attribute the strings are joined directly; with one it is placed between
    // them.
    EXPECT_STREQ(FindString(&doc.m_Model.GetObjects(), "joined", false)->Get(), "leftright");
    EXPECT_STREQ(FindString(&doc.m_Model.GetObjects(), "spaced", false)->Get(), "left | right");
}

TEST(SkinModelLinks, AConnectionKeepsItsConstraintUnlessSwitchedOff)
{
    CModelDocument doc;
    doc.Write("<PARAM id='a' min='0' max='10' default='3'/><PARAM id='b' min='0' max='10'/>"
              "<PARAM_CONNECTION id='c' id1='a' id2='b'/>");
    ASSERT_TRUE(doc.Load(false));
    // The connection pushes a's 3 into b at load, and a later change to b flows back to a.
    EXPECT_EQ(doc.Param("b")->Get(), 3.0f);
    doc.Param("b")->Set(5.0f);
    EXPECT_EQ(doc.Param("a")->Get(), 5.0f);
    // The connection gets sub-parameters enabled (1) and mode (0).
    EXPECT_EQ(doc.Param("c.enabled")->Get(), 1.0f);
    EXPECT_EQ(doc.Param("c.mode")->Get(), 0.0f);
}

TEST(SkinModelLinks, AnUnknownIdAndAWrongTypeFailTheLinkPassWhileTheOtherCommandsRun)
{
    CModelDocument doc;
    doc.Write("<PARAM id='a' min='0' max='10' default='6'/><PARAM id='b' min='0' max='10'/>"
              "<STRING id='s'/>"
              "<PARAM_LINK from='missing' to='b'/>"
              "<PARAM_LINK from='s' to='b'/>"
              "<PARAM_LINK from='a' to='b'/>");
    EXPECT_FALSE(doc.Load(false));
    EXPECT_EQ(doc.Messages(IMessageLog::kError),
              (std::vector<std::string>{"missing: Unknown identifier (object does not exist).",
                                        "s: Unknown read only parameter identifier (wrong object type).",
                                        "Fatal error: model parsing failed"}));
    // The two bad links are reported, yet the valid link still runs and sets b to 6.
    EXPECT_EQ(doc.Param("b")->Get(), 6.0f);
    EXPECT_TRUE(doc.m_Model.IsEnabled());
}

TEST(SkinModelLinks, ValueFormatsAreTakenOnlyAsFlagsWidthAndPrecision)
{
    struct CCase
    {
        const char* format;
        const char* text;
        bool warned;
    };
    // Only flags, width and precision are kept, as in "+08.3" giving "+003.142"; a '%', a
    // conversion letter, an empty format or an oversized width is rejected with one warning, and
    // the default formatting gives "3.1".
    const CCase cases[] = {{".2", "3.14", false},  {"%", "3.1", true},           {"1%s", "3.1", true},
                           {".2f%n", "3.1", true}, {"+08.3", "+003.142", false}, {"", "3.1", true},
                           {".1f%s", "3.1", true}, {"9999999999", "3.1", true},  {"%n", "3.1", true}};
    for (const CCase& c : cases) {
        CModelDocument doc;
        doc.Write(std::string("<PARAM id='a' min='0' max='10' default='3.14159'/><STRING id='s'/>"
                              "<PARAM_TO_STRING_LINK from='a' to='s' content='{value}' value_format='") +
                  c.format + "'/>");
        // A rejected format only warns, so the load succeeds in every case.
        EXPECT_TRUE(doc.Load(false));
        EXPECT_STREQ(FindString(&doc.m_Model.GetObjects(), "s", false)->Get(), c.text) << c.format;
        EXPECT_EQ(doc.Messages(IMessageLog::kWarning).size(), c.warned ? 1u : 0u) << c.format;
    }
}

// The open-URL action runs the desktop's opener with an argument vector.
class SkinModelOpenUrl : public ::testing::Test
{
protected:
    // Installs the recording runner for this thread; the destructor removes it so that later tests
    // do not use it.
    SkinModelOpenUrl() { Desktop::SetProgramRunnerForThisThread(&m_Runner); }
    ~SkinModelOpenUrl() override { Desktop::SetProgramRunnerForThisThread(nullptr); }

    void Run(CModelDocument& doc, const char* id)
    {
        FindObject<DataModel::Objects::IConstAction>(&doc.m_Model.GetObjects(), id, true)->Execute();
    }

    Desktop::CRecordingProgramRunner m_Runner;
};

TEST_F(SkinModelOpenUrl, ALiteralAndAStringObjectAreOpenedAsOneArgument)
{
    CModelDocument doc;
    // The quoted literal is passed as written, with no $(x) expansion; the linked action reads the
    // string object at the moment it runs.
    doc.Write("<STRING id='url' default='https://example.org/a b'/>"
              "<FUNCTION_INVOKE_ACTION id='site' function='OpenUrl' arg_url=\"'https://example.org/$(x)'\"/>"
              "<FUNCTION_INVOKE_ACTION id='linked' function='OpenUrl' arg_url='url'/>");
    ASSERT_TRUE(doc.Load(false));
    Run(doc, "site");
    Run(doc, "linked");
    FindString(&doc.m_Model.GetObjects(), "url", false)->Set("manual.pdf; rm -rf x");
    Run(doc, "linked");
    using Call = std::vector<std::string>;
    // Each launch is the opener plus exactly one argument, so the text with spaces and a semicolon
    // reaches the opener whole.
    EXPECT_EQ(m_Runner.m_Calls, (std::vector<Call>{{Desktop::kDocumentOpenerPath, "https://example.org/$(x)"},
                                                   {Desktop::kDocumentOpenerPath, "https://example.org/a b"},
                                                   {Desktop::kDocumentOpenerPath, "manual.pdf; rm -rf x"}}));
    doc.m_Model.DisconnectAll();
    // After DisconnectAll the action no longer launches anything, so the count stays at 3.
    Run(doc, "linked");
    EXPECT_EQ(m_Runner.m_Calls.size(), 3u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
