#pragma once

#include "Core/EventProvider.h"

namespace Zephal::CoreUtilities {

// Keeps a listener connected to a provider for its own lifetime. Owns neither; the provider must
// outlive the connection.
class CCallbackHelper
{
public:
    CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* listener)
        : m_Provider(&provider), m_Listener(listener)
    {
        m_Provider->AddListener(m_Listener);
    }
    CCallbackHelper(const CCallbackHelper&) = delete;
    CCallbackHelper& operator=(const CCallbackHelper&) = delete;
    virtual ~CCallbackHelper() { m_Provider->RemoveListener(m_Listener); }

private:
    Core::IEventProvider* m_Provider;
    Core::ICommand* m_Listener;
};

}  // namespace Zephal::CoreUtilities
