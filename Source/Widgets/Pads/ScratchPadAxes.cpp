/*
 * Holds the axis state shared by the pad's controls and opens z's fine-edit dialog on demand.
 */
#include "Widgets/Pads/ScratchPadAxes.h"

#include "Widgets/FineEdit/GUISysParamFineEditDialog.h"

namespace Zephal::DataModel::GUIWidgets {

CScratchPadAxes::CScratchPadAxes(GUI::ILightWidget& widget, Controls::IParamControl& x, Controls::IParamControl& y,
                                 Controls::IParamControl& z)
    : m_Widget(widget), m_X(x), m_Y(y), m_Z(z)
{
}

// Defined here, where the dialog class is complete, so the unique_ptr can delete it.
CScratchPadAxes::~CScratchPadAxes() = default;

void CScratchPadAxes::OpenZDialog(const Core::C2DPoint& screenPoint)
{
    if (m_ZEnabled)
        OpenParamFineEditDialog(m_Dialog, m_Widget, m_Z, screenPoint);
}

}  // namespace Zephal::DataModel::GUIWidgets
