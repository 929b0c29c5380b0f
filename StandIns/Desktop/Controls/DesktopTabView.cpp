/*
 * Keeps an ordered list of tabs, each holding a label, a retained view and a width fixed when it
 * is added, plus the index of the selected tab. Every tab's view lives in one content area
 * subview, and ShowSelected hides all of them except the selected one. Selection changes go
 * through SelectItem, which tells the delegate. Tab boxes come from summing the widths of the tabs
 * before them, and both hit-testing and drawing rely on that sum.
 */
#include "Desktop/Controls/DesktopTabView.h"

#include "Desktop/Views/DesktopRef.h"

#include <algorithm>
#include <cmath>

namespace Zephal::Desktop {

using Core::C2DRectangle;

CDesktopTabView::CDesktopTabView(const C2DRectangle& frame) : CDesktopControl(frame, true)
{
    // The content area is the tab view's own reference, released in the destructor. It is sized
    // once here from the initial frame.
    m_ContentArea = CDesktopView::Create();
    GetView().AddSubview(m_ContentArea);
    OnViewFrameChanged(GetView());
}

CDesktopTabView::~CDesktopTabView()
{
    // The delegate is cleared first so that the removals below, which can call SelectItem, notify
    // no one while the tab view is being destroyed.
    m_Delegate = nullptr;
    while (!m_Items.empty())
        RemoveItem(GetItemCount() - 1);
    m_ContentArea->Release();
}

int CDesktopTabView::AddItem(const char* label, CDesktopView* view)
{
    if (view != nullptr) {
        // The view is retained before it moves into the content area, and RemoveItem releases it.
        view->Retain();
        m_ContentArea->AddSubview(view);
    }
    const std::string text = label != nullptr ? label : "";
    m_Items.push_back({text, view, TabWidthFor(text)});
    // The first tab is selected through SelectItem, so the delegate hears of it. Later tabs only
    // need hiding.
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
    // The view is taken before the erase, then detached only if it is still in the content area,
    // and then released.
    CDesktopView* view = m_Items[static_cast<std::size_t>(index)].view;
    m_Items.erase(m_Items.begin() + index);
    if (view != nullptr) {
        if (view->GetSuperview() == m_ContentArea)
            view->RemoveFromSuperview();
        view->Release();
    }
    // Example with tabs 0 to 3 and tab 2 selected: removing tab 1 makes the selection 1. Removing
    // tab 2 selects the former tab 3, now at index 2. If tab 3 was selected, removing it selects
    // min(3, 2) = 2.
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
    // A static empty string lets an index outside the tabs still return a reference that stays
    // valid.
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
        if (CDesktopView* view = m_Items[static_cast<std::size_t>(i)].view; view != nullptr)
            view->SetHidden(i != m_Selected);
    }
}

void CDesktopTabView::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    // A left press within the strip's height goes to the tabs. Past the last tab, TabAt gives -1,
    // and SelectItem ignores it.
    if (event.m_Type == EViewEventType::MouseDown && event.m_Button == EMouseButton::Left && event.m_Location.y >= 0 &&
        event.m_Location.y < kTabStripHeight) {
        UserClickTab(TabAt(event.m_Location));
        return;
    }
    CDesktopControl::OnViewInput(view, event);
}

int CDesktopTabView::TabWidthFor(const std::string& label)
{
    // Measured bold, as the selected tab draws it, so that selecting changes no width.
    const int labelHeight = kTabStripHeight - kTabTop - kMarkHeight - 1;
    // Example: a label measuring 100.3 becomes 101 + 2 × (4 + 12) = 133, wider than kTabWidth.
    // Widths are capped at 4096.
    const double needed = std::ceil(MeasureControlTitle(label, labelHeight, true)) + 2.0 * (kLabelInset + kLabelRoom);
    return std::max(kTabWidth, static_cast<int>(std::min(needed, 4096.0)));
}

C2DRectangle CDesktopTabView::GetTabRect(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return {};
    int left = 0;
    for (int i = 0; i < index; ++i)
        left += m_Items[static_cast<std::size_t>(i)].width;
    // Each box is one pixel narrower than its tab's width, leaving a gap between tabs. It runs
    // from kTabTop to the bottom of the strip, 22 high.
    return {left, kTabTop, m_Items[static_cast<std::size_t>(index)].width - 1, kTabStripHeight - kTabTop};
}

