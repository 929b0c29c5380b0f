#pragma once

#include "Core/Iterator.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/MultipleCaptureObjectLink.h"
#include "DataModel/Reverse.h"
#include "Math/FunctionModel.h"

namespace Zephal::DataModel::Objects {

using IConstFloatValueIterator = Containers::IConstIterator<Core::TIConstValue<float>>;

// Combines the values an iterator walks (from its first item to its end) into one float.
using MuxFunction = float (*)(IConstFloatValueIterator& values);

// The aggregates answer 0 for no value.
float MuxMax(IConstFloatValueIterator& values);
float MuxMin(IConstFloatValueIterator& values);
float MuxMean(IConstFloatValueIterator& values);
float MuxNegMax(IConstFloatValueIterator& values);
float MuxNegMin(IConstFloatValueIterator& values);
float MuxNegMean(IConstFloatValueIterator& values);
// The tests answer 1 when every value stands in the relation to the next one (so 1 for a single
// value) and 0 otherwise; they stop at the first pair that fails. No value answers 0.
float MuxIncreasing(IConstFloatValueIterator& values);
float MuxNonDecreasing(IConstFloatValueIterator& values);
float MuxDecreasing(IConstFloatValueIterator& values);
float MuxNonIncreasing(IConstFloatValueIterator& values);
// Values that are not numbers count as equal to any value.
float MuxEqual(IConstFloatValueIterator& values);

// The multiple-capture link over float parameters. Every transfer combines the source values with
// the mux function, bends the result with the response function (the identity), clamps it to
// [0, 1] when normalized and reverses it (1 - r) when asked, and writes it to the destinations
// (denormalized into each one's range when normalized). With a trigger bound on, a changed source
// whose value (normalized into its own range when the link is) lies outside the window transfers
// nothing, and a transfer without a changed source writes only the destinations outside the
// window.
class CMultipleCaptureParamLink : public TMultipleCaptureObjectLink<IConstCaptureParam, ICaptureParam>,
                                  public virtual IReverse
{
public:
    CMultipleCaptureParamLink();
    ~CMultipleCaptureParamLink() override = default;

    // Each setter that changes the mapping transfers when enabled and not on-change-only.
    void SetMuxFunction(MuxFunction function);
    MuxFunction GetMuxFunction() const { return m_MuxFunction; }
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_Normalized; }
    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_Reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_ReverseChangedEvent; }

    // The trigger setters only store.
    void SetTriggerMin(float value) { m_TriggerMin = value; }
    void SetTriggerMax(float value) { m_TriggerMax = value; }
    void SetTriggerMinEnabled(bool on) { m_TriggerMinOn = on; }
    void SetTriggerMaxEnabled(bool on) { m_TriggerMaxOn = on; }

    // The value a transfer writes before denormalization, from the sources' current values.
    float ComputeValue() const;
    // Whether the object's value lies inside the trigger window; null passes.
    bool PassesTrigger(const IConstCaptureParam* object) const;

protected:
    void Transfer(IConstCaptureParam* changed) override;

private:
    const Math::IFunction* m_ResponseFunction;
    bool m_Reverse = false;
    MuxFunction m_MuxFunction = MuxMax;
    Core::CEventProvider m_ReverseChangedEvent;
    bool m_Normalized = false;
    float m_TriggerMin = 0.0f;
    float m_TriggerMax = 0.0f;
    bool m_TriggerMinOn = false;
    bool m_TriggerMaxOn = false;
};

}  // namespace Zephal::DataModel::Objects
