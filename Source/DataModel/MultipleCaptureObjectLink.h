#pragma once

#include "Core/Command.h"
#include "Core/Enable.h"
#include "Core/EventProvider.h"
#include "DataModel/DisconnectAndPause.h"

#include <memory>
#include <vector>

namespace Zephal::DataModel {

// Binds a list of sources to a list of destinations of one kind: whenever a source changes, the
// derived kind combines all sources into one value and writes it to the destinations; edit gestures
// on any source open and close gestures on the destinations. An object may be both a source and a
// destination: the transferring flag drops the echo of a transfer, the two forwarding flags the
// echo of gestures. The link owns neither its sources nor its destinations; their owner disconnects
// the link before destroying them.
//
// The link ends every gesture it opened on a destination when it is disabled, disconnected or
// destroyed, so a link switched off in the middle of a drag never leaves a destination (a host
// parameter, say) held.
template <class TSource, class TDestination>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause
{
public:
    TMultipleCaptureObjectLink() = default;
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    // Disabled first (the gestures it opened are ended), then unhooked from every source.
    // Destruction announces nothing: the enabled-changed listeners may be gone already.
    ~TMultipleCaptureObjectLink() override
    {
        m_Enabled = false;
        EndOpenedCaptures();
        DropEnds();
    }

    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChangedEvent; }

    // Enabling opens gestures on the destinations when a source is captured, then transfers unless
    // on-change-only; disabling ends the gestures the link opened. The event follows every change.
    void SetEnabled(bool enable) override
    {
        if (enable == m_Enabled)
            return;
        m_Enabled = enable;
        if (!enable && !m_Reenabling)
            EndOpenedCaptures();
        if (enable) {
            if (!m_Paused && AnySourceCaptured())
                BeginDestinationCaptures(nullptr);
            if (!m_OnChangeOnly && !m_Paused && !m_Transferring)
                GuardedTransfer(nullptr);
        }
        m_EnabledChangedEvent.Notify();
    }

    // While paused the sources are ignored. Resuming an enabled link re-runs the enabling step (the
    // enabled-changed event is notified twice); gestures it opened stay open across the resumption
    // unless every source gesture ended during the pause.
    void SetPaused(bool paused) override
    {
        if (paused == m_Paused)
            return;
        m_Paused = paused;
        if (!paused && m_Enabled) {
            m_Reenabling = true;
            SetEnabled(false);
            SetEnabled(true);
            m_Reenabling = false;
            if (!AnySourceCaptured())
                EndOpenedCaptures();
        }
    }

    // Ends the gestures the link opened, then empties both lists; the flags stay.
    void Disconnect() override
    {
        EndOpenedCaptures();
        DropEnds();
        OnDisconnected();
    }

    // Stores the flag only: with it set, enabling, adding and the setters do not transfer.
    void SetOnChangeOnly(bool onChangeOnly) { m_OnChangeOnly = onChangeOnly; }
    bool IsOnChangeOnly() const { return m_OnChangeOnly; }
    bool IsPaused() const { return m_Paused; }

    // Null does nothing. A source that is already captured opens no gesture on the destinations.
    void AddSource(TSource* source)
    {
        if (source == nullptr)
            return;
        m_Sources.push_back(std::make_unique<CItem>(*this, source));
        OnSourceAdded();
        if (CanTransferOnConnect())
            GuardedTransfer(source);
    }

    // Null does nothing; the same object may be added more than once.
    void AddDestination(TDestination* destination)
    {
        if (destination == nullptr)
            return;
        m_Destinations.push_back(destination);
        if (CanTransferOnConnect())
            GuardedTransfer(nullptr);
    }

    int GetSourceCount() const { return static_cast<int>(m_Sources.size()); }
    int GetDestinationCount() const { return static_cast<int>(m_Destinations.size()); }

protected:
    // One source and its three listeners, each calling a handler of the link with the source.
    class CItem
    {
    public:
        using Handler = Core::TArgCommand<TMultipleCaptureObjectLink, TSource*>;
        using Listener = Core::TArgCommandWrapper<Handler>;

        CItem(TMultipleCaptureObjectLink& link, TSource* source)
            : m_Source(source), m_BeginListener(&link, &TMultipleCaptureObjectLink::OnSourceCaptureBegin, source),
              m_EndListener(&link, &TMultipleCaptureObjectLink::OnSourceCaptureEnd, source),
              m_ValueListener(&link, &TMultipleCaptureObjectLink::OnSourceValueChanged, source)
        {
            m_Source->GetBeginCaptureEvent().AddListener(&m_BeginListener);
            m_Source->GetEndCaptureEvent().AddListener(&m_EndListener);
            m_Source->GetValueChangedEvent().AddListener(&m_ValueListener);
        }
        CItem(const CItem&) = delete;
        CItem& operator=(const CItem&) = delete;

