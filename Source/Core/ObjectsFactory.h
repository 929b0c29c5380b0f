#pragma once

#include "Core/ObjectFactory.h"

#include <memory>

namespace Zephal::Runtime {

// The process-wide registry of object factories, keyed by class identifier, "-", interface
// identifier. Entries are added at start-up and never removed; the factories are static objects that
// the registry neither owns nor destroys. Registration and creation may run on any thread.
class CObjectsFactory : public virtual IObjectFactory
{
public:
    // The one registry of the process, made on first use.
    static CObjectsFactory* Instance();

    CObjectsFactory();
    CObjectsFactory(const CObjectsFactory&) = delete;
    CObjectsFactory& operator=(const CObjectsFactory&) = delete;
    ~CObjectsFactory() override;

    // Adds the factory under the key of the two identifiers; false when the key is already present
    // (the first factory stays) or when no factory is given.
    bool Register(const char* classId, const char* interfaceId, IObjectFactory* factory);

    // The registered factory's object, or null when the pair is not registered.
    void* Create(const char* classId, const char* interfaceId) override;
    void* CreateById(const char* id) override;

    int GetCount() const;

private:
    struct CTable;
    std::unique_ptr<CTable> m_Table;
};

// Register and Create on the process-wide registry.
bool RegisterClassFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
void* CreateObject(const char* classId, const char* interfaceId);

// Registers the process-lifetime factory of C seen as I (I = C: C seen as itself) under the
// identifiers of TObjectFactory<C, I>; the result is Register's.
template <class C, class I = C>
bool RegisterClassFactory()
{
    static TObjectFactory<C, I> factory;
    return RegisterClassFactory(factory.GetClassId(), factory.GetInterfaceId(), &factory);
}

// CreateObject seen through the interface type: a new object of the class named by classId, or null.
template <class I>
I* CreateObjectAs(const char* classId)
{
    return static_cast<I*>(CreateObject(classId, TInterfaceIdentifier<I>::Get()));
}

}  // namespace Zephal::Runtime
