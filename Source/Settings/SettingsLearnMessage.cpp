/*
 * Ties the learn-message proxy to a run-loop timer provider.
 */
#include "Settings/SettingsLearnMessage.h"

#include "Desktop/Views/Desktop.h"

namespace Zephal::Audio::Plugin {

// m_Timers is declared before m_Proxy, so it exists before the proxy receives it and is destroyed
// after it.
CSettingsLearnMessage::CSettingsLearnMessage(IConstMIDICCMessage& source)
    : m_Timers(Desktop::CDesktop::GetCurrent().GetRunLoop(), Desktop::kAllModesMask), m_Proxy(source, m_Timers)
{
}

}  // namespace Zephal::Audio::Plugin
