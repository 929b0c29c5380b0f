#pragma once

#include "Core/CharString.h"
#include "Core/CriticalSection.h"

#include <memory>
#include <span>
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
    // Registers the class and records it under its name; false for null only. For a name already
    // recorded the answer is true too, and the first class stays the recorded one.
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
        // The recorded class of the name: another thread may have recorded one first.
        Register(std::move(made));
        return GetClassByName(name.c_str());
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

// The registry one module's native objects share. Its owner (the GUI host, a test) makes it; every
// widget, window and target made for the module keeps a reference while it lives, so the classes
// go when the last of them does.
using TRuntimeClassRegistryRef = std::shared_ptr<CRuntimeClassRegistry>;

// A registry named after the module that holds this code.
TRuntimeClassRegistryRef MakeModuleRuntimeClassRegistry();

// One method a run-time kind installs: its selector and type encoding.
struct CRuntimeMethodSpec
{
    const char* selector;
    const char* encoding;
};

// What makes one run-time kind: prefix + base name [+ "_" + superclass name] on the superclass
// (the root object class for null), with the methods in order and pointer-sized variables.
struct CRuntimeKind
{
    constexpr CRuntimeKind() = default;
    constexpr CRuntimeKind(const char* base, const char* superclass, bool namedOnSuperclass,
                           std::span<const CRuntimeMethodSpec> methodsInOrder = {},
                           std::span<const CRuntimeMethodSpec> methodsAfter = {},
                           std::span<const char* const> pointerVariables = {})
        : baseName(base), superclassName(superclass), onSuperclass(namedOnSuperclass), methods(methodsInOrder),
          moreMethods(methodsAfter), variables(pointerVariables)
    {
    }

    const char* baseName = nullptr;
    const char* superclassName = nullptr;
    bool onSuperclass = false;
    std::span<const CRuntimeMethodSpec> methods;
    std::span<const CRuntimeMethodSpec> moreMethods;
    std::span<const char* const> variables;
};

// The methods every native widget's view class has, then those of a creatable widget's view and
// its two back-pointers.
extern const std::span<const CRuntimeMethodSpec> kWidgetViewMethods;
extern const std::span<const CRuntimeMethodSpec> kWidgetDrawingMethods;
extern const std::span<const char* const> kWidgetVariables;
// The kinds every native widget and window brings along: its tracking-area owner and its thread
// invoker's callback target; and the targets that perform the controls', tabs' and menus' callbacks.
const CRuntimeKind& GetTrackingAreaOwnerKind();
const CRuntimeKind& GetThreadInvokerCallbackKind();
const CRuntimeKind& GetActionTargetKind();
const CRuntimeKind& GetTabWidgetTargetKind();
const CRuntimeKind& GetMenuItemTargetKind();

// The class of the kind in the registry, made on first use; null for a null registry or base name.
CRuntimeClass* FindOrCreateRuntimeClass(CRuntimeClassRegistry* registry, const CRuntimeKind& kind);

// An object whose native side needs run-time classes: it keeps its module's registry while it
// lives. The first registry it is given stays (its classes live there); one made without any
// (a lower layer's test) registers nothing.
class CRuntimeClassUser
{
public:
    virtual ~CRuntimeClassUser() = default;

    // Keeps the registry unless one is kept already; nothing for null.
    void SetRuntimeClassRegistry(const TRuntimeClassRegistryRef& registry);
    const TRuntimeClassRegistryRef& GetRuntimeClassRegistry() const { return m_RuntimeClasses; }
    // Takes the other user's registry (nothing for a null user).
    void InheritRuntimeClassRegistry(const CRuntimeClassUser* from);

protected:
    // The kind's class in the kept registry; null without one.
    CRuntimeClass* RegisterRuntimeKind(const CRuntimeKind& kind)
    {
        return FindOrCreateRuntimeClass(m_RuntimeClasses.get(), kind);
    }
    // A registry was just kept.
    virtual void OnRuntimeClassRegistrySet() {}

private:
    TRuntimeClassRegistryRef m_RuntimeClasses;
};

}  // namespace Zephal::GUI
