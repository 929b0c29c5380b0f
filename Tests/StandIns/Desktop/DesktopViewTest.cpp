/*
 * Tests for the desktop view tree and its windows: subview order and the moves that refuse to
 * break the tree, reparenting and removal, reference-counted lifetimes, frame clamping, hidden
 * flags, dirty rectangles, hit tests, coordinate conversion, first responder and key window, and
 * telling handles apart. Most tests use CDesktopFixture's window, AddView and Owner, and read
 * m_Log, where each view's recording owner writes what it was told once m_LogsLifecycle is on. The
 * dirty-rectangle and hit-test cases are parameterised, each with a name that becomes the test's
 * name.
 */
#include "support/ViewRecorder.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;
using Zephal::Core::C2DSize;

class DesktopViewTest : public ::testing::Test, public CDesktopFixture
{
protected:
    // Lists the subviews in back-to-front order by their owners' names, so every subview of parent
    // must have a CRecordingOwner as its owner.
    std::vector<std::string> Names(const CDesktopView& parent)
    {
        std::vector<std::string> names;
        for (const CDesktopView* view : parent.GetSubviews())
            names.push_back(static_cast<CRecordingOwner*>(view->GetOwner())->m_Name);
        return names;
    }
    CDesktopView* Content() const { return m_Window->GetContentView(); }
};

TEST_F(DesktopViewTest, SubviewsKeepTheirOrder)
{
    CDesktopView* a = AddView("A", {0, 0, 10, 10});
    CDesktopView* b = AddView("B", {0, 0, 10, 10});
    CDesktopView* c = AddView("C", {0, 0, 10, 10});
    EXPECT_EQ(Names(*Content()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(a->BringToFront());
    EXPECT_EQ(Names(*Content()), (std::vector<std::string>{"B", "C", "A"}));
    // PlaceAbove puts c directly after a in the order, so B, C, A becomes B, A, C.
    EXPECT_TRUE(c->PlaceAbove(a));
    EXPECT_EQ(Names(*Content()), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_TRUE(c->PlaceAbove(b));
    EXPECT_EQ(Names(*Content()), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_TRUE(Content()->AddSubview(b, a));  // b was a subview already: it moves above a
    EXPECT_EQ(Names(*Content()), (std::vector<std::string>{"C", "A", "B"}));
    // A view cannot be placed above itself, and the refused call leaves the order as it was.
    EXPECT_FALSE(c->PlaceAbove(c));
    EXPECT_FALSE(Content()->BringToFront());  // a content view has no siblings
}

// Each refused call must leave the tree untouched, shown by b keeping a as its superview and a's
// reference count staying at 1.
TEST_F(DesktopViewTest, RefusesWhatWouldBreakTheTree)
{
    CDesktopView* a = AddView("A", {0, 0, 10, 10});
    CDesktopView* b = AddView("B", {0, 0, 5, 5}, a);
    CDesktopView* other = AddView("O", {0, 0, 10, 10});
    EXPECT_FALSE(b->AddSubview(a));  // an ancestor
    EXPECT_FALSE(a->AddSubview(a));  // itself
    EXPECT_FALSE(a->AddSubview(nullptr));
    EXPECT_FALSE(a->AddSubview(Content()));     // a window's content view
    EXPECT_FALSE(a->AddSubview(other, other));  // a sibling of another parent
    EXPECT_FALSE(b->PlaceAbove(other));
    EXPECT_EQ(b->GetSuperview(), a);
    EXPECT_EQ(a->GetReferenceCount(), 1);
}

TEST_F(DesktopViewTest, ReparentingKeepsFrameAndSubtree)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    CDesktopView* b = AddView("B", {100, 10, 50, 50});
    CDesktopView* child = AddView("child", {5, 6, 7, 8}, a);
    AddView("grandchild", {1, 1, 2, 2}, child);
    // Reparenting to the present superview still succeeds.
    EXPECT_TRUE(child->Reparent(a));  // already there: nothing moves
    EXPECT_TRUE(child->Reparent(b));
    EXPECT_EQ(child->GetSuperview(), b);
    // The frame keeps its numbers relative to the new superview, not converted, though b sits 90
    // pixels further right than a.
    EXPECT_EQ(child->GetFrame(), C2DRectangle(5, 6, 7, 8));
    EXPECT_EQ(child->GetSubviews().size(), 1u);
    EXPECT_EQ(child->GetReferenceCount(), 1);
    EXPECT_TRUE(a->GetSubviews().empty());
}

TEST_F(DesktopViewTest, RemovingAViewDestroysItsSubtreeParentFirst)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    AddView("child", {0, 0, 5, 5}, a);
    // Logging starts only after setup, so the log holds nothing but the removal: both views leave
    // the window, parent first, before either is destroyed, parent first again.
    for (auto& owner : m_Owners)
        owner->m_LogsLifecycle = true;
    a->RemoveFromSuperview();
    EXPECT_EQ(m_Log,
              (std::vector<std::string>{"A out of window", "child out of window", "A destroyed", "child destroyed"}));
}

TEST_F(DesktopViewTest, ARetainedViewOutlivesItsRemoval)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    // The extra reference keeps a alive while it has no superview, so it can be added back; after
    // Release the test still reads a, which the content view's hold keeps valid.
    a->Retain();
    a->RemoveFromSuperview();
    EXPECT_EQ(a->GetWindow(), nullptr);
    EXPECT_TRUE(Content()->AddSubview(a));
    a->Release();
    EXPECT_EQ(a->GetWindow(), m_Window);
}

TEST_F(DesktopViewTest, AHostViewHeldAsAValueParentsViews)
{
    CCallLog log;
    CRecordingOwner owner("child", log);
    owner.m_LogsLifecycle = true;
    {
        // A host on the stack holds its subviews: the child's own reference is dropped at once,
        // and the child lives until the host leaves scope.
        CDesktopView host({0, 0, 300, 200});
        CDesktopView* child = CDesktopView::Create({1, 2, 3, 4});
        child->SetOwner(&owner);
        host.AddSubview(child);
        child->Release();
        EXPECT_EQ(child->GetSuperview(), &host);
        EXPECT_EQ(child->GetWindow(), nullptr);
        // Without a window, ConvertToWindow still adds the frame origins, giving (1, 2), but
        // ConvertToScreen reports failure.
        EXPECT_EQ(child->ConvertToWindow({0, 0}), C2DPoint(1, 2));
        C2DPoint point(0, 0);
        EXPECT_FALSE(child->ConvertToScreen(point));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"child destroyed"}));
}

