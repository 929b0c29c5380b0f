/*
 * Builds the joystick widget: three parameter controls, a pushable state, the handle graphics and
 * the scratch-pad mouse and keyboard controls. Every size or margin change of the graphics reruns
 * UpdatePixelRanges, which gives both controls the same x and y ranges.
 */
#include "Widgets/Pads/GUIImageParamJoystick.h"

#include "Widgets/Common/PixelRounding.h"

namespace Zephal::DataModel::GUIWidgets {

CGUIImageParamJoystick::CGUIImageParamJoystick(Objects::ICaptureParam& x, Objects::ICaptureParam& y,
                                               Objects::ICaptureParam& z)
    : m_X(x), m_Y(y), m_Z(z)
{
    ConnectGraphics();
    m_Graphics.GetSizeChangedEvent().AddListener(&m_RangeCommand);
    m_Graphics.GetMarginsChangedEvent().AddListener(&m_RangeCommand);
    SetAutoFocus(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
    DisconnectGraphics();
    m_Graphics.GetSizeChangedEvent().RemoveListener(&m_RangeCommand);
    m_Graphics.GetMarginsChangedEvent().RemoveListener(&m_RangeCommand);
}

void CGUIImageParamJoystick::UpdatePixelRanges()
{
    const Core::C2DSize size = m_Graphics.GetSize();
    // The range is the size less a margin on each side, computed in 64 bits and clamped. Example:
    // width 200 with margin 10 gives 180.
    const int x = ClampToInt(static_cast<long long>(size.width) - 2LL * m_Graphics.GetHMargin());
    const int y = ClampToInt(static_cast<long long>(size.height) - 2LL * m_Graphics.GetVMargin());
    m_MouseControl.SetXPixelRange(x);
    m_KeyboardControl.SetXPixelRange(x);
    m_MouseControl.SetYPixelRange(y);
    m_KeyboardControl.SetYPixelRange(y);
}

void CGUIImageParamJoystick::SetZEnabled(bool enabled)
{
    m_MouseControl.SetZEnabled(enabled);
    m_KeyboardControl.SetZEnabled(enabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
