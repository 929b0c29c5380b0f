#pragma once

#include "Core/Ownership.h"
#include "DataModel/CaptureObjectLink.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/Reverse.h"
#include "Math/FunctionModel.h"

namespace Zephal::DataModel::Objects {

// Maps one float parameter onto another through a response function F, optionally through the
// normalized [0, 1] of both ranges, reversed, or by differences (diff mode: the destination moves by
// as much as the mapped source moved).
//
// The mapping setters write the destination at once, whether the link is enabled or paused, unless
// the link transfers on change only.
class CCaptureParamLink : public TCaptureObjectLink<IConstCaptureParam, ICaptureParam>, public virtual IReverse
{
public:
    CCaptureParamLink(IConstCaptureParam* source = nullptr, ICaptureParam* destination = nullptr);

    // Uses the function of a response-curve type; the link does not own it.
    void SetResponseCurve(int scaleType);
    // owned: the link deletes the function when it is replaced or the link goes. A null function
    // stands for the identity.
    void SetFunction(const Math::IFunction* function, bool owned);
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_Normalized; }
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_DiffMode; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_Reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_ReverseChangedEvent; }

    // The destination value for the source value x, from both ranges as they are now. A missing end
    // counts as the range [0, 1].
    float Map(float x) const;

    // The source value at the last transfer or enabling.
    float GetLastValue() const { return m_LastValue; }

protected:
    void Transfer() override;
    void OnEnabled() override;

private:
    void TransferUnlessOnChangeOnly();

    Core::TOwnership<const Math::IFunction> m_Function;
    bool m_Reverse = false;
    Core::CEventProvider m_ReverseChangedEvent;
    bool m_Normalized = false;
    bool m_DiffMode = false;
    float m_LastValue = 0.0f;
};

}  // namespace Zephal::DataModel::Objects
