/*
 * Maps a hovering pointer inside the area to positions from 0 to 1 on both axes, with y counted
 * from the bottom.
 */
#include "Widgets/Pads/MouseCoordinatesMouseControl.h"

namespace Zephal::DataModel::GUIWidgets {

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event)
{
    const Core::C2DSize size = GetAreaSize();
    const Core::C2DPoint p = event.GetPosition();
    if (p.x >= 0 && p.x < size.width && p.y >= 0 && p.y < size.height) {
        // Dividing by the size minus one maps the last column to 1; for example, width 101 and x
        // 50 give 0.5.
        if (size.width > 1)
            SetPosition(m_X, m_XAsParamControl, float(p.x) / float(size.width - 1));
        if (size.height > 1)
            SetPosition(m_Y, m_YAsParamControl, float(size.height - 1 - p.y) / float(size.height - 1));
    }
    CMouseTarget::OnMouseMove(event);
}

}  // namespace Zephal::DataModel::GUIWidgets
