#pragma once

#include "Desktop/Loop/RunLoopTimerProvider.h"
#include "Plugin/MIDICCMessage.h"

namespace Zephal::Audio::Plugin {

// The settings dialog's copy of the last received control change, polled every 50 ms on the
// calling thread's run loop in every mode: the dialog runs modally, and the window's own timers
// wait while a modal run goes on, so a change arriving while the dialog is open would never reach
// a learning row through them. Built, used and destroyed on the main thread; the source must
// outlive it.
class CSettingsLearnMessage
{
public:
    explicit CSettingsLearnMessage(IConstMIDICCMessage& source);
    CSettingsLearnMessage(const CSettingsLearnMessage&) = delete;
    CSettingsLearnMessage& operator=(const CSettingsLearnMessage&) = delete;

    // The dialog's first argument.
    CConstMIDICCMessageTimerProxy& GetProxy() { return m_Proxy; }

private:
    Desktop::CRunLoopTimerProvider m_Timers;
    CConstMIDICCMessageTimerProxy m_Proxy;
};

}  // namespace Zephal::Audio::Plugin
