/*
 * Tests layout options and the layout cells that group containers arrange. An option setter must
 * notify only on a real change and ignore NaN. A copy keeps the explicit-position flags, and when
 * the source is a foreign options object it infers those flags from non-zero positions. The cell
 * tests build trees of counting groups and probe cells whose tallies of computations and
 * arrangements show what happens. Changes to an inactive tree only mark it, activation lays it out
 * once, and invalidation climbs only while sizes change. Hiding, detaching and fixed or automatic
 * sizes are covered as well.
 */
#include "Core/Align.h"
#include "GUI/LayoutGroup.h"
#include "support/LayoutProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace Zephal::Layout {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DPoint;
using Core::C2DSize;
using namespace Testing;

// Counts the notifications of an event provider.
class CCounter : public Core::ICommand
{
public:
    // Registers for as long as it lives, so it must be destroyed before the provider it watches;
    // each test declares it after the watched object for that reason.
    explicit CCounter(Core::IEventProvider& provider) : m_Provider(provider) { m_Provider.AddListener(this); }
    ~CCounter() override { m_Provider.RemoveListener(this); }
    void Execute() override { ++count; }
    int count = 0;

private:
    Core::IEventProvider& m_Provider;
};

TEST(LayoutOptionsTest, DefaultsAlignCentredWithoutPositionRelativeSizeOrFlex)
{
    const CLayoutOptions options;
    EXPECT_EQ(options.GetHAlign(), Core::Align::kHCenter);
    EXPECT_EQ(options.GetVAlign(), Core::Align::kVCenter);
    EXPECT_EQ(options.GetHPosition(), 0);
    EXPECT_EQ(options.GetVPosition(), 0);
    EXPECT_FALSE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsVPositionSet());
    EXPECT_EQ(options.GetRelativeWidth(), -1.0f);
    EXPECT_EQ(options.GetRelativeHeight(), -1.0f);
    EXPECT_EQ(options.GetFlex(), 0.0f);
}

// setStored writes the value a fresh CLayoutOptions already holds, so it must not notify; setNew
// writes a different value, and holdsNew reads it back.
struct CSetterCase
{
    const char* name;
    std::function<void(CLayoutOptions&)> setNew;
    std::function<void(CLayoutOptions&)> setStored;
    std::function<bool(const CLayoutOptions&)> holdsNew;
};

TEST(LayoutOptionsTest, EverySetterNotifiesOnlyWhenTheValueChanges)
{
    // The Flex case stores -0.0f, which compares equal to the default 0.0f, so it too must leave
    // the count at 0.
    const std::vector<CSetterCase> cases = {
        {"HAlign", [](CLayoutOptions& o) { o.SetHAlign(2); }, [](CLayoutOptions& o) { o.SetHAlign(1); },
         [](const CLayoutOptions& o) { return o.GetHAlign() == 2; }},
        {"VAlign", [](CLayoutOptions& o) { o.SetVAlign(0); }, [](CLayoutOptions& o) { o.SetVAlign(1); },
         [](const CLayoutOptions& o) { return o.GetVAlign() == 0; }},
        {"RelativeWidth", [](CLayoutOptions& o) { o.SetRelativeWidth(0.25f); },
         [](CLayoutOptions& o) { o.SetRelativeWidth(-1.0f); },
         [](const CLayoutOptions& o) { return o.GetRelativeWidth() == 0.25f; }},
        {"RelativeHeight", [](CLayoutOptions& o) { o.SetRelativeHeight(0.75f); },
         [](CLayoutOptions& o) { o.SetRelativeHeight(-1.0f); },
         [](const CLayoutOptions& o) { return o.GetRelativeHeight() == 0.75f; }},
        {"Flex", [](CLayoutOptions& o) { o.SetFlex(2.0f); }, [](CLayoutOptions& o) { o.SetFlex(-0.0f); },
         [](const CLayoutOptions& o) { return o.GetFlex() == 2.0f; }},
    };
    for (const CSetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutOptions options;
        CCounter changes(options.GetChangedEvent());
        c.setStored(options);
        EXPECT_EQ(changes.count, 0);
        c.setNew(options);
        EXPECT_EQ(changes.count, 1);
        EXPECT_TRUE(c.holdsNew(options));
        // Writing the new value again is a repeat and must not notify a second time.
        c.setNew(options);
        EXPECT_EQ(changes.count, 1);
    }
}

