/*
 * Runs a random fuzz test on the view tree, one run per seed. Each run builds a random tree, posts
 * random input with extreme coordinates and deltas, and lets owners change the tree from inside
 * their input and draw callbacks. After every pass it checks that each subview points back to its
 * superview and to the window, and that the hovered view and first responder are null or still in
 * this window. Every random choice goes through one generator seeded by the test parameter, so a
 * failing seed replays exactly.
 */
#include "support/ViewRecorder.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;
using Zephal::Core::C2DPoint;
using Zephal::Core::C2DRectangle;

// Random trees fed random input at any coordinate while their owners remove, hide, move, reparent
// and focus views from inside their callbacks. Run under the sanitizers: nothing may touch a view
// or window that is gone, and the tree stays consistent.
class DesktopHostileScriptTest : public ::testing::TestWithParam<unsigned>, public CDesktopFixture
{
protected:
    // Both bounds are inclusive, so Any(0, 3) == 0 holds one time in four.
    int Any(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }
    int AnyCoordinate()
    {
        // These are the ends of the int range, values around zero, and the edges of the 200-wide
        // window.
        static const int extremes[] = {std::numeric_limits<int>::min(), -1, 0, 1, 199, 200,
                                       std::numeric_limits<int>::max()};
        // One pick in four is an extreme; the rest lie a little beyond the window on each side.
        return Any(0, 3) == 0 ? extremes[Any(0, 6)] : Any(-20, 220);
    }
    CDesktopView* AnyView()
    {
        // This is a depth-first walk using a stack, starting from the content view. The list is
        // never empty, so Any(0, size - 1) is always a valid index. The content view itself can be
        // picked as well.
        std::vector<CDesktopView*> views;
        std::vector<CDesktopView*> pending{m_Window->GetContentView()};
        while (!pending.empty()) {
            CDesktopView* view = pending.back();
            pending.pop_back();
            views.push_back(view);
            pending.insert(pending.end(), view->GetSubviews().begin(), view->GetSubviews().end());
        }
        return views[static_cast<std::size_t>(Any(0, static_cast<int>(views.size()) - 1))];
    }

    // Something a callback might do to the tree.
    void Mutate()
    {
        CDesktopView* view = AnyView();
        // There are ten outcomes, and 9 does nothing, so one call in ten leaves the tree as it
        // was.
        switch (Any(0, 9)) {
        case 0:
            view->RemoveFromSuperview();
            break;
        case 1:
            view->SetHidden(!view->IsHidden());
            break;
        case 2:
            // Frames may get negative, huge or reversed-looking values, since all four parts come
            // from AnyCoordinate.
            view->SetFrame({AnyCoordinate(), AnyCoordinate(), AnyCoordinate(), AnyCoordinate()});
            break;
        case 3:
            // The new parent is random too, and can be the view itself or one of its descendants.
            view->Reparent(AnyView());
            break;
        case 4:
            view->BringToFront();
            break;
        case 5:
            m_Window->MakeFirstResponder(Any(0, 1) == 0 ? view : nullptr);
            break;
        case 6:
            view->SetNeedsDisplayInRect({AnyCoordinate(), AnyCoordinate(), AnyCoordinate(), AnyCoordinate()});
            break;
        case 7:
            view->DisplayIfNeeded();
            break;
        case 8:
            // The tree grows only while a view has fewer than four subviews, which keeps it from
            // growing without end.
            if (view->GetSubviews().size() < 4)
                AddView("n", {Any(-10, 150), Any(-10, 80), Any(0, 80), Any(0, 60)}, view);
            break;
        default:
            break;
        }
    }

    void PostAnyEvent()
    {
        const C2DPoint point{AnyCoordinate(), AnyCoordinate()};
        // Any(0, 2) gives three possible buttons.
        const auto button = static_cast<EMouseButton>(Any(0, 2));
        // Cases 2 and 3 both post a move, so moves come twice as often as the other events. Case 7
        // posts a mouse exit.
        switch (Any(0, 7)) {
        case 0:
            m_Desktop->PostMouseDown(*m_Window, point, button, Any(0, 3));
            break;
        case 1:
            m_Desktop->PostMouseUp(*m_Window, point, button, Any(0, 3));
            break;
        case 2:
        case 3:
            m_Desktop->PostMouseMove(*m_Window, point);
            break;
        case 4: {
            const double deltas[] = {0.6, -1.7, 1e30, -1e30, std::numeric_limits<double>::quiet_NaN()};
            m_Desktop->PostWheel(*m_Window, point, deltas[Any(0, 4)]);
            break;
        }
        case 5:
            // Key codes range from 0 to 30, and characters cover 0 to 0x10FFFF.
            m_Desktop->PostKeyDown(static_cast<EKey>(Any(0, 30)), static_cast<char32_t>(Any(0, 0x10FFFF)));
            break;
        case 6:
            m_Desktop->PostModifiers(static_cast<unsigned>(Any(0, 255)));
            break;
        default:
            m_Desktop->PostMouseExit();
            break;
        }
    }

    // Every subview must name this view as its superview and m_Window as its window, all the way
    // down the tree.
    void CheckTree(const CDesktopView& view)
    {
        for (const CDesktopView* subview : view.GetSubviews()) {
            ASSERT_EQ(subview->GetSuperview(), &view);
            ASSERT_EQ(subview->GetWindow(), m_Window);
            CheckTree(*subview);
        }
    }

    // The seed is set once when the fixture is built, so the whole sequence follows from
    // GetParam().
    std::mt19937 m_Random{GetParam()};
};

TEST_P(DesktopHostileScriptTest, SurvivesAndStaysConsistent)
{
    // Each new view goes under a random existing view, so the starting tree has random depth.
    for (int i = 0; i < 8; ++i)
        AddView("n", {Any(0, 150), Any(0, 80), Any(0, 80), Any(0, 60)}, AnyView());
    for (auto& owner : m_Owners) {
        owner->m_LogsDraws = false;
        owner->m_AcceptsFirstResponder = true;
    }
    // One input callback in three changes the tree while the event is still being delivered.
    const auto hook = [&](CDesktopView&, const CViewEvent&) {
        if (Any(0, 2) == 0)
            Mutate();
    };
    for (int round = 0; round < 60; ++round) {
        // The callbacks and a random opacity are set again each round, before that round's events
        // and pass.
        for (auto& owner : m_Owners) {
            owner->m_OnInput = hook;
            owner->m_Opaque = Any(0, 1) == 0;
            owner->m_LogsDraws = false;
            owner->m_AcceptsFirstResponder = true;
            // One draw in five changes the tree in the middle of the pass.
            owner->m_OnDraw = [&](CDesktopView&) {
                if (Any(0, 4) == 0)
                    Mutate();
            };
        }
        for (int i = 0; i < 10; ++i)
            PostAnyEvent();
        if (Any(0, 5) == 0)
            Mutate();
        Pump();
        CheckTree(*m_Window->GetContentView());
        CDesktopView* hovered = m_Desktop->GetHoveredView();
        // After all the removals, the desktop must not still point at a view outside this window.
        ASSERT_TRUE(hovered == nullptr || hovered->GetWindow() == m_Window);
        CDesktopView* responder = m_Window->GetFirstResponder();
        ASSERT_TRUE(responder == nullptr || responder->GetWindow() == m_Window);
        // The log is cleared each round so it does not keep growing across 60 rounds.
        m_Log.clear();
    }
}

// Range excludes its end, so these are seeds 1 to 20.
INSTANTIATE_TEST_SUITE_P(Seeds, DesktopHostileScriptTest, ::testing::Range(1u, 21u));

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
