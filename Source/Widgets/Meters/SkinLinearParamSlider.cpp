/*
 * Implements the linear slider widget and its click-to-jump mouse target. The widget owns a
 * parameter control, the bar-and-thumb graphics and the mouse and keyboard controls. It keeps both
 * controls' pixel range equal to the bar's moving length, refreshed each time the bar reports a
 * size change. A left press beside the thumb opens an edit and writes the position under the
 * pointer before the knob's own press handling runs.
 */
#include "Widgets/Meters/SkinLinearParamSlider.h"

#include "Widgets/Common/PixelRounding.h"

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DSize;

float CParamSliderMouseTarget::PositionAt(const C2DPoint& point) const
{
    const CMultiBitmapLinearDrawer& bar = m_Graphics.GetBar();
    const C2DPoint origin = m_Graphics.GetBarOrigin();
    const int length = bar.GetMovingLength();
    // A bar with no travel would divide by zero, so 0 is returned instead.
    if (length <= 0)
        return 0.0f;
    if (IsHorizontal())
        return float(static_cast<long long>(point.x) - bar.GetMarginBefore() - origin.x) / float(length);
    // Vertical bars grow upward, so the fraction is inverted: a point at the first pixel past the
    // trailing margin, measured from the origin, gives 1.
    return 1.0f - float(static_cast<long long>(point.y) - bar.GetMarginAfter() - origin.y) / float(length);
}

void CParamSliderMouseTarget::OnLButtonDown(const GUI::IMouseEvent& event)
{
    const C2DPoint p = event.GetPosition();
    const C2DPoint thumb = m_Graphics.GetThumbPosition();
    const bool onThumb =
        m_Graphics.GetThumb().HitTest(C2DPoint(SaturatingSub(p.x, thumb.x), SaturatingSub(p.y, thumb.y)));
    // On the thumb, or with Alt held, the position is left alone and only the knob's handling
    // runs.
    if (!onThumb && !event.IsModifierDown(GUI::kModifierAlt)) {
        GetControl().BeginEdit();
        GetControl().SetPosition(PositionAt(p));
    }
    CParamKnobMouseControl::OnLButtonDown(event);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(Objects::ICaptureParam& defaultParam) : m_ParamControl(defaultParam)
{
    // Syncs the image slot and the value into the graphics before any event arrives.
    m_Graphics.OnStateChanged();
    m_Graphics.OnValueChanged();
    SetAutoFocus(true);
    ConnectGraphics();
    m_Graphics.GetBar().GetSizeChangedEvent().AddListener(&m_BarSizeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    DisconnectGraphics();
    m_Graphics.GetBar().GetSizeChangedEvent().RemoveListener(&m_BarSizeCommand);
}

void CSkinLinearParamSlider::SetPixelRange(int range)
{
    m_MouseTarget.SetPixelRange(range);
    m_KeyboardControl.SetPixelRange(range);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
    m_Graphics.GetBar().SetHorizontal(horizontal);
    m_MouseTarget.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::UpdatePixelRange()
{
    SetPixelRange(m_Graphics.GetBar().GetMovingLength());
}

void CSkinLinearParamSlider::SetEnabled(bool enabled)
{
    CLightWidget::SetEnabled(enabled);
    m_ParamControl.SetEnabled(enabled);
}

}  // namespace Zephal::DataModel::GUIWidgets