// NaN never compares equal to anything, so a plain inequality test would take it as a change; the
// options must instead reject it and keep 1.0f and -1.
TEST(LayoutOptionsTest, NaNChangesNoFloatOption)
{
    const float nan = std::nanf("");
    CLayoutOptions options;
    options.SetFlex(1.0f);
    CCounter changes(options.GetChangedEvent());
    options.SetFlex(nan);
    options.SetRelativeWidth(nan);
    options.SetRelativeHeight(nan);
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(options.GetFlex(), 1.0f);
    EXPECT_EQ(options.GetRelativeWidth(), -1.0f);
    EXPECT_EQ(options.GetRelativeHeight(), -1.0f);
}

// The value stays 0, but the position becomes explicit, so the first SetHPosition(0) counts as a
// change. SetVPosition(0) then SetVPosition(12) add two more changes, for 3.
TEST(LayoutOptionsTest, ExplicitPositionOfZeroOnFreshOptionsIsAChange)
{
    CLayoutOptions options;
    CCounter changes(options.GetChangedEvent());
    options.SetHPosition(0);
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(options.IsHPositionSet());
    EXPECT_FALSE(options.IsVPositionSet());
    options.SetHPosition(0);
    EXPECT_EQ(changes.count, 1);
    options.SetVPosition(0);
    options.SetVPosition(12);
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(options.GetVPosition(), 12);
}

// Values and the explicit-position flags travel with the copy; the listeners do not, so a change
// to the copy reaches no counter of the original.
TEST(LayoutOptionsTest, CopyKeepsEveryValueButNotTheListeners)
{
    CLayoutOptions original;
    original.SetHAlign(0);
    original.SetVPosition(7);
    original.SetRelativeWidth(0.5f);
    original.SetFlex(3.0f);
    CCounter originalChanges(original.GetChangedEvent());

    CLayoutOptions copy(original);
    EXPECT_EQ(copy.GetHAlign(), 0);
    EXPECT_TRUE(copy.IsVPositionSet());
    EXPECT_FALSE(copy.IsHPositionSet());
    EXPECT_EQ(copy.GetVPosition(), 7);
    EXPECT_EQ(copy.GetRelativeWidth(), 0.5f);
    EXPECT_EQ(copy.GetFlex(), 3.0f);
    copy.SetFlex(4.0f);
    EXPECT_EQ(originalChanges.count, 0);
}

// Options of another implementation: only what the interface shows can be copied.
class CForeignOptions : public ILayoutOptions
{
public:
    void SetVAlign(int) override {}
    void SetHAlign(int) override {}
    void SetHPosition(int) override {}
    void SetVPosition(int) override {}
    void SetRelativeWidth(float) override {}
    void SetRelativeHeight(float) override {}
    void SetFlex(float) override {}
    int GetVAlign() const override { return 2; }
    int GetHAlign() const override { return 0; }
    int GetHPosition() const override { return 0; }
    int GetVPosition() const override { return 9; }
    float GetRelativeWidth() const override { return 0.5f; }
    float GetRelativeHeight() const override { return -1.0f; }
    float GetFlex() const override { return 2.0f; }
    Core::IEventProvider& GetChangedEvent() override { return m_Event; }

private:
    Core::CEventProvider m_Event;
};

// From a foreign source, HPosition 0 is taken as unset and VPosition 9 as explicit. Copying a
// CLayoutOptions through the same interface still keeps an explicit 0.
TEST(LayoutOptionsTest, ACopyOfOtherOptionsTakesAPositionOtherThanZeroAsExplicit)
{
    const CForeignOptions foreign;
    const CLayoutOptions copy(static_cast<const ILayoutOptions&>(foreign));
    EXPECT_EQ(copy.GetVAlign(), 2);
    EXPECT_EQ(copy.GetHAlign(), 0);
    EXPECT_FALSE(copy.IsHPositionSet());
    EXPECT_TRUE(copy.IsVPositionSet());
    EXPECT_EQ(copy.GetVPosition(), 9);
    EXPECT_EQ(copy.GetRelativeWidth(), 0.5f);
    EXPECT_EQ(copy.GetFlex(), 2.0f);

    CLayoutOptions explicitZero;
    explicitZero.SetHPosition(0);
    const CLayoutOptions same(static_cast<const ILayoutOptions&>(explicitZero));
    EXPECT_TRUE(same.IsHPositionSet());
}

