/*
 * Binds a viewer configuration to a parameter. Parameter value changes and the configuration's own
 * changes both lead to UpdateValue, which maps the value to a clamped position and announces it
 * only when it moves. The parameter's gestures are mirrored into a separate capture.
 */
#include "DataModel/ParamViewer.h"

namespace Zephal::DataModel::Controls {

CBaseParamViewer::CBaseParamViewer(Objects::IConstCaptureParam& param) : CParamViewerConfig(param.GetInfo())
{
    // Joined before Connect, so the configuration change announced by SetParamInfo already updates
    // the position.
    GetChangedEvent().AddListener(&m_ConfigListener);
    Connect(param);
}

CBaseParamViewer::~CBaseParamViewer()
{
    RemoveParamListeners();
    GetChangedEvent().RemoveListener(&m_ConfigListener);
}

void CBaseParamViewer::AddParamListeners()
{
    m_Param->GetValueChangedEvent().AddListener(&m_ValueListener);
    m_Param->GetBeginCaptureEvent().AddListener(&m_CaptureBeginListener);
    m_Param->GetEndCaptureEvent().AddListener(&m_CaptureEndListener);
}

void CBaseParamViewer::RemoveParamListeners()
{
    if (m_Param == nullptr)
        return;
    m_Param->GetValueChangedEvent().RemoveListener(&m_ValueListener);
    m_Param->GetBeginCaptureEvent().RemoveListener(&m_CaptureBeginListener);
    m_Param->GetEndCaptureEvent().RemoveListener(&m_CaptureEndListener);
}

void CBaseParamViewer::Connect(Objects::IConstCaptureParam& param)
{
    RemoveParamListeners();
    m_Param = &param;
    AddParamListeners();
    // Announces the configuration's change, which already brings the position up to date.
    SetParamInfo(m_Param->GetInfo());
    UpdateValue();
}

void CBaseParamViewer::UpdateValue()
{
    const float position = ValueToPosition(m_Param->Get(), true);
    // A NaN on either side counts as no change.
    if (!(position < m_Position || position > m_Position))
        return;
    m_Position = position;
    m_ValueChangedEvent.Notify();
}

}  // namespace Zephal::DataModel::Controls
