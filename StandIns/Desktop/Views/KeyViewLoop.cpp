// A window's key-view loop: the views Tab and Shift+Tab give the keys to, in reading order.
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"

#include <algorithm>
#include <cstdint>

namespace Zephal::Desktop {

using Core::C2DRectangle;

namespace {

struct CPlacedView
{
    CDesktopView* view;
    C2DRectangle rect;  // window coordinates

    std::int64_t Top() const { return rect.y; }
    std::int64_t Bottom() const { return std::int64_t(rect.y) + rect.height; }
    // Twice the vertical centre, so that it stays an integer.
    std::int64_t DoubleCentre() const { return Top() + Bottom(); }
    bool HoldsCentreOf(const CPlacedView& other) const
    {
        return 2 * Top() <= other.DoubleCentre() && other.DoubleCentre() <= 2 * Bottom();
    }
    // Each one's vertical centre within the other's height, and neither more than twice as high as
    // the other: a box that holds a row of controls does not stand in that row.
    bool StandsBeside(const CPlacedView& other) const
    {
        const std::int64_t height = rect.height;
        const std::int64_t otherHeight = other.rect.height;
        return HoldsCentreOf(other) && other.HoldsCentreOf(*this) && height <= 2 * otherHeight &&
               otherHeight <= 2 * height;
    }
};

void CollectKeyViews(CDesktopView& view, std::vector<CPlacedView>& found)
{
    if (view.IsHidden())
        return;
    IViewOwner* owner = view.GetOwner();
    if (owner != nullptr && owner->JoinsKeyViewLoop(view))
        found.push_back({&view, view.ConvertRectToWindow(view.GetBounds())});
    for (CDesktopView* subview : view.GetSubviews())
        CollectKeyViews(*subview, found);
}

// Lines from top to bottom: the topmost view left starts a line, which takes every view left that
// stands beside it; each line from left to right.
std::vector<CDesktopView*> InReadingOrder(std::vector<CPlacedView> views)
{
    std::stable_sort(views.begin(), views.end(), [](const CPlacedView& a, const CPlacedView& b) {
        return a.Top() != b.Top() ? a.Top() < b.Top() : a.rect.x < b.rect.x;
    });
    std::vector<CDesktopView*> ordered;
    ordered.reserve(views.size());
    std::vector<bool> placed(views.size(), false);
    std::vector<CPlacedView> line;
    for (std::size_t first = 0; first < views.size(); ++first) {
        if (placed[first])
            continue;
        const CPlacedView& starter = views[first];
        line.assign(1, starter);
        // Views further down start below the starter's bottom: none of them stands beside it.
        for (std::size_t i = first + 1; i < views.size() && views[i].Top() <= starter.Bottom(); ++i) {
            if (!placed[i] && starter.StandsBeside(views[i])) {
                placed[i] = true;
                line.push_back(views[i]);
            }
        }
        std::stable_sort(line.begin(), line.end(),
                         [](const CPlacedView& a, const CPlacedView& b) { return a.rect.x < b.rect.x; });
        for (const CPlacedView& entry : line)
            ordered.push_back(entry.view);
    }
    return ordered;
}

}  // namespace

std::vector<CDesktopView*> CDesktopWindow::GetKeyViewLoop() const
{
    std::vector<CPlacedView> views;
    if (m_ContentView != nullptr && !m_Closed)
        CollectKeyViews(*m_ContentView, views);
    return InReadingOrder(std::move(views));
}

bool CDesktopWindow::SelectNextKeyView()
{
    return SelectKeyView(true);
}

bool CDesktopWindow::SelectPreviousKeyView()
{
    return SelectKeyView(false);
}

bool CDesktopWindow::SelectKeyView(bool forward)
{
    const std::vector<CDesktopView*> loop = GetKeyViewLoop();
    if (loop.empty())
        return false;
    const auto current = std::find(loop.begin(), loop.end(), m_FirstResponder);
    std::size_t index = 0;
    if (current == loop.end())
        index = forward ? 0 : loop.size() - 1;
    else if (forward)
        index = (static_cast<std::size_t>(current - loop.begin()) + 1) % loop.size();
    else
        index = (static_cast<std::size_t>(current - loop.begin()) + loop.size() - 1) % loop.size();
    const TDesktopRef<CDesktopWindow> keep(this);
    const TDesktopRef<CDesktopView> next(loop[index]);
    if (!MakeFirstResponder(next.Get()) || m_FirstResponder != next.Get())
        return false;
    if (IViewOwner* owner = next->GetOwner())
        owner->OnSelectedAsKeyView(*next);
    return true;
}

}  // namespace Zephal::Desktop