TEST_F(DesktopViewTest, AHostViewDestroyedInsideAWindowLeavesIt)
{
    {
        CDesktopView host({10, 10, 30, 30});
        Content()->AddSubview(&host);
        EXPECT_EQ(host.GetWindow(), m_Window);
    }
    // Destroying the host took it out of the content view's subviews.
    EXPECT_TRUE(Content()->GetSubviews().empty());
}

TEST_F(DesktopViewTest, FramesChangeOnlyWhenDifferentAndNeverNegative)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    Owner("A").m_LogsLifecycle = true;
    // Setting the same frame and moving by zero log nothing.
    a->SetFrame({10, 10, 50, 50});
    a->MoveBy({0, 0});
    // A negative width clamps to 0 while the negative x stays, giving (-5, 7, 0, 20); the move
    // then gives (0, 8, 0, 20).
    a->SetFrame({-5, 7, -3, 20});
    a->MoveBy({5, 1});
    a->SetSize({4, 4});
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A frame (-5,7,0,20)", "A frame (0,8,0,20)", "A frame (0,8,4,4)"}));
}

TEST_F(DesktopViewTest, TheContentViewFollowsTheWindowAndSizesIt)
{
    // The content view's origin stays (0, 0); the window takes the new size and is moved, ending
    // at (50, 60), and a negative width set on the window clamps to 0.
    Content()->SetFrame({30, 40, 120, 80});
    EXPECT_EQ(Content()->GetFrame(), C2DRectangle(0, 0, 120, 80));
    EXPECT_EQ(m_Window->GetFrame(), C2DRectangle(50, 60, 120, 80));
    m_Window->SetSize({-1, 10});
    EXPECT_EQ(Content()->GetFrame(), C2DRectangle(0, 0, 0, 10));
    EXPECT_EQ(Content()->GetSuperview(), nullptr);
    EXPECT_TRUE(Content()->IsContentView());
}

TEST_F(DesktopViewTest, HiddenFlagsReachTheSubtree)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    CDesktopView* child = AddView("child", {0, 0, 5, 5}, a);
    Owner("A").m_LogsLifecycle = true;
    Owner("child").m_LogsLifecycle = true;
    // The second SetHidden(true) changes nothing, so only one "hidden" is logged, and the child,
    // though not hidden itself, has an empty visible rectangle.
    a->SetHidden(true);
    a->SetHidden(true);
    EXPECT_TRUE(child->IsHiddenOrHasHiddenAncestor());
    EXPECT_FALSE(child->IsHidden());
    EXPECT_EQ(child->GetVisibleRectInWindow(), C2DRectangle());
    a->SetHidden(false);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A hidden", "A shown"}));
    // Shown again, the child's visible rectangle is its frame offset by A's origin.
    EXPECT_EQ(child->GetVisibleRectInWindow(), C2DRectangle(10, 10, 5, 5));
}

