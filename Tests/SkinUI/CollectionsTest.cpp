// COLLECTION and FOREACH in a skin: items built in place and in order, at load and when a count
// changes, their deferred opening, their 3-D objects, their lookups and a broken skin after them.
#include "Core/AttributeReaders.h"
#include "GUI/LayoutGroup.h"
#include "SkinParser/SkinCollection.h"
#include "SkinUI/SkinCollections.h"
#include "SkinUI/SkinElementsTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Attributes = Containers::IConstNamedAttributes;

// A 10 x 10 cell that leaves the fixture's record of live cells when it is deleted.
class CNamedCell : public Layout::CGroupLayoutCell
{
public:
    CNamedCell(std::string name, std::map<std::string, CNamedCell*>& live)
        : CGroupLayoutCell(10, 10, 0, 0, 0, Layout::kVertical), m_Name(std::move(name)), m_Live(live)
    {
        SetAutoWidth(false);
        SetAutoHeight(false);
        m_Live[m_Name] = this;
    }
    ~CNamedCell() override { m_Live.erase(m_Name); }

private:
    std::string m_Name;
    std::map<std::string, CNamedCell*>& m_Live;
};

// Sets a collection's count from the link pass, after the collections got their own counts.
class CSetCountLater : public Core::TIReturnCommand<bool>
{
public:
    CSetCountLater(ISkinDynamicObjectsDictionary* objects, std::string id, int count)
        : m_Objects(objects), m_Id(std::move(id)), m_Count(count)
    {
    }
    bool Execute() override
    {
        DataModel::ICollection* collection = FindCollection(m_Objects, m_Id.c_str(), false);
        if (collection != nullptr)
            collection->SetCount(m_Count);
        return collection != nullptr;
    }

private:
    ISkinDynamicObjectsDictionary* m_Objects;
    std::string m_Id;
    int m_Count;
};

// A window with the test root and elements that record what items build:
// CELL_N (name): a named 10 x 10 cell; NATIVE (name): a probe native widget; SET_COUNT (collection,
// count): sets a count in the link pass.
class CollectionsTest : public ::testing::Test
{
protected:
    CollectionsTest()
    {
        CSkinHost::InstallTestRoot(window);
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        handler.AddElement(
            "CELL_N",
            [this](CSkinUIElementsHandler& h, const Attributes& attributes) {
                h.PushTextStyle(attributes);
                return h.ApplyCellOptions(*new CNamedCell(attributes.GetValue("name"), cells), attributes);
            },
            [](CSkinUIElementsHandler& h) {
                h.PopTextStyle();
                return true;
            });
        handler.AddElement(
            "NATIVE",
            [this](CSkinUIElementsHandler& h, const Attributes& attributes) {
                h.PushTextStyle(attributes);
                auto* widget = new CProbeWidget(attributes.GetValue("name"), journal);
                widget->SetSize({10, 10});
                h.GetSkinUI()->AddNativeWidget(widget);
                h.RequestOpenWidget(widget);
                h.PushWidget(widget, nullptr);
                return true;
            },
            [](CSkinUIElementsHandler& h) { return h.OnWidgetElementEnd(); });
        handler.AddElement(
            "SET_COUNT",
            [](CSkinUIElementsHandler& h, const Attributes& attributes) {
                h.GetModelFactory().GetConnectQueue().Append(
                    new CSetCountLater(h.GetModelFactory().GetLookupDictionary(), attributes.GetValue("collection"),
                                       Containers::GetIntAttribute(attributes, "count", 0)));
                return true;
            },
            nullptr);
    }
    ~CollectionsTest() override { window.Unload(); }

    bool Load(const std::string& body)
    {
        return host.Open(window, host.Write("skin.xml", "<SKIN>" + body + "</SKIN>"));
    }
    void SetCount(const char* id, int count)
    {
        DataModel::ICollection* collection = FindCollection(&Objects(), id, false);
        ASSERT_NE(collection, nullptr) << id;
        collection->SetCount(count);
    }
    ISkinDynamicObjectsDictionary& Objects() { return window.GetSkinData().GetSkinModel().GetObjects(); }
    // The names of the cells placed in a group, left to right.
    std::vector<std::string> Placed()
    {
        std::vector<std::pair<int, std::string>> placed;
        for (const auto& [name, cell] : cells)
            if (cell->HasParent())
                placed.emplace_back(cell->GetPosition().x, name);
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> names;
        for (const auto& entry : placed)
            names.push_back(entry.second);
        return names;
    }
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> opened;
        for (const std::string& entry : journal)
            if (entry.rfind("open ", 0) == 0)
                opened.push_back(entry.substr(5));
        return opened;
    }

    CSkinHost host;
    CGUISkinWindow window;
    std::map<std::string, CNamedCell*> cells;
    std::vector<std::string> journal;
};

