#pragma once

#include "Core/Ownership.h"
#include "DataModel/CaptureParam.h"
#include "Math/FunctionModel.h"

namespace Zephal::DataModel::Objects {

// A read-only parameter whose value is a math constant, evaluated on every read. It never notifies
// by itself: a derived object that knows when the constant's result changes announces it.
class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam
{
public:
    // owned: the adapter deletes the constant. A null constant becomes an owned constant 0.
    CConstantToCaptureParamAdapter(const Math::IConstant* constant, bool owned);
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter&) = delete;
    CConstantToCaptureParamAdapter& operator=(const CConstantToCaptureParamAdapter&) = delete;

    CParamInfo& GetParamInfo() { return m_Info; }
    const IConstParamInfo& GetInfo() override { return m_Info; }
    const IConstParamInfo& GetInfo() const override { return m_Info; }

    float Get() const override { return m_Constant.Get()->Evaluate(); }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Capture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Capture.IsCaptured(); }

protected:
    CParamInfo m_Info;
    Core::TOwnershipWithClone<const Math::IConstant> m_Constant;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CCapture m_Capture;
};

}  // namespace Zephal::DataModel::Objects
