#include "DataModel/CurveViewer.h"

#include <initializer_list>

namespace Zephal::DataModel::Controls {

CCurveViewer::CCurveViewer(Objects::IConstCaptureCurve& curve)
    : m_XConfig(curve.GetInfo().GetXInfo()), m_YConfig(curve.GetInfo().GetYInfo())
{
    for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig}) {
        config->GetChangedEvent().AddListener(&m_ConfigListener);
        config->GetZoomChangedEvent().AddListener(&m_ConfigZoomListener);
    }
    Connect(curve);
}

CCurveViewer::~CCurveViewer()
{
    RemoveCurveListeners();
    for (CParamViewerConfig* config : {&m_XConfig, &m_YConfig}) {
        config->GetChangedEvent().RemoveListener(&m_ConfigListener);
        config->GetZoomChangedEvent().RemoveListener(&m_ConfigZoomListener);
    }
}

void CCurveViewer::AddCurveListeners()
{
    m_Curve->GetValueChangedEvent().AddListener(&m_ValueListener);
    m_Curve->GetBeginCaptureEvent().AddListener(&m_BeginListener);
    m_Curve->GetEndCaptureEvent().AddListener(&m_EndListener);
}

void CCurveViewer::RemoveCurveListeners()
{
    if (m_Curve == nullptr)
        return;
    m_Curve->GetValueChangedEvent().RemoveListener(&m_ValueListener);
    m_Curve->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
    m_Curve->GetEndCaptureEvent().RemoveListener(&m_EndListener);
}

void CCurveViewer::Connect(Objects::IConstCaptureCurve& curve)
{
    RemoveCurveListeners();
    m_Curve = &curve;
    AddCurveListeners();
    const Objects::IConstCurveInfo& info = m_Curve->GetInfo();
    m_XConfig.SetParamInfo(info.GetXInfo());
    m_YConfig.SetParamInfo(info.GetYInfo());
    m_CurveChangedEvent.Notify();
}

void CCurveViewer::OnConfigChanged()
{
    m_DisplayChangedEvent.Notify();
    m_CurveChangedEvent.Notify();
}

void CCurveViewer::SetVertical(bool vertical)
{
    if (vertical == m_Vertical)
        return;
    m_Vertical = vertical;
    m_DisplayChangedEvent.Notify();
    m_CurveChangedEvent.Notify();
}

float CCurveViewer::GetCurvePosition(float xPosition, bool clamp) const
{
    const float x = m_XConfig.PositionToValue(xPosition);
    const float y = m_Curve->Get().Evaluate(x);
    return m_YConfig.ValueToPosition(y, clamp);
}

void CCurveViewer::ResetPositions()
{
    m_XConfig.ResetSteps();
    m_YConfig.ResetSteps();
}

}  // namespace Zephal::DataModel::Controls
