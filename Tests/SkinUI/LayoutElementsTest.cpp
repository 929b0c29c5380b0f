// The layout elements: group types, margins, fixed and relative sizes, alignment and position,
// tables and their rows, the orphan cell of a table without a row, and the published properties.
#include "GUI/LayoutOptions.h"
#include "GUI/LayoutTable.h"
#include "SkinUI/SkinElementsTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Zephal::SkinEngine::Testing {
namespace {

using H = CSkinUIElementsHandler;

// The handler's current group as a group cell. The reference cast throws std::bad_cast when the
// open element made no group, which fails the test.
Layout::CGroupLayoutCell& OpenedGroup(CHandlerBench& bench)
{
    return dynamic_cast<Layout::CGroupLayoutCell&>(*bench.handler.GetCurrentGroup());
}

TEST(LayoutElements, CellLayoutTypeIsRowOnlyForTheExactKeyword)
{
    // Only the exact lower-case row and layer_stack change the type. column, unknown text, the
    // capitalised ROW and an absent attribute all give a vertical group.
    const struct
    {
        const char* value;
        int type;
    } cases[] = {{"row", Layout::kHorizontal}, {"layer_stack", Layout::kStack}, {"column", Layout::kVertical},
                 {"other", Layout::kVertical}, {"ROW", Layout::kVertical},      {nullptr, Layout::kVertical}};
    for (const auto& c : cases) {
        // A fresh bench per case, so no earlier cell is still open.
        CHandlerBench bench;
        const auto attributes = c.value != nullptr ? Attributes({{"layout_type", c.value}}) : Attributes({});
        EXPECT_TRUE(bench.handler.OnCellElement(attributes));
        EXPECT_EQ(OpenedGroup(bench).GetLayoutType(), c.type) << (c.value != nullptr ? c.value : "absent");
        // Closing the cell must bring both the cell depth and the text style depth back to zero.
        bench.handler.OnCellElementEnd();
        EXPECT_EQ(bench.handler.GetCellDepth(), 0);
        EXPECT_EQ(bench.handler.GetTextStyleDepth(), 0);
    }
}

TEST(LayoutElements, MarginsSpacingAndFixedSizes)
{
    CHandlerBench bench;
    // margin gives the horizontal margin 4, while v_margin 0 sets the vertical one apart from it.
    ASSERT_TRUE(bench.handler.OnColumnElement(Attributes({{"margin", "4"}, {"v_margin", "0"}, {"spacing", "2"}})));
    Layout::CGroupLayoutCell& column = OpenedGroup(bench);
    EXPECT_EQ(column.GetHMargin(), 4);
    EXPECT_EQ(column.GetVMargin(), 0);
    EXPECT_EQ(column.GetSpacing(), 2);
    // The column is closed before the row opens, so the row is not placed inside it.
    bench.handler.OnColumnElementEnd();

    // A ROW with a width only: fixed 200, its height taken from its content.
    ASSERT_TRUE(bench.handler.OnRowElement(Attributes({{"width", "200"}})));
    Layout::CGroupLayoutCell& row = OpenedGroup(bench);
    // The row's only child, 10 x 30, is what gives the row its height.
    ASSERT_TRUE(bench.handler.OnCellElement(Attributes({{"width", "10"}, {"height", "30"}})));
    bench.handler.OnCellElementEnd();
    bench.handler.OnRowElementEnd();
    // The root is made active before the size is read.
    bench.root->SetActive(true);
    EXPECT_EQ(row.GetSize(), Core::C2DSize(200, 30));
}

TEST(LayoutElements, APercentageWidthIsRelativeInTheParentAndItsNumberInPixels)
{
    CHandlerBench bench;
    ASSERT_TRUE(bench.handler.OnRowElement(Attributes({{"width", "50%"}})));
    Layout::ILayoutCell* row = bench.handler.GetCurrentGroup();
    bench.handler.OnRowElementEnd();
    // The relative sizes live in the layout options the bench finds for the cell; null would mean
    // none were made.
    Layout::ILayoutOptions* options = bench.OptionsOf(row);
    ASSERT_NE(options, nullptr);
    EXPECT_FLOAT_EQ(options->GetRelativeWidth(), 0.5f);
    // -1 stands for no relative height, since only the width was given as a percentage.
    EXPECT_FLOAT_EQ(options->GetRelativeHeight(), -1.0f);
    // Without room from its parent the row keeps its own 50 pixels.
    options->SetRelativeWidth(-1.0f);
    bench.root->SetActive(true);
    EXPECT_EQ(row->GetSize().width, 50);
}

TEST(LayoutElements, AlignmentKeywordsAndPositions)
{
    // Horizontal 0, 1 and 2 are left, centre and right; vertical 0, 1 and 2 are top, centre and
    // bottom. Unknown text and absent attributes give 1.
    const struct
    {
        const char* hAlign;
        const char* vAlign;
        int h;
        int v;
    } cases[] = {{"center", "bottom", 1, 2},
                 {"other", "top", 1, 0},
                 {nullptr, nullptr, 1, 1},
                 {"left", "x", 0, 1},
                 {"right", "center", 2, 1}};
    for (const auto& c : cases) {
        CHandlerBench bench;
        // Built key by key so an absent alignment is left out of the attributes altogether.
        Containers::CNamedAttributes attributes;
        if (c.hAlign != nullptr)
            attributes.SetValue("h_align", c.hAlign);
        if (c.vAlign != nullptr)
            attributes.SetValue("v_align", c.vAlign);
        ASSERT_TRUE(bench.handler.OnCellElement(attributes));
        Layout::ILayoutOptions* options = bench.OptionsOf(bench.handler.GetCurrentGroup());
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->GetHAlign(), c.h);
        EXPECT_EQ(options->GetVAlign(), c.v);
        bench.handler.OnCellElementEnd();
    }
    // A separate bench checks h_position and flex on one cell.
    CHandlerBench bench;
    ASSERT_TRUE(bench.handler.OnCellElement(Attributes({{"h_position", "left"}, {"flex", "2"}})));
    auto* options = dynamic_cast<Layout::CLayoutOptions*>(bench.OptionsOf(bench.handler.GetCurrentGroup()));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsHPositionSet());
    // left gives position 0 and marks it set. v_position, absent, stays unset.
    EXPECT_EQ(options->GetHPosition(), 0);
    EXPECT_FALSE(options->IsVPositionSet());
    EXPECT_FLOAT_EQ(options->GetFlex(), 2.0f);
    bench.handler.OnCellElementEnd();
}

