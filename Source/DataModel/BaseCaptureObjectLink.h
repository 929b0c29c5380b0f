#pragma once

#include "Core/Command.h"
#include "Core/Enable.h"
#include "Core/EventProvider.h"
#include "DataModel/DisconnectAndPause.h"

namespace Zephal::DataModel {

// Keeps a writable captured object (the destination) following a read-only one (the source): a
// change of the source's value transfers it, and the source's edit gestures are forwarded to the
// destination. Source events act only while the link is enabled and not paused. The link owns
// neither end; its creator disconnects it before destroying them. S is an instance of
// TIConstCaptureObject, D one of TICaptureObject; their value types may differ.
//
// The link ends every capture it opened on the destination: when it is disabled, when its
// destination is replaced or dropped, and when it is destroyed, so a link switched off in the middle
// of a drag never leaves the destination (a host parameter, say) held.
template <class S, class D>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    using SourceType = S;
    using DestinationType = D;

    // A disabled link; it writes nothing until it is enabled.
    TBaseCaptureObjectLink(S* source, D* destination)
    {
        SetSource(source);
        m_Destination = destination;
        OnDestinationChanged();
    }
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    // Unhooks from the source and ends the destination capture it holds, without notifying anyone:
    // listeners of the link may already be gone.
    ~TBaseCaptureObjectLink() override
    {
        if (m_Source != nullptr)
            RemoveSourceListeners();
        m_Source = nullptr;
        EndDestinationCapture();
        m_Enabled = false;
    }

    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChangedEvent; }

    // Applies and announces a change of the enabled state; nothing when it is unchanged.
    void SetEnabled(bool enable) override
    {
        if (enable == m_Enabled)
            return;
        ApplyEnabled(enable);
        m_EnabledChangedEvent.Notify();
    }

    // The enabling step without notification. Enabling forwards a running source capture and, unless
    // on-change-only, transfers the current value. With no source only the flag changes.
    void ApplyEnabled(bool enable)
    {
        if (!enable) {
            m_Enabled = false;
            if (m_Source != nullptr) {
                if (m_DestinationCaptured && !m_Reenabling)
                    ReleaseDestinationCapture();
                OnDisabled();
            }
            return;
        }
        if (m_Enabled)
            return;
        m_Enabled = true;
        if (m_Source == nullptr)
            return;
        if (m_Source->IsCaptured())
            OnSourceCaptureBegin();
        OnEnabled();
        if (!m_OnChangeOnly)
            OnSourceValueChanged();
    }

    // Resuming an enabled link runs the enabling step again: the value is transferred again (unless
    // on-change-only) and a source capture still running stays forwarded. A destination capture
    // whose source gesture ended during the pause is ended at resumption.
    void SetPaused(bool paused) override
    {
        if (paused == m_Paused)
            return;
        m_Paused = paused;
        if (paused || !m_Enabled)
            return;
        m_Reenabling = true;
        ApplyEnabled(false);
        ApplyEnabled(true);
        m_Reenabling = false;
        if (m_DestinationCaptured && !(m_Source != nullptr && m_Source->IsCaptured()))
            ReleaseDestinationCapture();
    }
    bool IsPaused() const { return m_Paused; }

    // Drops both ends; the enabled state stays as it was.
    void Disconnect() override
    {
        SetDestination(nullptr);
        SetSource(nullptr);
    }

    // Re-binds the source. The link is disabled and enabled again around the change, so an enabled
    // link announces its enabled state twice and transfers again (unless on-change-only).
    void SetSource(S* source)
    {
        const bool wasEnabled = m_Enabled;
        SetEnabled(false);
        if (m_Source != nullptr)
            RemoveSourceListeners();
        m_Source = source;
        if (m_Source != nullptr) {
            m_Source->GetValueChangedEvent().AddListener(&m_ValueListener);
            m_Source->GetBeginCaptureEvent().AddListener(&m_BeginListener);
            m_Source->GetEndCaptureEvent().AddListener(&m_EndListener);
        }
        OnSourceChanged();
        SetEnabled(wasEnabled);
    }

    // Re-binds the destination and, unless on-change-only, transfers to it (when enabled and not
    // paused). A capture the link opened on the previous destination is ended first.
    void SetDestination(D* destination)
    {
        if (destination != m_Destination)
            EndDestinationCapture();
        m_Destination = destination;
        OnDestinationChanged();
        if (m_Destination != nullptr && !m_OnChangeOnly)
            OnSourceValueChanged();
    }

    // Transfer only on real source changes; set it before connecting the ends. Transfers nothing.
    void SetOnChangeOnly(bool onChangeOnly) { m_OnChangeOnly = onChangeOnly; }
    bool IsOnChangeOnly() const { return m_OnChangeOnly; }

    S* GetSource() const { return m_Source; }
    D* GetDestination() const { return m_Destination; }
    // True while the link holds a capture it opened on the destination.
    bool IsDestinationCaptured() const { return m_DestinationCaptured; }

protected:
    // Writes the destination from the source; each kind decides how.
    virtual void Transfer() = 0;

    // Hooks for the derived kinds; they do nothing here.
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnSourceChanged() {}
    virtual void OnDestinationChanged() {}

    virtual void OnSourceCaptureBegin()
    {
        if (!IsActive() || m_Destination == nullptr)
            return;
        m_DestinationCaptured = true;
        m_Destination->BeginCapture();
    }
    virtual void OnSourceValueChanged()
    {
        if (IsActive())
            Transfer();
    }
    // Ends only a capture the link opened itself: a gesture someone else holds on the destination
    // is not the link's to end.
    virtual void OnSourceCaptureEnd()
    {
        if (!IsActive() || m_Destination == nullptr)
            return;
        EndDestinationCapture();
    }

    // Called when the link is disabled (or must give up the capture at resumption) while it holds
    // the destination captured; ends the capture at once. A kind that is still moving the
    // destination may defer it.
    virtual void ReleaseDestinationCapture() { EndDestinationCapture(); }

    // Ends the capture the link opened on the destination, if any.
    void EndDestinationCapture()
    {
        if (!m_DestinationCaptured)
            return;
        m_DestinationCaptured = false;
        if (m_Destination != nullptr)
            m_Destination->EndCapture();
    }

    bool IsActive() const { return m_Enabled && !m_Paused; }

    S* m_Source = nullptr;
    D* m_Destination = nullptr;
    bool m_OnChangeOnly = false;
    bool m_DestinationCaptured = false;

private:
    void RemoveSourceListeners()
    {
        m_Source->GetValueChangedEvent().RemoveListener(&m_ValueListener);
        m_Source->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
        m_Source->GetEndCaptureEvent().RemoveListener(&m_EndListener);
    }

    Core::TCommand<TBaseCaptureObjectLink> m_ValueListener{this, &TBaseCaptureObjectLink::OnSourceValueChanged};
    Core::TCommand<TBaseCaptureObjectLink> m_BeginListener{this, &TBaseCaptureObjectLink::OnSourceCaptureBegin};
    Core::TCommand<TBaseCaptureObjectLink> m_EndListener{this, &TBaseCaptureObjectLink::OnSourceCaptureEnd};
    bool m_Enabled = false;
    bool m_Paused = false;
    bool m_Reenabling = false;
    Core::CEventProvider m_EnabledChangedEvent;
};

}  // namespace Zephal::DataModel
