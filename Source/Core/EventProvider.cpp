/*
 * Forwards each listener operation of CEventProvider to its listener list, which keeps insertion
 * order and tolerates removal during a notification.
 */
#include "Core/EventProvider.h"

namespace Zephal::Core {

void CEventProvider::AddListener(ICommand* listener)
{
    m_Listeners.Add(listener);
}

void CEventProvider::AddListenerRef(ICommand& listener)
{
    AddListener(&listener);
}

void CEventProvider::RemoveListenerRef(ICommand*& listener, bool deleteIt)
{
    if (listener == nullptr)
        return;
    // Removed before deletion, so walks skip it.
    m_Listeners.Remove(listener);
    if (deleteIt) {
        delete listener;
        listener = nullptr;
    }
}

void CEventProvider::RemoveListener(ICommand* listener)
{
    m_Listeners.Remove(listener);
}

}  // namespace Zephal::Core
