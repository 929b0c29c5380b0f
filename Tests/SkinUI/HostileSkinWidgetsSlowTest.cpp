// A window's budget of widgets: skins that build more widgets than a window may hold, written out,
// nested or in collection items, load what fits with one warning and leave out the rest.
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/SkinElementsTesting.h"
#include "SkinUI/SkinLoadBudget.h"
#include "SkinUI/support/SkinHost.h"

#include <gtest/gtest.h>

#include <string>

namespace Zephal::SkinEngine::Testing {
namespace {
namespace ZEPHAL_UNITY_ID {

// Every element that builds something asks the window's budget of widgets first: past it the
// element is left out with all it holds (here a collection that is then never made), the window
// shows what fits, one warning says so, and collection items give their widgets back when they go.
TEST(HostileSkinWidgets, TheWindowsWidgetsStayWithinItsBudget)
{
    constexpr int kLimit = CSkinLoadBudget::kMaxWidgets;
    const std::string report = "the window's limit of " + std::to_string(kLimit) + " widgets";
    const std::string late = "<IMAGE image='plain.png'><COLLECTION id='late' count='3'><TEXT value='x'/></COLLECTION>"
                             "<REPEAT count='1000'><TEXT value='x'/></REPEAT></IMAGE>";
    const struct
    {
        const char* name;
        std::string body;
        int widgets;     // counted once loaded
        bool lateBuilt;  // the collection inside the last image was made
        int laterCount;  // after the collection 'c', if any, is set to 10 items
    } cases[] = {
        {"a column that fits", "<COLUMN>" + Repeat("<TEXT value='x'/>", 100) + late + "</COLUMN>",
         1 + 100 + 1 + 3 + 1000, true, -1},
        {"a flat column past the limit", "<COLUMN>" + Repeat("<TEXT value='x'/>", kLimit + 10) + late + "</COLUMN>",
         kLimit, false, -1},
        {"a row of nested groups past the limit",
         "<ROW>" + Repeat("<COLUMN><ROW><TEXT value='x'/></ROW></COLUMN>", kLimit / 3 + 10) + late + "</ROW>", kLimit,
         false, -1},
        {"collection items of three widgets",
         "<COLUMN><COLLECTION id='c' count='3000'><ROW><TEXT value='$item_id$'/><IMAGE image='plain.png'/></ROW>"
         "</COLLECTION></COLUMN>",
         1 + 3000 * 3, false, 1 + 10 * 3},
        {"collection items past the limit",
         "<COLUMN><COLLECTION id='c' count='9000'><ROW><TEXT value='$item_id$'/><IMAGE image='plain.png'/></ROW>"
         "</COLLECTION></COLUMN>",
         kLimit, false, 1 + 10 * 3},
    };
    CSkinHost host;
    CopyFixtures(host);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = host.Write("widgets.xml", "<SKIN>" + c.body + "</SKIN>");
        CGUISkinWindow window;
        EXPECT_TRUE(host.Open(window, path));
        host.desktop->Display();
        const CSkinLoadBudget& budget = window.GetSkinData().GetLoadBudget();
        EXPECT_EQ(budget.GetWidgetCount(), c.widgets);
        const std::string text = Report(host);
        const size_t found = text.find(report);
        EXPECT_EQ(found != std::string::npos, c.widgets == kLimit) << text.substr(0, 600);
        if (found != std::string::npos) {
            EXPECT_EQ(text.find(report, found + 1), std::string::npos) << "reported once";
        }
        ISkinDynamicObjectsDictionary* objects = &window.GetSkinData().GetSkinModel().GetObjects();
        EXPECT_EQ(FindCollection(objects, "late", false) != nullptr, c.lateBuilt);
        CSkinUIElementsHandler& handler = window.GetFactory().GetHandler();
        EXPECT_EQ(handler.GetWidgetDepth(), 0);
        EXPECT_EQ(handler.GetCellDepth(), 0);
        EXPECT_EQ(handler.GetTextStyleDepth(), 0);
        if (c.laterCount >= 0) {
            DataModel::ICollection* collection = FindCollection(objects, "c", false);
            ASSERT_NE(collection, nullptr);
            collection->SetCount(10);
            EXPECT_EQ(budget.GetWidgetCount(), c.laterCount);
        }
        window.Unload();
    }
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::SkinEngine::Testing