struct CDirtyCase
{
    const char* name;
    // Rectangles marked in this order, in the view's coordinates.
    std::vector<C2DRectangle> marked;
    // The dirty rectangles expected afterwards, in order; empty means the window should not need
    // display.
    std::vector<C2DRectangle> waiting;
};

class DesktopDirtyRectTest : public ::testing::TestWithParam<CDirtyCase>, public CDesktopFixture
{
};

TEST_P(DesktopDirtyRectTest, KeepsWhatWasMarked)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 40});
    // Pumping first draws what adding the view asked for, so only the marked rectangles are left
    // waiting.
    Pump();
    for (const C2DRectangle& rect : GetParam().marked)
        a->SetNeedsDisplayInRect(rect);
    EXPECT_EQ(a->GetDirtyRects(), GetParam().waiting);
    EXPECT_EQ(m_Window->NeedsDisplay(), !GetParam().waiting.empty());
}

// The view is 50 by 40: (-5, 30, 20, 20) clips to x 0 to 15 and y 30 to 40, which is (0, 30, 15,
// 10). A rectangle inside one already kept is dropped, a later one that holds earlier ones
// replaces them, and (-2147483647, ...) with width 2147483647 ends at x 0, so nothing of it is
// inside.
const CDirtyCase kDirtyCases[] = {
    {"Unchanged", {{2, 3, 4, 5}}, {{2, 3, 4, 5}}},
    {"ZeroWidth", {{2, 3, 0, 5}}, {}},
    {"NegativeHeight", {{2, 3, 4, -5}}, {}},
    {"ClippedToTheBounds", {{-5, 30, 20, 20}}, {{0, 30, 15, 10}}},
    {"Outside", {{50, 0, 10, 10}}, {}},
    {"InsideAnother", {{0, 0, 20, 20}, {5, 5, 2, 2}}, {{0, 0, 20, 20}}},
    {"HoldingOthers", {{5, 5, 2, 2}, {30, 30, 1, 1}, {0, 0, 20, 20}}, {{30, 30, 1, 1}, {0, 0, 20, 20}}},
    {"HugeCoversAll", {{-1000000000, -1000000000, 2147483647, 2147483647}}, {{0, 0, 50, 40}}},
    {"ExtremeEndsLeftOfTheView", {{-2147483647, -2147483647, 2147483647, 2147483647}}, {}},
    {"ExtremeFarRight", {{2147483647, 0, 2147483647, 10}}, {}},
};

INSTANTIATE_TEST_SUITE_P(Rects, DesktopDirtyRectTest, ::testing::ValuesIn(kDirtyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopDirtyRectTest, ManyRectanglesBecomeTheirBoundingBox)
{
    CDesktopView* a = AddView("A", {0, 0, 100, 100});
    Pump();
    // Forty one-pixel rectangles on a diagonal, the last at (78, 39).
    for (int i = 0; i < 40; ++i)
        a->SetNeedsDisplayInRect({i * 2, i, 1, 1});
    // At most 32 are kept, yet the last one marked must still lie inside one of them.
    EXPECT_LE(a->GetDirtyRects().size(), 32u);
    const C2DRectangle last{78, 39, 1, 1};
    bool covered = false;
    for (const C2DRectangle& rect : a->GetDirtyRects())
        covered = covered || rect.Intersection(last) == last;
    EXPECT_TRUE(covered);
}

// Hit tests in a window holding A (10, 10, 50, 50) with child C (0, 0, 10, 10), and B (40, 40, 50, 50)
// over A.
struct CHitCase
{
    const char* name;
    C2DPoint point;
    const char* hit;  // the owner's name, "content" or "" for none
    // Runs after the three views are added; null when the case needs no setup.
    std::function<void(CDesktopFixture&)> setup;
};

class DesktopHitTest : public ::testing::TestWithParam<CHitCase>, public CDesktopFixture
{
};

TEST_P(DesktopHitTest, FindsTheDeepestView)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    AddView("C", {0, 0, 10, 10}, a);
    AddView("B", {40, 40, 50, 50});
    if (GetParam().setup)
        GetParam().setup(*this);
    CDesktopView* hit = m_Window->HitTest(GetParam().point);
    std::string name;
    // The content view is reported as "content" because it has no recording owner to name it.
    if (hit == m_Window->GetContentView())
        name = "content";
    else if (hit != nullptr)
        name = static_cast<CRecordingOwner*>(hit->GetOwner())->m_Name;
    EXPECT_EQ(name, GetParam().hit);
}

