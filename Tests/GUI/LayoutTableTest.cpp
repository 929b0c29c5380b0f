/*
 * Checks the table layout. Rows share columns, and each column is as wide as its widest cell. A
 * row's height comes from its cells, from a pixel height, or from a relative share that counts 0
 * toward the content. The fixture's table has horizontal margin 2, vertical margin 3, column
 * spacing 4 and row spacing 5, as the expected sums show. AddRow fills a new row with 10-tall
 * top-left probes and records them in cells[row][column] for Cell. Other tests cover the current
 * row, the insertion point, ownership on removal and destruction, and relayout when an active
 * table's options change.
 */
#include "GUI/LayoutTable.h"
#include "support/LayoutProbes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Zephal::Layout {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using namespace Testing;

// A relative height of -1 and a pixel height of -1 leave the row sized by its cells.
const CTableLayoutCell::CRowOptions kSizedByCells{-1.0f, -1};

CLayoutOptions TopLeft()
{
    // Top-left alignment puts each probe exactly at its column and row start, so the expected
    // positions are plain sums.
    return MakeOptions([](CLayoutOptions& o) {
        o.SetHAlign(0);
        o.SetVAlign(0);
    });
}

class CTableFixture : public testing::Test
{
protected:
    // Adds a row of probe cells of the given widths, all 10 tall and aligned top-left.
    ITableLayoutRow* AddRow(const std::vector<int>& widths, const CTableLayoutCell::CRowOptions& row = kSizedByCells)
    {
        // The new row becomes current, so the cells added next land in it. It goes after the
        // previous current row, or first when there is none (see
        // WithoutACurrentRowNothingIsAddedUntilTheNextRow).
        ITableLayoutRow* added = table.AddRow(row);
        cells.emplace_back();
        for (int width : widths) {
            cells.back().push_back(new CProbeCell(width, 10));
            table.AddCell(cells.back().back(), TopLeft(), true);
        }
        return added;
    }
    CProbeCell& Cell(std::size_t row, std::size_t column) { return *cells[row][column]; }

    // Margins 2 and 3, column spacing 4, row spacing 5.
    CCountingTable table{0, 0, 2, 3, 4, 5};
    std::vector<std::vector<CProbeCell*>> cells;
};

TEST_F(CTableFixture, ATableOfEmptyRowsKeepsItsContentAndPlacesNothing)
{
    table.AddRow(kSizedByCells);
    table.AddRow(kSizedByCells);
    table.SetActive(true);
    EXPECT_EQ(table.GetContentSize(), C2DSize(0, 0));
    EXPECT_EQ(table.GetSize(), C2DSize(0, 0));

    auto* cell = new CProbeCell(20, 10);
    table.AddCell(cell, TopLeft(), true);
    const C2DSize filled = table.GetSize();
    // The cell joins the current row, the second one. The first row stays 0 tall but still costs a
    // row spacing of 5.
    ASSERT_EQ(filled, C2DSize(2 + 20 + 2, 3 + 0 + 5 + 10 + 3));
    table.RemoveCell(cell, true);  // no column left: the content stays as it was
    EXPECT_EQ(table.GetContentSize(), filled);
}

TEST_F(CTableFixture, ColumnsAreSharedByAllRows)
{
    AddRow({10, 20, 30});
    AddRow({40});
    AddRow({5, 6});
    table.Layout(C2DPoint(100, 200));
    // Columns 40, 20, 30 wide; rows 10 tall.
    EXPECT_EQ(table.GetSize(), C2DSize(2 + 40 + 4 + 20 + 4 + 30 + 2, 3 + 10 + 5 + 10 + 5 + 10 + 3));
    // Cell (0, 1) sits at x 100 + 2 + 40 + 4: the left margin plus column 0, which is 40 wide
    // because of row 1. Row 2 follows at y 203 + 10 + 5.
    EXPECT_EQ(Cell(0, 1).GetPosition(), C2DPoint(100 + 2 + 44, 203));
    EXPECT_EQ(Cell(0, 2).GetPosition(), C2DPoint(100 + 2 + 68, 203));
    EXPECT_EQ(Cell(1, 0).GetPosition(), C2DPoint(102, 203 + 15));
    EXPECT_EQ(Cell(2, 1).GetPosition(), C2DPoint(102 + 44, 203 + 30));
}