using Names = std::vector<std::string>;

// --- Placement ------------------------------------------------------------------------------------------

TEST_F(CollectionsTest, ItemsStandWhereTheElementStandsInIndexOrderAtLoadAndAtRunTime)
{
    ASSERT_TRUE(Load("<ROW spacing='0'><CELL_N name='before'/>"
                     "<COLLECTION id='c' count='0'><CELL_N name='$item_id$'/></COLLECTION>"
                     "<CELL_N name='after'/></ROW>"));
    EXPECT_EQ(Placed(), (Names{"before", "after"}));
    const struct
    {
        int count;
        Names placed;
    } steps[] = {
        {3, {"before", "c[0]", "c[1]", "c[2]", "after"}},
        {5, {"before", "c[0]", "c[1]", "c[2]", "c[3]", "c[4]", "after"}},
        {1, {"before", "c[0]", "after"}},
        {0, {"before", "after"}},
        {2, {"before", "c[0]", "c[1]", "after"}},
    };
    for (const auto& step : steps) {
        SetCount("c", step.count);
        EXPECT_EQ(Placed(), step.placed) << step.count;
    }
    // Removed items' cells are gone, not merely hidden.
    EXPECT_EQ(cells.count("c[4]"), 0u);
}

TEST_F(CollectionsTest, ItemsBuiltAtLoadComeBeforeTheElementsAfterTheCollection)
{
    ASSERT_TRUE(Load("<ROW spacing='0'><COLLECTION id='c' count='3'><CELL_N name='$item_id$'/></COLLECTION>"
                     "<CELL_N name='after'/></ROW>"));
    EXPECT_EQ(Placed(), (Names{"c[0]", "c[1]", "c[2]", "after"}));
}

// Both collections get their counts in the link pass, the first one first: each still keeps to
// where it stands in the document, at load and when the first one grows later.
TEST_F(CollectionsTest, AdjacentCollectionsKeepTheirOrder)
{
    ASSERT_TRUE(Load("<ROW spacing='0'><COLLECTION id='a' count='2'><CELL_N name='$item_id$'/></COLLECTION>"
                     "<COLLECTION id='b' count='2'><CELL_N name='$item_id$'/></COLLECTION></ROW>"));
    EXPECT_EQ(Placed(), (Names{"a[0]", "a[1]", "b[0]", "b[1]"}));
    SetCount("a", 3);
    EXPECT_EQ(Placed(), (Names{"a[0]", "a[1]", "a[2]", "b[0]", "b[1]"}));
}

TEST_F(CollectionsTest, ForEachFollowsItsCollection)
{
    ASSERT_TRUE(Load("<ROW spacing='0'><COLLECTION id='c' count='2'/>"
                     "<FOREACH id='f' collection_id='c'><CELL_N name='$c_item_id$'/></FOREACH></ROW>"));
    EXPECT_EQ(Placed(), (Names{"c[0]", "c[1]"}));
    SetCount("c", 3);
    EXPECT_EQ(Placed(), (Names{"c[0]", "c[1]", "c[2]"}));
    SetCount("c", 1);
    EXPECT_EQ(Placed(), (Names{"c[0]"}));
}

TEST_F(CollectionsTest, ACollectionInsideModelBuildsItsWidgetsToo)
{
    ASSERT_TRUE(Load("<MODEL><COLLECTION id='m' count='2'><PARAM id='$item_id$.gain'/><CELL_N name='$item_id$'/>"
                     "<PARAM_TEXT param_id='$item_id$.gain'/>"
                     "</COLLECTION></MODEL>"));
    EXPECT_EQ(Placed(), (Names{"m[0]", "m[1]"}));
    EXPECT_NE(FindParameter(&Objects(), "m[1].gain", false), nullptr);
}

// The inner items look their collection up, and register their objects, in the window's model,
// also when they are built after the outer item was.
TEST_F(CollectionsTest, AForEachInsideAnItemHangsItsItemsUnderTheWindowsSkinUI)
{
    ASSERT_TRUE(Load("<COLLECTION id='src' count='0'/>"
                     "<COLLECTION id='o' count='1'><FOREACH id='$item_id$.f' collection_id='src' item_name='fi'>"
                     "<PARAM id='$fi$.p'/><PARAM_TEXT param_id='$fi$.p'/></FOREACH></COLLECTION>"));
    EXPECT_EQ(FindParameter(&Objects(), "o[0].f[0].p", false), nullptr);
    SetCount("src", 2);
    EXPECT_NE(FindParameter(&Objects(), "o[0].f[0].p", false), nullptr);
    EXPECT_NE(FindParameter(&Objects(), "o[0].f[1].p", false), nullptr);
    SetCount("src", 1);
    EXPECT_EQ(FindParameter(&Objects(), "o[0].f[1].p", false), nullptr);
    SetCount("o", 0);
    EXPECT_EQ(FindParameter(&Objects(), "o[0].f[0].p", false), nullptr);
}

