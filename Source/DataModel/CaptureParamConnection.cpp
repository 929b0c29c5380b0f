/*
 * Keeps two float parameters in step: while enabled, a change of either is mapped through a
 * response curve, optional normalization to both ranges and optional reversal, and written to the
 * other, and a gesture begun on one opens a gesture on the other. SetEnabled hooks listeners on
 * both parameters and first pushes the first parameter's value to the second; Release unhooks them
 * and ends the gestures the connection opened. Sync is the one write path, and a depth counter
 * keeps each write's echo from bouncing back. Rebinding a parameter or unpausing cycles the
 * enabled state; most mapping changes resync from the first parameter.
 */
#include "DataModel/CaptureParamConnection.h"

#include "DataModel/ScaleFunctionPair.h"
#include "Math/FunctionsLibrary.h"

#include <cmath>

namespace Zephal::DataModel::Objects {

namespace {

using Math::FunctionsLibrary::Denormalize;
using Math::FunctionsLibrary::Normalize;

float Clamp01(float value)
{
    if (value > 1.0f)
        value = 1.0f;
    if (value < 0.0f)
        value = 0.0f;
    return value;
}

// Whether a value read back from a parameter is not the one written to it.
bool WasRefused(float written, float readBack)
{
    // A NaN on either side counts as accepted, so it never triggers the push-back in Sync.
    return !std::isnan(written) && !std::isnan(readBack) && readBack != written;
}

}  // namespace

// Param1 is taken from the second argument and Param2 from the first.
CCaptureParamConnection::CCaptureParamConnection(ICaptureParam* second, ICaptureParam* first)
    : m_Param1(first), m_Param2(second)
{
    // Starts on the linear curve; SetResponseCurve always replaces the function and its inverse
    // together.
    GetScaleFunctionPair(kResponseCurveLinear, m_ResponseFunction, m_InverseFunction);
}

// Destruction announces nothing: the enabled-changed listeners may be gone already.
CCaptureParamConnection::~CCaptureParamConnection()
{
    Release();
    m_Enabled = false;
}

void CCaptureParamConnection::SetEnabled(bool enable)
{
    const bool wasEnabled = m_Enabled;
    if (m_Param1 != nullptr && m_Param2 != nullptr) {
        // Gestures already running are mirrored before hooking, because their begin events have
        // passed; when both are captured, only the check on Param1 runs, and it opens nothing
        // since Param2 is already captured.
        if (enable && !m_Enabled) {
            if (m_Param1->IsCaptured())
                OnParam1CaptureBegin();
            Hook(*m_Param1, m_Param1Hooks, &CCaptureParamConnection::SyncParam1ToParam2,
                 &CCaptureParamConnection::OnParam1CaptureBegin, &CCaptureParamConnection::OnParam1CaptureEnd);
            if (!m_Param1->IsCaptured() && m_Param2->IsCaptured())
                OnParam2CaptureBegin();
            Hook(*m_Param2, m_Param2Hooks, &CCaptureParamConnection::SyncParam2ToParam1,
                 &CCaptureParamConnection::OnParam2CaptureBegin, &CCaptureParamConnection::OnParam2CaptureEnd);
            m_Enabled = true;
            // The last values are the base of the next diff-mode step; the sync that follows makes
            // the second parameter follow the first.
            m_LastFirstValue = m_Param1->Get();
            m_LastSecondValue = m_Param2->Get();
            SyncParam1ToParam2();
        } else if (!enable) {
            Release();
        }
    }
    // Stored even when a parameter is missing, so a later SetParam1 or SetParam2 hooks everything
    // up once both are set.
    m_Enabled = enable;
    if (enable != wasEnabled)
        m_EnabledChangedEvent.Notify();
}

// Unhooks both parameters and ends the gestures the connection opened.
void CCaptureParamConnection::Release()
{
    if (m_Param1 == nullptr || m_Param2 == nullptr)
        return;
    Unhook(m_Param2, m_Param2Hooks);
    Unhook(m_Param1, m_Param1Hooks);
    // m_SecondCaptured marks a gesture this connection opened on Param2, so it is ended through
    // the Param1 end handler, and likewise the other way round.
    if (m_SecondCaptured)
        OnParam1CaptureEnd();
    if (m_FirstCaptured)
        OnParam2CaptureEnd();
}

void CCaptureParamConnection::SetPaused(bool paused)
{
    if (paused == m_Paused)
        return;
    m_Paused = paused;
    // Sync ignores changes made while paused, so resuming runs a disable and an enable to resync
    // from Param1, which notifies the enabled-changed event twice.
    if (!paused && m_Enabled) {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CCaptureParamConnection::Disconnect()
{
    SetParam1(nullptr);
    SetParam2(nullptr);
}

void CCaptureParamConnection::SetParam1(ICaptureParam* param)
{
    const bool enabled = m_Enabled;
    // Disabling first unhooks the old parameter through the pointer it was hooked on, before that
    // pointer is replaced.
    SetEnabled(false);
    m_Param1 = param;
    SetEnabled(enabled);
}

void CCaptureParamConnection::SetParam2(ICaptureParam* param)
{
    const bool enabled = m_Enabled;
    SetEnabled(false);
    m_Param2 = param;
    SetEnabled(enabled);
}

void CCaptureParamConnection::SetReverse(bool reverse)
{
    if (reverse == m_Reverse)
        return;
    m_Reverse = reverse;
    SyncIfEnabled();
    m_ReverseChangedEvent.Notify();
}

void CCaptureParamConnection::SetDiffMode(bool diffMode)
{
    if (diffMode == m_DiffMode)
        return;
    m_DiffMode = diffMode;
    // Entering diff mode writes nothing; only leaving it realigns the second parameter with the
    // first.
    if (!diffMode)
        SyncIfEnabled();
}

void CCaptureParamConnection::SetNormalized(bool normalized)
{
    if (normalized == m_Normalized)
        return;
    m_Normalized = normalized;
    SyncIfEnabled();
}

void CCaptureParamConnection::SetResponseCurve(int type)
{
    GetScaleFunctionPair(type, m_ResponseFunction, m_InverseFunction);
    SyncIfEnabled();
}

void CCaptureParamConnection::SyncIfEnabled()
{
    if (m_Enabled)
        SyncParam1ToParam2();
}

float CCaptureParamConnection::MapFirstToSecond(float x) const
{
    return Map(EDirection::FirstToSecond, x);
}

float CCaptureParamConnection::MapSecondToFirst(float x) const
{
    return Map(EDirection::SecondToFirst, x);
}

// First to second: the response function, then the reversal. Second to first undoes them in the
// opposite order, so that mapping a value there and back returns it.
float CCaptureParamConnection::Map(EDirection direction, float x) const
{
    if (m_Param1 == nullptr || m_Param2 == nullptr)
        return x;
    const IConstParamInfo& first = m_Param1->GetInfo();
    const IConstParamInfo& second = m_Param2->GetInfo();
    if (direction == EDirection::FirstToSecond) {
        if (m_Normalized) {
            float y = m_ResponseFunction->Evaluate(Normalize(x, first.GetMin(), first.GetMax()));
            if (m_Reverse)
                y = 1.0f - y;
            return Denormalize(Clamp01(y), second.GetMin(), second.GetMax());
        }
        const float y = m_ResponseFunction->Evaluate(x);
        // Unnormalized reversal mirrors the value inside the second range: with [100, 200], y =
        // 130 gives 170.
        return m_Reverse ? (second.GetMax() - y) + second.GetMin() : y;
    }
    if (m_Normalized) {
        float n = Normalize(x, second.GetMin(), second.GetMax());
        if (m_Reverse)
            n = 1.0f - n;
        const float y = m_InverseFunction->Evaluate(Clamp01(n));
        return Denormalize(Clamp01(y), first.GetMin(), first.GetMax());
    }
    const float u = m_Reverse ? (second.GetMax() - x) + second.GetMin() : x;
    return m_InverseFunction->Evaluate(u);
}

// Only the outermost sync writes, and only it may push a refused value back (one level deeper);
// every other nested sync is the echo of a write and is dropped.
void CCaptureParamConnection::Sync(EDirection direction, float lastFromValue, bool pushBack)
{
    if (m_Paused)
        return;
    ++m_Depth;
    // The outer write runs at depth 1 and fires the target's value-changed listener, whose sync at
    // depth 2 is dropped; a push-back at depth 2 is allowed, but its own echo at depth 3 is not.
    const bool allowed = m_Depth == 1 || (pushBack && m_Depth == 2);
    const bool firstToSecond = direction == EDirection::FirstToSecond;
    ICaptureParam* from = firstToSecond ? m_Param1 : m_Param2;
    ICaptureParam* to = firstToSecond ? m_Param2 : m_Param1;
    if (!allowed || from == nullptr || to == nullptr) {
        --m_Depth;
        return;
    }
    if (m_DiffMode) {
        const float before = Map(direction, lastFromValue);
        const float now = Map(direction, from->Get());
        // Diff mode adds only the mapped change of the source: with a mapped value of 3 before and
        // 5 now, a target at 10 becomes 12.
        to->Set((to->Get() + now) - before);
    } else {
        const float value = Map(direction, from->Get());
        to->Set(value);
        // With the constraint set, a target that clamped or refused the value drives the source
        // back to the mapping of what the target actually holds.
        if (m_Constraint && m_Depth == 1 && WasRefused(value, to->Get())) {
            const EDirection back = firstToSecond ? EDirection::SecondToFirst : EDirection::FirstToSecond;
            Sync(back, 0.0f, true);
        }
    }
    // A listener may have unbound a parameter meanwhile.
    if (m_Param1 != nullptr)
        m_LastFirstValue = m_Param1->Get();
    if (m_Param2 != nullptr)
        m_LastSecondValue = m_Param2->Get();
    --m_Depth;
}

// A gesture is opened only on a parameter that is not captured already, so that the connection
// records, and later ends, only the gestures it opened itself.
void CCaptureParamConnection::OnParam1CaptureBegin()
{
    if (m_Param2 == nullptr || m_Param2->IsCaptured())
        return;
    m_SecondCaptured = true;
    m_Param2->BeginCapture();
}

void CCaptureParamConnection::OnParam1CaptureEnd()
{
    m_SecondCaptured = false;
    if (m_Param2 != nullptr)
        m_Param2->EndCapture();
}

void CCaptureParamConnection::OnParam2CaptureBegin()
{
    if (m_Param1 == nullptr || m_Param1->IsCaptured())
        return;
    m_FirstCaptured = true;
    m_Param1->BeginCapture();
}

void CCaptureParamConnection::OnParam2CaptureEnd()
{
    m_FirstCaptured = false;
    if (m_Param1 != nullptr)
        m_Param1->EndCapture();
}

void CCaptureParamConnection::Hook(ICaptureParam& param, CHooks& hooks, void (CCaptureParamConnection::*onValue)(),
                                   void (CCaptureParamConnection::*onBegin)(), void (CCaptureParamConnection::*onEnd)())
{
    // The listeners are owned by the hooks; Unhook removes them from the events before resetting
    // the hooks frees them.
    hooks.value = std::make_unique<CListener>(this, onValue);
    hooks.begin = std::make_unique<CListener>(this, onBegin);
    hooks.end = std::make_unique<CListener>(this, onEnd);
    param.GetValueChangedEvent().AddListener(hooks.value.get());
    param.GetBeginCaptureEvent().AddListener(hooks.begin.get());
    param.GetEndCaptureEvent().AddListener(hooks.end.get());
}

void CCaptureParamConnection::Unhook(ICaptureParam* param, CHooks& hooks)
{
    if (param != nullptr) {
        param->GetValueChangedEvent().RemoveListener(hooks.value.get());
        param->GetBeginCaptureEvent().RemoveListener(hooks.begin.get());
        param->GetEndCaptureEvent().RemoveListener(hooks.end.get());
    }
    // Reset even when the parameter is null, so listeners never outlive an unbinding.
    hooks = CHooks{};
}

}  // namespace Zephal::DataModel::Objects
