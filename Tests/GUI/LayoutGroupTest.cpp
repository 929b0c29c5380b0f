/*
 * Tests how group cells size and place their children: flex sharing with the rounding error
 * carried on, flow along the axis restarted by explicit positions, alignment across the axis and
 * inside a larger cell, stacks, and hidden children. It also covers relative sizes, empty
 * containers, the insertion point, removal and ownership, loop refusal, and layout on changes of
 * options or type. CGroupFixture holds a horizontal counting group with no margins. Its Add keeps
 * each probe child and the options pointer that AddCell returns, so tests can change those options
 * later.
 */
#include "GUI/LayoutGroup.h"
#include "support/LayoutProbes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Zephal::Layout {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using namespace Testing;

CLayoutOptions AlignedOptions(int hAlign, int vAlign, float flex = 0.0f)
{
    return MakeOptions([&](CLayoutOptions& o) {
        o.SetHAlign(hAlign);
        o.SetVAlign(vAlign);
        o.SetFlex(flex);
    });
}

// A container of fixed size with probe children, laid out once active.
class CGroupFixture : public testing::Test
{
protected:
    // The default options align the child to the start on both axes, so its position depends only
    // on the flow.
    CProbeCell* Add(int width, int height, const CLayoutOptions& options = AlignedOptions(0, 0))
    {
        auto* cell = new CProbeCell(width, height);
        options_.push_back(group.AddCell(cell, options, true));
        cells.push_back(cell);
        return cell;
    }
    // The fixed size counts only once automatic size is off, as the automatic-size test in the
    // cell tests shows.
    void Fix(int width, int height)
    {
        group.SetFixedSize(C2DSize(width, height));
        group.SetAutoSize(false);
    }
    std::vector<int> Widths() const
    {
        std::vector<int> widths;
        for (const CProbeCell* cell : cells)
            widths.push_back(cell->GetSize().width);
        return widths;
    }
    std::vector<int> Xs() const
    {
        std::vector<int> xs;
        for (const CProbeCell* cell : cells)
            xs.push_back(cell->GetPosition().x);
        return xs;
    }

    CCountingGroup group{0, 0, 0, 0, 0, kHorizontal};
    std::vector<CProbeCell*> cells;
    std::vector<ILayoutOptions*> options_;
};

TEST_F(CGroupFixture, FlexSharesTheFreeSpaceWithCarry)
{
    group.SetHMargin(5);
    group.SetSpacing(4);
    Fix(100, 20);
    Add(30, 10);
    Add(10, 10, AlignedOptions(0, 0, 1.0f));
    Add(10, 10, AlignedOptions(0, 0, 2.0f));
    group.SetActive(true);
    EXPECT_EQ(Widths(), (std::vector<int>{30, 21, 31}));
    EXPECT_EQ(Xs(), (std::vector<int>{5, 39, 64}));
    EXPECT_EQ(group.GetContentSize().width, 100);
}

struct CFlexCase
{
    const char* name;
    int width;
    std::vector<float> flex;
    std::vector<int> widths;
};

