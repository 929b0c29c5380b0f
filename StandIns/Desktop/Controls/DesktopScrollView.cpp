/*
 * Holds one document view as a subview and positions it at minus the scroll offset. Every change
 * of document, view frame or offset goes through ScrollTo, which keeps the offset inside the range
 * MaxOffset allows. Wheel events become line steps. The scroller flags and setters only store a
 * value and ask for a redraw.
 */
#include "Desktop/Controls/DesktopScrollView.h"

#include <algorithm>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

constexpr int kWheelLines = 3;

}  // namespace

CDesktopScrollView::CDesktopScrollView(const C2DRectangle& frame) : CDesktopControl(frame, false)
{
}

CDesktopScrollView::~CDesktopScrollView()
{
    // Going through SetDocumentView(nullptr) detaches the document and gives back the one
    // reference the view holds.
    SetDocumentView(nullptr);
}

void CDesktopScrollView::SetDocumentView(CDesktopView* document)
{
    // Setting the current document again returns here, so it is never retained twice or released.
    if (document == m_Document)
        return;
    if (document != nullptr)
        document->Retain();
    if (m_Document != nullptr) {
        // The document is detached only while it is still this view's subview, but its reference
        // is released either way.
        if (m_Document->GetSuperview() == &GetView())
            m_Document->RemoveFromSuperview();
        m_Document->Release();
    }
    m_Document = document;
    if (m_Document != nullptr)
        GetView().AddSubview(m_Document);
    // This clamps the kept offset to the new document and positions it. For example, an offset of
    // (0, 300) with a new document only 100 points taller than the view becomes (0, 100).
    ScrollTo(m_Offset);
    GetView().SetNeedsDisplay();
}

void CDesktopScrollView::SetHasHorizontalScroller(bool shown)
{
    m_HorizontalScroller = shown;
    GetView().SetNeedsDisplay();
}

void CDesktopScrollView::SetHasVerticalScroller(bool shown)
{
    m_VerticalScroller = shown;
    GetView().SetNeedsDisplay();
}

C2DPoint CDesktopScrollView::MaxOffset() const
{
    if (m_Document == nullptr)
        return {0, 0};
    const Core::C2DSize view = GetView().GetSize();
    const Core::C2DSize document = m_Document->GetSize();
    // Example: a 200x100 view and a 500x80 document allow offsets up to (300, 0).
    return {std::max(0, document.width - view.width), std::max(0, document.height - view.height)};
}

void CDesktopScrollView::ScrollTo(const C2DPoint& offset)
{
    const C2DPoint limit = MaxOffset();
    m_Offset = {std::clamp(offset.x, 0, limit.x), std::clamp(offset.y, 0, limit.y)};
    if (m_Document != nullptr && m_Document->GetSuperview() == &GetView())
        m_Document->SetPosition({-m_Offset.x, -m_Offset.y});
    GetView().SetNeedsDisplay();
}

void CDesktopScrollView::ScrollByLines(int columns, int lines)
{
    // The product is computed in 64 bits and clamped to ±1e9, so a large count times a line size
    // cannot overflow int. For example, 3 lines of 20 points move 60.
    const auto step = [](int count, int size) {
        const long long moved = static_cast<long long>(count) * size;
        return static_cast<int>(std::clamp<long long>(moved, -1000000000LL, 1000000000LL));
    };
    ScrollTo({m_Offset.x + step(columns, m_HorizontalLine), m_Offset.y + step(lines, m_VerticalLine)});
}

void CDesktopScrollView::OnViewInput(CDesktopView& view, const CViewEvent& event)
{
    if (event.m_Type == EViewEventType::Wheel && TakesUserInput()) {
        // A negative delta scrolls down by kWheelLines vertical line steps, and any other delta
        // scrolls up. While the control takes no input, the wheel falls through to the base
        // control.
        ScrollByLines(0, event.m_WheelDelta < 0 ? kWheelLines : -kWheelLines);
        return;
    }
    CDesktopControl::OnViewInput(view, event);
}

void CDesktopScrollView::OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const C2DRectangle>)
{
    cairo_t* cairo = cairo_create(surface);
    const C2DRectangle bounds = view.GetBounds();
    // White, as a platform scroll view's background, so that a document smaller than the view
    // does not stand out as a block of its own.
    cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
    cairo_rectangle(cairo, 0, 0, bounds.width, bounds.height);
    cairo_fill(cairo);
    cairo_destroy(cairo);
}

}  // namespace Zephal::Desktop
