/*
 * Implements the owner-aware mutex over one heap-allocated pthread mutex and an atomic owner id;
 * every operation first checks that this state exists.
 */
#include "AAX/Library/OwnerAwareMutex.h"

#include <new>

namespace ZephalExt::AAXPlugin {

OwnerAwareMutex::OwnerAwareMutex()
{
    // A failed allocation or init leaves m_State null instead of throwing; from then on Lock
    // answers false and Unlock does nothing.
    auto* state = new (std::nothrow) CState;
    if (state && pthread_mutex_init(&state->m_Mutex, nullptr) != 0) {
        delete state;
        state = nullptr;
    }
    m_State = state;
}

OwnerAwareMutex::~OwnerAwareMutex()
{
    if (!m_State)
        return;
    pthread_mutex_destroy(&m_State->m_Mutex);
    delete m_State;
    m_State = nullptr;
}

bool OwnerAwareMutex::Lock()
{
    if (!m_State || m_State->m_Owner.load() == std::this_thread::get_id())
        return false;
    pthread_mutex_lock(&m_State->m_Mutex);
    m_State->m_Owner.store(std::this_thread::get_id());
    return true;
}

void OwnerAwareMutex::Unlock()
{
    if (!m_State || m_State->m_Owner.load() != std::this_thread::get_id())
        return;
    // The owner is cleared before unlocking, so this thread cannot erase the id that the next
    // thread to lock has just stored.
    m_State->m_Owner.store(std::thread::id());
    pthread_mutex_unlock(&m_State->m_Mutex);
}

}  // namespace ZephalExt::AAXPlugin