TEST(GroupLayoutTest, FlexRoundsEachShareAndPassesTheErrorOn)
{
    // With three 10-pixel children in 40, each share is 3.33. Rounding gives 3 (+0.33 on), then 4
    // (-0.33 on), then 3, so the widths are 13, 14, 13. In 15, -5 splits into -2.5 twice: -3 with
    // +0.5 carried, then -2, giving 7 and 8. Weights 2 and -1 sum to 1, so the 10 free pixels
    // become +20 and -10.
    const std::vector<CFlexCase> cases = {
        {"10 free pixels over 1, 1, 1", 40, {1, 1, 1}, {13, 14, 13}},
        {"-5 over 1, 1", 15, {1, 1}, {7, 8}},
        {"no flex", 40, {0, 0}, {10, 10}},
        {"one weight takes it all", 40, {0, 3, 0}, {10, 20, 10}},
        {"a negative weight shrinks where the others grow", 30, {2, -1}, {30, 0}},
    };
    for (int layoutType : {kHorizontal, kVertical}) {
        const bool horizontal = layoutType == kHorizontal;
        for (const CFlexCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (horizontal ? ", row" : ", column"));
            // The tested extent runs along the layout axis, and the cross extent is fixed at 10;
            // there are no margins or spacing, so the children sit end to end.
            CGroupLayoutCell group(horizontal ? C2DSize(c.width, 10) : C2DSize(10, c.width), 0, 0, 0, layoutType);
            group.SetAutoSize(false);
            std::vector<CProbeCell*> cells;
            for (float flex : c.flex) {
                cells.push_back(new CProbeCell(10, 10));
                group.AddCell(cells.back(), AlignedOptions(0, 0, flex), true);
            }
            group.SetActive(true);
            std::vector<int> extents;
            int next = 0;
            for (const CProbeCell* cell : cells) {
                const C2DSize size = cell->GetSize();
                extents.push_back(horizontal ? size.width : size.height);
                EXPECT_EQ(horizontal ? cell->GetPosition().x : cell->GetPosition().y, next);
                next += extents.back();
            }
            EXPECT_EQ(extents, c.widths);
        }
    }
}

TEST(GroupLayoutTest, AColumnFlowsDownAndRestartsAtAnExplicitPosition)
{
    // The column has horizontal margin 1, vertical margin 2 and spacing 3, and it is 22 wide: the
    // widest child plus both margins.
    CGroupLayoutCell column(0, 0, 1, 2, 3, kVertical);
    auto* first = new CProbeCell(10, 10);
    auto* placed = new CProbeCell(20, 10);
    auto* last = new CProbeCell(10, 10);
    column.AddCell(first, kDefaultOptions, true);
    column.AddCell(placed, MakeOptions([](CLayoutOptions& o) {
                       o.SetHAlign(2);
                       o.SetVPosition(40);
                   }),
                   true);
    column.AddCell(last, MakeOptions([](CLayoutOptions& o) { o.SetHPosition(5); }), true);
    column.Layout(C2DPoint(100, 200));
    EXPECT_EQ(column.GetSize(), C2DSize(1 + 20 + 1, 40 + 10 + 3 + 10 + 2));  // the widest with both margins
    // Centring ignores the margin: (22 - 10) / 2 = 6, and the top margin puts the first child at y
    // 202.
    EXPECT_EQ(first->GetPosition(), C2DPoint(100 + (22 - 10) / 2, 202));
    // An explicit position along the axis counts from the cell's edge, not its margin, so y is
    // 240; right alignment subtracts the margin, 22 - 20 - 1.
    EXPECT_EQ(placed->GetPosition(), C2DPoint(100 + 22 - 20 - 1, 240));
    // The explicit across-axis position gives x 105, and the flow continues after the placed
    // child: 240 + 10 + 3. The height 65 is that end, 63, plus the bottom margin.
    EXPECT_EQ(last->GetPosition(), C2DPoint(105, 240 + 10 + 3));
}

struct CEmptyCase
{
    int layoutType;
    C2DSize content;
};

TEST(GroupLayoutTest, EmptyContainersHoldOnlyTheirMargins)
{
    // Built with margins 3 and 4: a row keeps only its horizontal margins 3 + 3, a column only its
    // vertical 4 + 4, and a stack neither. The unknown type 7 yields 3 x 4.
    const std::vector<CEmptyCase> cases = {
        {kHorizontal, C2DSize(6, 0)}, {kVertical, C2DSize(0, 8)}, {kStack, C2DSize(0, 0)}, {7, C2DSize(3, 4)}};
    for (const CEmptyCase& c : cases) {
        SCOPED_TRACE(c.layoutType);
        CGroupLayoutCell group(0, 0, 3, 4, 5, c.layoutType);
        group.SetActive(true);
        EXPECT_EQ(group.GetContentSize(), c.content);
        EXPECT_EQ(group.GetSize(), c.content);
    }
}

