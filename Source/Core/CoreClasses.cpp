#include "Core/CoreClasses.h"

#include "Core/DataBuffer.h"
#include "Core/ObjectsFactory.h"

#include <memory>

namespace Zephal::Runtime {

namespace {

template <class C>
bool IsCreatable()
{
    const char* id = TClassIdentifier<C>::Get();
    return std::unique_ptr<C>(static_cast<C*>(CreateObject(id, id))) != nullptr;
}

}  // namespace

bool RegisterCoreClasses()
{
    // A second registration of the same key is refused by the registry and changes nothing.
    RegisterClassFactory<Serialization::CDataBuffer>();
    return IsCreatable<Serialization::CDataBuffer>();
}

}  // namespace Zephal::Runtime
