#pragma once

#include "Core/CharString.h"
#include "DataModel/CaptureValue.h"
#include "DataModel/StringInfo.h"

namespace Zephal::DataModel::Objects {

using IConstCaptureString = TIConstCaptureObject<const char*, IConstStringInfo>;
using ICaptureString = TICaptureObject<const char*, IConstStringInfo>;

// A read-only captured text with a description; the text never reads as null.
class CConstCaptureString : public virtual IConstCaptureString
{
public:
    explicit CConstCaptureString(const char* text = nullptr) : m_Value(text) {}
    CConstCaptureString(const CConstCaptureString&) = delete;
    CConstCaptureString& operator=(const CConstCaptureString&) = delete;

    CStringInfo& GetStringInfo() { return m_Info; }
    const IConstStringInfo& GetInfo() override { return m_Info; }
    const IConstStringInfo& GetInfo() const override { return m_Info; }

    // Valid until the next change of the text.
    const char* Get() const override { return m_Value.GetString(); }
    Core::IEventProvider& GetValueChangedEvent() override { return m_ValueChangedEvent; }
    Core::IEventProvider& GetBeginCaptureEvent() override { return m_Capture.GetBeginCaptureEvent(); }
    Core::IEventProvider& GetEndCaptureEvent() override { return m_Capture.GetEndCaptureEvent(); }
    bool IsCaptured() const override { return m_Capture.IsCaptured(); }

protected:
    CStringInfo m_Info;
    Core::CCharString m_Value;
    Core::CEventProvider m_ValueChangedEvent;
    Core::CCapture m_Capture;
};

// The data model's string: announces only real changes. A derived class reacts to every change by
// overriding StoreValue (calling the base first); it runs before any listener.
class CCaptureString : public CConstCaptureString, public virtual ICaptureString
{
public:
    CCaptureString() = default;

    // Equal texts (null read as "") change nothing and announce nothing.
    void Set(const char* text) override;
    void BeginCapture() override { m_Capture.BeginCapture(); }
    void EndCapture() override { m_Capture.EndCapture(); }

protected:
    // Stores a copy of the text (null empties it).
    virtual void StoreValue(const char* text);
};

}  // namespace Zephal::DataModel::Objects