// A table's cells, one per row, each 10 x 10: their positions show the spacings and row heights.
TEST(LayoutElements, TableSpacingsAndRowHeights)
{
    CHandlerBench bench;
    // spacing 3 is the horizontal gap and v_spacing 5 the vertical one. The fixed height of 200
    // leaves room around the rows.
    ASSERT_TRUE(bench.handler.OnTableElement(Attributes({{"spacing", "3"}, {"v_spacing", "5"}, {"height", "200"}})));
    Layout::ILayoutCell* table = bench.handler.GetCurrentGroup();
    std::vector<Layout::CGroupLayoutCell*> cells;
    // Adds one 10 x 10 cell aligned to the top of its row and keeps its group for the position
    // checks.
    auto addCell = [&] {
        ASSERT_TRUE(bench.handler.OnCellElement(Attributes({{"width", "10"}, {"height", "10"}, {"v_align", "top"}})));
        cells.push_back(&OpenedGroup(bench));
        bench.handler.OnCellElementEnd();
    };
    // A percentage of the table, a fixed 30 pixels, and none, which leaves the row sized by its
    // cells. Each row gets two cells side by side.
    for (const char* height : {"25%", "30", "none"}) {
        ASSERT_TRUE(bench.handler.OnTableRowElement(Attributes({{"height", height}})));
        addCell();
        addCell();
        bench.handler.OnTableRowElementEnd();
    }
    bench.handler.OnTableElementEnd();
    // Closing the table with its rows balanced leaves no table and no cell open.
    EXPECT_EQ(bench.handler.GetTableDepth(), 0);
    EXPECT_EQ(bench.handler.GetCellDepth(), 0);
    bench.root->SetActive(true);
    ASSERT_EQ(cells.size(), 6u);
    const Core::C2DPoint origin = dynamic_cast<Layout::CLayoutCell&>(*table).GetPosition();
    EXPECT_EQ(cells[1]->GetPosition().x - cells[0]->GetPosition().x, 13);  // 10 + h spacing 3
    // 23 is two 10-pixel cells plus the 3-pixel spacing; the height is the fixed 200.
    EXPECT_EQ(table->GetSize(), Core::C2DSize(23, 200));
    // The rows (100 pixels with the spacings) sit in the middle of the table's 200.
    EXPECT_EQ(cells[0]->GetPosition().y, origin.y + 50);
    // The first row is a quarter of the table's inner height, the second 30 pixels, the third sized
    // by its cells; the cells sit at the top of their rows.
    EXPECT_EQ(cells[2]->GetPosition().y - cells[0]->GetPosition().y, 50 + 5);
    // The third row holds 10-pixel cells, so rows and spacings add up to 50 + 5 + 30 + 5 + 10 =
    // 100. That leaves 100 of the 200, split as 50 above and 50 below.
    EXPECT_EQ(cells[4]->GetPosition().y - cells[2]->GetPosition().y, 30 + 5);
}

