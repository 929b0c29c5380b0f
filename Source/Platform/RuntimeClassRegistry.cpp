#include "Platform/RuntimeClassRegistry.h"

#include <cstdio>

#include <dlfcn.h>

namespace Zephal::GUI {

using Core::CAutoLock;

bool CRuntimeClass::AddMethod(const char* selector, const char* encoding, const void* implementation)
{
    if (m_Registered || selector == nullptr || RespondsTo(selector))
        return false;
    m_Methods.push_back(CMethod{selector, encoding != nullptr ? encoding : "", implementation});
    return true;
}

bool CRuntimeClass::AddInstanceVariable(const char* name)
{
    if (m_Registered || name == nullptr)
        return false;
    for (const std::string& variable : m_InstanceVariables) {
        if (variable == name)
            return false;
    }
    m_InstanceVariables.emplace_back(name);
    return true;
}

const CRuntimeClass::CMethod* CRuntimeClass::FindMethod(const char* selector) const
{
    if (selector == nullptr)
        return nullptr;
    for (const CMethod& method : m_Methods) {
        if (method.selector == selector)
            return &method;
    }
    return nullptr;
}

Core::CCharString GetRuntimeClassPrefix(const void* addressInModule)
{
    const void* base = addressInModule;
    Dl_info info{};
    if (addressInModule != nullptr && dladdr(addressInModule, &info) != 0 && info.dli_fbase != nullptr)
        base = info.dli_fbase;
    char text[64];
    std::snprintf(text, sizeof text, "%p_", base);
    return Core::CCharString(text);
}

CRuntimeClassRegistry::CRuntimeClassRegistry(const void* moduleAddress)
    : m_Prefix(GUI::GetRuntimeClassPrefix(moduleAddress))
{
    m_Classes.reserve(100);
}

CRuntimeClassRegistry::~CRuntimeClassRegistry()
{
    DisposeAll();
}

Core::CCharString CRuntimeClassRegistry::MakeRuntimeClassName(const char* baseName) const
{
    if (baseName == nullptr)
        return Core::CCharString();
    Core::CCharString name(m_Prefix);
    name.Append(baseName);
    return name;
}

std::string CRuntimeClassRegistry::FullName(const char* baseName, const char* superclassName, bool onSuperclass) const
{
    std::string name = std::string(m_Prefix.GetString()) + baseName;
    if (onSuperclass && superclassName != nullptr)
        name += std::string("_") + superclassName;
    return name;
}

CRuntimeClass* CRuntimeClassRegistry::GetClassByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    CAutoLock guard(m_Lock);
    const auto found = m_Classes.find(name);
    return found != m_Classes.end() ? found->second.get() : nullptr;
}

std::unique_ptr<CRuntimeClass> CRuntimeClassRegistry::AllocateRuntimeClass(const char* fullName,
                                                                           const char* superclassName)
{
    if (fullName == nullptr || *fullName == '\0')
        return nullptr;
    return std::make_unique<CRuntimeClass>(fullName, superclassName != nullptr ? superclassName : "NSObject");
}

bool CRuntimeClassRegistry::Register(std::unique_ptr<CRuntimeClass> runtimeClass)
{
    if (!runtimeClass)
        return false;
    CAutoLock guard(m_Lock);
    if (m_Classes.count(runtimeClass->GetName()) != 0)
        return false;
    runtimeClass->m_Registered = true;
    const std::string name = runtimeClass->GetName();
    m_Classes.emplace(name, std::move(runtimeClass));
    return true;
}

void CRuntimeClassRegistry::DisposeAll()
{
    CAutoLock guard(m_Lock);
    m_Classes.clear();
}

std::size_t CRuntimeClassRegistry::GetCount() const
{
    CAutoLock guard(m_Lock);
    return m_Classes.size();
}

}  // namespace Zephal::GUI