// SetSize with the current size neither notifies nor marks the cell dirty. A different size does
// both, and the next ComputeSize recomputes.
TEST(LayoutCellTest, SetSizeNotifiesAndMarksDirtyOnlyForADifferentSize)
{
    CProbeCell cell(10, 10);
    cell.Relayout();
    ASSERT_EQ(cell.computations, 1);
    CCounter changes(cell.GetSizeChangedEvent());

    cell.SetSize(C2DSize(10, 10));
    cell.ComputeSize();
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(cell.computations, 1);

    cell.SetSize(C2DSize(10, 11));
    EXPECT_EQ(changes.count, 1);
    cell.ComputeSize();
    EXPECT_EQ(cell.computations, 2);
    // The recomputation brings back the probe's own 10 x 10, so a size given by SetSize does not
    // survive ComputeSize.
    EXPECT_EQ(cell.GetSize(), C2DSize(10, 10));
}

// A skin-like tree: a column of rows, each row holding probe cells.
struct CSkinTree
{
    // Constructor arguments are width, height, horizontal margin, vertical margin, spacing and
    // layout type. Each row has margins 2 and spacing 3, and its leaves are 10, 11 and 12 wide in
    // turn, 8 tall. Containers own their children, and the vectors keep raw pointers for
    // inspection.
    CSkinTree(int rows, int cellsPerRow)
    {
        for (int r = 0; r < rows; ++r) {
            auto* row = new CCountingGroup(0, 0, 2, 2, 3, kHorizontal);
            rowCells.push_back(row);
            root.AddCell(row, kDefaultOptions, true);
            for (int c = 0; c < cellsPerRow; ++c) {
                auto* cell = new CProbeCell(10 + c % 3, 8);
                leaves.push_back(cell);
                leafOptions.push_back(row->AddCell(cell, kDefaultOptions, true));
            }
        }
    }

    int Computations() const
    {
        int total = root.computations;
        for (const CCountingGroup* row : rowCells)
            total += row->computations;
        for (const CProbeCell* leaf : leaves)
            total += leaf->computations;
        return total;
    }

    CCountingGroup root{0, 0, 1, 1, 0, kVertical};
    std::vector<CCountingGroup*> rowCells;
    std::vector<CProbeCell*> leaves;
    std::vector<ILayoutOptions*> leafOptions;
};

TEST(LayoutCellTest, InactiveTreeComputesNothingAndActivationArrangesItOnce)
{
    CSkinTree tree(40, 24);  // 1,000 cells with the rows and the root
    ASSERT_EQ(1 + tree.rowCells.size() + tree.leaves.size(), 1001u);
    // Every change below is made while the tree is inactive, so none of them may compute or
    // arrange anything.
    for (std::size_t i = 0; i < tree.leafOptions.size(); ++i) {
        tree.leafOptions[i]->SetVAlign(int(i % 3));
        tree.leafOptions[i]->SetFlex(float(i % 2));
        tree.leaves[i]->SetFixedSize(C2DSize(12, 9));
    }
    for (CCountingGroup* row : tree.rowCells) {
        row->SetHMargin(4);
        row->SetSpacing(1);
    }
    tree.rowCells[3]->SetDisplay(false);
    tree.rowCells[3]->SetDisplay(true);
    EXPECT_EQ(tree.Computations(), 0);
    EXPECT_EQ(tree.root.arrangements, 0);

    // Activation computes and arranges each of the 1001 cells exactly once, even after all those
    // changes.
    tree.root.SetActive(true);
    EXPECT_EQ(tree.root.computations, 1);
    EXPECT_EQ(tree.root.arrangements, 1);
    for (const CCountingGroup* row : tree.rowCells) {
        EXPECT_EQ(row->computations, 1);
        EXPECT_EQ(row->arrangements, 1);
    }
    for (const CProbeCell* leaf : tree.leaves) {
        EXPECT_EQ(leaf->computations, 1);
        EXPECT_EQ(leaf->arrangements, 1);
    }
    // Rows: 4 + 24 × 12 + 23 + 4 wide, 2 + 9 + 2 tall, stacked from y = 1.
    EXPECT_EQ(tree.root.GetSize(), C2DSize(2 + 319, 2 + 40 * 13));
    // Each row is 13 tall and the root's top margin is 1, so row 2 starts at 1 + 26.
    EXPECT_EQ(tree.rowCells[2]->GetPosition(), C2DPoint(1, 1 + 2 * 13));
    // leaves[25] is the second leaf of row 1. Its x is the root margin 1, the row margin 4, the
    // first leaf's 12 and the spacing 1. Its y is 1, plus row 0's 13, plus the row margin 2. Its
    // alignment and flex move nothing, because the auto-sized row is exactly as large as its
    // content.
    EXPECT_EQ(tree.leaves[24 + 1]->GetPosition(), C2DPoint(1 + 4 + 13, 1 + 13 + 2));
}