        ~CItem()
        {
            m_Source->GetBeginCaptureEvent().RemoveListener(&m_BeginListener);
            m_Source->GetEndCaptureEvent().RemoveListener(&m_EndListener);
            m_Source->GetValueChangedEvent().RemoveListener(&m_ValueListener);
        }

        TSource* GetSource() const { return m_Source; }

    private:
        TSource* m_Source;
        Listener m_BeginListener;
        Listener m_EndListener;
        Listener m_ValueListener;
    };

    using Items = std::vector<std::unique_ptr<CItem>>;

    // Combines the sources and writes the destinations; changed is the source that changed, or
    // null when the link itself asks for a transfer.
    virtual void Transfer(TSource* changed) = 0;
    virtual void OnSourceAdded() {}
    virtual void OnDisconnected() {}

    const Items& GetSources() const { return m_Sources; }
    TSource* GetSource(int index) const { return m_Sources[static_cast<size_t>(index)]->GetSource(); }
    TDestination* GetDestination(int index) const { return m_Destinations[static_cast<size_t>(index)]; }

    // Whether a destination is the very object given as a source.
    static bool IsSameObject(TDestination* destination, const TSource* source)
    {
        return source != nullptr && static_cast<const TSource*>(destination) == source;
    }

    // The transfer that a setter asks for: only when enabled and not on-change-only; neither the
    // paused nor the transferring flag is tested. It runs under the transferring flag, so that a
    // destination that is also a source does not echo it back through a second transfer.
    void TransferForSetter()
    {
        if (m_Enabled && !m_OnChangeOnly)
            GuardedTransfer(nullptr);
    }

private:
    void OnSourceValueChanged(TSource* source)
    {
        if (m_Enabled && !m_Paused && !m_Transferring)
            GuardedTransfer(source);
    }

    void OnSourceCaptureBegin(TSource* source)
    {
        if (m_Enabled && !m_Paused)
            BeginDestinationCaptures(source);
    }

    // Ends the gestures of every captured destination other than the source itself.
    void OnSourceCaptureEnd(TSource* source)
    {
        if (!m_Enabled || m_Paused || m_ForwardingEnd)
            return;
        m_ForwardingEnd = true;
        // By index: a destination's listener may add destinations or disconnect the link.
        for (size_t i = 0; i < m_Destinations.size(); ++i) {
            TDestination* destination = m_Destinations[i];
            if (!IsSameObject(destination, source) && destination->IsCaptured()) {
                ForgetOpenedCapture(destination);
                destination->EndCapture();
            }
        }
        m_ForwardingEnd = false;
    }

    // Opens the gestures of every destination other than the source that is not captured yet.
    void BeginDestinationCaptures(TSource* source)
    {
        if (m_ForwardingBegin)
            return;
        m_ForwardingBegin = true;
        for (size_t i = 0; i < m_Destinations.size(); ++i) {
            TDestination* destination = m_Destinations[i];
            if (!IsSameObject(destination, source) && !destination->IsCaptured()) {
                m_OpenedCaptures.push_back(destination);
                destination->BeginCapture();
            }
        }
        m_ForwardingBegin = false;
    }

    void ForgetOpenedCapture(TDestination* destination) { std::erase(m_OpenedCaptures, destination); }

    // Ends what the link opened and is still open; the list is taken first, so a listener that
    // re-enters the link sees it empty.
    void EndOpenedCaptures()
    {
        std::vector<TDestination*> opened;
        opened.swap(m_OpenedCaptures);
        for (TDestination* destination : opened)
            if (destination->IsCaptured())
                destination->EndCapture();
    }

    // Keeps the flag as it was around the call, so that a transfer nested in another one leaves
    // the outer one guarded.
    void GuardedTransfer(TSource* changed)
    {
        const bool wasTransferring = m_Transferring;
        m_Transferring = true;
        Transfer(changed);
        m_Transferring = wasTransferring;
    }

    bool CanTransferOnConnect() const { return m_Enabled && !m_OnChangeOnly && !m_Paused && !m_Transferring; }

    bool AnySourceCaptured() const
    {
        for (const std::unique_ptr<CItem>& item : m_Sources)
            if (item->GetSource()->IsCaptured())
                return true;
        return false;
    }

    // Destroying an item removes its listeners from its source.
    void DropEnds()
    {
        m_Destinations.clear();
        Items sources;
        sources.swap(m_Sources);
    }

    Items m_Sources;
    std::vector<TDestination*> m_Destinations;
    // Destinations whose gesture the link opened and has not ended yet.
    std::vector<TDestination*> m_OpenedCaptures;
    bool m_Enabled = false;
    bool m_Reenabling = false;
    bool m_Paused = false;
    bool m_OnChangeOnly = false;
    bool m_Transferring = false;
    bool m_ForwardingBegin = false;
    bool m_ForwardingEnd = false;
    Core::CEventProvider m_EnabledChangedEvent;
};

}  // namespace Zephal::DataModel
