/*
 * Each input registers with its owner and relays its value changes and capture events. The owner
 * merges the capture events into one begin, sent when the first input is captured, and one end,
 * sent when the last is released. The owner's description is copied from the function's value axis
 * and copied again whenever the function's description changes.
 */
#include "DataModel/BaseFunctionValueParam.h"

#include <algorithm>

namespace Zephal::DataModel::Objects {

CBaseFunctionValueParam::CInput::CInput(CBaseFunctionValueParam& owner) : m_Owner(owner)
{
    // The owner's IsCaptured scans this list, so the input counts from construction on.
    m_Owner.m_Inputs.push_back(this);
}

void CBaseFunctionValueParam::CInput::Listen(Core::IValueChangedEventProvider* value, Core::IConstCapture* capture)
{
    // Attach passes one object for both arguments and Detach passes null for both, so a non-null
    // value here always comes with a non-null capture.
    if (m_Value != nullptr) {
        m_Value->GetValueChangedEvent().RemoveListener(&m_ValueListener);
        m_Capture->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
        m_Capture->GetEndCaptureEvent().RemoveListener(&m_EndListener);
    }
    m_Value = value;
    m_Capture = capture;
    if (m_Value != nullptr) {
        m_Value->GetValueChangedEvent().AddListener(&m_ValueListener);
        m_Capture->GetBeginCaptureEvent().AddListener(&m_BeginListener);
        m_Capture->GetEndCaptureEvent().AddListener(&m_EndListener);
    }
}

CBaseFunctionValueParam::CBaseFunctionValueParam() = default;

CBaseFunctionValueParam::~CBaseFunctionValueParam()
{
    // Unhooks from the function's description so its changed event no longer reaches this object.
    FollowValueAxis(nullptr, nullptr);
}

bool CBaseFunctionValueParam::IsCaptured() const
{
    return std::any_of(m_Inputs.begin(), m_Inputs.end(), [](const CInput* input) { return input->IsCaptured(); });
}

void CBaseFunctionValueParam::FollowValueAxis(const IConstObjectInfo* functionInfo, const IConstParamInfo* valueAxis)
{
    if (m_FunctionInfo != nullptr)
        m_FunctionInfo->GetChangedEvent().RemoveListener(&m_InfoListener);
    m_FunctionInfo = functionInfo;
    m_ValueAxis = valueAxis;
    if (m_FunctionInfo == nullptr)
        return;
    m_Info.CopyFrom(*m_ValueAxis);
    m_FunctionInfo->GetChangedEvent().AddListener(&m_InfoListener);
}

void CBaseFunctionValueParam::OnFunctionInfoChanged()
{
    if (m_ValueAxis != nullptr)
        m_Info.CopyFrom(*m_ValueAxis);
}

void CBaseFunctionValueParam::OnInputCaptureBegin(bool& inputCaptured)
{
    // The merged state is read before this input's flag is set. With inputs A and B, A's begin
    // finds none captured and notifies; B's begin then finds A captured and stays silent.
    const bool was = IsCaptured();
    inputCaptured = true;
    if (!was)
        m_BeginCaptureEvent.Notify();
}

void CBaseFunctionValueParam::OnInputCaptureEnd(bool& inputCaptured)
{
    // Notifies only when this end takes the merged state from captured to free. With A and B
    // captured, A's end is silent and B's end notifies; an end from an uncaptured input changes
    // nothing.
    const bool was = IsCaptured();
    inputCaptured = false;
    if (was && !IsCaptured())
        m_EndCaptureEvent.Notify();
}

}  // namespace Zephal::DataModel::Objects