TEST_F(CGroupFixture, RelativeWidthTruncatesAndIsNotPartOfTheContent)
{
    Fix(101, 30);
    CProbeCell* half = Add(7, 10, MakeOptions([](CLayoutOptions& o) {
                               o.SetHAlign(0);
                               o.SetRelativeWidth(0.5f);
                               o.SetRelativeHeight(0.34f);
                           }));
    group.SetActive(true);
    // Relative sizes truncate: half of 101 is 50.5, giving 50, and 0.34 of 30 is 10.2, giving 10.
    EXPECT_EQ(half->GetSize(), C2DSize(50, 10));
    group.SetAutoSize(true);
    // Automatic: the content counts relative extents as 0, so the container shrinks to nothing and
    // the child with it.
    EXPECT_EQ(group.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(half->GetSize(), C2DSize(0, 0));
}

TEST_F(CGroupFixture, AnExplicitPositionRestartsTheFlow)
{
    group.SetSpacing(3);
    Add(10, 10);
    Add(20, 10, MakeOptions([](CLayoutOptions& o) {
            o.SetVAlign(0);
            o.SetHPosition(50);
        }));
    Add(10, 10);
    group.Layout(C2DPoint(7, 2));
    // The explicit HPosition 50 counts from the container's x of 7, giving 57. The flow restarts
    // there, so the third child is at 57 + 20 + 3 = 80, and the width is 50 + 20 + 3 + 10.
    EXPECT_EQ(Xs(), (std::vector<int>{7, 57, 57 + 20 + 3}));
    EXPECT_EQ(group.GetSize(), C2DSize(50 + 20 + 3 + 10, 10));
}

TEST_F(CGroupFixture, ExplicitPositionAcrossTheAxisCountsFromTheEdgeAndAddsTheFarMargin)
{
    group.SetVMargin(4);
    Add(10, 10, MakeOptions([](CLayoutOptions& o) { o.SetVPosition(30); }));
    group.Layout(C2DPoint(0, 100));
    // The cross-axis explicit position counts from the edge, y 100 + 30, and only the far margin 4
    // is added after the child.
    EXPECT_EQ(group.GetSize().height, 30 + 10 + 4);
    EXPECT_EQ(cells[0]->GetPosition().y, 130);
}

TEST_F(CGroupFixture, HiddenChildrenTakeNoRoomNoSpacingAndNoFlex)
{
    group.SetHMargin(2);
    group.SetSpacing(5);
    Add(10, 10);
    CProbeCell* hidden = Add(30, 40, AlignedOptions(0, 0, 1.0f));
    Add(10, 10);
    hidden->SetDisplay(false);
    group.SetActive(true);
    // The hidden child adds no width and no spacing: 2 + 10 + 5 + 10 + 2 = 29. The third child
    // follows at 2 + 10 + 5 = 17.
    EXPECT_EQ(group.GetSize(), C2DSize(2 + 10 + 5 + 10 + 2, 10));
    EXPECT_EQ(hidden->GetPosition(), C2DPoint(0, 0));
    EXPECT_EQ(hidden->GetSize(), C2DSize(30, 40));
    EXPECT_EQ(cells[2]->GetPosition(), C2DPoint(17, 0));

    // Fixing the size lays the active group out again; the 31 free pixels stay unused, and the
    // hidden child keeps its size.
    Fix(60, 10);  // free space, but the only flex child is hidden
    EXPECT_EQ(hidden->GetSize(), C2DSize(30, 40));
    EXPECT_EQ(cells[2]->GetSize(), C2DSize(10, 10));
}

struct CAlignCase
{
    int align;
    int expected;
};

TEST(GroupLayoutTest, ChildrenAlignAcrossTheAxisWithinTheWholeCell)
{
    // Left or top adds the margin, the centre ignores it, right or bottom subtracts it; unknown
    // values align to the start.
    const std::vector<CAlignCase> cases = {{0, 3}, {1, 20}, {2, 37}, {9, 3}};
    // The row has vertical margin 3 and the column horizontal margin 3, each 50 across. Centring
    // gives (50 - 10) / 2 = 20, end alignment gives 50 - 10 - 3 = 37, and the unknown 9 gives the
    // start, 3.
    for (const CAlignCase& c : cases) {
        SCOPED_TRACE(c.align);
        CGroupLayoutCell row(10, 50, 5, 3, 0, kHorizontal);
        row.SetAutoHeight(false);
        auto* cell = new CProbeCell(10, 10);
        row.AddCell(cell, AlignedOptions(0, c.align), true);
        CGroupLayoutCell column(50, 10, 3, 5, 0, kVertical);
        column.SetAutoWidth(false);
        auto* other = new CProbeCell(10, 10);
        column.AddCell(other, AlignedOptions(c.align, 0), true);
        row.Relayout();
        column.Relayout();
        EXPECT_EQ(cell->GetPosition(), C2DPoint(5, c.expected));
        EXPECT_EQ(other->GetPosition(), C2DPoint(c.expected, 5));
    }
}

TEST(GroupLayoutTest, InternalAlignmentMovesTheBlockOnlyWhenTheCellIsLargerThanItsContent)
{
    // A 54-tall column with margins 2 has 54 - 14 = 40 to spare around its 10-pixel block, so the
    // block moves down by 0, 20 or 40.
    const std::vector<CAlignCase> cases = {{0, 2}, {1, 2 + 20}, {2, 2 + 40}};
    for (const CAlignCase& c : cases) {
        SCOPED_TRACE(c.align);
        CGroupLayoutCell column(0, 0, 2, 2, 0, kVertical);
        auto* cell = new CProbeCell(10, 10);
        column.AddCell(cell, AlignedOptions(0, 0), true);
        column.SetInternalAlign({c.align, c.align});
        column.Relayout();
        EXPECT_EQ(cell->GetPosition(), C2DPoint(2, 2));  // the size of its content: at the margins

        column.SetFixedSize(C2DSize(54, 54));
        column.SetAutoSize(false);
        column.Relayout();
        EXPECT_EQ(cell->GetPosition(), C2DPoint(2, c.expected));  // across the axis the child's own
    }
}

TEST(GroupLayoutTest, StackPlacesEveryChildOnItsOwnHiddenOnesToo)
{
    // A stack with margins 2 and 3; its spacing of 9 plays no part.
    CGroupLayoutCell stack(0, 0, 2, 3, 9, kStack);
    auto* centred = new CProbeCell(10, 10);
    auto* placed = new CProbeCell(4, 4);
    auto* hidden = new CProbeCell(6, 6);
    stack.AddCell(new CProbeCell(30, 20), AlignedOptions(0, 0), true);
    stack.AddCell(centred, kDefaultOptions, true);
    stack.AddCell(placed, MakeOptions([](CLayoutOptions& o) {
                      o.SetHPosition(40);
                      o.SetVAlign(2);
                  }),
                  true);
    stack.AddCell(hidden, AlignedOptions(2, 0), true);
    hidden->SetDisplay(false);
    stack.Layout(C2DPoint(100, 200));
    // The width is the explicit x 40, plus the placed child's 4, plus the far margin 2. The height
    // is the tallest child plus both margins, 20 + 6. The centred child sits at ((46 - 10) / 2,
    // (26 - 10) / 2) = (18, 8).
    EXPECT_EQ(stack.GetSize(), C2DSize(40 + 2 + 4, 20 + 6));
    EXPECT_EQ(centred->GetPosition(), C2DPoint(100 + 18, 200 + 8));
    // End alignment on y is 26 - 4 - 3 = 19 below the top.
    EXPECT_EQ(placed->GetPosition(), C2DPoint(140, 200 + 26 - 4 - 3));
    // Never measured (the tree is not active), so still 0 x 0: right-aligned at the far margin.
    EXPECT_EQ(hidden->GetPosition(), C2DPoint(100 + 46 - 2, 203));
}

TEST_F(CGroupFixture, InsertionPointPlacesNewChildren)
{
    CProbeCell* old = Add(10, 10);
    // A null insertion point puts the next child at the front, and each Add then moves the point
    // to the child just added.
    group.SetInsertAfter(nullptr);
    EXPECT_EQ(group.GetInsertAfter(), nullptr);
    CProbeCell* first = Add(10, 10);
    EXPECT_EQ(group.GetInsertAfter(), first);
    CProbeCell* second = Add(10, 10);
    group.SetInsertAfter(first);
    CProbeCell* between = Add(10, 10);
    // The order is now first, between, second, old, so each 10-wide child starts 10 after the one
    // before.
    group.Relayout();
    EXPECT_EQ(first->GetPosition().x, 0);
    EXPECT_EQ(between->GetPosition().x, 10);
    EXPECT_EQ(second->GetPosition().x, 20);
    EXPECT_EQ(old->GetPosition().x, 30);

    group.RemoveCell(between, true);  // the insertion point returns to the end
    EXPECT_EQ(group.GetInsertAfter(), old);
    CProbeCell stranger(1, 1);
    group.SetInsertAfter(first);
    // A cell that is not a child sends the point back to the end, not to the earlier first.
    group.SetInsertAfter(&stranger);
    EXPECT_EQ(group.GetInsertAfter(), old);
}

TEST_F(CGroupFixture, RemoveCellDeletesOnlyOwnedChildrenWhenAsked)
{
    bool deleted = false;
    bool kept = false;
    auto* owned = new CProbeCell(10, 10, &deleted);
    auto* spared = new CProbeCell(10, 10, &kept);
    group.AddCell(owned, kDefaultOptions, true);
    group.AddCell(spared, kDefaultOptions, true);
    group.SetActive(true);
    // Removing without deletion leaves the cell alive and without a parent, so the test deletes it
    // itself at the end. The active group shrinks to the remaining child.
    group.RemoveCell(spared, false);
    EXPECT_FALSE(kept);
    EXPECT_FALSE(spared->HasParent());
    EXPECT_EQ(group.GetSize(), C2DSize(10, 10));
    group.RemoveCell(owned, true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(group.GetSize(), C2DSize(0, 0));
    // A null cell is simply ignored.
    group.RemoveCell(nullptr, true);
    delete spared;
}

TEST(GroupLayoutTest, RemoveAllCellsEmptiesUnownedChildrenWithoutDeletingThem)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, kHorizontal);
    CGroupLayoutCell unowned(0, 0, 0, 0, 0, kVertical);
    bool grandchildDeleted = false;
    bool ownedDeleted = false;
    unowned.AddCell(new CProbeCell(5, 5, &grandchildDeleted), kDefaultOptions, true);
    root.AddCell(&unowned, kDefaultOptions, false);
    root.AddCell(new CProbeCell(5, 5, &ownedDeleted), kDefaultOptions, true);
    root.SetActive(true);
    ASSERT_EQ(root.GetSize(), C2DSize(10, 5));

    // The unowned child survives but is detached and emptied, which deletes its own owned
    // grandchild. The owned child is deleted, and the insertion point becomes null.
    root.RemoveAllCells();
    EXPECT_TRUE(grandchildDeleted);
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(unowned.HasParent());
    EXPECT_EQ(unowned.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(root.GetSize(), C2DSize(0, 0));
    EXPECT_EQ(root.GetInsertAfter(), nullptr);
}

TEST_F(CGroupFixture, ChangingTheReturnedOptionsLaysTheActiveTreeOut)
{
    Fix(100, 20);
    Add(10, 10);
    group.SetActive(true);
    ASSERT_EQ(cells[0]->GetPosition(), C2DPoint(0, 0));
    // Each change through the returned options lays the group out again: end alignment puts y at
    // 20 - 10, and flex 1 stretches the width to the whole 100. That makes four arrangements in
    // all, counting activation.
    options_[0]->SetVAlign(2);
    EXPECT_EQ(cells[0]->GetPosition(), C2DPoint(0, 10));
    options_[0]->SetFlex(1.0f);
    EXPECT_EQ(cells[0]->GetSize(), C2DSize(100, 10));
    options_[0]->SetHPosition(30);
    EXPECT_EQ(cells[0]->GetPosition(), C2DPoint(30, 10));
    EXPECT_EQ(group.arrangements, 4);
}

TEST(GroupLayoutTest, RefusesCellsThatWouldCloseALoopOrAppearTwice)
{
    CGroupLayoutCell root(0, 0, 0, 0, 0, kVertical);
    auto* middle = Testing::NewGroup(kHorizontal);
    auto* leaf = new CProbeCell(3, 3);
    ASSERT_NE(root.AddCell(middle, kDefaultOptions, true), nullptr);
    ASSERT_NE(middle->AddCell(leaf, kDefaultOptions, true), nullptr);
    // AddCell returns null for a null cell, for the container itself, for an ancestor added under
    // its own leaf, and for a child that is already present. The 3 x 3 size shows the tree is
    // unchanged.
    EXPECT_EQ(root.AddCell(nullptr, kDefaultOptions, true), nullptr);
    EXPECT_EQ(root.AddCell(&root, kDefaultOptions, false), nullptr);
    EXPECT_EQ(leaf->AddCell(&root, kDefaultOptions, false), nullptr);
    EXPECT_EQ(middle->AddCell(leaf, kDefaultOptions, true), nullptr);
    root.Relayout();
    EXPECT_EQ(root.GetSize(), C2DSize(3, 3));
}

TEST(GroupLayoutTest, DestroyingAContainerDoesNotTouchItsUnownedChildren)
{
    // A container whose unowned child is one of its own members, destroyed before the container's
    // base part: the base part must not reach the child any more (the address sanitizer watches).
    class CHoldingGroup : public CGroupLayoutCell
    {
    public:
        explicit CHoldingGroup(bool* ownedDeleted) : CGroupLayoutCell(0, 0, 0, 0, 0, kVertical)
        {
            AddCell(&m_Member, kDefaultOptions, false);
            AddCell(new CProbeCell(3, 3, ownedDeleted), kDefaultOptions, true);
        }

    private:
        // Members are destroyed before the base class, so this child is gone by the time the
        // CGroupLayoutCell destructor runs.
        CGroupLayoutCell m_Member{0, 0, 0, 0, 0, kStack};
    };
    bool ownedDeleted = false;
    auto holder = std::make_unique<CHoldingGroup>(&ownedDeleted);
    holder->SetActive(true);
    ASSERT_EQ(holder->GetSize(), C2DSize(3, 3));
    holder.reset();
    EXPECT_TRUE(ownedDeleted);
}

TEST(GroupLayoutTest, RemoveAllCellsOfAnActiveTreeWhoseChildrenChangeSize)
{
    // Each emptied child shrinks; its container must not lay out children it has already deleted.
    CGroupLayoutCell root(0, 0, 0, 0, 0, kVertical);
    // Rows are 10, 11 and 12 wide, each 10 tall, so the root measures 12 x 30.
    for (int i = 0; i < 3; ++i) {
        auto* row = Testing::NewGroup(kHorizontal);
        row->AddCell(new CProbeCell(10 + i, 10), kDefaultOptions, true);
        root.AddCell(row, kDefaultOptions, true);
    }
    root.SetActive(true);
    ASSERT_EQ(root.GetSize(), C2DSize(12, 30));
    root.RemoveAllCells();
    EXPECT_EQ(root.GetSize(), C2DSize(0, 0));
}

TEST(GroupLayoutTest, LayoutTypeAndSpacingChangesLayOut)
{
    CGroupLayoutCell group(0, 0, 0, 0, 2, kHorizontal);
    group.AddCell(new CProbeCell(10, 5), kDefaultOptions, true);
    group.AddCell(new CProbeCell(10, 5), kDefaultOptions, true);
    group.SetActive(true);
    // Spacing 2 between two 10 x 5 children: 22 wide in a row, then 5 + 2 + 5 = 12 tall in a
    // column.
    EXPECT_EQ(group.GetSize(), C2DSize(22, 5));
    group.SetLayoutType(kVertical);
    EXPECT_EQ(group.GetSize(), C2DSize(10, 12));
    // Negative spacing overlaps the children: 5 - 5 + 5 = 5.
    group.SetSpacing(-5);
    EXPECT_EQ(group.GetSize(), C2DSize(10, 5));
    EXPECT_EQ(group.GetLayoutType(), kVertical);
    EXPECT_EQ(group.GetSpacing(), -5);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Layout
