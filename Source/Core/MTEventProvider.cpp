/*
 * Wraps each listener-list change of CEventProvider in the provider's recursive lock, then
 * republishes the has-listeners flag, so Notify's lock-free test sees the change.
 */
#include "Core/MTEventProvider.h"

namespace Zephal::System {

using Core::CAutoLock;
using Core::CEventProvider;
using Core::ICommand;

CMTEventProvider::~CMTEventProvider()
{
    // Each hold locked the recursive lock once, so one Unlock per hold leaves it free; clearing
    // m_Provider makes that hold's destructor skip the destroyed provider.
    while (m_Holds != nullptr) {
        CNotifyHold* hold = m_Holds;
        m_Holds = hold->m_Next;
        hold->m_Provider = nullptr;
        m_Lock.Unlock();
    }
}

void CMTEventProvider::AddListener(ICommand* listener)
{
    CAutoLock guard(m_Lock);
    CEventProvider::AddListener(listener);
    PublishHasListeners();
}

void CMTEventProvider::AddListenerRef(ICommand& listener)
{
    CAutoLock guard(m_Lock);
    CEventProvider::AddListenerRef(listener);
    PublishHasListeners();
}

void CMTEventProvider::RemoveListenerRef(ICommand*& listener, bool deleteIt)
{
    CAutoLock guard(m_Lock);
    CEventProvider::RemoveListenerRef(listener, deleteIt);
    PublishHasListeners();
}

void CMTEventProvider::RemoveListener(ICommand* listener)
{
    CAutoLock guard(m_Lock);
    CEventProvider::RemoveListener(listener);
    PublishHasListeners();
}

}  // namespace Zephal::System
