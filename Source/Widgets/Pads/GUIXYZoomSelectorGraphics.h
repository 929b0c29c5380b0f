#pragma once

#include "Core/Command.h"
#include "Graphics/2DGraphicsBase.h"

namespace Zephal::DataModel::GUIWidgets {

// The drawer of the zoom selector: the outline of the rectangle being dragged, hit everywhere and
// transparent. Its own size is the widget's; the selection's lives in its rectangle drawer. Main
// thread.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase
{
public:
    CGUIXYZoomSelectorGraphics();
    CGUIXYZoomSelectorGraphics(const CGUIXYZoomSelectorGraphics&) = delete;
    CGUIXYZoomSelectorGraphics& operator=(const CGUIXYZoomSelectorGraphics&) = delete;
    ~CGUIXYZoomSelectorGraphics() override;

    // Stores a new position and size (a negative side as 0) and, when either changed, asks for a
    // redraw of the old selection, then of the new one.
    void SetSelection(const Core::C2DRectangle& selection);
    Core::C2DRectangle GetSelection() const;
    // For the skin's outline colour.
    Graphics::C2DRectangleGraphics& GetRectangleGraphics() { return m_Rectangle; }
    void OnRectangleRedraw(const Core::C2DRectangle& rect) { GetRedrawEvent().Notify(rect); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return true; }

private:
    Graphics::C2DRectangleGraphics m_Rectangle;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_RedrawRelay{
        this, &CGUIXYZoomSelectorGraphics::OnRectangleRedraw};
    Core::C2DPoint m_Position;
};

}  // namespace Zephal::DataModel::GUIWidgets
