#pragma once

#include "Core/Command.h"
#include "Core/Enable.h"
#include "DataModel/CaptureParam.h"
#include "DataModel/DisconnectAndPause.h"
#include "DataModel/Reverse.h"
#include "Math/FunctionModel.h"

#include <memory>

namespace Zephal::DataModel::Objects {

// Keeps two writable float parameters in step both ways: a change of either is mapped onto the other,
// and an edit gesture on either opens and closes one on the other. The first-to-second mapping is
// that of a parameter link (response function, reverse, normalized, diff mode); the second-to-first
// mapping is its inverse, so that the two directions agree. With the constraint on (and diff mode
// off) a value that the target clamps is pushed back once to the side that changed. Syncs nest at
// most one level (the push-back): the echo of a write is always dropped, so the exchange ends even
// through objects that notify every write. The connection owns neither parameter; their owner
// disconnects it before destroying them.
class CCaptureParamConnection : public virtual Core::IEnable,
                                public virtual IReverse,
                                public virtual IDisconnectAndPause
{
public:
    // The second parameter comes first; either may be null. Created disabled: nothing is hooked.
    explicit CCaptureParamConnection(ICaptureParam* second = nullptr, ICaptureParam* first = nullptr);
    CCaptureParamConnection(const CCaptureParamConnection&) = delete;
    CCaptureParamConnection& operator=(const CCaptureParamConnection&) = delete;
    // Unhooks and ends the gestures the connection opened; announces nothing.
    ~CCaptureParamConnection() override;

    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChangedEvent; }
    // Enabling with both parameters bound hooks both, mirrors an open gesture and copies the first
    // parameter onto the second; disabling unhooks and ends the gestures the connection opened.
    void SetEnabled(bool enable) override;
    // While paused nothing is synced, but gestures are still mirrored. Resuming an enabled
    // connection disables and re-enables it.
    void SetPaused(bool paused) override;
    bool IsPaused() const { return m_Paused; }
    // Unbinds both parameters, keeping the enabled flag.
    void Disconnect() override;

    // Re-binding keeps the enabled flag (and so re-runs the enabling step).
    void SetParam1(ICaptureParam* param);
    void SetParam2(ICaptureParam* param);
    ICaptureParam* GetParam1() const { return m_Param1; }
    ICaptureParam* GetParam2() const { return m_Param2; }

    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_Reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_ReverseChangedEvent; }

    // Switching diff mode off re-syncs; switching it on does not.
    void SetDiffMode(bool diffMode);
    bool IsDiffMode() const { return m_DiffMode; }
    // Stored only.
    void SetConstraint(bool constraint) { m_Constraint = constraint; }
    bool IsConstraint() const { return m_Constraint; }
    void SetNormalized(bool normalized);
    bool IsNormalized() const { return m_Normalized; }
    // Takes the function pair of the response-curve type and re-syncs.
    void SetResponseCurve(int type);

    // The value of the second parameter that the first's value x maps to, and back.
    float MapFirstToSecond(float x) const;
    float MapSecondToFirst(float x) const;

private:
    using CListener = Core::TCommand<CCaptureParamConnection>;

    // The three listeners hooked on one parameter while the connection is enabled.
    struct CHooks
    {
        std::unique_ptr<CListener> value;
        std::unique_ptr<CListener> begin;
        std::unique_ptr<CListener> end;
    };

    enum class EDirection
    {
        FirstToSecond,
        SecondToFirst
    };

    void SyncParam1ToParam2() { Sync(EDirection::FirstToSecond, m_LastFirstValue, false); }
    void SyncParam2ToParam1() { Sync(EDirection::SecondToFirst, m_LastSecondValue, false); }
    void Sync(EDirection direction, float lastFromValue, bool pushBack);
    float Map(EDirection direction, float x) const;
    void OnParam1CaptureBegin();
    void OnParam1CaptureEnd();
    void OnParam2CaptureBegin();
    void OnParam2CaptureEnd();

    void Hook(ICaptureParam& param, CHooks& hooks, void (CCaptureParamConnection::*onValue)(),
              void (CCaptureParamConnection::*onBegin)(), void (CCaptureParamConnection::*onEnd)());
    static void Unhook(ICaptureParam* param, CHooks& hooks);
    void SyncIfEnabled();
    void Release();

    ICaptureParam* m_Param1 = nullptr;
    ICaptureParam* m_Param2 = nullptr;
    CHooks m_Param1Hooks;
    CHooks m_Param2Hooks;
    bool m_Enabled = false;
    const Math::IFunction* m_ResponseFunction = nullptr;
    const Math::IFunction* m_InverseFunction = nullptr;
    bool m_Reverse = false;
    Core::CEventProvider m_ReverseChangedEvent;
    bool m_Normalized = false;
    bool m_Constraint = false;
    int m_Depth = 0;
    bool m_DiffMode = false;
    float m_LastFirstValue = 0.0f;
    float m_LastSecondValue = 0.0f;
    Core::CEventProvider m_EnabledChangedEvent;
    bool m_Paused = false;
    bool m_SecondCaptured = false;  // the connection opened the second parameter's gesture
    bool m_FirstCaptured = false;   // the connection opened the first parameter's gesture
};

}  // namespace Zephal::DataModel::Objects
