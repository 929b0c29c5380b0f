/*
 * Tests two cells that tie a widget to a layout tree: a light widget cell and a native widget
 * cell. A light cell reads its drawing's size once, at the first computation, and afterwards
 * writes the cell's size back to the drawing. It moves the widget to the cell's position and shows
 * the widget only while the cell is visible and its containers are displayed. A native cell
 * forwards children, margins, spacing and alignment to its client-area group, and its automatic
 * size adds the border found from the widget's frame and client rectangle. Tests either call
 * Layout directly or place the cell under an active root, where each change is laid out at once.
 */
#include "GUI/WidgetLayoutCell.h"
#include "Core/Align.h"
#include "GUI/LightWidgetLayoutCell.h"
#include "Platform/WidgetBase.h"
#include "support/DesktopHost.h"
#include "support/LayoutProbes.h"

#include <gtest/gtest.h>

#include <limits>

namespace Zephal::GUITest {
namespace {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using GUI::CLightWidgetLayoutCell;
using GUI::CWidgetLayoutCell;
using Layout::CGroupLayoutCell;
using Layout::CLayoutOptions;
using Layout::kHorizontal;
using Layout::kVertical;
using Layout::Testing::CProbeCell;
using Layout::Testing::kDefaultOptions;

// Options placing a child at the top-left corner of its container's inner area.
const CLayoutOptions kTopLeft = Layout::Testing::MakeOptions([](CLayoutOptions& options) {
    // Top-left alignment leaves only margins and borders to decide where a child lands, which
    // keeps the expected positions easy to trace.
    options.SetHAlign(Core::Align::kLeft);
    options.SetVAlign(Core::Align::kTop);
});

// A plain native widget with a border around its client area, as a framed view has: the client
// rectangle follows the widget's size.
class CBorderedWidget : public GUI::CWidget
{
public:
    CBorderedWidget(C2DSize size, int left, int top, int right, int bottom)
        : m_Left(left), m_Top(top), m_Right(right), m_Bottom(bottom)
    {
        SetSize(size);
    }
    bool CreateInParent(GUI::IWidget* parent) override { return CreateIn(parent); }
    // With size 100 x 50 and insets 2, 20, 2, 2 this gives (2, 20, 96, 28); nothing is clamped, so
    // insets larger than the frame give a negative width or height.
    C2DRectangle GetClientRectangle() const override
    {
        const C2DSize size = GetSize();
        return {m_Left, m_Top, size.width - m_Left - m_Right, size.height - m_Top - m_Bottom};
    }
    C2DSize GetClientSize() const override
    {
        const C2DRectangle client = GetClientRectangle();
        return {client.width, client.height};
    }

private:
    int m_Left, m_Top, m_Right, m_Bottom;
};

// ---- Light widget cells ----

TEST(LightWidgetLayoutCell, TakesTheDrawingSizeOnceAtTheFirstComputation)
{
    // The first Layout at (0, 0) takes 30 x 20 from the drawing. Later the drawing is resized to
    // 50 x 60 and the layout invalidated, yet the cell keeps 30 x 20 and pushes that size back
    // onto the drawing.
    CTestWidget widget({7, 9}, {30, 20});
    CLightWidgetLayoutCell cell(widget, 0, 0, 0, kHorizontal);
    cell.Layout({0, 0});
    EXPECT_EQ(cell.GetSize(), C2DSize(30, 20));

    widget.drawer.SetSize({50, 60});  // someone else resizes the drawing
    cell.InvalidateLayout();
    cell.Layout({0, 0});
    EXPECT_EQ(cell.GetSize(), C2DSize(30, 20));
    EXPECT_EQ(widget.drawer.GetSize(), C2DSize(30, 20)) << "arranging gives the drawing the cell's size";
}

TEST(LightWidgetLayoutCell, AFixedSizeGivenFirstWinsOverTheDrawing)
{
    CTestWidget widget({0, 0}, {30, 20});
    CLightWidgetLayoutCell cell(widget, 0, 0, 0, kHorizontal);
    // A fixed size set before the first computation takes the place of the drawing's size and is
    // passed on to the drawing.
    cell.SetFixedSize({40, 10});
    cell.Layout({0, 0});
    EXPECT_EQ(cell.GetSize(), C2DSize(40, 10));
    EXPECT_EQ(widget.drawer.GetSize(), C2DSize(40, 10));
}

// An automatic axis follows the children but keeps at least the size given to the cell (a tiled
// picture's own height); without a given size it is the children's alone.
TEST(LightWidgetLayoutCell, AnAutomaticAxisKeepsAtLeastTheGivenSize)
{
    struct Case
    {
        const char* name;
        bool giveSize;
        int childHeight;  // 0: no child
        C2DSize expected;
    };
    // The cell is vertical with automatic height. With 300 x 40 given, the height is the larger of
    // 40 and the child's (25 gives 40, 70 gives 70) and the width stays 300. With nothing given,
    // the width is the drawing's 30 and the height the children's alone: 0 when empty, 25 with a
    // child.
    const Case cases[] = {
        {"given, empty", true, 0, {300, 40}},         {"given, shorter child", true, 25, {300, 40}},
        {"given, taller child", true, 70, {300, 70}}, {"not given, empty", false, 0, {30, 0}},
        {"not given, child", false, 25, {30, 25}},
    };
    for (const Case& c : cases) {
        CTestWidget widget({0, 0}, {30, 20});
        CTestWidget child({0, 0}, {10, c.childHeight});
        CLightWidgetLayoutCell cell(widget, 0, 0, 0, kVertical);
        cell.SetAutoHeight(true);
        if (c.giveSize)
            cell.SetFixedSize({300, 40});
        if (c.childHeight > 0)
            cell.AddCell(new CLightWidgetLayoutCell(child, 0, 0, 0, kHorizontal), kTopLeft, true);
        cell.Layout({0, 0});
        EXPECT_EQ(cell.GetSize(), c.expected) << c.name;
        EXPECT_EQ(widget.drawer.GetSize(), c.expected) << c.name;
        cell.RemoveAllCells();
    }
}

TEST(LightWidgetLayoutCell, AnActiveCellTakesTheDrawingSizeWithoutArrangingTwice)
{
    CTestWidget widget({0, 0}, {30, 20});
    auto* cell = new CLightWidgetLayoutCell(widget, 0, 0, 0, kHorizontal);
    // The counting root records each computation and arrangement; activating it must lay the tree
    // out exactly once, taking the drawing's 30 x 20.
    Layout::Testing::CCountingGroup root(0, 0, 0, 0, 0, kVertical);
    root.AddCell(cell, kDefaultOptions, true);
    root.SetActive(true);
    EXPECT_EQ(root.GetSize(), C2DSize(30, 20));
    EXPECT_EQ(root.arrangements, 1);
    EXPECT_EQ(root.computations, 1);

    cell->SetFixedSize({12, 8});  // on an active tree: the container follows at once
    EXPECT_EQ(root.GetSize(), C2DSize(12, 8));
    EXPECT_EQ(widget.drawer.GetSize(), C2DSize(12, 8));
}

TEST(LightWidgetLayoutCell, ArrangingMovesTheWidgetAndPlacesChildrenInItsCoordinates)
{
    CTestWidget parent({0, 0}, {100, 60});
    auto* child = new CTestWidget({0, 0}, {10, 10});
    parent.AddChild(child, true);
    // The margins 4 and 3 place the child at (4, 3) in the parent widget's own coordinates, so
    // moving the parent to (120, 75) leaves the child's position unchanged.
    CLightWidgetLayoutCell parentCell(parent, 4, 3, 0, kHorizontal);
    parentCell.AddCell(new CLightWidgetLayoutCell(*child, 0, 0, 0, kHorizontal), kTopLeft, true);

    for (const C2DPoint at : {C2DPoint(0, 0), C2DPoint(120, 75)}) {
        parentCell.Layout(at);
        EXPECT_EQ(parent.GetPosition(), at);
        EXPECT_EQ(parentCell.GetPosition(), at);
        EXPECT_EQ(child->GetPosition(), C2DPoint(4, 3)) << "whatever the parent's position";
    }
}

TEST(LightWidgetLayoutCell, VisibilityIsTheCellsWishWhileDisplayed)
{
    struct Case
    {
        bool visible;
        bool containerDisplayed;
        bool shown;
    };
    // The widget is shown only when the cell wants it visible and its container is displayed; the
    // result holds at once and again after arranging.
    for (const Case c :
         {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}, Case{false, false, false}}) {
        CTestWidget widget({0, 0}, {10, 10});
        auto* cell = new CLightWidgetLayoutCell(widget, 0, 0, 0, kHorizontal);
        CGroupLayoutCell container(0, 0, 0, 0, 0, kVertical);
        container.AddCell(cell, kDefaultOptions, true);
        container.SetDisplay(c.containerDisplayed);
        cell->SetVisible(c.visible);
        EXPECT_EQ(cell->IsVisible(), c.visible);
        EXPECT_EQ(widget.IsVisible(), c.shown) << "at once";
        container.Layout({0, 0});
        EXPECT_EQ(widget.IsVisible(), c.shown) << "after arranging";
    }
}

TEST(LightWidgetLayoutCell, ShowingAHiddenContainerShowsOnlyWidgetsStillVisible)
{
    CTestWidget shownWidget({0, 0}, {10, 10});
    CTestWidget hiddenWidget({0, 0}, {10, 10});
    auto* outer = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
    auto* shownCell = new CLightWidgetLayoutCell(shownWidget, 0, 0, 0, kHorizontal);
    auto* hiddenCell = new CLightWidgetLayoutCell(hiddenWidget, 0, 0, 0, kHorizontal);
    outer->AddCell(shownCell, kDefaultOptions, true);
    outer->AddCell(hiddenCell, kDefaultOptions, true);
    CGroupLayoutCell root(0, 0, 0, 0, 0, kVertical);
    root.AddCell(outer, kDefaultOptions, true);
    root.SetActive(true);
    // The hidden cell is hidden only after the root is active, so the test also covers a
    // visibility change on a live tree.
    hiddenCell->SetVisible(false);

    outer->SetDisplay(false);
    EXPECT_FALSE(shownWidget.IsVisible());
    EXPECT_FALSE(hiddenWidget.IsVisible());
    hiddenCell->SetVisible(true);
    EXPECT_FALSE(hiddenWidget.IsVisible()) << "its container is still hidden";
    hiddenCell->SetVisible(false);

    // Displaying the container again shows only the widget whose cell still wants to be visible;
    // the cell that was made visible and then hidden again stays hidden.
    outer->SetDisplay(true);
    EXPECT_TRUE(shownWidget.IsVisible());
    EXPECT_FALSE(hiddenWidget.IsVisible());
}

TEST(LightWidgetLayoutCell, StartsVisibleAsTheWidgetIs)
{
    CTestWidget widget({0, 0}, {10, 10});
    widget.SetVisible(false);
    // The cell copies the widget's current visibility when it is built, and arranging does not
    // show a widget whose cell starts hidden.
    CLightWidgetLayoutCell cell(widget, 0, 0, 0, kHorizontal);
    EXPECT_FALSE(cell.IsVisible());
    cell.Layout({0, 0});
    EXPECT_FALSE(widget.IsVisible());
}

// ---- Native widget cells ----

class WidgetLayoutCell : public ::testing::Test
{
protected:
    // The desktop host supplies the content view in which tests create native views.
    CDesktopHost desk;
};

TEST_F(WidgetLayoutCell, AutomaticSizeIsTheContentPlusTheBorder)
{
    CBorderedWidget widget({100, 50}, 2, 20, 2, 2);
    ASSERT_EQ(widget.GetClientRectangle(), C2DRectangle(2, 20, 96, 28));
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    CWidgetLayoutCell cell(widget, 0, 0, 0, kVertical);
    auto* content = new CProbeCell(50, 10);
    cell.AddCell(content, kDefaultOptions, true);
    cell.SetAutoSize(true);

    cell.Layout({0, 0});
    // With borders 2, 20, 2, 2 and 50 x 10 content, the width is 2 + 50 + 2 = 54 and the height 20
    // + 10 + 2 = 32. The content sits at the client origin (2, 20).
    EXPECT_EQ(cell.GetSize(), C2DSize(54, 32));
    EXPECT_EQ(widget.GetSize(), C2DSize(54, 32));
    EXPECT_EQ(content->GetPosition(), C2DPoint(2, 20)) << "children in the widget's frame coordinates";
    EXPECT_EQ(cell.GetClientAreaGroup().GetSize(), C2DSize(50, 10)) << "the widget's client size";

    cell.InvalidateLayout();
    // The border is found again from the client rectangle, which now follows the 54 x 32 frame;
    // the fixed insets give the same 54 x 32.
    cell.Layout({0, 0});
    EXPECT_EQ(cell.GetSize(), C2DSize(54, 32)) << "computing again gives the same size";
}

TEST_F(WidgetLayoutCell, HostileBordersAndContentFollowTheFormulasWithinTheIntRange)
{
    struct Case
    {
        int left;
        int right;
        int contentWidth;
        int expectedWidth;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Width = client x + client group width + (frame - client width - client x), the far border
    // being the right inset; a client rectangle larger than the frame gives negative borders.
    for (const Case c : {Case{-1000000, -1000000, 50, -1000000}, Case{0, 0, kMax, kMax},
                         Case{-1000000, -1000000, kMax, kMax - 2000000}, Case{1000000, 1000000, kMin, 2000000},
                         Case{10, kMax, kMax, kMax}}) {
        CBorderedWidget widget({100, 50}, c.left, 0, c.right, 0);
        CWidgetLayoutCell cell(widget, 0, 0, 0, kVertical);
        cell.AddCell(new CProbeCell(c.contentWidth, 10), kDefaultOptions, true);
        cell.SetAutoSize(true);
        cell.Layout({0, 0});
        EXPECT_EQ(cell.GetSize().width, c.expectedWidth) << c.left << " " << c.right << " " << c.contentWidth;
    }
}

TEST_F(WidgetLayoutCell, AFixedAxisKeepsTheWidgetsSize)
{
    struct Case
    {
        bool autoWidth;
        bool autoHeight;
        C2DSize expected;
    };
    // A fixed axis keeps the widget's 100 or 50; an automatic axis gives 54 (2 + 50 + 2) or 32 (20
    // + 10 + 2).
    for (const Case c : {Case{false, false, {100, 50}}, Case{true, false, {54, 50}}, Case{false, true, {100, 32}}}) {
        CBorderedWidget widget({100, 50}, 2, 20, 2, 2);
        CWidgetLayoutCell cell(widget, 0, 0, 0, kVertical);
        cell.AddCell(new CProbeCell(50, 10), kDefaultOptions, true);
        cell.SetAutoWidth(c.autoWidth);
        cell.SetAutoHeight(c.autoHeight);
        cell.Layout({0, 0});
        EXPECT_EQ(cell.GetSize(), c.expected);
    }
}

TEST_F(WidgetLayoutCell, APlainViewGetsExactlyItsContentSize)
{
    CBorderedWidget widget({100, 50}, 0, 0, 0, 0);
    // With no border, the margins 3 and 4 apply on both sides: 50 + 2 * 3 = 56 and 10 + 2 * 4 =
    // 18.
    CWidgetLayoutCell cell(widget, 3, 4, 0, kVertical);
    cell.AddCell(new CProbeCell(50, 10), kDefaultOptions, true);
    cell.SetAutoSize(true);
    cell.Layout({0, 0});
    EXPECT_EQ(cell.GetSize(), C2DSize(56, 18));
}

TEST_F(WidgetLayoutCell, AChildIsPlacedInItsParentsClientCoordinates)
{
    CBorderedWidget parent({200, 100}, 0, 24, 0, 0);
    ASSERT_TRUE(parent.CreateNativeViewIn(desk.ContentView()));
    CBorderedWidget child({30, 20}, 0, 0, 0, 0);
    ASSERT_TRUE(child.CreateInParent(&parent));
    ASSERT_EQ(child.GetParent(), &parent);

    CWidgetLayoutCell parentCell(parent, 5, 3, 0, kVertical);
    auto* childCell = new CWidgetLayoutCell(child, 0, 0, 0, kVertical);
    parentCell.AddCell(childCell, kTopLeft, true);
    // The child cell lands at (5, 27): the margins 5 and 3 plus the parent's top border of 24,
    // measured from the parent's frame and not from (10, 12). The child widget gets (5, 3) because
    // its position is measured from the parent's client origin (0, 24).
    parentCell.Layout({10, 12});

    EXPECT_EQ(parent.GetPosition(), C2DPoint(10, 12));
    EXPECT_EQ(childCell->GetPosition(), C2DPoint(5, 27));
    EXPECT_EQ(child.GetPosition(), C2DPoint(5, 3)) << "y - 24 in the parent";
}

TEST_F(WidgetLayoutCell, TheReferenceWidgetOffsetsAWidgetWithAView)
{
    CTestWidget lightParent({0, 0}, {300, 200});
    auto* reference = new CTestWidget({30, 40}, {100, 100});
    lightParent.AddChild(reference, true);
    lightParent.SetPosition({6, 0});
    // The reference lies at (30, 40) inside a light parent at (6, 0), which puts it at (36, 40) in
    // the host.
    ASSERT_EQ(reference->GetPositionInHost(), C2DPoint(36, 40));

    for (const bool withView : {false, true}) {
        CBorderedWidget widget({30, 20}, 0, 0, 0, 0);
        if (withView) {
            ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
        }
        CWidgetLayoutCell cell(widget, 0, 0, 0, kVertical);
        cell.SetReferenceWidget(reference);
        cell.Layout({1, 2});
        // With a native view, the widget is placed at the cell position plus the reference's host
        // position: (1, 2) + (36, 40) = (37, 42). Without a view it gets the cell position
        // unchanged. In both cases the cell itself stays at (1, 2).
        EXPECT_EQ(widget.GetPosition(), withView ? C2DPoint(37, 42) : C2DPoint(1, 2)) << withView;
        EXPECT_EQ(cell.GetPosition(), C2DPoint(1, 2));
    }
}

TEST_F(WidgetLayoutCell, LayoutValuesDescribeTheClientArea)
{
    CBorderedWidget widget({100, 50}, 2, 20, 2, 2);
    CWidgetLayoutCell cell(widget, 1, 2, 3, kVertical);
    const CGroupLayoutCell& client = cell.GetClientAreaGroup();
    EXPECT_EQ(cell.GetHMargin(), 1);
    EXPECT_EQ(cell.GetVMargin(), 2);
    EXPECT_EQ(cell.GetSpacing(), 3);
    EXPECT_EQ(cell.GetLayoutType(), kVertical);

    // These setters write to the client-area group, as the reads through the client reference
    // below show; SetInternalAlign sets both axes at once.
    cell.SetHMargin(7);
    cell.SetVMargin(8);
    cell.SetSpacing(9);
    cell.SetLayoutType(kHorizontal);
    cell.SetInternalHAlign(1);
    cell.SetInternalVAlign(2);
    EXPECT_EQ(client.GetHMargin(), 7);
    EXPECT_EQ(client.GetVMargin(), 8);
    EXPECT_EQ(client.GetSpacing(), 9);
    EXPECT_EQ(client.GetLayoutType(), kHorizontal);
    EXPECT_EQ(client.GetInternalHAlign(), 1);
    EXPECT_EQ(client.GetInternalVAlign(), 2);
    cell.SetInternalAlign({0, 1});
    EXPECT_EQ(cell.GetInternalHAlign(), 0);
    EXPECT_EQ(client.GetInternalVAlign(), 1);

    // The frame keeps its own zero margins: the content is the children, the client margins and
    // spacing, and the border.
    cell.AddCell(new CProbeCell(10, 6), kDefaultOptions, true);
    cell.AddCell(new CProbeCell(20, 4), kDefaultOptions, true);
    cell.SetAutoSize(true);
    cell.Layout({0, 0});
    // The layout is now horizontal. The width is border 2, margin 7, 10, spacing 9, 20, margin 7,
    // border 2 = 57. The height is top border 20, margin 8, tallest child 6, margin 8, bottom
    // border 2 = 44.
    EXPECT_EQ(cell.GetSize(), C2DSize(2 + 7 + 10 + 9 + 20 + 7 + 2, 20 + 8 + 6 + 8 + 2));
}

TEST_F(WidgetLayoutCell, ChildrenBelongToTheClientArea)
{
    CBorderedWidget widget({100, 50}, 0, 0, 0, 0);
    auto cell = std::make_unique<CWidgetLayoutCell>(widget, 0, 0, 0, kHorizontal);
    bool firstGone = false, secondGone = false, keptGone = false;
    auto* first = new CProbeCell(10, 10, &firstGone);
    auto* second = new CProbeCell(10, 10, &secondGone);
    CProbeCell kept(10, 10, &keptGone);
    ASSERT_NE(cell->AddCell(first, kDefaultOptions, true), nullptr);
    ASSERT_NE(cell->AddCell(second, kDefaultOptions, true), nullptr);
    // Added cells hang under the client-area group, and the insert-after point (the last added
    // cell, then null once cleared) is that group's.
    EXPECT_EQ(first->GetParent(), &cell->GetClientAreaGroup());
    EXPECT_EQ(cell->GetInsertAfter(), second);
    cell->SetInsertAfter(nullptr);
    EXPECT_EQ(cell->GetClientAreaGroup().GetInsertAfter(), nullptr);

    // Detaching leaves the cell alive, so the test deletes it itself; RemoveChildCell, by
    // contrast, deletes a child added as owned.
    first->DetachFromParent();
    EXPECT_FALSE(first->HasParent());
    EXPECT_FALSE(firstGone);
    delete first;

    cell->RemoveChildCell(second);
    EXPECT_TRUE(secondGone) << "an owned child is deleted";

    cell->AddCell(&kept, kDefaultOptions, false);
    // A cell added without ownership survives the cell; adding the cell to itself returns null
    // instead of making a loop.
    EXPECT_EQ(cell->AddCell(cell.get(), kDefaultOptions, false), nullptr) << "no loop";
    // The stack-owned cell is detached so the widget cell keeps no pointer to it; firstGone is
    // reset and reused to watch the owned cell.
    kept.DetachFromParent();
    auto* owned = new CProbeCell(5, 5, &firstGone);
    firstGone = false;
    cell->AddCell(owned, kDefaultOptions, true);
    cell.reset();
    EXPECT_TRUE(firstGone) << "the client area deletes the children it owns";
    EXPECT_FALSE(keptGone);
}

TEST_F(WidgetLayoutCell, RemoveAllCellsEmptiesTheClientAreaOnly)
{
    CBorderedWidget widget({100, 50}, 2, 20, 2, 2);
    CWidgetLayoutCell cell(widget, 0, 0, 0, kHorizontal);
    bool gone = false;
    cell.AddCell(new CProbeCell(10, 10, &gone), kDefaultOptions, true);
    // Removing all cells deletes the owned child but keeps the client-area group inside the frame,
    // so a new 50 x 10 child gives 54 x 32 as before.
    cell.RemoveAllCells();
    EXPECT_TRUE(gone);
    cell.AddCell(new CProbeCell(50, 10), kDefaultOptions, true);
    cell.SetAutoSize(true);
    cell.Layout({0, 0});
    EXPECT_EQ(cell.GetSize(), C2DSize(54, 32)) << "the client area is still in its frame";
}

TEST_F(WidgetLayoutCell, AnActiveTreeFollowsChangesInsideTheClientArea)
{
    CBorderedWidget widget({100, 50}, 2, 20, 2, 2);
    auto* cell = new CWidgetLayoutCell(widget, 0, 0, 0, kHorizontal);
    auto* child = new CProbeCell(50, 10);
    Layout::ILayoutOptions* options = cell->AddCell(child, kDefaultOptions, true);
    cell->SetAutoSize(true);
    Layout::Testing::CCountingGroup root(0, 0, 0, 0, 0, kVertical);
    root.AddCell(cell, kDefaultOptions, true);
    root.SetActive(true);
    EXPECT_EQ(root.GetSize(), C2DSize(54, 32));

    // On an active tree the new 60 x 12 size reaches the root and the widget at once: 2 + 60 + 2 =
    // 64 and 20 + 12 + 2 = 34.
    child->SetFixedSize({60, 12});
    EXPECT_EQ(root.GetSize(), C2DSize(64, 34));
    EXPECT_EQ(widget.GetSize(), C2DSize(64, 34));

    // An offset of 5 moves the child to (2 + 5, 20) and widens the automatic size by the same 5,
    // to 69.
    options->SetHPosition(5);
    EXPECT_EQ(child->GetPosition(), C2DPoint(7, 20));
    EXPECT_EQ(root.GetSize(), C2DSize(69, 34));

    // The fixed size is set first, so turning automatic size off leaves the widget at 80 x 40.
    cell->SetFixedSize({80, 40});
    cell->SetAutoSize(false);
    EXPECT_EQ(widget.GetSize(), C2DSize(80, 40));
}

TEST_F(WidgetLayoutCell, VisibilityFollowsTheCellAndItsContainers)
{
    CBorderedWidget widget({30, 20}, 0, 0, 0, 0);
    ASSERT_TRUE(widget.CreateNativeViewIn(desk.ContentView()));
    auto* cell = new CWidgetLayoutCell(widget, 0, 0, 0, kVertical);
    CGroupLayoutCell container(0, 0, 0, 0, 0, kVertical);
    container.AddCell(cell, kDefaultOptions, true);
    container.SetActive(true);
    EXPECT_TRUE(widget.IsVisible());

    // A native view is hidden while its cell is invisible or its container is not displayed;
    // making the cell visible under a hidden container shows nothing until the container is
    // displayed again.
    cell->SetVisible(false);
    EXPECT_FALSE(widget.IsVisible());
    container.SetDisplay(false);
    cell->SetVisible(true);
    EXPECT_FALSE(widget.IsVisible());
    container.SetDisplay(true);
    EXPECT_TRUE(widget.IsVisible());
    EXPECT_TRUE(cell->IsVisible());
}

}  // namespace
}  // namespace Zephal::GUITest
