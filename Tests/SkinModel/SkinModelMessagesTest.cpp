#include "SkinModel/support/ModelDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::IMessageLog;
using Testing::CModelDocument;

struct CMessageCase
{
    const char* body;
    int type;
    const char* message;  // "@" stands for the document's path
    bool parsed;
};

class SkinModelMessagesTest : public ::testing::TestWithParam<CMessageCase>
{
};

TEST_P(SkinModelMessagesTest, EachFaultIsReportedWithItsLevel)
{
    const CMessageCase& c = GetParam();
    CModelDocument doc;
    doc.Write(c.body);
    EXPECT_EQ(doc.Load(false), c.parsed);
    std::string expected = c.message;
    if (const size_t at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, doc.GetPath());
    const auto messages = doc.Messages(c.type);
    EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end())
        << "missing: " << expected << "\nlog:\n"
        << ::testing::PrintToString(doc.AllMessages());
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SkinModelMessagesTest,
    ::testing::Values(
        CMessageCase{"<PARAM/>", IMessageLog::kError, "Cannot create parameter, id field is empty.", false},
        CMessageCase{"<FORMULA_PARAM formula='1'/>", IMessageLog::kError, "Cannot create param, id field is empty.",
                     false},
        CMessageCase{"<FORMULA_PARAM id='f' formula='1+'/>", IMessageLog::kError,
                     "Cannot create param, invalid formula.", false},
        CMessageCase{"<CURVE id=''/>", IMessageLog::kError, "Cannot create curve, id field is empty.", false},
        CMessageCase{"<FORMULA_CURVE id='f' formula='x*('/>", IMessageLog::kError,
                     "Cannot create curve, invalid formula.", false},
        CMessageCase{"<CURVE_VALUE_PARAM id='v' curve_id='k'/><CURVE id='k'/>", IMessageLog::kError,
                     "Cannot create curve, an id field is missing.", false},
        CMessageCase{"<FORMULA_SURFACE formula='x'/>", IMessageLog::kError, "Cannot create surface, id field is empty.",
                     false},
        CMessageCase{"<FORMULA_SURFACE id='s' formula='x+*y'/>", IMessageLog::kError,
                     "Cannot create surface, invalid formula.", false},
        CMessageCase{"<SURFACE_VALUE_PARAM id='v' surface_id='s' x_param_id='x'/>", IMessageLog::kError,
                     "Cannot create surface, an id field is missing.", false},
        CMessageCase{"<STRING/>", IMessageLog::kError, "Cannot create string, id field is empty.", false},
        CMessageCase{"<PARAM_ANIMATOR id='anim'/>", IMessageLog::kError,
                     "Cannot create parameter animator, id field is empty.", false},
        CMessageCase{"<FUNCTION_INVOKE_ACTION function='OpenUrl'/>", IMessageLog::kError,
                     "Cannot create action, id field is empty.", false},
        CMessageCase{"<FUNCTION_INVOKE_ACTION id='go' arg_url='x'/>", IMessageLog::kError,
                     "Cannot create action, 'function' field is empty.", false},
        CMessageCase{"<FUNCTION_INVOKE_ACTION id='go' function='openurl' arg_url='x'/>", IMessageLog::kError,
                     "openurl: unkown function", false},
        CMessageCase{"<FUNCTION_INVOKE_ACTION id='go' function='OpenUrl'/>", IMessageLog::kError,
                     "Cannot create action, 'arg_url' field is empty.", false},
        CMessageCase{"<PARAM id='e' type='enumeration' max='4' enum_values='a;b'/>", IMessageLog::kWarning,
                     "the number of values in the enumeration list is different from specified min/max range", true},
        CMessageCase{"<PARAM_LINK from='a'/>", IMessageLog::kError, "@: invalid link, missing to attribute.", false},
        CMessageCase{"<CURVE_MULTI_LINK to='a'/>", IMessageLog::kError, "@: invalid link, missing from attribute.",
                     false},
        CMessageCase{"<PARAM_CONNECTION id1='a'/>", IMessageLog::kError,
                     "@: invalid connection, missing id2 attribute.", false},
        CMessageCase{"<PARAM id='a'/><PARAM id='b'/><PARAM_LINK from='a' to='b' formula='x+'/>", IMessageLog::kError,
                     "Cannot create curve for link, invalid formula.", false},
        CMessageCase{"<PARAM id='a'/><STRING id='s'/><PARAM_TO_STRING_LINK from='a' to='s' value_format='%'/>",
                     IMessageLog::kWarning, "@, '%' : Invalid value format. Using default.", true},
        CMessageCase{"<PERSISTENT_PARAMS param_ids='ghost'/>", IMessageLog::kWarning,
                     "ghost: cannot make object persistent (already persistent or unknown object).", true},
        CMessageCase{"<PARAM id='a'/><EXPOSED_OBJECTS object_ids='a;a'/>", IMessageLog::kWarning,
                     "a: cannot expose object (already exposed or unknown object).", true},
        CMessageCase{"<PARAM id='a'/><PARAM_LINK from='a' to='nothing'/>", IMessageLog::kError,
                     "nothing: Unknown identifier (object does not exist).", false},
        CMessageCase{"<PARAM id='a'/><FORMULA_PARAM id='f' formula='a'/><PARAM_LINK from='a' to='f'/>",
                     IMessageLog::kError, "f: Unknown parameter identifier (wrong object type).", false},
        CMessageCase{"<PARAM id='a'/><PARAM id='a'/>", IMessageLog::kError,
                     "'a' : this object identifier already exists, use another identifier.", false}));

TEST(SkinModelMessages, ALinkWithoutAnEndIsReportedInBothPasses)
{
    CModelDocument doc;
    doc.Write("<PARAM_LINK to='a'/>");
    EXPECT_FALSE(doc.Load(true));
    const std::string message = std::string(doc.GetPath()) + ": invalid link, missing from attribute.";
    const auto errors = doc.Messages(IMessageLog::kError);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), message), 2);
}

TEST(SkinModelMessages, ADuplicateStringIsReportedButTheElementSucceeds)
{
    CModelDocument doc;
    doc.Write("<STRING id='s'/><STRING id='s'/>");
    EXPECT_TRUE(doc.Load(false));
    EXPECT_EQ(doc.Messages(IMessageLog::kError).size(), 1u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
