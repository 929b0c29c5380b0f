/*
 * Tests COLLECTION and FOREACH elements of the model document. Items are built from the element's
 * body, with $item_id$ becoming coll[0], coll[1] and so on. A count sub-parameter resizes the
 * collection, and a FOREACH follows the smallest of the collections it lists. The first count is
 * clamped to the element's bounds. A collection missing its id or its sources makes the load fail,
 * and its body is not built.
 */
#include "SkinModel/ModelInterfaces.h"
#include "SkinModel/support/ModelDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::IMessageLog;
using Testing::CModelDocument;

// Reads the live item count of the collection with this id. The lookup result is dereferenced
// directly, so the collection must exist.
int CountOf(CModelDocument& doc, const char* id)
{
    return FindConstCollection(&doc.m_Model.GetObjects(), id, true)->GetCount();
}

TEST(SkinModelCollections, ItemsAreBuiltAtTheLinkPassAndReachableFromOutside)
{
    CModelDocument doc;
    // The master link names coll[1].gain before the collection appears in the document; it still
    // resolves because items are built in the link pass.
    doc.Write("<PARAM id='master' min='0' max='10' default='7'/>"
              "<PARAM_LINK from='master' to='coll[1].gain'/>"
              "<COLLECTION id='coll' count='3'>"
              "<PARAM id='$item_id$.gain' min='0' max='10' default='1'/>"
              "<PARAM_LINK from='$item_id$.gain' to='$item_id$.copy'/>"
              "<PARAM id='$item_id$.copy' min='0' max='10'/>"
              "</COLLECTION>");
    ASSERT_TRUE(doc.Load(false)) << ::testing::PrintToString(doc.AllMessages());
    EXPECT_EQ(CountOf(doc, "coll"), 3);
    EXPECT_EQ(doc.Param("coll[0].gain")->Get(), 1.0f);
    // coll[1].gain takes 7 from master, and its copy follows through the per-item link, while
    // coll[0] keeps its default of 1.
    EXPECT_EQ(doc.Param("coll[1].gain")->Get(), 7.0f);
    EXPECT_EQ(doc.Param("coll[1].copy")->Get(), 7.0f);
    // Three items means indices 0 to 2, so index 3 does not exist.
    EXPECT_EQ(doc.Param("coll[3].gain"), nullptr);

    // Lowering coll.count removes items, and raising it again builds them anew.
    doc.Param("coll.count")->Set(1.0f);
    EXPECT_EQ(CountOf(doc, "coll"), 1);
    EXPECT_EQ(doc.Param("coll[1].gain"), nullptr);
    doc.Param("coll.count")->Set(2.0f);
    EXPECT_NE(doc.Param("coll[1].gain"), nullptr);
}

TEST(SkinModelCollections, TheReferencedOnlyPassRequestsItemPatterns)
{
    CModelDocument doc;
    doc.Write("<COLLECTION id='coll' count='2'>"
              "<PARAM id='$item_id$.gain'/><PARAM id='$item_id$.unused'/>"
              "<PARAM id='$item_id$.copy'/>"
              "<PARAM_LINK from='$item_id$.gain' to='$item_id$.copy'/>"
              "</COLLECTION>");
    // With only referenced objects built, gain is built because the item link names it, while
    // unused is not. The request is a pattern over every index, so coll[99].gain counts as
    // requested although only two items exist.
    ASSERT_TRUE(doc.Load(true)) << ::testing::PrintToString(doc.AllMessages());
    EXPECT_NE(doc.Param("coll[1].gain"), nullptr);
    EXPECT_EQ(doc.Param("coll[1].unused"), nullptr);
    EXPECT_TRUE(doc.m_Model.GetExposureRequests().IsRequested("coll[99].gain"));
}

struct CCountCase
{
    const char* attributes;
    int count;
};

class SkinModelCollectionCountTest : public ::testing::TestWithParam<CCountCase>
{
};