TEST(LayoutElements, ATableRowOutsideATableIsAnErrorAndTheParseGoesOn)
{
    CSkinHost host;
    CGUISkinWindow window;
    // The TABLE_ROW comes first, with no TABLE open; the COLUMN after it lets the parse carry on.
    const std::string path = host.Write("row.xml", "<SKIN><TABLE_ROW height='10'/><COLUMN/></SKIN>");
    // The error makes the open report failure.
    EXPECT_FALSE(host.Open(window, path));
    EXPECT_NE(Report(host).find("Cannot TABLE_ROW element outside a TABLE element."), std::string::npos);
    // The refused row leaves no text style open.
    EXPECT_EQ(window.GetFactory().GetHandler().GetTextStyleDepth(), 0);
}

// A window whose skins' T_CELL elements (CELLs) are recorded.
class RecordedCellsTest : public ::testing::Test
{
protected:
    // Registers T_CELL with the CELL handlers and records each opened cell into opened.
    RecordedCellsTest() { AddRecordedElement(window, "T_CELL", &H::OnCellElement, &H::OnCellElementEnd, opened); }

    CSkinHost host;
    CGUISkinWindow window;
    std::vector<COpened> opened;
};

TEST_F(RecordedCellsTest, AnElementBeforeTheFirstTableRowIsNotShownAndFreedAtClose)
{
    // The T_CELL sits in a TABLE before any TABLE_ROW, and has a COLUMN child.
    const std::string path =
        host.Write("orphan.xml", "<SKIN><TABLE><T_CELL id='orphan' h_align='right' width='10' height='10'>"
                                 "<COLUMN width='5' height='5'/></T_CELL></TABLE>"
                                 "<PARAM_TEXT param_id='orphan.h_align'/></SKIN>");
    MakeParamTextInert(window);
    // The open's result is not checked; the report is read instead.
    host.Open(window, path);
    EXPECT_NE(Report(host).find("T_CELL: the element is not shown"), std::string::npos);
    ASSERT_EQ(opened.size(), 1u);
    // Without a row, the cell is never attached to the layout.
    EXPECT_FALSE(opened[0].cell->HasParent());
    // Although the skin names orphan.h_align, the orphan publishes nothing.
    EXPECT_EQ(Published(window, "orphan.h_align"), nullptr);
    // Closing the orphan still balances the cell depth.
    EXPECT_EQ(window.GetFactory().GetHandler().GetCellDepth(), 0);
    window.Unload();  // the leak checker sees the orphan and its child freed
}

// --- Published layout properties ------------------------------------------------------------------------