C2DRectangle CDesktopTabView::GetLabelRect(int index) const
{
    const C2DRectangle tab = GetTabRect(index);
    if (tab.width <= 0)
        return {};
    // Example: a box 119 wide gives a label 111 wide, starting 4 points in, at y 6 and 18 high.
    return {tab.x + kLabelInset, tab.y + kMarkHeight + 1, std::max(0, tab.width - 2 * kLabelInset),
            tab.height - kMarkHeight - 1};
}

int CDesktopTabView::TabAt(const Core::C2DPoint& point) const
{
    // Because the loop sums full widths, the one-pixel gap after a box counts as part of that tab.
    if (point.y < 0 || point.y >= kTabStripHeight || point.x < 0)
        return -1;
    int left = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        left += m_Items[static_cast<std::size_t>(i)].width;
        if (point.x < left)
            return i;
    }
    return -1;
}

void CDesktopTabView::OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const C2DRectangle>)
{
    cairo_t* cairo = cairo_create(surface);
    const C2DRectangle bounds = view.GetBounds();
    cairo_set_source_rgb(cairo, 0.92, 0.92, 0.92);
    cairo_rectangle(cairo, 0, 0, bounds.width, bounds.height);
    cairo_fill(cairo);
    cairo_set_line_width(cairo, 1.0);
    cairo_set_source_rgb(cairo, 0.55, 0.55, 0.55);
    // The half-pixel offsets put the one-pixel border of the content frame on whole pixels.
    cairo_rectangle(cairo, 0.5, kTabStripHeight - 0.5, bounds.width - 1.0, bounds.height - kTabStripHeight);
    cairo_stroke(cairo);
    for (int i = 0; i < GetItemCount(); ++i)
        DrawTab(cairo, i);
    // The focus ring is drawn only around the selected tab, and only while the view has the
    // keyboard and takes input.
    if (view.IsFocused() && TakesUserInput() && m_Selected >= 0)
        DrawFocusRing(cairo, GetTabRect(m_Selected));
    cairo_destroy(cairo);
}

bool CDesktopTabView::TakeKey(const CViewEvent& event)
{
    // Left and Right are always consumed, even at either end or with no selection. Only a KeyDown
    // moves the selection.
    if (event.m_Key != EKey::Left && event.m_Key != EKey::Right)
        return CDesktopControl::TakeKey(event);
    if (event.m_Type == EViewEventType::KeyDown && m_Selected >= 0) {
        const int next = m_Selected + (event.m_Key == EKey::Right ? 1 : -1);
        if (next >= 0 && next < GetItemCount())
            SelectItem(next);
    }
    return true;
}

// Each tab a box with its label; the selected one white, marked by a blue bar along its top and a
// bold label, and open towards the content below.
void CDesktopTabView::DrawTab(cairo_t* cairo, int index)
{
    const C2DRectangle tab = GetTabRect(index);
    const bool selected = index == m_Selected;
    const double shade = selected ? 1.0 : 0.8;
    cairo_rectangle(cairo, tab.x + 0.5, tab.y + 0.5, tab.width - 1.0, tab.height);
    cairo_set_source_rgb(cairo, shade, shade, shade);
    cairo_fill_preserve(cairo);
    cairo_set_source_rgb(cairo, 0.4, 0.4, 0.4);
    cairo_stroke(cairo);
    if (selected) {
        // A white line over the bottom border joins the selected tab to the content below it. A
        // blue bar kMarkHeight high then marks its top.
        cairo_rectangle(cairo, tab.x + 1.0, kTabStripHeight - 1.0, tab.width - 2.0, 1.0);
        cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
        cairo_fill(cairo);
        cairo_rectangle(cairo, tab.x + 1.0, tab.y + 1.0, tab.width - 2.0, kMarkHeight);
        cairo_set_source_rgb(cairo, 0.2, 0.4, 0.9);
        cairo_fill(cairo);
    }
    DrawControlTitle(cairo, m_Items[static_cast<std::size_t>(index)].label, GetLabelRect(index), ETitleAlign::Centre,
                     IsEnabled(), selected);
}

void CDesktopTabView::OnViewFrameChanged(CDesktopView& view)
{
    const Core::C2DSize size = view.GetSize();
    // Example: a 200x200 view gives a content area of {5, 24, 185, 170}. Sizes that would go
    // negative stay at 0.
    m_ContentArea->SetFrame({kTabContentLeft, kTabStripHeight,
                             std::max(0, size.width - kTabContentLeft - kTabContentRight),
                             std::max(0, size.height - kTabStripHeight - kTabContentBottom)});
}

}  // namespace Zephal::Desktop
