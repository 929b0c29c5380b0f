#pragma once

#include "Core/CharString.h"
#include "Core/CriticalSection.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zephal::GUI {

// The method names that the platform layer's run-time classes install or perform.
inline constexpr const char* kActionSelector = "onAction:";
inline constexpr const char* kMenuItemSelectedSelector = "menuItemSelected:";
inline constexpr const char* kCallbackSelector = "OnCallback";
inline constexpr const char* kTabViewDidSelectSelector = "tabView:didSelectTabViewItem:";

// A class that the platform layer makes at run time for one kind of native object (a view kind, a
// target kind): its full name, the class it is made on, and the methods and pointer-sized instance
// variables added while it was made. A class is changed only before it is registered.
class CRuntimeClass
{
public:
    struct CMethod
    {
        std::string selector;
        std::string encoding;
        // The implementation of the module that made the class.
        const void* implementation;
    };

    CRuntimeClass(std::string name, std::string superclassName)
        : m_Name(std::move(name)), m_SuperclassName(std::move(superclassName))
    {
    }

    const std::string& GetName() const { return m_Name; }
    const std::string& GetSuperclassName() const { return m_SuperclassName; }
    // False once the class is registered, or for a selector it already has.
    bool AddMethod(const char* selector, const char* encoding, const void* implementation);
    bool AddInstanceVariable(const char* name);
    const CMethod* FindMethod(const char* selector) const;
    bool RespondsTo(const char* selector) const { return FindMethod(selector) != nullptr; }
    const std::vector<CMethod>& GetMethods() const { return m_Methods; }
    const std::vector<std::string>& GetInstanceVariables() const { return m_InstanceVariables; }
    bool IsRegistered() const { return m_Registered; }

private:
    friend class CRuntimeClassRegistry;

    std::string m_Name;
    std::string m_SuperclassName;
    std::vector<CMethod> m_Methods;
    std::vector<std::string> m_InstanceVariables;
    bool m_Registered = false;
};

// "%p_" of the load address of the module that holds the address (the address itself when the
// loader knows no module there): every loaded copy of the module names its classes apart.
Core::CCharString GetRuntimeClassPrefix(const void* addressInModule);

// The classes one module made at run time, by full name: prefix + base name [+ "_" + superclass
// name]. It is held by its users (the module's windows, widgets and targets share one) and emptied
// when the last of them lets go, as the module unloads. Its lock guards the map; classes are made
// on the main thread.
class CRuntimeClassRegistry
{
public:
    // The prefix of the module that holds moduleAddress.
    explicit CRuntimeClassRegistry(const void* moduleAddress);
    CRuntimeClassRegistry(const CRuntimeClassRegistry&) = delete;
    CRuntimeClassRegistry& operator=(const CRuntimeClassRegistry&) = delete;
    // DisposeAll.
    ~CRuntimeClassRegistry();

    const Core::CCharString& GetRuntimeClassPrefix() const { return m_Prefix; }
    // Prefix + base name; empty for a null base name.
    Core::CCharString MakeRuntimeClassName(const char* baseName) const;
    // The registered class of that full name; null for none or a null name.
    CRuntimeClass* GetClassByName(const char* name) const;
    // A new, unregistered class; null for a null or empty name. A null superclass name is the
    // root object class.
    static std::unique_ptr<CRuntimeClass> AllocateRuntimeClass(const char* fullName, const char* superclassName);
    // Records the class under its name; false for null. A second class of a name already recorded
    // is refused and the first stays.
    bool Register(std::unique_ptr<CRuntimeClass> runtimeClass);
    // Finds prefix + base name [+ "_" + superclass name] or, when there is none, makes it on the
    // superclass with makeClass adding its methods and variables, and registers it. Null for a null
    // base name. With onSuperclass false the name carries no superclass name.
    template <class TMake>
    CRuntimeClass* FindOrCreate(const char* baseName, const char* superclassName, bool onSuperclass, TMake&& makeClass)
    {
        if (baseName == nullptr)
            return nullptr;
        const std::string name = FullName(baseName, superclassName, onSuperclass);
        if (CRuntimeClass* existing = GetClassByName(name.c_str()))
            return existing;
        std::unique_ptr<CRuntimeClass> made = AllocateRuntimeClass(name.c_str(), superclassName);
        if (!made)
            return nullptr;
        makeClass(*made);
        CRuntimeClass* kept = made.get();
        return Register(std::move(made)) ? kept : GetClassByName(name.c_str());
    }
    // Disposes of every recorded class; the registry is empty afterwards.
    void DisposeAll();
    std::size_t GetCount() const;

private:
    std::string FullName(const char* baseName, const char* superclassName, bool onSuperclass) const;

    Core::CCharString m_Prefix;
    mutable System::CCriticalSection m_Lock;
    std::unordered_map<std::string, std::unique_ptr<CRuntimeClass>> m_Classes;
};

}  // namespace Zephal::GUI
