/*
 * Holds the mux functions that fold an iterator's floats into one number, and the float
 * multiple-capture link that uses them. Transfer checks the changed source against the trigger
 * window. ComputeValue then muxes the source values (each normalized into its own range when the
 * link is normalized), applies the response function, clamps and reverses the result. Transfer
 * writes it to the destinations, denormalized into each one's range. The trigger settings take
 * effect only at the next transfer.
 */
#include "DataModel/MultipleCaptureParamLink.h"

#include "Core/StdIterator.h"
#include "Core/Value.h"
#include "DataModel/ScaleFunctionPair.h"
#include "Math/FunctionsLibrary.h"

#include <list>

namespace Zephal::DataModel::Objects {

namespace {

using Math::FunctionsLibrary::Denormalize;
using Math::FunctionsLibrary::Normalize;

// Seeds with the first value and replaces it whenever keep(value, kept) holds: for 3, 7, 5 under
// greater-than the kept value goes 3, 7, 7. A later NaN is never kept, since every comparison with
// it is false.
template <class Keep>
float Extreme(IConstFloatValueIterator& values, Keep keep)
{
    values.First();
    if (values.IsDone())
        return 0.0f;
    float result = values.GetCurrent().Get();
    for (values.Next(); !values.IsDone(); values.Next()) {
        const float value = values.GetCurrent().Get();
        if (keep(value, result))
            result = value;
    }
    return result;
}

// 1 when every value stands in the relation to the next one.
template <class Relation>
float Chain(IConstFloatValueIterator& values, Relation holds)
{
    values.First();
    if (values.IsDone())
        return 0.0f;
    float previous = values.GetCurrent().Get();
    for (values.Next(); !values.IsDone(); values.Next()) {
        const float value = values.GetCurrent().Get();
        // Only neighbours are compared and the walk stops at the first failing pair: 1, 2, 2 fails
        // at (2, 2) under less-than but passes under less-or-equal.
        if (!holds(previous, value))
            return 0.0f;
        previous = value;
    }
    return 1.0f;
}

// A NaN comes back unchanged, because both comparisons with it are false.
float Clamp01(float value)
{
    if (value > 1.0f)
        value = 1.0f;
    if (value < 0.0f)
        value = 0.0f;
    return value;
}

// Maps the value into [0, 1] against the parameter's own description's min and max.
float NormalizedValue(const IConstCaptureParam& param)
{
    const IConstParamInfo& info = param.GetInfo();
    return Normalize(param.Get(), info.GetMin(), info.GetMax());
}

}  // namespace

float MuxMax(IConstFloatValueIterator& values)
{
    return Extreme(values, [](float value, float kept) { return value > kept; });
}

float MuxMin(IConstFloatValueIterator& values)
{
    return Extreme(values, [](float value, float kept) { return value < kept; });
}

float MuxMean(IConstFloatValueIterator& values)
{
    float sum = 0.0f;
    int count = 0;
    for (values.First(); !values.IsDone(); values.Next()) {
        sum += values.GetCurrent().Get();
        ++count;
    }
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

float MuxNegMax(IConstFloatValueIterator& values)
{
    return -MuxMax(values);
}

float MuxNegMin(IConstFloatValueIterator& values)
{
    return -MuxMin(values);
}

float MuxNegMean(IConstFloatValueIterator& values)
{
    return -MuxMean(values);
}

float MuxIncreasing(IConstFloatValueIterator& values)
{
    return Chain(values, [](float a, float b) { return a < b; });
}

float MuxNonDecreasing(IConstFloatValueIterator& values)
{
    return Chain(values, [](float a, float b) { return a <= b; });
}

float MuxDecreasing(IConstFloatValueIterator& values)
{
    return Chain(values, [](float a, float b) { return a > b; });
}

float MuxNonIncreasing(IConstFloatValueIterator& values)
{
    return Chain(values, [](float a, float b) { return a >= b; });
}

float MuxEqual(IConstFloatValueIterator& values)
{
    return Chain(values, [](float a, float b) { return !(a < b) && !(a > b); });
}

CMultipleCaptureParamLink::CMultipleCaptureParamLink()
{
    const Math::IFunction* inverse = nullptr;
    // Only the forward function of the linear curve is kept; the inverse is fetched and dropped.
    GetScaleFunctionPair(kResponseCurveLinear, m_ResponseFunction, inverse);
}

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function)
{
    m_MuxFunction = function;
    // There is no equality check, so setting the same function again still goes through
    // TransferForSetter.
    TransferForSetter();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_Normalized)
        return;
    m_Normalized = normalized;
    TransferForSetter();
}

