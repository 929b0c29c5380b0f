#include "DataModel/ParamControl.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Zephal::DataModel::Controls {

namespace {

// The positions count of a grid made ratio times denser: (count - 1) * ratio + 1; -1 when it does
// not fit an int.
int RefinedCount(int count, int ratio)
{
    const std::int64_t refined = std::int64_t(count - 1) * ratio + 1;
    return refined > std::numeric_limits<int>::max() ? -1 : static_cast<int>(refined);
}

}  // namespace

CParamControl::CParamControl(Objects::ICaptureParam& param) : CBaseParamViewer(param), m_Param(&param)
{
}

// A gesture open on the parameter must not outlive the control's hold on it: the host would keep
// the parameter touched. So a connection moves an open gesture to the new parameter, and the
// destruction of a control in the middle of a gesture releases its parameter.
CParamControl::~CParamControl()
{
    if (IsCaptured())
        m_Param->EndCapture();
}

void CParamControl::Connect(Objects::ICaptureParam& param)
{
    if (IsCaptured())
        m_Param->EndCapture();
    m_Param = &param;
    CBaseParamViewer::Connect(param);
    if (IsCaptured())
        m_Param->BeginCapture();
}

void CParamControl::BeginEdit()
{
    if (OpenGesture())
        m_Param->BeginCapture();
}

void CParamControl::EndEdit()
{
    if (CloseGesture())
        m_Param->EndCapture();
}

void CParamControl::SetPosition(float position)
{
    if (!IsEnabled())
        return;
    if (!(position < 1.0f))  // also a position that is not a number
        position = 1.0f;
    if (!(position > 0.0f))
        position = 0.0f;
    // Extreme zooms and offsets can map a position to no number: such a position writes nothing.
    const float value = PositionToValue(position);
    if (std::isfinite(value))
        m_Param->Set(value);
}

void CParamControl::ResetToDefault()
{
    if (!IsEnabled())
        return;
    m_Param->Set(m_Param->GetInfo().GetDefault());
}

// The fine grid is derived from the stored positions count, not from the displayed one: with a
// zoom that does not zoom the positions, the displayed count already includes the zoom, and
// refining it would multiply the zoom into the stored count.
void CParamControl::SetFineMode(bool on)
{
    if (on == m_FineMode)
        return;
    m_FineMode = on;
    if (on)
        EnterFineMode();
    else
        LeaveFineMode();
}

void CParamControl::EnterFineMode()
{
    const int count = GetSteps();
    if (count == -1)
        return;  // continuous: the widgets refine their own step with the fine ratio
    const int refined = RefinedCount(count, m_FineRatio);
    if (refined == -1) {
        // Too many positions to count: refused, so that leaving fine mode cannot lose the count.
        m_FineMode = false;
        return;
    }
    SetSteps(refined);
    if (GetSteps() != refined) {
        // The kind does not allow so many positions (integers, two-state kinds).
        SetSteps(count);
        m_FineMode = false;
    }
}

void CParamControl::LeaveFineMode()
{
    const int count = GetSteps();
    if (count == -1)
        return;
    // Silent: the shown position keeps its fine value until the next change.
    StoreSteps((count - 1) / m_FineRatio + 1);
}

void CParamControl::SetFineRatio(int ratio)
{
    const int fineRatio = ratio > 0 ? ratio : 1;
    if (fineRatio == m_FineRatio)
        return;
    if (!m_FineMode) {
        m_FineRatio = fineRatio;
        return;
    }
    SetFineMode(false);
    m_FineRatio = fineRatio;
    SetFineMode(true);
}

}  // namespace Zephal::DataModel::Controls
