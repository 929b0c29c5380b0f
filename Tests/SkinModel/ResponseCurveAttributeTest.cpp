/*
 * Checks ReadResponseCurveAttribute, which turns the keyword stored under a given attribute name
 * into a response curve number, and the links and connections that read their curve the same way.
 * Matching is exact and case-sensitive. Any other text, an absent attribute or a null name gives
 * the linear value 6.
 */
#include "SkinModel/ResponseCurveAttribute.h"
#include "Core/NamedAttributes.h"
#include "SkinModel/support/ModelDocument.h"

#include <gtest/gtest.h>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

struct CKeywordCase
{
    const char* text;  // null: the attribute is absent
    int expected;
};

class ResponseCurveAttribute : public testing::TestWithParam<CKeywordCase>
{
};

TEST_P(ResponseCurveAttribute, ReadsTheKeywordOfTheNamedAttribute)
{
    Containers::CNamedAttributes attributes;
    if (GetParam().text != nullptr)
        attributes.SetValue("x_response_curve", GetParam().text);
    attributes.SetValue("response_curve", "exp3");  // another axis' attribute: never read here
    EXPECT_EQ(ReadResponseCurveAttribute(attributes, "x_response_curve"), GetParam().expected);
}

// Only these ten exact spellings select a curve. The cases after them are near misses by case,
// whitespace, suffix or digits.
const CKeywordCase kKeywordCases[] = {
    {"log3", 0},
    {"log2", 1},
    {"log1", 2},
    {"square_root", 4},
    {"log", 5},
    {"exp", 7},
    {"square", 8},
    {"exp1", 10},
    {"exp2", 11},
    {"exp3", 12},
    // Everything else is linear, the two other linear types included.
    {nullptr, 6},
    {"linear", 6},
    {"", 6},
    {"Log", 6},
    {"SQUARE", 6},
    {"log ", 6},
    {" log", 6},
    {"log3x", 6},
    {"log0", 6},
    {"exp0", 6},
    {"3", 6},
    {"9", 6},
    {"square root", 6},
};

INSTANTIATE_TEST_SUITE_P(Keywords, ResponseCurveAttribute, testing::ValuesIn(kKeywordCases));

TEST(ResponseCurveAttributeName, ANullOrAbsentNameIsLinear)
{
    Containers::CNamedAttributes attributes;
    attributes.SetValue("response_curve", "square");
    // A null name gives linear even though response_curve is set on the element.
    EXPECT_EQ(ReadResponseCurveAttribute(attributes, nullptr), DataModel::kResponseCurveLinear);
    EXPECT_EQ(ReadResponseCurveAttribute(attributes, "y_response_curve"), DataModel::kResponseCurveLinear);
    // The same attribute read under its own name gives 8, the square curve.
    EXPECT_EQ(ReadResponseCurveAttribute(attributes, "response_curve"), 8);
}

// The MODEL links read their "response_curve" through the same table.
TEST(ResponseCurveAttributeName, LinksAndConnectionsBendTheirValuesByIt)
{
    Testing::CModelDocument doc;
    doc.Write("<PARAM id='a' min='0' max='1' default='0.5'/>"
              "<PARAM id='squared' min='0' max='1'/><PARAM id='capital' min='0' max='1'/>"
              "<PARAM id='connected' min='0' max='1'/>"
              "<PARAM_LINK from='a' to='squared' response_curve='square'/>"
              "<PARAM_LINK from='a' to='capital' response_curve='Square'/>"
              "<PARAM_CONNECTION id1='a' id2='connected' response_curve='square'/>");
    ASSERT_TRUE(doc.Load(false)) << testing::PrintToString(doc.AllMessages());
    // With a = 0.5 on a 0..1 range, square gives 0.5^2 = 0.25. 'Square' is not a keyword, so
    // capital receives 0.5 unchanged.
    EXPECT_FLOAT_EQ(doc.Param("squared")->Get(), 0.25f);
    EXPECT_FLOAT_EQ(doc.Param("capital")->Get(), 0.5f);
    EXPECT_FLOAT_EQ(doc.Param("connected")->Get(), 0.25f);
    doc.Param("a")->Set(0.8f);
    // 0.8^2 = 0.64, through both the link and the connection.
    EXPECT_FLOAT_EQ(doc.Param("squared")->Get(), 0.64f);
    EXPECT_FLOAT_EQ(doc.Param("capital")->Get(), 0.8f);
    EXPECT_FLOAT_EQ(doc.Param("connected")->Get(), 0.64f);
    doc.Param("connected")->Set(0.09f);  // back through the inverse, the square root
    // sqrt(0.09) = 0.3 is written back to a.
    EXPECT_FLOAT_EQ(doc.Param("a")->Get(), 0.3f);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