// A refused element's body reaches no collection: its factory is deleted at once, not recorded.
TEST_F(CollectionsTest, ARefusedCollectionElementKeepsNoFactory)
{
    CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
    const struct
    {
        bool forEach;
        Containers::CNamedAttributes attributes;
    } cases[] = {{false, Testing::Attributes({{"count", "2"}})}, {true, Testing::Attributes({{"id", "f"}})}};
    for (const auto& c : cases) {
        EXPECT_FALSE(c.forEach ? handler.OnForEachElement(c.attributes) : handler.OnCollectionElement(c.attributes));
        EXPECT_TRUE(c.forEach ? handler.OnForEachElementEnd() : handler.OnCollectionElementEnd());
        EXPECT_TRUE(handler.TakeItemFactories().empty()) << c.forEach;
    }
    // A close without an open records nothing either.
    EXPECT_TRUE(handler.OnCollectionElementEnd());
    EXPECT_TRUE(handler.TakeItemFactories().empty());
}

// --- Deferred opening -------------------------------------------------------------------------------------

TEST_F(CollectionsTest, ItemsBuiltAtLoadOpenInTheEnclosingBuildAfterTheDocumentsOwn)
{
    ASSERT_TRUE(Load("<NATIVE name='first'/><COLLECTION id='c' count='2'><NATIVE name='$item_id$'/></COLLECTION>"
                     "<NATIVE name='last'/>"));
    EXPECT_EQ(Opened(), (Names{"first", "last", "c[0]", "c[1]"}));
    EXPECT_EQ(window.GetFactory().GetHandler().GetOpenCommandCount(), 0);
    // An item added later opens at once, through its own build.
    SetCount("c", 3);
    EXPECT_EQ(Opened().back(), "c[2]");
}

TEST_F(CollectionsTest, AnItemDestroyedBeforeTheEnclosingBuildLeavesNoOpenCommand)
{
    ASSERT_TRUE(Load("<COLLECTION id='c' count='3'><NATIVE name='$item_id$'><NATIVE name='$item_id$.inner'/>"
                     "</NATIVE></COLLECTION><SET_COUNT collection='c' count='1'/><NATIVE name='last'/>"));
    EXPECT_EQ(Opened(), (Names{"last", "c[0]", "c[0].inner"}));
}

// --- 3-D objects ------------------------------------------------------------------------------------------

// The 3-D objects of removed items leave the scene before their models go: the view draws the rest
// after each change (ASan sees no freed placeholder read), and nothing leaks.
TEST_F(CollectionsTest, ThreeDItemsComeAndGoInTheirScene)
{
    ASSERT_TRUE(Load("<VIEW_3D width='40' height='40'><GRID_3D/>"
                     "<COLLECTION id='c' count='3'><XY_CURVES_3D><GRID_3D/></XY_CURVES_3D>"
                     "<COLOR_SURFACE_3D/></COLLECTION></VIEW_3D>"))
        << Report(host);
    host.desktop->Display();
    for (const int count : {5, 1, 0, 2}) {
        SetCount("c", count);
        host.desktop->Display();
    }
    window.Unload();
    host.desktop->Display();
}

// --- Lookups, limits and broken skins ---------------------------------------------------------------------

TEST_F(CollectionsTest, AnUnknownIdInAnItemBuiltAtLoadFailsTheLoadWithTheLookupMessage)
{
    EXPECT_FALSE(Load("<COLLECTION id='c' count='1'><MODEL><PARAM_LINK from='nowhere' to='$item_id$.p'/>"
                      "<PARAM id='$item_id$.p'/></MODEL></COLLECTION>"));
    EXPECT_NE(Report(host).find("nowhere"), std::string::npos);
}

// A parse that stops inside a collection element leaves the handler no factory of the collections
// the failed skin made; the next skin's collections build normally.
TEST_F(CollectionsTest, ASkinBrokenInsideACollectionLeavesNothingStaleForTheNextSkin)
{
    EXPECT_FALSE(Load("<COLLECTION id='a' count='1'><CELL_N name='$item_id$'/></COLLECTION>"
                      "<COLLECTION id='b' count='2'><ROW><CELL_N name='x'>"));
    EXPECT_TRUE(window.GetFactory().GetHandler().TakeItemFactories().empty());
    window.DestroyNativeView();
    ASSERT_TRUE(Load("<ROW spacing='0'><COLLECTION id='c' count='2'><CELL_N name='$item_id$'/></COLLECTION></ROW>"));
    EXPECT_EQ(Placed(), (Names{"c[0]", "c[1]"}));
    SetCount("c", 1);
    EXPECT_EQ(Placed(), (Names{"c[0]"}));
}

