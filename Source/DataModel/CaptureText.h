#pragma once

#include "Core/CharString.h"
#include "DataModel/CaptureValue.h"

namespace Zephal::DataModel {

using ICaptureText = TICaptureValue<const char*>;

// A captured text without a description that announces every assignment, equal or not.
class CCaptureText : public virtual ICaptureText
{
public:
    explicit CCaptureText(const char* text = nullptr) : m_Value(text) {}
    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;

    // Never null; valid until the next change.
    const char* GetText() const { return m_Value.GetString(); }
    // Stores a copy (null gives "") and notifies, always.
    void SetText(const char* text);

    const char* Get() const override { return GetText(); }
    void Set(const char* text) override { SetText(text); }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Capture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Capture.IsCaptured(); }
    void BeginCapture() override { m_Capture.BeginCapture(); }
    void EndCapture() override { m_Capture.EndCapture(); }

private:
    Core::CCharString m_Value;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CCapture m_Capture;
};

}  // namespace Zephal::DataModel
