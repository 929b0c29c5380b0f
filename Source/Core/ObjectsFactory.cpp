/*
 * Implements the process-wide registry as a hash table from the key "classId-interfaceId" to
 * factory pointers, guarded by a shared mutex. Registration takes the mutex exclusively; lookups
 * and counting take it shared. Create builds the key, finds the factory under the shared lock,
 * then calls it outside the lock with the original identifiers. The free functions forward to
 * Instance().
 */
#include "Core/ObjectsFactory.h"

#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace Zephal::Runtime {

namespace {

// Class identifier, "-", interface identifier; a null identifier contributes nothing.
std::string MakeKey(const char* classId, const char* interfaceId)
{
    std::string key;
    if (classId != nullptr)
        key += classId;
    // The separator is always added, so ("{A}", null) gives "{A}-", and two null identifiers give
    // "-".
    key += '-';
    if (interfaceId != nullptr)
        key += interfaceId;
    return key;
}

}  // namespace

struct CObjectsFactory::CTable
{
    mutable std::shared_mutex lock;
    std::unordered_map<std::string, IObjectFactory*> entries;
};

CObjectsFactory* CObjectsFactory::Instance()
{
    // As a function-local static, the registry is built once, thread-safely, on the first call.
    static CObjectsFactory registry;
    return &registry;
}

CObjectsFactory::CObjectsFactory() : m_Table(std::make_unique<CTable>())
{
    // Reserving only presizes the buckets; more entries than this still insert.
    m_Table->entries.reserve(193);
}

CObjectsFactory::~CObjectsFactory() = default;

bool CObjectsFactory::Register(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    if (factory == nullptr)
        return false;
    std::string key = MakeKey(classId, interfaceId);
    std::unique_lock guard(m_Table->lock);
    return m_Table->entries.emplace(std::move(key), factory).second;
}

void* CObjectsFactory::Create(const char* classId, const char* interfaceId)
{
    const std::string key = MakeKey(classId, interfaceId);
    IObjectFactory* factory = nullptr;
    {
        std::shared_lock guard(m_Table->lock);
        const auto found = m_Table->entries.find(key);
        if (found == m_Table->entries.end())
            return nullptr;
        factory = found->second;
    }
    // Factories are stateless static objects: they create without the registry's lock.
    return factory->Create(classId, interfaceId);
}

void* CObjectsFactory::CreateById(const char* id)
{
    return Create(id, id);
}

int CObjectsFactory::GetCount() const
{
    std::shared_lock guard(m_Table->lock);
    return static_cast<int>(m_Table->entries.size());
}

bool RegisterClassFactory(const char* classId, const char* interfaceId, IObjectFactory* factory)
{
    return CObjectsFactory::Instance()->Register(classId, interfaceId, factory);
}

void* CreateObject(const char* classId, const char* interfaceId)
{
    return CObjectsFactory::Instance()->Create(classId, interfaceId);
}

}  // namespace Zephal::Runtime