std::string Nested(int depth)
{
    // Each level names its item variable apart, so that every level's collection has an id of its own.
    std::string skin = "<COLLECTION id='n' count='1' item_name='v0'>";
    for (int i = 1; i < depth; ++i)
        skin += "<COLLECTION id='$v" + std::to_string(i - 1) + "$.n' count='1' item_name='v" + std::to_string(i) + "'>";
    skin += "<CELL_N name='deepest'/>";
    for (int i = 0; i < depth; ++i)
        skin += "</COLLECTION>";
    return skin;
}

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

TEST_F(CollectionsTest, HostileCollectionsReportClearlyInBoundedTimeAndTheNextSkinLoads)
{
    const struct
    {
        const char* name;
        std::string skin;
        bool loads;
        const char* reported;  // a part of what the report shows
    } cases[] = {
        {"count 10^9", "<COLLECTION id='c' count='1000000000'/>", true, "\"count\" = \"1000000000\" is out of range"},
        {"foreach on itself", "<FOREACH id='f' collection_id='f'><CELL_N name='f'/></FOREACH>", true, nullptr},
        {"foreach on a missing collection", "<FOREACH id='f' collection_id='missing'><CELL_N name='f'/></FOREACH>",
         false, "missing"},
        {"nested 50 deep", Nested(50), true, nullptr},
    };
    const std::string good =
        host.Write("good.xml", "<SKIN><COLLECTION id='g' count='2'><CELL_N name='$item_id$'/></COLLECTION></SKIN>");
    for (const auto& c : cases) {
        const double start = ProcessCpuSeconds();
        EXPECT_EQ(Load(c.skin), c.loads) << c.name;
        EXPECT_LT(ProcessCpuSeconds() - start, 60.0) << c.name;
        const std::string report = Report(host);
        if (c.reported != nullptr) {
            EXPECT_NE(report.find(c.reported), std::string::npos) << c.name << ": " << report;
        }
        EXPECT_EQ(window.GetFactory().GetHandler().GetCellDepth(), 0) << c.name;
        EXPECT_EQ(window.GetFactory().GetHandler().GetOpenCommandCount(), 0) << c.name;
        window.DestroyNativeView();
        EXPECT_TRUE(host.Open(window, good)) << c.name;
        EXPECT_EQ(cells.count("g[1]"), 1u) << c.name;
        window.DestroyNativeView();
    }
}

TEST_F(CollectionsTest, AHugeCountBuildsTheCollectionsLimitOfItems)
{
    ASSERT_TRUE(Load("<COLLECTION id='c' count='1000000000'/>"));
    DataModel::ICollection* collection = FindCollection(&Objects(), "c", false);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->GetCount(), CSkinCollectionBase::kMaxItemCount);
}

TEST_F(CollectionsTest, CollectionsNestedFiftyDeepBuildTheDeepestItem)
{
    ASSERT_TRUE(Load(Nested(50))) << Report(host);
    EXPECT_EQ(cells.count("deepest"), 1u);
}

// --- Items built one after the other ------------------------------------------------------------------

// The items of a collection share one parser and one handler; each item still starts as a new one
// would: a variable an item's body sets is not there for the next item's body.
TEST_F(CollectionsTest, EachItemStartsWithNothingThePreviousItemLeft)
{
    ASSERT_TRUE(Load("<ROW spacing='0'><COLLECTION id='c' count='0'>"
                     "<CELL_N name='$item_id$ sees $seen$'/><VARIABLE id='seen' value='$item_id$'/>"
                     "</COLLECTION></ROW>"))
        << Report(host);
    SetCount("c", 3);
    const Names placed = Placed();
    ASSERT_EQ(placed.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(placed[static_cast<size_t>(i)].find("sees c["), std::string::npos) << placed[static_cast<size_t>(i)];
}

// An item whose build changes its own collection's count builds the new items inside its own build:
// they replay through a parser of their own, and every item stands in index order.
TEST_F(CollectionsTest, AnItemThatRaisesItsOwnCollectionWhileBuildingLeavesEveryItemInOrder)
{
    ASSERT_TRUE(Load("<ROW spacing='0'><COLLECTION id='c' count='0'>"
                     "<CELL_N name='$item_id$'/><SET_COUNT collection='c' count='3'/>"
                     "</COLLECTION></ROW>"))
        << Report(host);
    SetCount("c", 1);
    EXPECT_EQ(Placed(), (Names{"c[0]", "c[1]", "c[2]"}));
    SetCount("c", 0);
    EXPECT_EQ(Placed(), Names{});
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