TEST_P(SkinModelCollectionCountTest, TheFirstCountStaysInsideItsBounds)
{
    CModelDocument doc;
    doc.Write(std::string("<COLLECTION id='c' ") + GetParam().attributes + "/>");  // no body: no items to build
    EXPECT_TRUE(doc.Load(false));
    EXPECT_EQ(CountOf(doc, "c"), GetParam().count);
}

// Traced bounds: count is raised to min_count, then lowered to max_count, then held between 0 and
// 10000. For example, 0 goes to 4 and then to 2, and -3 with min -5 stays -3 and then becomes 0.
// Text that is not a number gives 0.
INSTANTIATE_TEST_SUITE_P(Bounds, SkinModelCollectionCountTest,
                         ::testing::Values(CCountCase{"count='5' max_count='3'", 3},
                                           CCountCase{"count='0' min_count='4' max_count='2'", 2},
                                           CCountCase{"count='-3' min_count='-5'", 0}, CCountCase{"count='-3'", 0},
                                           CCountCase{"count='2' min_count='-5' max_count='-1'", 0},
                                           CCountCase{"count='99999999999'", 10000}, CCountCase{"count='x'", 0}));

TEST(SkinModelCollections, ACountSubParameterKeepsTheRangeTheElementGave)
{
    CModelDocument doc;
    doc.Write("<COLLECTION id='c' count='0' min_count='4' max_count='2'/>");
    EXPECT_TRUE(doc.Load(false));
    // The count parameter keeps the inverted range 4..2 exactly as written.
    EXPECT_EQ(doc.Param("c.count")->GetInfo().GetMin(), 4.0f);
    EXPECT_EQ(doc.Param("c.count")->GetInfo().GetMax(), 2.0f);
    // -10 goes through the same clamp: up to 4, then down to 2.
    doc.Param("c.count")->Set(-10.0f);
    EXPECT_EQ(CountOf(doc, "c"), 2);
}

TEST(SkinModelCollections, AForEachFollowsTheSmallestOfItsCollections)
{
    CModelDocument doc;
    // collection_id lists the sources separated by ';'. Each source's current item id is available
    // as $a_item_id$ and $b_item_id$.
    doc.Write("<COLLECTION id='a' count='3'/><COLLECTION id='b' count='5'/>"
              "<FOREACH id='pairs' collection_id='a;b'>"
              "<STRING id='$item_id$.label' default='$a_item_id$+$b_item_id$'/>"
              "</FOREACH>");
    ASSERT_TRUE(doc.Load(false)) << ::testing::PrintToString(doc.AllMessages());
    // Three pairs, the smaller of 3 and 5, and pairs[2] joins a[2] with b[2].
    EXPECT_EQ(CountOf(doc, "pairs"), 3);
    EXPECT_STREQ(FindString(&doc.m_Model.GetObjects(), "pairs[2].label", false)->Get(), "a[2]+b[2]");
    EXPECT_EQ(doc.ConstParam("pairs.count")->Get(), 3.0f);
    // Growing a to 7 makes b the smallest, so pairs grows to 5.
    doc.Param("a.count")->Set(7.0f);
    EXPECT_EQ(CountOf(doc, "pairs"), 5);
}

TEST(SkinModelCollections, ACollectionWithoutIdOrSourcesFailsAndItsBodyIsDropped)
{
    CModelDocument doc;
    doc.Write("<COLLECTION count='2'><PARAM id='x'/></COLLECTION><FOREACH id='f'><PARAM id='y'/></FOREACH>");
    // Each element reports its own error, then the parse fails as a whole.
    EXPECT_FALSE(doc.Load(false));
    EXPECT_EQ(doc.Messages(IMessageLog::kError),
              (std::vector<std::string>{"Cannot create collection, id field is empty.",
                                        "Cannot create \"foreach\" collection, collection_id field is empty.",
                                        "Fatal error: model parsing failed"}));
    // Neither body's PARAM is created.
    EXPECT_EQ(doc.m_Model.GetObjects().Find("x"), nullptr);
    EXPECT_EQ(doc.m_Model.GetObjects().Find("y"), nullptr);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine
