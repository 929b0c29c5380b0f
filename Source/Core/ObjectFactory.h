#pragma once

#include <cstring>
#include <new>
#include <type_traits>

namespace Zephal::Runtime {

// Creates objects from a class identifier and an interface identifier (GUID texts in braces, compared
// by content, case-sensitively). The result points to the new object's view of the named interface;
// the caller owns the object. Null when the identifiers do not name what this factory makes.
class IObjectFactory
{
public:
    virtual void* Create(const char* classId, const char* interfaceId) = 0;
    // Create with one identifier as both arguments: a new object seen as its own class.
    virtual void* CreateById(const char* id) = 0;
    virtual ~IObjectFactory() = default;
};

// The identifier of a registered class: by default the class's static GetClassIdentifier(); specialise
// this template for a class that cannot carry the function itself.
template <class C>
struct TClassIdentifier
{
    static const char* Get() { return C::GetClassIdentifier(); }
};

// The identifier of an interface through which registered classes are created: by default the
// interface's static GetInterfaceIdentifier(); specialise it for an interface that cannot carry one.
template <class I>
struct TInterfaceIdentifier
{
    static const char* Get() { return I::GetInterfaceIdentifier(); }
};

// Identifiers are equal only when both exist and have the same bytes.
inline bool IdentifiersEqual(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The stateless factory of one (class, interface) pair: a new default C, seen as I. A class registered
// through itself (I = C) uses its own class identifier as the interface identifier.
template <class C, class I = C>
class TObjectFactory : public virtual IObjectFactory
{
    static_assert(std::is_base_of_v<I, C>, "the class must implement the interface it is created as");

public:
    static const char* GetClassId() { return TClassIdentifier<C>::Get(); }
    static const char* GetInterfaceId()
    {
        if constexpr (std::is_same_v<C, I>)
            return TClassIdentifier<C>::Get();
        else
            return TInterfaceIdentifier<I>::Get();
    }

    void* Create(const char* classId, const char* interfaceId) override
    {
        // The factory checks both identifiers itself, so a registry entry stays safe even if two
        // identifier pairs ever joined into the same key.
        if (!IdentifiersEqual(classId, GetClassId()) || !IdentifiersEqual(interfaceId, GetInterfaceId()))
            return nullptr;
        try {
            I* object = new C();
            return object;
        } catch (...) {
            return nullptr;  // factories report failure as null, never by throwing
        }
    }

    void* CreateById(const char* id) override { return Create(id, id); }
};

}  // namespace Zephal::Runtime