TEST_F(RecordedCellsTest, OnlyTheNamesTheSkinRefersToArePublished)
{
    // The PARAM_TEXT elements refer to exactly three of the row's properties: spacing,
    // internal_h_align and display.
    const std::string path =
        host.Write("pub.xml", "<SKIN><ROW id='main' width='100' height='40' spacing='2' display='true'>"
                              "<T_CELL width='10' height='10'/></ROW>"
                              "<PARAM_TEXT param_id='main.spacing'/><PARAM_TEXT param_id='main.internal_h_align'/>"
                              "<PARAM_TEXT param_id='main.display'/></SKIN>");
    // On failure, the number of logged messages is printed.
    ASSERT_TRUE(host.Open(window, path)) << window.GetLog().GetAllMessagesCount();
    CParameter* spacing = Published(window, "main.spacing");
    ASSERT_NE(spacing, nullptr);
    EXPECT_STREQ(spacing->GetInfo().GetName(), "Spacing");
    EXPECT_FLOAT_EQ(spacing->Get(), 2.0f);
    // The row has these properties, but the skin never refers to them, so they stay unpublished.
    EXPECT_EQ(Published(window, "main.h_margin"), nullptr);
    EXPECT_EQ(Published(window, "main.layout_type"), nullptr);

    CParameter* align = Published(window, "main.internal_h_align");
    ASSERT_NE(align, nullptr);
    EXPECT_STREQ(align->GetInfo().GetName(), "Internal H-Align");
    // The internal horizontal alignment ranges over 0 to 2, and 2 reads as right.
    EXPECT_FLOAT_EQ(align->GetInfo().GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(align->GetInfo().GetMax(), 2.0f);
    char* text = nullptr;
    // ValueToText allocates the text with new[], so the caller frees it with delete[].
    align->GetInfo().GetValueToText()->ValueToText(2.0f, &text);
    EXPECT_STREQ(text, "right");
    delete[] text;
    ASSERT_EQ(opened.size(), 1u);
    auto& child = dynamic_cast<Layout::CLayoutCell&>(*opened[0].cell);
    // The child's position under the default centring, before any change.
    const int centred = child.GetPosition().x;
    EXPECT_TRUE(child.IsActive());
    // Setting the parameter changes the row's internal alignment and moves the child at once,
    // without another activation.
    align->Set(2.0f);
    EXPECT_EQ(child.GetParent()->GetInternalHAlign(), 2);
    EXPECT_EQ(child.GetPosition().x, centred + 45);  // (100 - 10) / 2 further right

    CParameter* display = Published(window, "main.display");
    ASSERT_NE(display, nullptr);
    // Writing 0 to display hides the cell and reads back as 0.
    display->Set(0.0f);
    EXPECT_FLOAT_EQ(display->Get(), 0.0f);
    EXPECT_FALSE(child.IsDisplayed());
    window.Unload();
}

TEST_F(RecordedCellsTest, DisplayFalseHidesTheCellAndASkinNamingNothingPublishesNothing)
{
    const std::string path = host.Write("display.xml", "<SKIN><T_CELL id='main' display='false' width='4' height='4'/>"
                                                       "<PARAM_TEXT param_id='main.display'/></SKIN>");
    ASSERT_TRUE(host.Open(window, path));
    ASSERT_EQ(opened.size(), 1u);
    // display='false' in the skin clears the cell's display flag.
    EXPECT_FALSE(opened[0].cell->GetDisplay());
    CParameter* display = Published(window, "main.display");
    ASSERT_NE(display, nullptr);
    EXPECT_FLOAT_EQ(display->Get(), 0.0f);
    char* text = nullptr;
    // The value 0 reads as false; the text is freed with delete[] as before.
    display->GetInfo().GetValueToText()->ValueToText(display->Get(), &text);
    EXPECT_STREQ(text, "false");
    delete[] text;
    // Only main.display was referred to, so none of these names is published.
    for (const char* key : {"h_margin", "v_margin", "internal_v_align", "spacing", "h_align", "flex", "visible"})
        EXPECT_EQ(Published(window, (std::string("main.") + key).c_str()), nullptr) << key;
    window.Unload();
}

TEST(LayoutProperties, ATablesFailedMarginPublicationDoesNotFailIt)
{
    CHandlerBench bench;
    // Asks for t.h_margin to be exposed, then takes that name with another parameter, so the
    // table's own publication of its margin is refused.
    bench.window.GetSkinData().GetSkinModel().GetExposureRequests().Request("t.h_margin");
    // The name is taken, so the table's registration is refused.
    bench.window.GetSkinData().GetSkinModel().RegisterParam("t.h_margin", new DataModel::Objects::CCaptureParam(),
                                                            kPartObject, 1);
    // The table still opens despite the refused margin.
    EXPECT_TRUE(bench.handler.OnTableElement(Attributes({{"id", "t"}})));
    bench.handler.OnTableElementEnd();
    // A COLUMN reusing the id t is refused, unlike the table that took it first.
    EXPECT_FALSE(bench.handler.OnColumnElement(Attributes({{"id", "t"}})));
    bench.handler.OnColumnElementEnd();
}

}  // namespace
}  // namespace Zephal::SkinEngine::Testing
