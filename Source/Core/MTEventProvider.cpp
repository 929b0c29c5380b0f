#include "Core/MTEventProvider.h"

namespace Zephal::System {

using Core::CAutoLock;
using Core::CEventProvider;
using Core::ICommand;

void CMTEventProvider::AddListener(ICommand* listener)
{
    CAutoLock guard(m_Lock);
    CEventProvider::AddListener(listener);
}

void CMTEventProvider::AddListenerRef(ICommand& listener)
{
    CAutoLock guard(m_Lock);
    CEventProvider::AddListenerRef(listener);
}

void CMTEventProvider::RemoveListenerRef(ICommand*& listener, bool deleteIt)
{
    CAutoLock guard(m_Lock);
    CEventProvider::RemoveListenerRef(listener, deleteIt);
}

void CMTEventProvider::RemoveListener(ICommand* listener)
{
    CAutoLock guard(m_Lock);
    CEventProvider::RemoveListener(listener);
}

}  // namespace Zephal::System