void CMultipleCaptureParamLink::SetReverse(bool reverse)
{
    if (reverse == m_Reverse)
        return;
    m_Reverse = reverse;
    TransferForSetter();
    // The event fires after TransferForSetter has run, so listeners read the new reverse state.
    m_ReverseChangedEvent.Notify();
}

bool CMultipleCaptureParamLink::PassesTrigger(const IConstCaptureParam* object) const
{
    if (object == nullptr)
        return true;
    const float value = m_Normalized ? NormalizedValue(*object) : object->Get();
    // Both bounds are inclusive: with a window [0.2, 0.8], 0.8 passes and 0.9 fails. A NaN fails
    // an enabled min bound but passes a max bound.
    return (!m_TriggerMinOn || value >= m_TriggerMin) && (!m_TriggerMaxOn || !(value > m_TriggerMax));
}

float CMultipleCaptureParamLink::ComputeValue() const
{
    if (m_MuxFunction == nullptr)
        return 0.0f;
    float muxed = 0.0f;
    if (m_Normalized) {
        // The mux reads TIConstValue objects, so the normalized numbers are wrapped as TValue
        // entries in a local list that lives through the mux call.
        std::list<Core::TValue<float>> normalized;
        for (const std::unique_ptr<CItem>& item : GetSources())
            normalized.emplace_back(NormalizedValue(*item->GetSource()));
        Containers::TStdConstIterator<Core::TIConstValue<float>, std::list<Core::TValue<float>>> values(normalized);
        muxed = m_MuxFunction(values);
    } else {
        // Lets the iterator read each source item directly as a float value, with no copies.
        struct CSourceAccess
        {
            static const Core::TIConstValue<float>& Get(const std::unique_ptr<CItem>& item)
            {
                return *item->GetSource();
            }
        };
        Containers::TStdConstIterator<Core::TIConstValue<float>, Items, CSourceAccess> values(GetSources());
        muxed = m_MuxFunction(values);
    }
    // Reverse comes after clamping, so a normalized 1.3 clamps to 1 and reverses to 0. Without
    // normalization reverse still gives 1 - r, so 5 becomes -4.
    float result = m_ResponseFunction->Evaluate(muxed);
    if (m_Normalized)
        result = Clamp01(result);
    if (m_Reverse)
        result = 1.0f - result;
    return result;
}

void CMultipleCaptureParamLink::Transfer(IConstCaptureParam* changed)
{
    if (!PassesTrigger(changed))
        return;
    // With no source, nothing is written, rather than the 0 an empty aggregate answers.
    if (GetSourceCount() == 0 || m_MuxFunction == nullptr)
        return;
    const float value = ComputeValue();
    const bool windowed = m_TriggerMinOn || m_TriggerMaxOn;
    // By index: a destination's listeners may change the lists.
    for (int i = 0; i < GetDestinationCount(); ++i) {
        ICaptureParam* destination = GetDestination(i);
        if (IsSameObject(destination, changed))
            continue;
        // A transfer with no changed source and a bound on skips destinations already inside the
        // window, so only those outside are written.
        if (changed == nullptr && windowed && PassesTrigger(destination))
            continue;
        if (m_Normalized) {
            const IConstParamInfo& info = destination->GetInfo();
            // The normalized result is scaled into this destination's own min and max.
            destination->Set(Denormalize(value, info.GetMin(), info.GetMax()));
        } else {
            destination->Set(value);
        }
    }
}

}  // namespace Zephal::DataModel::Objects