TEST_F(CTableFixture, AHiddenCellLetsTheNextTakeItsColumn)
{
    AddRow({10, 20, 30});
    AddRow({40, 5, 6});
    Cell(0, 1).SetDisplay(false);
    table.SetActive(true);
    // Columns: max(10, 40), max(30, 5), 6.
    EXPECT_EQ(table.GetSize().width, 2 + 40 + 4 + 30 + 4 + 6 + 2);
    EXPECT_EQ(Cell(0, 2).GetPosition(), C2DPoint(2 + 44, 3));
    // A hidden cell is given no place and sits at the origin.
    EXPECT_EQ(Cell(0, 1).GetPosition(), C2DPoint(0, 0));
}

TEST_F(CTableFixture, ARowInPixelsIsThatTallWhateverItsCells)
{
    AddRow({10}, {-1.0f, 40});
    auto* tall = new CProbeCell(10, 60);
    table.AddCell(tall, MakeOptions([](CLayoutOptions& o) { o.SetVAlign(2); }), true);
    AddRow({10, 10}, {0.5f, 40});  // the height in pixels wins over the relative one
    table.SetActive(true);
    EXPECT_EQ(table.GetSize().height, 3 + 40 + 5 + 40 + 3);
    EXPECT_EQ(tall->GetPosition().y, 3 + 40 - 60);  // aligned within the 40 pixels, overflowing
    // The second row starts after the first row's fixed 40 px and the 5 px spacing.
    EXPECT_EQ(Cell(1, 0).GetPosition().y, 3 + 45);
}

TEST(TableLayoutTest, ARelativeRowTakesItsShareOfTheInnerHeightButNoContent)
{
    // With vertical margin 5, the inner height is 210 - 10 = 200, so a 0.5 row gets 100 px. Its
    // bottom-aligned cell therefore sits at 5 + 100 - 10.
    CTableLayoutCell table(100, 210, 0, 5, 0, 0);
    table.SetAutoHeight(false);
    table.AddRow({0.5f, -1});
    auto* cell = new CProbeCell(10, 10);
    table.AddCell(cell, MakeOptions([](CLayoutOptions& o) { o.SetVAlign(2); }), true);
    auto* follower = new CProbeCell(10, 10);
    table.AddRow(kSizedByCells);
    table.AddCell(follower, TopLeft(), true);
    table.SetActive(true);
    EXPECT_EQ(table.GetContentSize().height, 5 + 100 + 10 + 5);  // once arranged
    EXPECT_EQ(cell->GetPosition().y, 5 + 100 - 10);
    EXPECT_EQ(follower->GetPosition().y, 5 + 100);

    table.SetAutoHeight(true);  // the relative row counts 0, so the table does not grow to fit it
    EXPECT_EQ(table.GetSize().height, 5 + 10 + 5);
}

TEST(TableLayoutTest, ARelativeCellWidthIsAShareOfTheTableNotOfItsColumn)
{
    // The inner width is 300 - 2 * 10 = 280, so half of it is 140.
    CTableLayoutCell table(300, 50, 10, 0, 0, 0);
    table.SetAutoWidth(false);
    table.AddRow(kSizedByCells);
    auto* relative = new CProbeCell(20, 10);
    table.AddCell(relative, MakeOptions([](CLayoutOptions& o) {
                      o.SetRelativeWidth(0.5f);
                      o.SetRelativeHeight(0.5f);
                  }),
                  true);
    table.AddRow(kSizedByCells);
    table.AddCell(new CProbeCell(20, 16), TopLeft(), true);
    table.SetActive(true);
    EXPECT_EQ(relative->GetSize(), C2DSize(140, 0));  // its own row, sized by no other cell, is 0 tall
    EXPECT_EQ(table.GetContentSize().width, 10 + 140 + 10);
}

