/*
 * Keeps named member holders in a hash map keyed by std::string but searched by string_view
 * through a transparent hash and equality, so a lookup by a C name builds no string. A null name
 * always reads as the empty name, both when adding and when looking up.
 */
#include "Core/DynamicObject.h"

#include "Core/Ownership.h"

namespace Zephal::Runtime {

namespace {

std::string_view NameOf(const char* name)
{
    return name ? std::string_view(name) : std::string_view();
}

}  // namespace

CDynamicObject::CDynamicObject() = default;

CDynamicObject::~CDynamicObject() = default;

bool CDynamicObject::AddMember(Core::IVoid* member, const char* name)
{
    // Taken at once so that a holder refused because its name is already used is still destroyed.
    std::unique_ptr<Core::IVoid> holder(member);
    if (!holder)
        return false;
    return m_Members.try_emplace(std::string(NameOf(name)), std::move(holder)).second;
}

const IRTTypeInfo& CDynamicObject::GetTypeInfo() const
{
    return TTypeInfo<CDynamicObject>::Instance();
}

void* CDynamicObject::GetMember(const char* name)
{
    const auto found = m_Members.find(NameOf(name));
    return found == m_Members.end() ? nullptr : found->second->Get();
}

const void* CDynamicObject::GetConstMember(const char* name) const
{
    const auto found = m_Members.find(NameOf(name));
    return found == m_Members.end() ? nullptr : static_cast<const Core::IVoid&>(*found->second).Get();
}

}  // namespace Zephal::Runtime
