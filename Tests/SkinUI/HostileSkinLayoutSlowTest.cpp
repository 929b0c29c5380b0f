// Hostile skins that multiply what the layers above the reader handle: thousands of collection items
// closed with their window, a FOREACH inside a COLLECTION, a column of sixty thousand parameter
// texts, a load report of a million warnings. Each loads and closes in the test's ordinary time, and
// where the work can be counted, it is counted.
#include "Core/AttributeReaders.h"
#include "Core/MessageLog.h"
#include "GUI/LayoutGroup.h"
#include "SkinParser/SkinParsingReport.h"
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/support/SkinHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

using Attributes = Containers::IConstNamedAttributes;

// A 10 x 10 cell that counts how often a layout places it: a group laid out again after each item
// that leaves it places every remaining item each time.
class CCountedCell : public Layout::CGroupLayoutCell
{
public:
    CCountedCell(long& arranged, long& live)
        : CGroupLayoutCell(10, 10, 0, 0, 0, Layout::kVertical), m_Arranged(arranged), m_Live(live)
    {
        SetAutoWidth(false);
        SetAutoHeight(false);
        ++m_Live;
    }
    ~CCountedCell() override { --m_Live; }
    void Arrange(const Core::C2DPoint& point) override
    {
        ++m_Arranged;
        CGroupLayoutCell::Arrange(point);
    }

private:
    long& m_Arranged;
    long& m_Live;
};

// A window with the test root and two elements: COUNTED_CELL (a counted 10 x 10 cell) and WARN
// ("count" warnings in the window's log).
class HostileSkinLayoutTest : public ::testing::Test
{
protected:
    HostileSkinLayoutTest()
    {
        CSkinHost::InstallTestRoot(window);
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        handler.AddElement(
            "COUNTED_CELL",
            [this](CSkinUIElementsHandler& h, const Attributes& attributes) {
                h.PushTextStyle(attributes);
                return h.ApplyCellOptions(*new CCountedCell(arranged, live), attributes);
            },
            [](CSkinUIElementsHandler& h) {
                h.PopTextStyle();
                return true;
            });
        handler.AddElement(
            "WARN",
            [](CSkinUIElementsHandler& h, const Attributes& attributes) {
                const int count = Containers::GetIntAttribute(attributes, "count", 0);
                for (int i = 0; i < count; ++i)
                    h.Log(Core::IMessageLog::kWarning, ("warning " + std::to_string(i)).c_str());
                return true;
            },
            nullptr);
    }
    ~HostileSkinLayoutTest() override { window.Unload(); }

    bool Load(const std::string& body)
    {
        return host.Open(window, host.Write("skin.xml", "<SKIN>" + body + "</SKIN>")) && window.IsLoaded();
    }
    int CountOf(const char* id)
    {
        DataModel::ICollection* collection =
            FindCollection(&window.GetSkinData().GetSkinModel().GetObjects(), id, false);
        return collection != nullptr ? collection->GetCount() : -1;
    }

    CSkinHost host;
    CGUISkinWindow window;
    long arranged = 0;
    long live = 0;
};

// Closing the window closes every item; the column they stand in is laid out once after them all,
// not once per item (which placed about n * n / 2 cells: 8 million for 4,000 items).
TEST_F(HostileSkinLayoutTest, ClosingThousandsOfCollectionItemsLaysTheirGroupOutOnce)
{
    for (const int count : {2000, 4000}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(Load("<COLUMN><TEXT text='before'/><COLLECTION id='c' count='" + std::to_string(count) +
                         "'><COUNTED_CELL/><TEXT text='$item_id$'/></COLLECTION><TEXT text='after'/></COLUMN>"));
        EXPECT_EQ(CountOf("c"), count);
        arranged = 0;
        window.Unload();
        EXPECT_FALSE(window.IsLoaded());
        EXPECT_LE(arranged, count);
        const std::vector<std::string> alerts = host.TakeAlerts();
        EXPECT_TRUE(alerts.empty()) << alerts.front().substr(0, 600);
    }
}

// Setting the count back to 0 goes through the resize that was already linear: the same bound.
TEST_F(HostileSkinLayoutTest, EmptyingALargeCollectionLaysItsGroupOutOnce)
{
    ASSERT_TRUE(Load("<COLUMN><COLLECTION id='c' count='4000'><COUNTED_CELL/></COLLECTION></COLUMN>"));
    DataModel::ICollection* collection = FindCollection(&window.GetSkinData().GetSkinModel().GetObjects(), "c", false);
    ASSERT_NE(collection, nullptr);
    arranged = 0;
    collection->SetCount(0);
    EXPECT_LE(arranged, 4000);
    collection->SetCount(3);
    EXPECT_EQ(collection->GetCount(), 3);
}

// A FOREACH of 100 items in each of 100 items of a COLLECTION: 10,000 cells in one column, which load,
// follow a smaller count and close.
TEST_F(HostileSkinLayoutTest, AForEachOfAHundredOverAHundredItemsLoadsAndCloses)
{
    ASSERT_TRUE(Load("<COLUMN><COLLECTION id='src' count='100'/>"
                     "<COLLECTION id='o' count='100'><FOREACH id='$item_id$.f' collection_id='src'>"
                     "<COUNTED_CELL/></FOREACH></COLLECTION></COLUMN>"));
    EXPECT_EQ(live, 100 * 100);
    // The followed count drops: each FOREACH disconnects its 90 items before they go.
    DataModel::ICollection* source = FindCollection(&window.GetSkinData().GetSkinModel().GetObjects(), "src", false);
    ASSERT_NE(source, nullptr);
    source->SetCount(10);
    EXPECT_EQ(live, 100 * 10);
    arranged = 0;
    window.Unload();
    EXPECT_EQ(live, 0);
    EXPECT_LE(arranged, 100 * 10);
    EXPECT_TRUE(host.TakeAlerts().empty());
}

// Sixty thousand parameter texts in one column: the window builds as many as its budget of widgets
// holds, and says so once; each link invalidates its text, which is trimmed by the siblings drawn
// above it without walking all of them.
TEST_F(HostileSkinLayoutTest, AColumnOfSixtyThousandParameterTextsLoadsAndCloses)
{
    ASSERT_TRUE(Load("<MODEL><PARAM id='p' min='0' max='10' default='5'/></MODEL><COLUMN>" +
                     Repeat("<PARAM_TEXT param_id='p'/>", 60000) + "</COLUMN>"));
    DataModel::Objects::ICaptureParam* param = Published(window, "p");
    ASSERT_NE(param, nullptr);
    // Every text follows a change: ten thousand invalidations more.
    param->Set(7.0f);
    window.Unload();
    const std::vector<std::string> alerts = host.TakeAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts.front().find("the window's limit of"), std::string::npos) << alerts.front().substr(0, 600);
}

// A load that logs a million warnings shows one box of the first messages and the count of the rest.
TEST_F(HostileSkinLayoutTest, ALoadReportOfAMillionWarningsIsShortAndCountsTheRest)
{
    window.SetShowReport(true);
    window.SetShowWarnings(true);
    ASSERT_TRUE(Load("<WARN count='1000000'/><COLUMN><TEXT text='x'/></COLUMN>"));
    const std::vector<std::string> alerts = host.TakeAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    const std::string& text = alerts.front();
    EXPECT_NE(text.find("warning 0"), std::string::npos);
    const std::string rest = "(and " + std::to_string(1000000 - kMaxReportedMessages) + " more messages)";
    EXPECT_TRUE(text.ends_with(rest)) << text.substr(text.size() > 200 ? text.size() - 200 : 0);
    EXPECT_LT(text.size(), 10000u);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
