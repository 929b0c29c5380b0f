/*
 * Forwards each pad setting to both the mouse and the keyboard control, so the two input paths
 * step the axes alike. Pixel ranges are read back from the mouse control alone.
 */
#include "Widgets/Pads/ParamScratchPad.h"

#include "Widgets/Common/PixelRounding.h"

#include <initializer_list>

namespace Zephal::DataModel::GUIWidgets {

CParamScratchPad::CParamScratchPad(Objects::ICaptureParam& x, Objects::ICaptureParam& y, Objects::ICaptureParam& z)
    : m_X(x), m_Y(y), m_Z(z)
{
    SetAutoFocus(true);
}

void CParamScratchPad::SetXPixelRange(int range)
{
    // Each control keeps its own copy of the ranges in its own axes base, so both must be set to
    // stay in step.
    m_MouseControl.SetXPixelRange(range);
    m_KeyboardControl.SetXPixelRange(range);
}

void CParamScratchPad::SetYPixelRange(int range)
{
    m_MouseControl.SetYPixelRange(range);
    m_KeyboardControl.SetYPixelRange(range);
}

void CParamScratchPad::SetZPixelRange(int range)
{
    m_MouseControl.SetZPixelRange(range);
    m_KeyboardControl.SetZPixelRange(range);
}

int CParamScratchPad::GetXPixelRange() const
{
    // Ranges are stored as floats; the getter rounds half up back to an int.
    return RoundHalfUpSingle(m_MouseControl.GetXPixelRange());
}

int CParamScratchPad::GetYPixelRange() const
{
    return RoundHalfUpSingle(m_MouseControl.GetYPixelRange());
}

int CParamScratchPad::GetZPixelRange() const
{
    return RoundHalfUpSingle(m_MouseControl.GetZPixelRange());
}

void CParamScratchPad::SetZEnabled(bool enabled)
{
    m_MouseControl.SetZEnabled(enabled);
    m_KeyboardControl.SetZEnabled(enabled);
}

void CParamScratchPad::SetEnabled(bool enabled)
{
    // The base state is set first, then all three axis controls, z included even when z's dialog
    // is disabled.
    CLightWidget::SetEnabled(enabled);
    for (Controls::CParamControl* control : {&m_X, &m_Y, &m_Z})
        control->SetEnabled(enabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