TEST_F(CTableFixture, ContentWidthIsColumnsSpacingAndMargins)
{
    AddRow({50, 30});
    table.Relayout();
    // 2 + 50 + 4 + 30 + 2 = 88.
    EXPECT_EQ(table.GetContentSize().width, 88);
}

TEST_F(CTableFixture, RemovingTheWidestRowLowersTheColumnCount)
{
    AddRow({10, 10});
    ITableLayoutRow* widest = AddRow({10, 10, 10, 10});
    AddRow({10, 10, 10});
    table.SetActive(true);
    // Four columns set the width; after the removal only three remain.
    ASSERT_EQ(table.GetSize().width, 2 + 4 * 10 + 3 * 4 + 2);
    table.RemoveRow(widest);
    EXPECT_EQ(table.GetSize().width, 2 + 3 * 10 + 2 * 4 + 2);
    EXPECT_EQ(table.GetSize().height, 3 + 10 + 5 + 10 + 3);
    EXPECT_EQ(Cell(2, 0).GetPosition().y, 3 + 15);
}

TEST_F(CTableFixture, WithoutACurrentRowNothingIsAddedUntilTheNextRow)
{
    // With no current row, AddCell returns nullptr and leaves the cell without a parent. The next
    // AddRow then goes first, which puts row 1 at the top (y 3) and row 0 at 3 + 15.
    ITableLayoutRow* first = AddRow({10});
    table.SetCurrentRow(nullptr);
    EXPECT_EQ(table.GetCurrentRow(), nullptr);
    CProbeCell refused(5, 5);
    EXPECT_EQ(table.AddCell(&refused, kDefaultOptions, false), nullptr);
    EXPECT_FALSE(refused.HasParent());

    ITableLayoutRow* top = AddRow({20});
    EXPECT_EQ(table.GetCurrentRow(), top);
    table.Relayout();
    EXPECT_EQ(Cell(1, 0).GetPosition().y, 3);
    EXPECT_EQ(Cell(0, 0).GetPosition().y, 3 + 15);

    table.SetCurrentRow(first);
    EXPECT_EQ(table.GetCurrentRow(), first);
    // The current row is now the last one, so the new row becomes third, at 3 + 15 + 15.
    ITableLayoutRow* last = AddRow({30});  // after the current row, which was the last
    table.Relayout();
    EXPECT_EQ(Cell(2, 0).GetPosition().y, 3 + 30);
    table.SetCurrentRow(top);
    table.RemoveRow(nullptr);  // not a row of the table: the last row becomes current
    EXPECT_EQ(table.GetCurrentRow(), last);
}

TEST_F(CTableFixture, InsertionPointFollowsTheCellsOfAnyRow)
{
    // By default the insertion point is the last cell of the current row. With nullptr, the next
    // cell goes to the front of the current row, which is still row 0.
    AddRow({10, 20});
    AddRow({30});
    EXPECT_EQ(table.GetInsertAfter(), &Cell(1, 0));
    table.SetInsertAfter(&Cell(0, 0));  // its row becomes current, the next cell goes after it
    EXPECT_EQ(table.GetInsertAfter(), &Cell(0, 0));
    auto* inserted = new CProbeCell(7, 10);
    table.AddCell(inserted, TopLeft(), true);
    table.SetInsertAfter(nullptr);
    EXPECT_EQ(table.GetInsertAfter(), nullptr);
    auto* front = new CProbeCell(8, 10);
    table.AddCell(front, TopLeft(), true);
    table.Relayout();
    // Column 0 is 30 wide from row 1. Column 1 holds Cell (0, 0) at 10 wide, and column 2 holds
    // the inserted 7 px cell.
    EXPECT_EQ(front->GetPosition().x, 2);
    EXPECT_EQ(Cell(0, 0).GetPosition().x, 2 + 30 + 4);
    EXPECT_EQ(inserted->GetPosition().x, 2 + 30 + 4 + 10 + 4);
    EXPECT_EQ(Cell(0, 1).GetPosition().x, 2 + 30 + 4 + 10 + 4 + 7 + 4);

    CProbeCell stranger(1, 1);
    table.SetInsertAfter(&stranger);  // not in the table: the end of the last row
    EXPECT_EQ(table.GetInsertAfter(), &Cell(1, 0));
}

