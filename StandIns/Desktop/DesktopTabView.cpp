/*
 * A tab control: a strip of equal-width tabs above a content area view that holds the tabs' views,
 * only the selected one shown. Adding and removing tabs retain and release their views, keep
 * m_Selected on the same tab or a neighbour, and rerun ShowSelected. SelectItem is where the
 * delegate hears of a selection. Clicks in the strip find their tab by dividing by kTabWidth.
 */
#include "Desktop/DesktopTabView.h"

#include "Desktop/DesktopRef.h"

#include <algorithm>

namespace Zephal::Desktop {

using Core::C2DRectangle;

CDesktopTabView::CDesktopTabView(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
    m_ContentArea = CDesktopView::Create();
    GetView().AddSubview(m_ContentArea);
    // Lays the content area out once; later frame changes come through the same method.
    OnViewFrameChanged(GetView());
}

CDesktopTabView::~CDesktopTabView()
{
    // Cleared first, so selections made while RemoveItem empties the tabs reach no delegate.
    m_Delegate = nullptr;
    while (!m_Items.empty())
        RemoveItem(GetItemCount() - 1);
    m_ContentArea->Release();
}

int CDesktopTabView::AddItem(const char* label, CDesktopView* view)
{
    if (view != nullptr) {
        // The tab holds its own reference, dropped in RemoveItem; a null view makes a tab without
        // content.
        view->Retain();
        m_ContentArea->AddSubview(view);
    }
    m_Items.push_back({label != nullptr ? label : "", view});
    // The first tab is selected at once; a later one is only hidden behind the current selection.
    if (m_Items.size() == 1)
        SelectItem(0);
    else
        ShowSelected();
    GetView().SetNeedsDisplay();
    return GetItemCount() - 1;
}

void CDesktopTabView::RemoveItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    CDesktopView* view = m_Items[static_cast<std::size_t>(index)].view;
    m_Items.erase(m_Items.begin() + index);
    if (view != nullptr) {
        // Detached only if still in the content area, since the caller may have moved it.
        if (view->GetSuperview() == m_ContentArea)
            view->RemoveFromSuperview();
        view->Release();
    }
    // E.g. three tabs with the last selected: removing it selects min(2, 1) = 1; removing a tab
    // before the selection only shifts the index, without telling the delegate.
    if (m_Items.empty()) {
        m_Selected = -1;
    } else if (index < m_Selected) {
        --m_Selected;
    } else if (index == m_Selected) {
        // The tab now at the removed one's place takes the selection, and the delegate hears of it.
        SelectItem(std::min(index, GetItemCount() - 1));
    }
    ShowSelected();
    GetView().SetNeedsDisplay();
}

const std::string& CDesktopTabView::GetItemLabel(int index) const
{
    // A static empty string keeps out-of-range results valid; a label's reference lasts until
    // items change.
    static const std::string empty;
    if (index < 0 || index >= GetItemCount())
        return empty;
    return m_Items[static_cast<std::size_t>(index)].label;
}

CDesktopView* CDesktopTabView::GetItemView(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_Items[static_cast<std::size_t>(index)].view;
}

void CDesktopTabView::SelectItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    // The delegate is told even when the index was already selected.
    m_Selected = index;
    ShowSelected();
    GetView().SetNeedsDisplay();
    const std::shared_ptr<bool> alive = m_Alive;
    if (m_Delegate != nullptr)
        m_Delegate->OnTabSelected(*this, index);
}

void CDesktopTabView::UserClickTab(int index)
{
    if (TakesUserInput())
        SelectItem(index);
}

void CDesktopTabView::ShowSelected()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        // With no selection (-1) every view is hidden.
        if (CDesktopView* view = m_Items[static_cast<std::size_t>(i)].view; view != nullptr)
            view->SetHidden(i != m_Selected);
    }
}

void CDesktopTabView::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    if (event.m_Type == EViewEventType::MouseDown && event.m_Button == EMouseButton::Left && event.m_Location.y >= 0 &&
        event.m_Location.y < kTabStripHeight && event.m_Location.x >= 0) {
        // E.g. a click at 2.5 tab widths selects tab 2; one right of the last tab is out of range
        // and ignored.
        UserClickTab(event.m_Location.x / kTabWidth);
        return;
    }
    CDesktopControl::OnViewInput(view, event);
}

void CDesktopTabView::OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const C2DRectangle>)
{
    // Repaints the whole view whatever is dirty; half-pixel offsets put 1-pixel strokes on pixel
    // centres.
    cairo_t* cairo = cairo_create(surface);
    const C2DRectangle bounds = view.GetBounds();
    cairo_set_source_rgb(cairo, 0.92, 0.92, 0.92);
    cairo_rectangle(cairo, 0, 0, bounds.width, bounds.height);
    cairo_fill(cairo);
    cairo_set_line_width(cairo, 1.0);
    cairo_set_source_rgb(cairo, 0.55, 0.55, 0.55);
    cairo_rectangle(cairo, 0.5, kTabStripHeight - 0.5, bounds.width - 1.0, bounds.height - kTabStripHeight);
    cairo_stroke(cairo);
    // Each tab a box; the selected one lighter and open towards the content.
    for (int i = 0; i < GetItemCount(); ++i) {
        const double left = i * kTabWidth + 0.5;
        const bool selected = i == m_Selected;
        cairo_rectangle(cairo, left, 2.5, kTabWidth - 2.0, kTabStripHeight - 3.0);
        cairo_set_source_rgb(cairo, selected ? 1.0 : 0.8, selected ? 1.0 : 0.8, selected ? 1.0 : 0.8);
        cairo_fill_preserve(cairo);
        cairo_set_source_rgb(cairo, 0.4, 0.4, 0.4);
        cairo_stroke(cairo);
        if (selected) {
            cairo_set_source_rgb(cairo, 0.2, 0.4, 0.9);
            cairo_rectangle(cairo, left + 2.0, 4.0, kTabWidth - 6.0, 3.0);
            cairo_fill(cairo);
        }
    }
    cairo_destroy(cairo);
}

void CDesktopTabView::OnViewFrameChanged(CDesktopView& view)
{
    const Core::C2DSize size = view.GetSize();
    // Below the strip, inset by the side and bottom margins; too small a view gives the area zero
    // size, never negative.
    m_ContentArea->SetFrame({kTabContentLeft, kTabStripHeight,
                             std::max(0, size.width - kTabContentLeft - kTabContentRight),
                             std::max(0, size.height - kTabStripHeight - kTabContentBottom)});
}

}  // namespace Zephal::Desktop