// Each setter below repeats the value already in place, so neither the row nor the root may
// arrange again.
TEST(LayoutCellTest, EqualValuesLayNothingOut)
{
    CSkinTree tree(2, 2);
    tree.root.SetActive(true);
    CCountingGroup& row = *tree.rowCells[0];
    const int before = row.arrangements;
    row.SetHMargin(2);
    row.SetVMargin(2);
    row.SetSpacing(3);
    row.SetLayoutType(kHorizontal);
    row.SetInternalAlign({0, 0});
    row.SetAutoSize(true);
    row.SetFixedSize(C2DSize(0, 0));
    row.SetDisplay(true);
    tree.leafOptions[0]->SetHAlign(1);
    tree.leafOptions[0]->SetFlex(0.0f);
    EXPECT_EQ(row.arrangements, before);
    EXPECT_EQ(tree.root.arrangements, 1);
}

// The middle group is fixed at 50 x 50 with automatic size off, so a change inside it stops there
// until its own size changes.
TEST(LayoutCellTest, InvalidationClimbsOnlyWhileSizesChange)
{
    CCountingGroup root(0, 0, 0, 0, 0, kVertical);
    auto* middle = new CCountingGroup(50, 50, 0, 0, 0, kHorizontal);
    middle->SetAutoSize(false);
    auto* leaf = new CProbeCell(10, 10);
    root.AddCell(middle, kDefaultOptions, true);
    middle->AddCell(leaf, kDefaultOptions, true);
    root.SetActive(true);
    ASSERT_EQ(root.arrangements, 1);

    leaf->SetFixedSize(C2DSize(20, 10));  // the leaf grows; the fixed-size middle does not
    EXPECT_EQ(middle->arrangements, 2);
    EXPECT_EQ(root.arrangements, 1);
    EXPECT_EQ(root.computations, 1);
    // The horizontal middle centres the 10-tall leaf across 50: (50 - 10) / 2 = 20.
    EXPECT_EQ(leaf->GetPosition(), C2DPoint(0, 20));

    // With automatic width, the middle shrinks from 50 to the leaf's 20, which changes its size
    // and so reaches the root; the height stays at the fixed 50.
    middle->SetAutoWidth(true);  // now the middle changes size, so the root lays out again
    EXPECT_EQ(root.arrangements, 2);
    EXPECT_EQ(root.GetSize(), C2DSize(20, 50));
}

TEST(LayoutCellTest, HidingAChildOfUnchangedSizeLaysOutItsParent)
{
    CCountingGroup root(0, 0, 0, 0, 0, kVertical);
    auto* row = new CCountingGroup(100, 20, 0, 0, 0, kHorizontal);
    row->SetAutoSize(false);
    auto* first = new CProbeCell(30, 20);
    auto* second = new CProbeCell(30, 20);
    root.AddCell(row, kDefaultOptions, true);
    row->AddCell(first, MakeOptions([](CLayoutOptions& o) { o.SetHAlign(0); }), true);
    row->AddCell(second, MakeOptions([](CLayoutOptions& o) { o.SetHAlign(0); }), true);
    root.SetActive(true);
    ASSERT_EQ(second->GetPosition(), C2DPoint(30, 0));

    // The row keeps its fixed 100 x 20, so only the row arranges again, and the second child moves
    // to x 0.
    first->SetDisplay(false);
    EXPECT_EQ(row->arrangements, 2);
    EXPECT_EQ(root.arrangements, 1);
    EXPECT_EQ(first->GetPosition(), C2DPoint(0, 0));
    EXPECT_EQ(second->GetPosition(), C2DPoint(0, 0));
    EXPECT_FALSE(first->IsDisplayed());
}

// Hiding a root with no parent arranges it again at the position its last Layout gave it, (7, 9).
TEST(LayoutCellTest, HidingTheRootRearrangesItInPlace)
{
    CCountingGroup root(0, 0, 0, 0, 0, kVertical);
    root.AddCell(new CProbeCell(5, 5), kDefaultOptions, true);
    root.SetActive(true);
    root.Layout(C2DPoint(7, 9));
    const int before = root.arrangements;
    root.SetDisplay(false);
    EXPECT_EQ(root.arrangements, before + 1);
    EXPECT_EQ(root.GetPosition(), C2DPoint(7, 9));
    EXPECT_FALSE(root.IsDisplayed());
}

