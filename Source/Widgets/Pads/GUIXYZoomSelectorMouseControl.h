#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Widgets/Pads/MouseCoordinatesMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

class CGUIXYZoomSelector;

// The zoom selector's mouse: a left drag selects a rectangle that becomes the visible area on
// release (zoom and offset of both axes, written to their parameters), a click re-centres, Alt-click
// and the right button reset the zooms and offsets. The four gestures of the zoom and offset
// controls last exactly as long as the selection (or the right press, or the Alt-click). Hovering
// writes the pointer's position as the XY pad does. Main thread.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl
{
public:
    // The widget (not owned) gives the drawer and the zoom and offset controls.
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* inner, const Graphics::IConst2DSize& size,
                                   Controls::IParamControl& x, Controls::IParamControl& y, CGUIXYZoomSelector& widget)
        : CMouseCoordinatesMouseControl(inner, size, x, y), m_Widget(widget)
    {
    }

    bool IsSelecting() const { return m_Selecting; }

    // The rectangle spanned by two corners, both inside it whichever way the drag went.
    static Core::C2DRectangle SpanCorners(const Core::C2DPoint& a, const Core::C2DPoint& b);

    void OnLButtonDown(const GUI::IMouseEvent& event) override;
    void OnLButtonUp(const GUI::IMouseEvent& event) override;
    void OnRButtonDown(const GUI::IMouseEvent& event) override;
    void OnRButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;

private:
    void BeginEdits();
    void ResetAll();
    void EndEdits();
    // Ends a selection without applying it; its gestures stay open.
    void AbandonSelection(const Core::C2DPoint& at);
    void ApplySelection(const Core::C2DPoint& release);

    CGUIXYZoomSelector& m_Widget;
    Core::C2DPoint m_Anchor;
    bool m_Selecting = false;
};

}  // namespace Zephal::DataModel::GUIWidgets
