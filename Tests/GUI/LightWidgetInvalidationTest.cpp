/*
 * Checks how a light widget's invalidation climbs to its host. Each test builds a small tree of
 * test widgets over a fake host that records every rectangle it is asked to redraw, then
 * invalidates a child and compares what reached the host. A request is clipped by the parent. It
 * is dropped when it is empty, or when the child, an ancestor or the host is not shown. An opaque,
 * visible sibling drawn above the request trims it only when it covers a whole band at one edge.
 * Other tests follow that trimming through moves, order changes and removals, and check which
 * setters invalidate the old and new places.
 */
#include "GUI/LightWidget.h"
#include "GUI/LightWidgetAdapter.h"
#include "Support/EventRecorders.h"
#include "support/FakeHost.h"
#include "support/TestWidgets.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Zephal::GUITest {
namespace {
namespace ZEPHAL_UNITY_ID {

using Core::C2DRectangle;
using Rects = std::vector<C2DRectangle>;

// Records the rectangles an invalidateRect event carries.
class CRectRecorder : public Core::TIArgCommand<const C2DRectangle&>
{
public:
    // Every rectangle received, in order of arrival; an empty vector means the event never fired.
    Rects rects;
    void Execute(const C2DRectangle& rect) override { rects.push_back(rect); }
};

// A hosted root of 100 x 100 with a child at (10, 10) of 40 x 40 and one sibling, drawn above the
// child unless said otherwise.
struct CSibling
{
    // In the root's coordinates, which are the host's because the root sits at the origin.
    C2DRectangle rect;
    bool visible = true;
    bool transparent = false;
    // When set, the sibling is added before the child, so it is drawn under it and cannot trim it.
    bool below = false;
};

// One table row: the rectangle the child invalidates, an optional sibling, and the exact list the
// host must record, empty when nothing climbs.
struct CInvalidationCase
{
    const char* name;
    C2DRectangle request;  // in the child's coordinates
    std::optional<CSibling> sibling;
    Rects atHost;
    // Applied after the tree is built, so a hidden child still has its parent and host yet sends
    // nothing.
    bool childVisible = true;
};

TEST(LightWidgetInvalidation, TrimmedByOpaqueSiblingsAboveAndClippedByTheParent)
{
    // The child covers x 10..50 and y 10..50 in the host. A cut needs the sibling to span the
    // child's full height or width: the right band cut's sibling covers x 30..80 over all rows and
    // leaves x 10..30, so {10, 10, 20, 40}. The corner and middle overlaps cover no full band, so
    // nothing is cut. For clipping, {-20, -20, 40, 40} shifts by (10, 10) to {-10, -10, 40, 40},
    // of which the root keeps {0, 0, 30, 30}.
    const CInvalidationCase cases[] = {
        {"no sibling", {0, 0, 40, 40}, {}, {{10, 10, 40, 40}}},
        {"zero width", {5, 5, 0, 10}, {}, {}},
        {"zero height", {5, 5, 10, 0}, {}, {}},
        {"hidden child", {0, 0, 40, 40}, {}, {}, false},
        {"clipped by the parent", {-20, -20, 40, 40}, {}, {{0, 0, 30, 30}}},
        {"right band cut", {0, 0, 40, 40}, CSibling{{30, 0, 50, 100}}, {{10, 10, 20, 40}}},
        {"left band cut", {0, 0, 40, 40}, CSibling{{0, 0, 30, 100}}, {{30, 10, 20, 40}}},
        {"top band cut", {0, 0, 40, 40}, CSibling{{0, 0, 100, 25}}, {{10, 25, 40, 25}}},
        {"bottom band cut", {0, 0, 40, 40}, CSibling{{0, 35, 100, 65}}, {{10, 10, 40, 25}}},
        {"corner overlap", {0, 0, 40, 40}, CSibling{{40, 40, 20, 20}}, {{10, 10, 40, 40}}},
        {"middle overlap", {0, 0, 40, 40}, CSibling{{20, 20, 10, 10}}, {{10, 10, 40, 40}}},
        {"transparent sibling", {0, 0, 40, 40}, CSibling{{30, 0, 50, 100}, true, true}, {{10, 10, 40, 40}}},
        {"hidden sibling", {0, 0, 40, 40}, CSibling{{30, 0, 50, 100}, false}, {{10, 10, 40, 40}}},
        {"sibling below", {0, 0, 40, 40}, CSibling{{30, 0, 50, 100}, true, false, true}, {{10, 10, 40, 40}}},
        {"full cover", {0, 0, 40, 40}, CSibling{{0, 0, 100, 100}}, {{10, 100, 40, -50}}},
        // Siblings placed at or past the right or bottom edge pass over; one pixel inside still cuts.
        {"sibling at the right edge", {0, 0, 40, 40}, CSibling{{50, 0, 30, 100}}, {{10, 10, 40, 40}}},
        {"sibling at the bottom edge", {0, 0, 40, 40}, CSibling{{0, 50, 100, 30}}, {{10, 10, 40, 40}}},
        {"sibling far right and below", {0, 0, 40, 40}, CSibling{{60, 70, 10, 10}}, {{10, 10, 40, 40}}},
        {"sibling a pixel inside the right edge", {0, 0, 40, 40}, CSibling{{49, 0, 30, 100}}, {{10, 10, 39, 40}}},
        {"sibling a pixel inside the bottom edge", {0, 0, 40, 40}, CSibling{{0, 49, 100, 30}}, {{10, 10, 40, 39}}},
    };
    // Each case builds its own host and tree, so no state carries over between rows.
    for (const CInvalidationCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeHost host;
        CTestWidget root({0, 0}, {100, 100});
        root.SetHost(&host, nullptr);
        CTestWidget child({10, 10}, {40, 40});
        std::optional<CTestWidget> sibling;
        if (c.sibling) {
            // The sibling gets a default colour; only its rectangle, visibility and transparency
            // vary between rows.
            sibling.emplace(Core::C2DPoint(c.sibling->rect.x, c.sibling->rect.y),
                            Core::C2DSize(c.sibling->rect.width, c.sibling->rect.height), Graphics::CColor(),
                            c.sibling->transparent);
            sibling->SetVisible(c.sibling->visible);
        }
        // Adding the sibling before the child puts it under the child in the drawing order; adding
        // it after puts it above.
        if (sibling && sibling->GetParent() == nullptr && c.sibling->below)
            root.AddChild(&*sibling, false);
        root.AddChild(&child, false);
        if (sibling && !c.sibling->below)
            root.AddChild(&*sibling, false);
        child.SetVisible(c.childVisible);
        CRectRecorder childEvent, rootEvent;
        TestSupport::CChangeCounter rootInvalidated;
        child.GetInvalidateRectEvent().AddListener(&childEvent);
        root.GetInvalidateRectEvent().AddListener(&rootEvent);
        root.GetInvalidatedEvent().AddListener(&rootInvalidated);
        // Adding children invalidates their places; clearing here leaves only what the single
        // Invalidate call sends.
        host.invalidated.clear();

        child.Invalidate(c.request);
        EXPECT_EQ(host.invalidated, c.atHost);
        // Whether anything reached the host decides what each event and the counter must show.
        const bool climbed = !c.atHost.empty();
        // The child's event carries the rectangle as it was passed in; the root's what reached it.
        EXPECT_EQ(childEvent.rects, climbed ? Rects{c.request} : Rects{});
        EXPECT_EQ(rootEvent.rects, c.atHost);
        // The root's plain invalidated event fires once when the request climbed, and never
        // otherwise.
        EXPECT_EQ(rootInvalidated.GetCount(), climbed ? 1 : 0);
        // The children were added unowned, so this only detaches them before the stack widgets go
        // out of scope.
        root.RemoveAllChildren();
    }
}

// Whatever kind of host it is, one that redraws its whole view next is asked and skips the cut.
TEST(LightWidgetInvalidation, AHostRedrawingItsWholeViewLeavesTheRectangleUncut)
{
    // With whole false, the cutter at x 30..80 trims the child to {10, 10, 20, 40}; with whole
    // true, the full {10, 10, 40, 40} passes.
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        CFakeHost host;
        // The fake host's answer when the climb asks whether it will redraw everything.
        host.redrawsWholeView = whole;
        CTestWidget root({0, 0}, {100, 100});
        root.SetHost(&host, nullptr);
        CTestWidget child({10, 10}, {40, 40}), cutter({30, 0}, {50, 100});
        root.AddChild(&child, false);
        root.AddChild(&cutter, false);
        host.invalidated.clear();

        child.InvalidateAll();
        const Rects expected{whole ? C2DRectangle{10, 10, 40, 40} : C2DRectangle{10, 10, 20, 40}};
        EXPECT_EQ(host.invalidated, expected);
        root.RemoveAllChildren();
    }
}

// Siblings placed past the rectangle, wherever they sit in the order above it, neither cut it nor
// stop the one that overlaps from cutting.
TEST(LightWidgetInvalidation, SiblingsPastTheRectangleLeaveTheCutToTheOneThatOverlaps)
{
    // The cutter's slot among the three siblings added above the child: first, middle or last.
    for (const int cutterAt : {0, 1, 2}) {
        SCOPED_TRACE(cutterAt);
        CFakeHost host;
        CTestWidget root({0, 0}, {100, 100});
        root.SetHost(&host, nullptr);
        CTestWidget child({10, 10}, {40, 40});
        // pastRight starts at x 50 and pastBelow at y 50, exactly at the child's exclusive right
        // and bottom edges, so neither overlaps it.
        CTestWidget pastRight({50, 10}, {20, 20}), pastBelow({10, 50}, {20, 20}), cutter({30, 0}, {50, 100});
        root.AddChild(&child, false);
        CTestWidget* above[] = {&pastRight, &pastBelow};
        // Puts the cutter at slot cutterAt and fills the other slots with the past siblings in
        // listed order; for example, cutterAt 1 gives pastRight, cutter, pastBelow.
        for (int i = 0, placed = 0; i < 3; ++i)
            root.AddChild(i == cutterAt ? &cutter : above[placed++], false);
        host.invalidated.clear();

        child.InvalidateAll();
        EXPECT_EQ(host.invalidated, (Rects{{10, 10, 20, 40}}));
        // With the cutter hidden, only the past siblings remain above, and alone they must cut
        // nothing.
        cutter.SetVisible(false);
        host.invalidated.clear();
        child.InvalidateAll();
        EXPECT_EQ(host.invalidated, (Rects{{10, 10, 40, 40}}));
        root.RemoveAllChildren();
    }
}

// The trimming reads the siblings above from what the parent keeps of its children: a sibling's
// moves, the order's changes and the children that leave must all be seen there.
TEST(LightWidgetInvalidation, TheTrimmingFollowsMovesAndOrderChanges)
{
    // A fresh tree for each case, with below, child and above in drawing order; other stays out of
    // the tree until a case adds it.
    struct CFixture
    {
        CFixture()
        {
            root.SetHost(&host, nullptr);
            for (CTestWidget* widget : {&below, &child, &above})
                root.AddChild(widget, false);
        }
        // Detaches every child, other included when a case added it, before the members are
        // destroyed.
        ~CFixture() { root.RemoveAllChildren(); }
        // Clears earlier invalidations so the result holds only the child's own full request.
        Rects ChildInvalidated()
        {
            host.invalidated.clear();
            child.InvalidateAll();
            return host.invalidated;
        }
        CFakeHost host;
        CTestWidget root{{0, 0}, {100, 100}};
        // Below the child and clear of it; above it, past its right edge.
        CTestWidget below{{0, 60}, {100, 40}}, child{{10, 10}, {40, 40}}, above{{60, 0}, {30, 100}};
        // Full-size so that, once added and moved to x 200, it lies wholly outside the root.
        CTestWidget other{{0, 0}, {100, 100}};
    };
    // At x 60, above is clear of the child's x 10..50. At x 30 with width 30 it covers x 30..60,
    // which takes the right band x 30..50 and leaves {10, 10, 20, 40}.
    const Rects whole{{10, 10, 40, 40}}, rightCut{{10, 10, 20, 40}};
    const struct
    {
        const char* name;
        std::function<void(CFixture&)> change;
        Rects atHost;
    } cases[] = {
        {"nothing changed", [](CFixture&) {}, whole},
        {"the sibling above moved over the right band",
         [](CFixture& f) {
             f.above.SetPosition({30, 0});
         },
         rightCut},
        {"the sibling above moved by a delta",
         [](CFixture& f) {
             // From x 60, a move of -30 lands at x 30, the place SetPosition gives in the previous
             // case.
             f.above.Move({-30, 0});
         },
         rightCut},
        {"moved over and away again",
         [](CFixture& f) {
             f.above.SetPosition({30, 0});
             // At x 50 the sibling only touches the child's right edge, so the earlier cut must be
             // forgotten.
             f.above.SetPosition({50, 0});
         },
         whole},
        {"moved while hidden, then shown",
         [](CFixture& f) {
             // A move made while the sibling is hidden must still be seen once it is shown.
             f.above.SetVisible(false);
             f.above.SetPosition({30, 0});
             f.above.SetVisible(true);
         },
         rightCut},
        {"moved while the tree has no host",
         [](CFixture& f) {
             // The tree has no host during the move; the record of the sibling's place must still
             // follow it.
             f.root.SetHost(nullptr, nullptr);
             f.above.SetPosition({30, 0});
             f.root.SetHost(&f.host, nullptr);
         },
         rightCut},
        {"resized over the right band without moving",
         [](CFixture& f) {
             f.above.SetPosition({30, 0});
             f.above.drawer.SetSize({10, 100});  // in the middle of the child: no cut
             f.above.drawer.SetSize({40, 100});
         },
         rightCut},
        {"the widget below removed",
         [](CFixture& f) {
             f.above.SetPosition({30, 0});
             // Removing a widget below the child must not disturb the record of the sibling above
             // it.
             f.root.RemoveChild(&f.below);
         },
         rightCut},
        {"the child brought to the front",
         [](CFixture& f) {
             f.above.SetPosition({30, 0});
             // Nothing is drawn above the child any more, so the sibling at x 30 cuts nothing.
             f.child.BringToFront();
         },
         whole},
        {"the widget below brought to the front",
         [](CFixture& f) {
             // At y 30 with height 40, the former below widget spans y 30..70. Once in front, it
             // covers the child's bottom band y 30..50 and leaves {10, 10, 40, 20}.
             f.below.SetPosition({0, 30});
             f.below.BringToFront();
         },
         Rects{{10, 10, 40, 20}}},
        {"the sibling above removed and added back below",
         [](CFixture& f) {
             f.above.SetPosition({30, 0});
             f.root.RemoveChild(&f.above);
             f.root.RemoveChild(&f.child);
             // Re-added as above then child, so the sibling now sits under the child and cannot
             // trim it.
             f.root.AddChild(&f.above, false);
             f.root.AddChild(&f.child, false);
         },
         whole},
        {"the sibling above moved to another parent",
         [](CFixture& f) {
             f.root.AddChild(&f.other, false);
             f.other.SetPosition({200, 0});  // off the parent: clips nothing
             // The sibling leaves the root, so it no longer counts as a sibling above the child.
             f.above.SetParent(&f.other, false);
             f.above.SetPosition({30, 0});
         },
         whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFixture f;
        c.change(f);
        EXPECT_EQ(f.ChildInvalidated(), c.atHost);
    }
}

// Children leaving one by one, from the bottom, the top or the middle, leave what the parent keeps
// of the others right: each one left is still hit at its place, and the trimming of the one that a
// later sibling overlaps still cuts.
TEST(LightWidgetInvalidation, ChildrenLeavingInAnyOrderLeaveTheOthersFoundAndTrimmed)
{
    // Forty columns of width 2 fill x 0..80 of a root 100 wide.
    constexpr int kCount = 40;
    const struct
    {
        const char* name;
        std::function<int(int)> leaving;  // the n-th to leave, among the columns 0 to kCount - 1
    } orders[] = {
        {"bottom first", [](int n) { return n; }},
        {"top first", [](int n) { return kCount - 1 - n; }},
        {"every other, then the rest", [](int n) { return n < kCount / 2 ? 2 * n : 2 * (n - kCount / 2) + 1; }},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(order.name);
        CFakeHost host;
        // 2 * kCount + 20 = 100 wide: the row of columns plus room for the child and the cover.
        CTestWidget root({0, 0}, {2 * kCount + 20, 100});
        root.SetHost(&host, nullptr);
        // A row of 2 x 10 columns, then a child under a cover that cuts its right half.
        std::vector<std::unique_ptr<CTestWidget>> columns;
        for (int i = 0; i < kCount; ++i) {
            columns.push_back(std::make_unique<CTestWidget>(Core::C2DPoint(2 * i, 0), Core::C2DSize(2, 10)));
            root.AddChild(columns.back().get(), false);
        }
        // The cover spans x 10..50 and y 40..100, so it takes the child's right half x 10..20 over
        // all rows and leaves {0, 50, 10, 20}.
        CTestWidget child({0, 50}, {20, 20}), cover({10, 40}, {40, 60});
        root.AddChild(&child, false);
        root.AddChild(&cover, false);
        std::vector<bool> gone(kCount, false);
        for (int n = 0; n < kCount; ++n) {
            const int leaving = order.leaving(n);
            // Columns were added unowned, so removal only detaches them and the unique_ptrs still
            // delete them.
            root.RemoveChild(columns[std::size_t(leaving)].get());
            gone[std::size_t(leaving)] = true;
            for (int i = 0; i < kCount; ++i) {
                // A removed column leaves its spot to the root itself, which then answers the hit
                // test there.
                GUI::ILightWidget* expected = gone[std::size_t(i)] ? &root : columns[std::size_t(i)].get();
                // The point (2i + 1, 5) is the middle of column i; ASSERT stops at the first wrong
                // answer and reports n and i.
                ASSERT_EQ(GUI::CLightWidgetAdapter::HitTest(&root, {2 * i + 1, 5}), expected) << n << ", " << i;
            }
            host.invalidated.clear();
            child.InvalidateAll();
            // The cover, added last, must still cut after every removal.
            ASSERT_EQ(host.invalidated, (Rects{{0, 50, 10, 20}})) << n;
        }
        root.RemoveAllChildren();
    }
}

TEST(LightWidgetInvalidation, AHiddenParentSilencesItsSubtree)
{
    CFakeHost host;
    CTestWidget root({0, 0}, {100, 100});
    root.SetHost(&host, nullptr);
    CTestWidget middle({10, 10}, {80, 80});
    CTestWidget leaf({5, 5}, {20, 20});
    root.AddChild(&middle, false);
    middle.AddChild(&leaf, false);
    middle.SetVisible(false);
    host.invalidated.clear();
    CRectRecorder middleEvent;
    middle.GetInvalidateRectEvent().AddListener(&middleEvent);

    EXPECT_TRUE(leaf.IsShown());  // ancestors' flags are not consulted
    leaf.InvalidateAll();
    // Neither the host nor the hidden middle's own event hears of the request.
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_TRUE(middleEvent.rects.empty());

    middle.SetVisible(true);
    // Showing middle invalidates its whole rectangle in the host.
    EXPECT_EQ(host.invalidated, (Rects{{10, 10, 80, 80}}));
    host.invalidated.clear();
    leaf.InvalidateAll();
    // The leaf at (5, 5) inside middle at (10, 10) lands at (15, 15).
    EXPECT_EQ(host.invalidated, (Rects{{15, 15, 20, 20}}));
    root.RemoveAllChildren();
}

TEST(LightWidgetInvalidation, NothingWithoutAHostOrAShownHost)
{
    CTestWidget root({0, 0}, {100, 100});
    CRectRecorder event;
    root.GetInvalidateRectEvent().AddListener(&event);
    // An unhosted root sends nothing, not even to its own listeners.
    root.InvalidateAll();
    EXPECT_TRUE(event.rects.empty());

    CFakeHost host;
    // A host that reports itself not shown also stops the request.
    host.shown = false;
    root.SetHost(&host, nullptr);
    root.InvalidateAll();
    EXPECT_TRUE(host.invalidated.empty());
    host.shown = true;
    root.InvalidateAll();
    EXPECT_EQ(host.invalidated, (Rects{{0, 0, 100, 100}}));
}

TEST(LightWidgetInvalidation, SettersInvalidateOldAndNewPlaces)
{
    CFakeHost host;
    CTestWidget root({0, 0}, {100, 100});
    root.SetHost(&host, nullptr);
    CTestWidget child({10, 10}, {20, 20});
    root.AddChild(&child, false);
    TestSupport::CChangeCounter opacityChanged, visibilityChanged;
    child.GetOpacityChangedEvent().AddListener(&opacityChanged);
    child.GetVisibilityChangedEvent().AddListener(&visibilityChanged);

    // The cases run in order on the same child, each starting from where the previous one left it.
    // "same position" relies on "move" having put the child at (15, 10), and "show" expects the
    // (0, 0) set while hidden.
    const struct
    {
        const char* name;
        std::function<void()> change;
        Rects atHost;
    } cases[] = {
        {"move",
         [&] {
             // A real move invalidates the old place first, then the new one.
             child.Move({5, 0});
         },
         {{10, 10, 20, 20}, {15, 10, 20, 20}}},
        {"no move",
         [&] {
             child.Move({0, 0});
         },
         {}},
        {"same position",
         [&] {
             child.SetPosition({15, 10});
         },
         {}},
        {"hide", [&] { child.SetVisible(false); }, {{15, 10, 20, 20}}},
        {"move while hidden",
         [&] {
             // A hidden widget invalidates nothing while it moves.
             child.SetPosition({0, 0});
         },
         {}},
        {"show", [&] { child.SetVisible(true); }, {{0, 0, 20, 20}}},
        {"opacity", [&] { child.SetOpacity(0.5f); }, {{0, 0, 20, 20}}},
        {"same opacity", [&] { child.SetOpacity(0.5f); }, {}},
        {"drawer redraw",
         [&] {
             child.drawer.SetColour({1, 2, 3});
         },
         {{0, 0, 20, 20}}},
        {"drawer resize",
         [&] {
             // Only the rectangle of the new size reaches the host.
             child.drawer.SetSize({30, 5});
         },
         {{0, 0, 30, 5}}},
        {"buffering", [&] { child.SetBuffered(true); }, {}},
    };
    for (const auto& c : cases) {
        host.invalidated.clear();
        c.change();
        EXPECT_EQ(host.invalidated, c.atHost) << c.name;
    }
    // The repeated opacity did not notify, while hide and show each did.
    EXPECT_EQ(opacityChanged.GetCount(), 1);
    EXPECT_EQ(visibilityChanged.GetCount(), 2);
    // Detaches the unowned child before the locals are destroyed.
    child.SetParent(nullptr, false);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUITest
