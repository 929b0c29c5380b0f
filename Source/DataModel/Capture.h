#pragma once

#include "Core/EventProvider.h"

namespace Zephal::Core {

// An edit gesture: the span during which a user holds a value. Captures are paired, not counted.
class IConstCapture
{
public:
    virtual IEventProvider& GetBeginCaptureEvent() = 0;
    virtual IEventProvider& GetEndCaptureEvent() = 0;
    virtual bool IsCaptured() const = 0;
    virtual ~IConstCapture() = default;

    // The names the layers above use; our own code calls the two above.
    [[deprecated("use GetBeginCaptureEvent")]] IEventProvider& GetCaptureBeginEvent() { return GetBeginCaptureEvent(); }
    [[deprecated("use GetEndCaptureEvent")]] IEventProvider& GetCaptureEndEvent() { return GetEndCaptureEvent(); }
};

class ICapture : public virtual IConstCapture
{
public:
    // Opens a capture; does nothing while one is open.
    virtual void BeginCapture() = 0;
    // Closes the open capture; does nothing while none is open.
    virtual void EndCapture() = 0;
};

// A capture state without a value. The flag changes before the begin or end event is notified, so
// listeners see the new state and a nested BeginCapture (EndCapture) from them has no effect.
class CCapture : public virtual ICapture
{
public:
    CCapture() = default;
    CCapture(const CCapture&) = delete;
    CCapture& operator=(const CCapture&) = delete;

    IEventProvider& GetBeginCaptureEvent() override { return m_BeginCaptureEvent; }
    IEventProvider& GetEndCaptureEvent() override { return m_EndCaptureEvent; }
    bool IsCaptured() const override { return m_Captured; }
    void BeginCapture() override;
    void EndCapture() override;

    // Sets the flag without notifying, for objects that mirror a capture held elsewhere.
    void SetCaptured(bool captured) { m_Captured = captured; }

    // Opens (closes) the capture and says whether it did: false when it already was open (closed).
    bool OpenCapture();
    bool CloseCapture();

private:
    CEventProvider m_BeginCaptureEvent;
    CEventProvider m_EndCaptureEvent;
    bool m_Captured = false;
};

}  // namespace Zephal::Core
