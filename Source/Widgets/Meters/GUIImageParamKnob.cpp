/*
 * Builds a knob widget whose graphics, mouse and key handling share one parameter control and
 * pushable state.
 */
#include "Widgets/Meters/GUIImageParamKnob.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(Objects::ICaptureParam& defaultParam) : m_ParamControl(defaultParam)
{
    ConnectGraphics();
    SetAutoFocus(true);
    // Two frames per strip; the catalog still gets one slot per pushable state.
    m_Graphics.SetImagesCount(2);
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
    DisconnectGraphics();
}

void CGUIImageParamKnob::SetPixelRange(int range)
{
    m_MouseControl.SetPixelRange(range);
    m_KeyboardControl.SetPixelRange(range);
}

void CGUIImageParamKnob::SetEnabled(bool enabled)
{
    CLightWidget::SetEnabled(enabled);
    m_ParamControl.SetEnabled(enabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
