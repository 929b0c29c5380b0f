/*
 * Maps a source float parameter onto a destination through the function held in m_Function,
 * optionally over the normalized ranges of both, reversed, or by differences. Transfer reads the
 * source, skips an unchanged value when the link transfers on change only, writes the mapped value
 * or the mapped difference, and keeps the source value in m_LastValue, which OnEnabled also seeds.
 * Each mapping setter re-transfers at once unless the link transfers on change only.
 */
#include "DataModel/CaptureParamLink.h"

#include "DataModel/ScaleFunctionPair.h"
#include "Math/Function.h"
#include "Math/FunctionsLibrary.h"

namespace Zephal::DataModel::Objects {

namespace {

// A value that is not a number counts as equal, so it never triggers an on-change transfer.
bool IsSameValue(float a, float b)
{
    // 0.0 and -0.0 also count as equal, since neither compares below the other.
    return !(a < b || a > b);
}

// Reads the range from the description on every call, so Map follows range changes without caching
// them.
void GetRange(const IConstCaptureParam* param, float& min, float& max)
{
    if (param == nullptr) {
        min = 0.0f;
        max = 1.0f;
        return;
    }
    const IConstParamInfo& info = param->GetInfo();
    min = info.GetMin();
    max = info.GetMax();
}

}  // namespace

CCaptureParamLink::CCaptureParamLink(IConstCaptureParam* source, ICaptureParam* destination)
    : TCaptureObjectLink(source, destination), m_Function(Math::GetIdentityFunction(), 0)
{
}

float CCaptureParamLink::Map(float x) const
{
    float sourceMin, sourceMax, destinationMin, destinationMax;
    GetRange(m_Source, sourceMin, sourceMax);
    GetRange(m_Destination, destinationMin, destinationMax);
    const Math::IFunction& function = *m_Function.Get();

    if (!m_Normalized) {
        const float y = function.Evaluate(x);
        // Mirrors y within the destination range without clamping: range [0, 10] and y = 3 give 7.
        return m_Reverse ? (destinationMax - y) + destinationMin : y;
    }
    float y = function.Evaluate(Math::FunctionsLibrary::Normalize(x, sourceMin, sourceMax));
    if (m_Reverse)
        y = 1.0f - y;
    // Clamping after the reverse keeps a function output outside [0, 1] from leaving the
    // destination range.
    if (y > 1.0f)
        y = 1.0f;
    if (y < 0.0f)
        y = 0.0f;
    return Math::FunctionsLibrary::Denormalize(y, destinationMin, destinationMax);
}

void CCaptureParamLink::Transfer()
{
    if (m_Source == nullptr)
        return;
    const float value = m_Source->Get();
    const bool skip = m_OnChangeOnly && IsSameValue(value, m_LastValue);
    if (!skip && m_Destination != nullptr) {
        // The destination moves by the mapped difference: with identity, a source going from 0.2
        // to 0.5 turns a destination of 3 into 3.3.
        if (m_DiffMode) {
            const float before = Map(m_LastValue);
            const float after = Map(value);
            m_Destination->Set((m_Destination->Get() + after) - before);
        } else {
            m_Destination->Set(Map(value));
        }
    }
    // Updated even when skipped or without a destination, so the next difference is measured from
    // this value.
    m_LastValue = value;
}

void CCaptureParamLink::OnEnabled()
{
    // Seeding here keeps the first diff-mode transfer from jumping by the whole value.
    if (m_Source != nullptr)
        m_LastValue = m_Source->Get();
}

void CCaptureParamLink::TransferUnlessOnChangeOnly()
{
    if (!m_OnChangeOnly)
        Transfer();
}

void CCaptureParamLink::SetResponseCurve(int scaleType)
{
    const Math::IFunction* function = nullptr;
    const Math::IFunction* inverse = nullptr;
    // Only the forward function is used; the inverse is dropped, and ownership flag 0 leaves the
    // function undeleted.
    GetScaleFunctionPair(scaleType, function, inverse);
    m_Function.Replace(function, 0);
    TransferUnlessOnChangeOnly();
}

void CCaptureParamLink::SetFunction(const Math::IFunction* function, bool owned)
{
    if (function == nullptr)
        m_Function.Replace(Math::GetIdentityFunction(), 0);
    else
        m_Function.Replace(function, owned ? 1 : 0);
    TransferUnlessOnChangeOnly();
}

void CCaptureParamLink::SetNormalized(bool normalized)
{
    if (normalized == m_Normalized)
        return;
    m_Normalized = normalized;
    TransferUnlessOnChangeOnly();
}

void CCaptureParamLink::SetDiffMode(bool diffMode)
{
    if (diffMode == m_DiffMode)
        return;
    m_DiffMode = diffMode;
    // Switching diff mode on keeps the destination as it is; only later moves become relative.
    if (!diffMode)
        TransferUnlessOnChangeOnly();
}

void CCaptureParamLink::SetReverse(bool reverse)
{
    if (reverse == m_Reverse)
        return;
    m_Reverse = reverse;
    TransferUnlessOnChangeOnly();
    // Listeners hear of the reverse after the destination has been rewritten.
    m_ReverseChangedEvent.Notify();
}

}  // namespace Zephal::DataModel::Objects
