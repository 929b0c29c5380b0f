/*
 * Checks the log messages that faulty documents produce. A parameterized table pairs each element
 * body with its log level, its expected text and whether Load(false) should still succeed, and
 * each case only requires that its message appear somewhere at that level. Separate tests check
 * that a link missing an end is reported by both passes of Load(true), that bad formulas are
 * reported once by the pre-parse pass with the file, the line and the element, and that a
 * duplicate string id logs an error while the load still succeeds.
 */
#include "SkinModel/support/ModelDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::IMessageLog;
using Testing::CModelDocument;

struct CMessageCase
{
    const char* body;
    // The log level to search, such as IMessageLog::kError.
    int type;
    const char* message;  // "@" stands for the document's path
    // The expected result of Load(false); warnings leave it true.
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
    // Only the first '@' is replaced, and each table message holds at most one.
    if (const size_t at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, doc.GetPath());
    const auto messages = doc.Messages(c.type);
    // The message need only be present at that level, not be the only one; on failure the whole
    // log is printed.
    EXPECT_NE(std::find(messages.begin(), messages.end(), expected), messages.end())
        << "missing: " << expected << "\nlog:\n"
        << ::testing::PrintToString(doc.AllMessages());
}

// Function names are matched by case: 'OpenUrl' is accepted, 'openurl' is not. Formula errors give
// the path, the line, the element and its id, while most other errors give the bare message.
INSTANTIATE_TEST_SUITE_P(
    Messages, SkinModelMessagesTest,
    ::testing::Values(
        CMessageCase{"<PARAM/>", IMessageLog::kError, "Cannot create parameter, id field is empty.", false},
        CMessageCase{"<FORMULA_PARAM formula='1'/>", IMessageLog::kError, "Cannot create param, id field is empty.",
                     false},
        CMessageCase{"<FORMULA_PARAM id='f' formula='1+'/>", IMessageLog::kError,
                     "@:1: FORMULA_PARAM 'f': Cannot create param, invalid formula: syntax error (the formula ends too "
                     "early) in '1+'",
                     false},
        CMessageCase{"<CURVE id=''/>", IMessageLog::kError, "Cannot create curve, id field is empty.", false},
        CMessageCase{"<FORMULA_CURVE id='f' formula='x*('/>", IMessageLog::kError,
                     "@:1: FORMULA_CURVE 'f': Cannot create curve, invalid formula: syntax error (the formula ends too "
                     "early) in 'x*('",
                     false},
        CMessageCase{"<CURVE_VALUE_PARAM id='v' curve_id='k'/><CURVE id='k'/>", IMessageLog::kError,
                     "Cannot create curve, an id field is missing.", false},
        CMessageCase{"<FORMULA_SURFACE formula='x'/>", IMessageLog::kError, "Cannot create surface, id field is empty.",
                     false},
        CMessageCase{"<FORMULA_SURFACE id='s' formula='x+*y'/>", IMessageLog::kError,
                     "@:1: FORMULA_SURFACE 's': Cannot create surface, invalid formula: syntax error at character 3 in "
                     "'x+*y'",
                     false},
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
                     "@:1: PARAM_LINK: Cannot create curve for link, invalid formula: syntax error (the formula ends "
                     "too early) in 'x+'",
                     false},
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
    // Load(true) runs both passes, and each of them reports the missing from attribute, so the
    // same message appears twice.
    EXPECT_FALSE(doc.Load(true));
    const std::string message = std::string(doc.GetPath()) + ": invalid link, missing from attribute.";
    const auto errors = doc.Messages(IMessageLog::kError);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), message), 2);
}

// A formula object whose formula does not compile fails the pre-parse pass with the same report
// as the parse pass gives it: the file, the line, the element, its id, the cause and the formula.
TEST(SkinModelMessages, AnInvalidFormulaObjectIsReportedByThePreParsePass)
{
    // 103 nested pairs of parentheses, past the limit of 100; the report quotes only the first 80
    // characters, followed by "...".
    const std::string tooDeep = "(" + std::string(101, '(') + "x" + std::string(101, ')') + ")";
    const struct
    {
        std::string body;
        std::string message;  // "@" stands for the document's path
    } cases[] = {
        {"<FORMULA_SURFACE id='s' formula='x*('/>",
         "@:2: FORMULA_SURFACE 's': Cannot create surface, invalid formula: syntax error (the formula ends too early) "
         "in 'x*('"},
        {"<FORMULA_CURVE id='c' formula='sin(x) @ 2'/>",
         "@:2: FORMULA_CURVE 'c': Cannot create curve, invalid formula: a character the formula language does not "
         "have at character 8 in 'sin(x) @ 2'"},
        {"<FORMULA_PARAM id='p' formula='a +* b'/>",
         "@:2: FORMULA_PARAM 'p': Cannot create param, invalid formula: syntax error at character 4 in 'a +* b'"},
        {"<FORMULA_PARAM id='p' formula='" + tooDeep + "'/>",
         "@:2: FORMULA_PARAM 'p': Cannot create param, invalid formula: nested too deep (more than 100 parentheses, "
         "or more than 500 operations, within each other) in '" +
             tooDeep.substr(0, 80) + "...'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 60));
        CModelDocument doc;
        doc.Write("\n" + c.body);
        EXPECT_FALSE(doc.Load(true));
        std::string expected = c.message;
        expected.replace(expected.find('@'), 1, doc.GetPath());
        // Unlike the missing link end, each formula fault is reported only once, followed by the
        // fatal line.
        EXPECT_EQ(doc.Messages(IMessageLog::kError),
                  (std::vector<std::string>{expected, "Fatal error: model parsing failed"}));
    }
}

TEST(SkinModelMessages, ADuplicateStringIsReportedButTheElementSucceeds)
{
    CModelDocument doc;
    doc.Write("<STRING id='s'/><STRING id='s'/>");
    EXPECT_TRUE(doc.Load(false));
    // A duplicate STRING logs a single error, yet the load succeeds, whereas a duplicate PARAM in
    // the table fails it.
    EXPECT_EQ(doc.Messages(IMessageLog::kError).size(), 1u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
