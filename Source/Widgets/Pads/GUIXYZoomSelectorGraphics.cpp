/*
 * Keeps the selection's position here and its size in the rectangle drawer, and relays that
 * drawer's redraw requests as its own. SetSelection requests a redraw of the old rectangle and
 * then the new one, so the previous outline is erased.
 */
#include "Widgets/Pads/GUIXYZoomSelectorGraphics.h"

#include "Graphics/DrawSurface.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics()
{
    m_Rectangle.GetRedrawEvent().AddListener(&m_RedrawRelay);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics()
{
    m_Rectangle.GetRedrawEvent().RemoveListener(&m_RedrawRelay);
}

Core::C2DRectangle CGUIXYZoomSelectorGraphics::GetSelection() const
{
    const Core::C2DSize size = m_Rectangle.GetSize();
    return Core::C2DRectangle(m_Position.x, m_Position.y, size.width, size.height);
}

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle& selection)
{
    const Core::C2DRectangle old = GetSelection();
    const Core::C2DPoint position(selection.x, selection.y);
    const Core::C2DSize size(selection.width, selection.height);
    const bool moved = position != m_Position;
    const bool resized = size != m_Rectangle.GetSize();
    // An unchanged selection requests no redraw.
    if (!moved && !resized)
        return;
    m_Position = position;
    if (resized)
        m_Rectangle.SetSize(size);
    GetRedrawEvent().Notify(old);
    GetRedrawEvent().Notify(selection);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    surface.SaveState();
    // The rectangle draws at its own origin; restoring the saved state afterwards keeps the
    // translation from reaching later drawing.
    surface.Translate(m_Position);
    m_Rectangle.Draw(surface, region);
    surface.RestoreState();
}

}  // namespace Zephal::DataModel::GUIWidgets
