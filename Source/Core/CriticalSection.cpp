/*
 * Builds a recursive pthread mutex from a temporary attribute object, destroyed once the mutex is
 * initialised; the destructor releases the mutex.
 */
#include "Core/CriticalSection.h"

namespace Zephal::System {

CCriticalSection::CCriticalSection()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(&m_Mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

CCriticalSection::~CCriticalSection()
{
    pthread_mutex_destroy(&m_Mutex);
}

}  // namespace Zephal::System
