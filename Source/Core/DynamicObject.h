#pragma once

#include "Core/TypeInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Zephal::Core {
class IVoid;
}

namespace Zephal::Runtime {

// An object reached at run time by name: it describes its type and may hold named members, so
// dotted identifiers resolve member by member. Published objects are wrapped in dynamic objects
// whose members are named by interface identifiers and hold the object seen as that interface.
class IDynamicObject
{
public:
    virtual const IRTTypeInfo& GetTypeInfo() const = 0;
    // The member's object (what its holder's Get gives), or null when there is no such member.
    virtual void* GetMember(const char* name) = 0;
    virtual const void* GetConstMember(const char* name) const = 0;
    virtual ~IDynamicObject() = default;
};

// The plain container of named members. Each member is a holder (a TOwnership over any interface)
// that the container owns; whether the holder deletes its object is the holder's flag.
class CDynamicObject : public virtual IDynamicObject
{
public:
    static const char* GetTypeInfoName() { return "CDynamicObject"; }
    static const char* GetClassIdentifier() { return "{333790A5-1B99-4191-9302-B44A3503D4E4}"; }

    CDynamicObject();
    CDynamicObject(const CDynamicObject&) = delete;
    CDynamicObject& operator=(const CDynamicObject&) = delete;
    ~CDynamicObject() override;

    // Takes the holder and stores it under name (null reads as ""). When the name is taken the
    // first member stays, the new holder is destroyed at once and false is returned; a null holder
    // is refused.
    bool AddMember(Core::IVoid* member, const char* name);

    const IRTTypeInfo& GetTypeInfo() const override;
    void* GetMember(const char* name) override;
    const void* GetConstMember(const char* name) const override;

private:
    struct CNameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    std::unordered_map<std::string, std::unique_ptr<Core::IVoid>, CNameHash, std::equal_to<>> m_Members;
};

}  // namespace Zephal::Runtime
