/*
 * Wraps a desktop scroll view whose document is the native view of one content widget. The line
 * steps are stored on the pane, sent to the view on each set, and sent once more when the view is
 * made. The content lives in an ownership holder, and ShowContentInView attaches its view whenever
 * the view or the content changes, so content set before creation appears once the view exists.
 */
#include "Platform/ScrollablePane.h"

namespace Zephal::GUI::Widgets {

CScrollablePane::CScrollablePane() = default;

CScrollablePane::~CScrollablePane()
{
    m_Content.Release();
}

bool CScrollablePane::CreateInParent(IWidget* parent)
{
    // Once the view exists, the stored steps and any content set earlier are applied, so setters
    // called before creation still take effect.
    if (!CreateControlIn(parent, std::make_unique<Desktop::CDesktopScrollView>()))
        return false;
    Desktop::CDesktopScrollView* view = GetScrollView();
    view->SetVerticalLineScroll(m_VerticalLineScroll);
    view->SetHorizontalLineScroll(m_HorizontalLineScroll);
    ShowContentInView();
    return true;
}

void CScrollablePane::SetContent(IWidget* content, bool owned)
{
    // Setting the content it already shows must not delete it.
    m_Content.Replace(content, owned ? 1 : 0);
    // Runs after every replace; before the view exists it returns early, and CreateInParent shows
    // the content later.
    ShowContentInView();
}

void CScrollablePane::ShowContentInView()
{
    Desktop::CDesktopScrollView* view = GetScrollView();
    if (view == nullptr)
        return;
    IWidget* content = m_Content.Get();
    view->SetDocumentView(content != nullptr ? Desktop::AsDesktopView(content->GetNativeHandle()) : nullptr);
}

void CScrollablePane::SetHorizontalLineScroll(int points)
{
    m_HorizontalLineScroll = points;
    if (Desktop::CDesktopScrollView* view = GetScrollView())
        view->SetHorizontalLineScroll(points);
}

void CScrollablePane::SetVerticalLineScroll(int points)
{
    m_VerticalLineScroll = points;
    if (Desktop::CDesktopScrollView* view = GetScrollView())
        view->SetVerticalLineScroll(points);
}

void CScrollablePane::SetHasHorizontalScroller(bool shown)
{
    if (Desktop::CDesktopScrollView* view = GetScrollView())
        view->SetHasHorizontalScroller(shown);
}

void CScrollablePane::SetHasVerticalScroller(bool shown)
{
    if (Desktop::CDesktopScrollView* view = GetScrollView())
        view->SetHasVerticalScroller(shown);
}

void CScrollablePane::OnViewFrameChanged(Desktop::CDesktopView& view)
{
    // The base handles the frame change first; then the scroll view gets the same view.
    CNativeControl::OnViewFrameChanged(view);
    if (Desktop::CDesktopScrollView* scroll = GetScrollView())
        scroll->OnViewFrameChanged(view);
}

}  // namespace Zephal::GUI::Widgets