TEST_F(CTableFixture, RemovedCellsAndRowsDeleteOnlyWhatTheTableOwns)
{
    ITableLayoutRow* first = AddRow({10});
    bool ownedDeleted = false;
    bool sparedDeleted = false;
    auto* owned = new CProbeCell(10, 10, &ownedDeleted);
    CProbeCell spared(10, 10, &sparedDeleted);
    ITableLayoutRow* row = table.AddRow(kSizedByCells);
    table.AddCell(owned, TopLeft(), true);
    table.AddCell(&spared, TopLeft(), false);
    table.SetActive(true);
    ASSERT_EQ(table.GetSize().height, 3 + 10 + 5 + 10 + 3);

    // Removing the first row's only cell leaves that row 0 tall; it keeps its spacing.
    table.RemoveCell(&Cell(0, 0), true);
    EXPECT_EQ(table.GetSize().height, 3 + 0 + 5 + 10 + 3);
    // Removing a row deletes the cells added with true and only unlinks those added with false.
    // The row before it becomes current.
    row->Remove();
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(sparedDeleted);
    EXPECT_FALSE(spared.HasParent());
    EXPECT_EQ(table.GetCurrentRow(), first);
}

TEST(TableLayoutTest, DestroyingTheTableLeavesUnownedCellsUnlinked)
{
    CProbeCell spared(10, 10);
    bool ownedDeleted = false;
    {
        CTableLayoutCell table(0, 0, 0, 0, 0, 0);
        table.AddRow(kSizedByCells);
        table.AddCell(&spared, kDefaultOptions, false);
        table.AddCell(new CProbeCell(10, 10, &ownedDeleted), kDefaultOptions, true);
        table.SetActive(true);
    }
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(spared.HasParent());
    EXPECT_FALSE(spared.IsActive());
    // The unlinked cell still accepts state changes with no parent to notify.
    spared.SetActive(true);
    spared.SetDisplay(false);
}

TEST_F(CTableFixture, RemoveAllCellsDropsEveryRow)
{
    AddRow({10, 10});
    AddRow({10});
    table.SetActive(true);
    // Every row goes, so the current row is gone too and AddCell is refused until a row is added.
    table.RemoveAllCells();
    EXPECT_EQ(table.GetCurrentRow(), nullptr);
    CProbeCell refused(1, 1);
    EXPECT_EQ(table.AddCell(&refused, kDefaultOptions, false), nullptr);
    AddRow({12});
    EXPECT_EQ(table.GetSize(), C2DSize(2 + 12 + 2, 3 + 10 + 3));
}

TEST_F(CTableFixture, OptionChangesInAnActiveTableLayItOut)
{
    AddRow({10, 40});
    AddRow({30, 5});
    ILayoutOptions* options = table.AddCell(new CProbeCell(4, 4), kDefaultOptions, true);
    table.SetActive(true);
    // The table counts arrangements. Each option setter on an active table lays it out once, even
    // when that option plays no part in a table, and the other cells stay where they were.
    const int arranged = table.arrangements;
    const C2DPoint centred = cells[1][0]->GetPosition();
    options->SetHAlign(2);
    EXPECT_EQ(table.arrangements, arranged + 1);
    options->SetFlex(3.0f);  // plays no part in a table, yet lays out again
    EXPECT_EQ(table.arrangements, arranged + 2);
    EXPECT_EQ(cells[1][0]->GetPosition(), centred);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Layout
