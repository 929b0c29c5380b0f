/*
 * Turns a hover position inside the drawer's area into x and y parameter positions.
 */
#include "Widgets/MouseCoordinatesMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    const Core::C2DSize size = m_Size.GetSize();
    const Core::C2DPoint p = event.GetPosition();
    if (p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height) {
        if (size.width > 1)
            m_X.SetPosition(float(p.x) / float(size.width - 1));
        // Y is inverted: the bottom row gives 0 and the top row 1. A one-pixel axis is skipped to
        // avoid dividing by zero.
        if (size.height > 1)
            m_Y.SetPosition(float(size.height - 1 - p.y) / float(size.height - 1));
    }
    CMouseTarget::OnMouseMove(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
