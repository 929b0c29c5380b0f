#pragma once

#include "Core/2DPoint.h"
#include "Desktop/Controls/DesktopControls.h"

namespace Zephal::Desktop {

// A scroll view as a content model: one document view (a subview, placed with its top-left corner at
// minus the scroll offset, so document coordinates run from the top-left corner), line steps for
// arrow clicks and wheel turns, and whether each scroller is shown. The offset stays inside what the
// document leaves to scroll. The view draws a white face where the document leaves it uncovered;
// the scrollers are flags only. One thread, the desktop's.
class CDesktopScrollView : public CDesktopControl
{
public:
    explicit CDesktopScrollView(const Core::C2DRectangle& frame = {0, 0, 100, 100});
    ~CDesktopScrollView() override;

    // The document (null for none): the old one leaves the view, the new one becomes its subview at
    // the current offset (the offset is first kept inside the new document).
    void SetDocumentView(CDesktopView* document);
    CDesktopView* GetDocumentView() const { return m_Document; }

    void SetHorizontalLineScroll(int points) { m_HorizontalLine = points; }
    void SetVerticalLineScroll(int points) { m_VerticalLine = points; }
    int GetHorizontalLineScroll() const { return m_HorizontalLine; }
    int GetVerticalLineScroll() const { return m_VerticalLine; }
    void SetHasHorizontalScroller(bool shown);
    void SetHasVerticalScroller(bool shown);
    bool HasHorizontalScroller() const { return m_HorizontalScroller; }
    bool HasVerticalScroller() const { return m_VerticalScroller; }

    // The document point shown at the view's top-left corner.
    Core::C2DPoint GetScrollOffset() const { return m_Offset; }
    void ScrollTo(const Core::C2DPoint& offset);
    // Line steps, as arrow clicks would scroll (positive: right and down).
    void ScrollByLines(int columns, int lines);

    // A wheel turn scrolls three line steps per unit, down for negative deltas.
    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;
    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle> rects) override;
    void OnViewFrameChanged(CDesktopView&) override { ScrollTo(m_Offset); }

private:
    Core::C2DPoint MaxOffset() const;

    CDesktopView* m_Document = nullptr;  // one reference held
    int m_HorizontalLine = 1;
    int m_VerticalLine = 1;
    bool m_HorizontalScroller = false;
    bool m_VerticalScroller = false;
    Core::C2DPoint m_Offset;
};

}  // namespace Zephal::Desktop
