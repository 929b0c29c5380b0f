#pragma once

#include "Core/Command.h"
#include "Core/Connect.h"
#include "Core/EventProvider.h"
#include "DataModel/Capture.h"
#include "DataModel/CaptureString.h"

namespace Zephal::DataModel::Controls {

// The binding of a text widget to a string of the model; itself a captured string, so widgets use
// it like any model string. The text is not cached: every read goes to the string, which is not
// owned and must outlive the connection. Its capture is its own gesture, which only controls open.
class CBaseStringViewer : public virtual Objects::IConstCaptureString
{
public:
    explicit CBaseStringViewer(Objects::IConstCaptureString& string);
    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;
    ~CBaseStringViewer() override;

    // Re-notifies the string's changes, and a connection that changes the text.
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    const char* Get() const override { return m_String->Get(); }
    const Objects::IConstStringInfo& GetInfo() override { return m_String->GetInfo(); }
    const Objects::IConstStringInfo& GetInfo() const override { return m_String->GetInfo(); }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Gesture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Gesture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Gesture.IsCaptured(); }

    // Follows the new string; announces a change when its text differs from the old one's.
    void Connect(Objects::IConstCaptureString& string);

protected:
    // Opens (closes) the own gesture; false when it already was open (closed).
    bool OpenGesture() { return m_Gesture.OpenCapture(); }
    bool CloseGesture() { return m_Gesture.CloseCapture(); }

private:
    void OnStringChanged() { m_ValueChangedEvent.Notify(); }

    Core::CCapture m_Gesture;
    Core::CEventProvider m_ValueChangedEvent;
    Objects::IConstCaptureString* m_String = nullptr;
    Core::TCommand<CBaseStringViewer> m_ValueListener{this, &CBaseStringViewer::OnStringChanged};
};

// The string viewer of TEXT and TEXT_FIELD widgets and of string tooltips.
class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<Objects::IConstCaptureString>
{
public:
    explicit CStringViewer(Objects::IConstCaptureString& string) : CBaseStringViewer(string) {}

    void Connect(Objects::IConstCaptureString& string) override { CBaseStringViewer::Connect(string); }
};

}  // namespace Zephal::DataModel::Controls
