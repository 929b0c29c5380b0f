#pragma once

#include "Core/Command.h"
#include "Core/Disconnect.h"
#include "Core/EventProvider.h"

namespace Zephal::SkinEngine {

// Keeps one listener subscribed to one provider until Disconnect removes it (neither is owned; the
// listener is not deleted). Runs on the thread that runs the model.
class CEventConnector : public virtual Core::IDisconnect
{
public:
    CEventConnector(Core::IEventProvider* provider, Core::ICommand* listener)
        : m_Provider(provider), m_Listener(listener)
    {
    }

    void Disconnect() override
    {
        if (m_Provider != nullptr)
            m_Provider->RemoveListener(m_Listener);
        m_Provider = nullptr;
    }

private:
    Core::IEventProvider* m_Provider;
    Core::ICommand* m_Listener;
};

}  // namespace Zephal::SkinEngine