// GetDisplay is the cell's own flag, while IsDisplayed also depends on every container above it.
TEST(LayoutCellTest, ACellInAHiddenContainerIsNotDisplayed)
{
    CGroupLayoutCell outer(0, 0, 0, 0, 0, kVertical);
    auto* inner = Testing::NewGroup(kHorizontal);
    auto* leaf = new CProbeCell(5, 5);
    outer.AddCell(inner, kDefaultOptions, true);
    inner->AddCell(leaf, kDefaultOptions, true);
    EXPECT_TRUE(leaf->IsDisplayed());
    outer.SetDisplay(false);
    EXPECT_TRUE(leaf->GetDisplay());
    EXPECT_FALSE(leaf->IsDisplayed());
    EXPECT_FALSE(inner->IsDisplayed());
}

TEST(LayoutCellTest, AutomaticSizeIsTheContentAndFixedSizeWinsOverTheChildren)
{
    CGroupLayoutCell group(40, 30, 3, 2, 1, kHorizontal);
    group.AddCell(new CProbeCell(100, 50), kDefaultOptions, true);
    group.AddCell(new CProbeCell(10, 5), kDefaultOptions, true);
    group.Relayout();
    // Automatic size is margins plus content: 3 + 100 + 1 + 10 + 3 = 117 wide, and 2 + 50 + 2 = 54
    // tall.
    EXPECT_EQ(group.GetSize(), C2DSize(3 + 100 + 1 + 10 + 3, 2 + 50 + 2));
    EXPECT_EQ(group.GetContentSize(), group.GetSize());

    group.SetAutoSize(false);
    group.Relayout();
    EXPECT_EQ(group.GetSize(), C2DSize(40, 30));
    // Only the height goes back to the content's 54, and the width keeps the constructor's fixed
    // 40.
    group.SetAutoHeight(true);
    group.Relayout();
    EXPECT_EQ(group.GetSize(), C2DSize(40, 54));
}

TEST(LayoutCellTest, DetachFromParentLeavesTheContainerWithoutDeletingTheCell)
{
    CCountingGroup root(0, 0, 0, 0, 0, kHorizontal);
    bool destroyed = false;
    auto* leaf = new CProbeCell(10, 10, &destroyed);
    root.AddCell(leaf, kDefaultOptions, true);
    root.AddCell(new CProbeCell(5, 5), kDefaultOptions, true);
    root.SetActive(true);
    ASSERT_EQ(root.GetSize(), C2DSize(15, 10));

    // After detaching, the root lays out again to the remaining 5 x 5, and the cell is no longer
    // owned, so the test deletes it.
    leaf->DetachFromParent();
    EXPECT_FALSE(leaf->HasParent());
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(root.GetSize(), C2DSize(5, 5));
    leaf->SetDisplay(false);  // no longer reaches the old container
    // Two arrangements: one at activation and one for the detach; hiding the detached leaf adds
    // none.
    EXPECT_EQ(root.arrangements, 2);
    delete leaf;
    EXPECT_TRUE(destroyed);
}

TEST(LayoutCellTest, DeactivatedTreeOnlyMarksChangesUntilActivatedAgain)
{
    CSkinTree tree(3, 3);
    tree.root.SetActive(true);
    tree.root.SetActive(false);
    const int computations = tree.Computations();
    // leaves[4] is the middle leaf of row 1; once the tree is active again, that row becomes 2 +
    // 40 + 2 = 44 tall.
    tree.leaves[4]->SetFixedSize(C2DSize(40, 40));
    tree.leafOptions[1]->SetVAlign(0);
    EXPECT_EQ(tree.Computations(), computations);
    EXPECT_EQ(tree.root.arrangements, 1);

    tree.root.SetActive(true);
    EXPECT_EQ(tree.root.arrangements, 2);
    EXPECT_EQ(tree.rowCells[1]->GetSize().height, 44);
}

TEST(LayoutCellTest, RelayoutLaysOutAnInactiveTree)
{
    CSkinTree tree(2, 3);
    // Layout places even an inactive tree. Rows are 2 + 8 + 2 = 12 tall, so row 1 starts at 21 +
    // 12.
    tree.root.Layout(C2DPoint(10, 20));
    EXPECT_FALSE(tree.root.IsActive());
    EXPECT_EQ(tree.root.arrangements, 1);
    EXPECT_EQ(tree.rowCells[1]->GetPosition(), C2DPoint(11, 21 + 12));
    // With nothing changed, Relayout keeps the position Layout gave and does not compute the root
    // again.
    tree.root.Relayout();
    EXPECT_EQ(tree.root.GetPosition(), C2DPoint(10, 20));
    EXPECT_EQ(tree.root.computations, 1);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::Layout
