#pragma once

#include "Core/EventProvider.h"
#include "Plugin/AutomationSetting.h"
#include "Plugin/MIDICCMessage.h"
#include "Plugin/MIDICCSetting.h"

namespace Zephal::Audio::Plugin {

// What maps MIDI control changes and automation to an instance's parameters: one MIDI input
// setting per input parameter (the bypass included), one MIDI output setting and one automation
// switch per output parameter, and the last control change received. The lists keep their sizes for
// the life of the instance; the read-only and the writable getter of a list answer the same list.
//
// Threads: the render callback reads the lists and writes the last message on the audio thread; the
// window, the state reader and the global-settings listeners change the lists on the main thread.
// The settings' values are atomics (MIDICCSetting.h), so neither side waits for the other.
class IMIDIController
{
public:
    using MIDICCSettings = Containers::IVector<IMIDICCSetting>;
    using AutomationSettings = Containers::IVector<IAutomationSetting>;

    virtual const MIDICCSettings& GetInputCCSettings() const = 0;
    virtual MIDICCSettings& GetInputCCSettings() = 0;
    virtual const MIDICCSettings& GetOutputCCSettings() const = 0;
    virtual MIDICCSettings& GetOutputCCSettings() = 0;
    virtual const AutomationSettings& GetAutomationSettings() const = 0;
    virtual AutomationSettings& GetAutomationSettings() = 0;
    virtual IMIDICCMessage& GetLastCCMessage() = 0;
    virtual ~IMIDIController() = default;
};

class CMIDIController : public virtual IMIDIController
{
public:
    // Settings at their defaults: MIDI settings disabled on channel 0, number 0, linear, range 0 to 0;
    // automation switches on. Negative counts give empty lists.
    CMIDIController(int inputCount, int outputCount)
        : m_InputCCSettings(inputCount > 0 ? inputCount : 0), m_OutputCCSettings(outputCount > 0 ? outputCount : 0),
          m_AutomationSettings(outputCount > 0 ? outputCount : 0)
    {
    }
    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;
    ~CMIDIController() override = default;

    const MIDICCSettings& GetInputCCSettings() const override { return m_InputCCSettings; }
    MIDICCSettings& GetInputCCSettings() override { return m_InputCCSettings; }
    const MIDICCSettings& GetOutputCCSettings() const override { return m_OutputCCSettings; }
    MIDICCSettings& GetOutputCCSettings() override { return m_OutputCCSettings; }
    const AutomationSettings& GetAutomationSettings() const override { return m_AutomationSettings; }
    AutomationSettings& GetAutomationSettings() override { return m_AutomationSettings; }
    IMIDICCMessage& GetLastCCMessage() override { return m_LastCCMessage; }

    // The concrete lists, for the state's readers and writers.
    CMIDICCSettings& GetInputCCSettingList() { return m_InputCCSettings; }
    CMIDICCSettings& GetOutputCCSettingList() { return m_OutputCCSettings; }
    CAutomationSettings& GetAutomationSettingList() { return m_AutomationSettings; }
    const CMIDICCSettings& GetInputCCSettingList() const { return m_InputCCSettings; }
    const CMIDICCSettings& GetOutputCCSettingList() const { return m_OutputCCSettings; }
    const CAutomationSettings& GetAutomationSettingList() const { return m_AutomationSettings; }
    Core::IEventProvider& GetEventProvider() { return m_EventProvider; }

private:
    CMIDICCSettings m_InputCCSettings;
    CMIDICCSettings m_OutputCCSettings;
    CAutomationSettings m_AutomationSettings;
    CMIDICCMessage m_LastCCMessage;
    Core::CEventProvider m_EventProvider;
};

}  // namespace Zephal::Audio::Plugin