// In window coordinates C covers 10 to 19 and A covers 10 to 59, so (19, 19) is C and (20, 20) is
// A. m_Refused is in the owner's view coordinates: B's (0, 0, 10, 10) covers window 40 to 49,
// refusing (45, 45) so A gets it. A refusing its whole area still lets C be hit, and subview 0 is
// A, whose hiding hides C.
const CHitCase kHits[] = {
    {"LeftTopEdgeOfAChild", {10, 10}, "C", nullptr},
    {"LastColumnOfAChild", {19, 19}, "C", nullptr},
    {"PastTheChild", {20, 20}, "A", nullptr},
    {"LastColumnOfA", {59, 30}, "A", nullptr},
    {"PastA", {60, 30}, "content", nullptr},
    {"OverlapGoesToTheLaterSibling", {45, 45}, "B", nullptr},
    {"RefusedFallsToTheSiblingBelow",
     {45, 45},
     "A",
     [](CDesktopFixture& f) {
         f.Owner("B").m_Refused = {0, 0, 10, 10};
     }},
    {"RefusedByBothFallsToTheContent",
     {45, 45},
     "content",
     [](CDesktopFixture& f) {
         f.Owner("B").m_Refused = {0, 0, 10, 10};
         f.Owner("A").m_Refused = {0, 0, 50, 50};
     }},
    {"RefusingParentStillLetsChildren",
     {12, 12},
     "C",
     [](CDesktopFixture& f) {
         f.Owner("A").m_Refused = {0, 0, 50, 50};
     }},
    {"HiddenParentHidesTheSubtree",
     {12, 12},
     "content",
     [](CDesktopFixture& f) { f.m_Window->GetContentView()->GetSubviews()[0]->SetHidden(true); }},
    {"OutsideTheWindow", {200, 50}, "", nullptr},
    {"NegativePoint", {-1, 5}, "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Points, DesktopHitTest, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopViewTest, ConvertsBetweenViewsWindowsAndTheScreen)
{
    CDesktopView* a = AddView("A", {10, 20, 50, 50});
    CDesktopView* child = AddView("child", {3, 4, 10, 10}, a);
    // The child's origin is A's (10, 20) plus its own (3, 4).
    EXPECT_EQ(child->GetOriginInWindow(), C2DPoint(13, 24));
    EXPECT_EQ(child->ConvertToWindow({1, 1}), C2DPoint(14, 25));
    EXPECT_EQ(child->ConvertFromWindow({14, 25}), C2DPoint(1, 1));
    EXPECT_EQ(child->ConvertRectToWindow({0, 0, 2, 2}), C2DRectangle(13, 24, 2, 2));
    C2DPoint point(1, 1);
    ASSERT_TRUE(child->ConvertToScreen(point));
    // Window point (14, 25) plus the window's screen origin (50, 60) gives (64, 85); back from the
    // screen into A, (64, 85) minus (50, 60) minus (10, 20) is (4, 5).
    EXPECT_EQ(point, C2DPoint(64, 85));
    ASSERT_TRUE(a->ConvertFromScreen(point));
    EXPECT_EQ(point, C2DPoint(4, 5));

    CDesktopWindow* other = CDesktopWindow::Create({500, 400, 100, 100}, m_Desktop.get());
    C2DPoint across(1, 1);
    ASSERT_TRUE(child->ConvertToView(across, *other->GetContentView()));
    // Through the screen into the other window's content view: (64, 85) less that window's origin
    // (500, 400).
    EXPECT_EQ(across, C2DPoint(64 - 500, 85 - 400));
    other->Release();

    CDesktopView loose({0, 0, 5, 5});
    C2DPoint unchanged(1, 1);
    // A view in no window cannot convert, and the point is left as it was.
    EXPECT_FALSE(loose.ConvertToView(unchanged, *a));
    EXPECT_EQ(unchanged, C2DPoint(1, 1));
}

TEST_F(DesktopViewTest, FirstResponderMayBeNoneAndFollowsTheKeyWindow)
{
    CDesktopView* a = AddView("A", {10, 10, 50, 50});
    CDesktopView* b = AddView("B", {100, 10, 50, 50});
    EXPECT_FALSE(m_Window->MakeFirstResponder(a));  // A does not accept
    Owner("A").m_AcceptsFirstResponder = true;
    Owner("B").m_AcceptsFirstResponder = true;
    EXPECT_TRUE(m_Window->MakeFirstResponder(a));
    // Focus needs both: the view must be first responder and its window must be key.
    EXPECT_FALSE(a->IsFocused());  // the window is not key
    m_Window->MakeKey();
    EXPECT_TRUE(a->IsFocused());
    Owner("A").m_Resigns = false;
    // A refusing to resign keeps it first responder; that refusal is still logged as the first "A
    // resign".
    EXPECT_FALSE(m_Window->MakeFirstResponder(b));
    EXPECT_EQ(m_Window->GetFirstResponder(), a);
    Owner("A").m_Resigns = true;
    EXPECT_TRUE(m_Window->MakeFirstResponder(nullptr));
    EXPECT_EQ(m_Window->GetFirstResponder(), nullptr);
    EXPECT_TRUE(m_Window->MakeFirstResponder(b));
    // Removing the first responder tells it to resign and clears the window's first responder.
    b->RemoveFromSuperview();  // told, and forgotten
    EXPECT_EQ(m_Window->GetFirstResponder(), nullptr);
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A become", "A resign", "A resign", "B become", "B resign"}));
}

TEST_F(DesktopViewTest, OnlyOneWindowIsKeyAndAClosedOneCannotBe)
{
    CDesktopWindow* other = CDesktopWindow::Create({0, 0, 10, 10}, m_Desktop.get());
    m_Window->MakeKey();
    other->MakeKey();
    EXPECT_FALSE(m_Window->IsKey());
    EXPECT_TRUE(other->IsKey());
    // The keys go back to the window that had them.
    other->Close();
    EXPECT_EQ(m_Desktop->GetKeyWindow(), m_Window);
    other->MakeKey();
    EXPECT_EQ(m_Desktop->GetKeyWindow(), m_Window);
    // Releasing the closed window removes it from the desktop's list, leaving the fixture's window
    // alone.
    other->Release();
    EXPECT_EQ(m_Desktop->GetWindows().size(), 1u);
}

TEST_F(DesktopViewTest, AWindowOutlivingItsDesktopIsInert)
{
    CDesktopWindow* window = CDesktopWindow::Create({0, 0, 10, 10}, m_Desktop.get());
    m_Window->Release();
    // The fixture's window is released and replaced, and the desktop is rebuilt at the end, so the
    // fixture's members hold live objects again.
    m_Window = CDesktopWindow::Create({0, 0, 1, 1}, m_Desktop.get());
    // Destroying the desktop closes the windows still referring to it and clears their desktop,
    // after which MakeKey and Display do nothing.
    m_Desktop.reset();
    EXPECT_TRUE(window->IsClosed());
    EXPECT_EQ(window->GetDesktop(), nullptr);
    window->MakeKey();
    window->Display();
    EXPECT_FALSE(window->IsKey());
    window->Release();
    m_Desktop = std::make_unique<CDesktop>(m_Loop);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace

namespace {
namespace ZEPHAL_UNITY_ID {

TEST(DesktopHandleTest, TellsViewsFromWindows)
{
    auto loop = std::make_shared<Zephal::Desktop::CRunLoop>();
    Zephal::Desktop::CDesktop desktop(loop);
    CDesktopWindow* window = CDesktopWindow::Create({0, 0, 10, 10}, &desktop);
    CDesktopView host;
    // A handle is an untyped pointer; AsDesktopView and AsDesktopWindow each return null for a
    // handle of the other kind and for null.
    void* viewHandle = &host;  // what a host hands over
    EXPECT_EQ(AsDesktopView(viewHandle), &host);
    EXPECT_EQ(AsDesktopWindow(viewHandle), nullptr);
    EXPECT_EQ(AsDesktopWindow(window->GetHandle()), window);
    EXPECT_EQ(AsDesktopView(window->GetHandle()), nullptr);
    // The content view's handle reads as a view, unlike its window's handle.
    EXPECT_EQ(AsDesktopView(window->GetContentView()->GetHandle()), window->GetContentView());
    EXPECT_EQ(AsDesktopView(nullptr), nullptr);
    EXPECT_EQ(AsDesktopWindow(nullptr), nullptr);
    window->Release();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
