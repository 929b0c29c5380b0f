/*
 * Builds descriptions of classes made at run time and keeps them in a per-module registry, keyed
 * by a prefix taken from the module's load address. Through FindOrCreate, a class is named, looked
 * up and, if missing, allocated, filled with methods and variables, marked registered and
 * recorded, all under the registry's lock. Fixed tables describe the widget and target kinds, and
 * FindOrCreateRuntimeClass turns such a kind into a class. CRuntimeClassUser lets objects share
 * one registry, which keeps the first registry it is given.
 */
#include "Platform/RuntimeClassRegistry.h"

#include <cstdio>

#include <dlfcn.h>

namespace Zephal::GUI {

using Core::CAutoLock;

bool CRuntimeClass::AddMethod(const char* selector, const char* encoding, const void* implementation)
{
    // Once a selector is present later additions are refused, so the first implementation given
    // for a selector stays; a null encoding is stored as an empty string.
    if (m_Registered || selector == nullptr || RespondsTo(selector))
        return false;
    m_Methods.push_back(CMethod{selector, encoding != nullptr ? encoding : "", implementation});
    return true;
}

bool CRuntimeClass::AddInstanceVariable(const char* name)
{
    if (m_Registered || name == nullptr)
        return false;
    // A linear scan by content: a name already present is refused, so each variable name appears
    // once.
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
    // When the loader knows the module, its base address is used; otherwise the given address is
    // printed, including a null one.
    if (addressInModule != nullptr && dladdr(addressInModule, &info) != 0 && info.dli_fbase != nullptr)
        base = info.dli_fbase;
    char text[64];
    // 64 bytes hold the text of any pointer plus "_", and snprintf truncates rather than overruns.
    std::snprintf(text, sizeof text, "%p_", base);
    return Core::CCharString(text);
}

CRuntimeClassRegistry::CRuntimeClassRegistry(const void* moduleAddress)
    : m_Prefix(GUI::GetRuntimeClassPrefix(moduleAddress))
{
    // Room for 100 classes, so the first 100 registrations cause no rehash.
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
    // For example, prefix "P_", base "CWidget", superclass "NSView" and onSuperclass true give
    // "P_CWidget_NSView"; with onSuperclass false the result is "P_CWidget". baseName must be
    // non-null, which FindOrCreate checks first.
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
    // Set before locking, and also for a class that is then dropped as a duplicate; from here on
    // AddMethod and AddInstanceVariable refuse changes.
    runtimeClass->m_Registered = true;
    CAutoLock guard(m_Lock);
    // A second class of a recorded name is registered all the same; the map keeps the first.
    const std::string name = runtimeClass->GetName();
    // try_emplace leaves its argument untouched when the name exists, so a duplicate class is
    // destroyed when Register returns.
    m_Classes.try_emplace(name, std::move(runtimeClass));
    return true;
}

void CRuntimeClassRegistry::DisposeAll()
{
    CAutoLock guard(m_Lock);
    // Every recorded class is destroyed, so pointers returned earlier by GetClassByName or
    // FindOrCreate must not be used afterwards.
    m_Classes.clear();
}

std::size_t CRuntimeClassRegistry::GetCount() const
{
    CAutoLock guard(m_Lock);
    return m_Classes.size();
}

namespace {

// Objective-C type encodings: "v@:@" is a void method taking self, _cmd and one object; "v@:"
// takes no argument; "c@:" returns a char used as a boolean.
constexpr const char* kEventEncoding = "v@:@";
constexpr const char* kVoidEncoding = "v@:";
constexpr const char* kBoolEncoding = "c@:";

// The order here is the order in which AddMethods installs the methods.
constexpr CRuntimeMethodSpec kWidgetViewMethodTable[] = {
    {"mouseDown:", kEventEncoding},
    {"mouseDragged:", kEventEncoding},
    {"mouseUp:", kEventEncoding},
    {"rightMouseDown:", kEventEncoding},
    {"rightMouseDragged:", kEventEncoding},
    {"rightMouseUp:", kEventEncoding},
    {"otherMouseDown:", kEventEncoding},
    {"otherMouseDragged:", kEventEncoding},
    {"otherMouseUp:", kEventEncoding},
    {"keyDown:", kEventEncoding},
    {"keyUp:", kEventEncoding},
    {"flagsChanged:", kEventEncoding},
    {"scrollWheel:", kEventEncoding},
    {"hitTest:", "@@:{_NSPoint=ff}"},
    {"acceptsFirstResponder", kBoolEncoding},
    {"becomeFirstResponder", kBoolEncoding},
    {"resignFirstResponder", kBoolEncoding},
    {"canBecomeKeyView", kBoolEncoding},
    {"dealloc", kVoidEncoding},
    {"CWidgetBase_OnFrameChanged:", kEventEncoding},
    {"viewDidHide", kVoidEncoding},
    {"viewDidUnhide", kVoidEncoding},
    {"setEnabled:", "v@:B"},
    {"vxaExtSetShouldNotMoveWhileResize:", "v@:c"},
    {"vxaExtShouldNotMoveWhileResize", kBoolEncoding},
};

constexpr CRuntimeMethodSpec kWidgetDrawingMethodTable[] = {
    {"drawRect:", "v@:{_NSRect={_NSPoint=ff}{_NSSize=ff}}"},
    {"isOpaque", kBoolEncoding},
    {"viewDidMoveToWindow", kVoidEncoding},
    {"acceptsFirstMouse:", "c@:@"},
};

// The two pointer-sized instance variables of a creatable widget's view.
constexpr const char* kWidgetVariableTable[] = {"m_GUIWidgetBaseMember", "m_GUIWidgetMember"};

constexpr CRuntimeMethodSpec kTrackingAreaOwnerMethods[] = {
    {"mouseMoved:", kEventEncoding},
    {"mouseEntered:", kEventEncoding},
    {"mouseExited:", kEventEncoding},
    {"cursorUpdate:", kEventEncoding},
};
constexpr const char* kTrackingAreaOwnerVariables[] = {"m_GUIWidgetBaseDataMember"};
constexpr CRuntimeMethodSpec kThreadInvokerMethods[] = {{kCallbackSelector, kVoidEncoding}};
constexpr CRuntimeMethodSpec kActionTargetMethods[] = {{kActionSelector, kEventEncoding}};
constexpr CRuntimeMethodSpec kTabWidgetTargetMethods[] = {{kTabViewDidSelectSelector, "v@:@@"}};
constexpr CRuntimeMethodSpec kMenuItemTargetMethods[] = {{kMenuItemSelectedSelector, kEventEncoding}};

// Each kind has a null superclass and onSuperclass false, so each is made on NSObject and named
// prefix + base name only.
constexpr CRuntimeKind kTrackingAreaOwnerKind{"CWidgetBase_ObjCAreaTrackerClass", nullptr, false,
                                              kTrackingAreaOwnerMethods,          {},      kTrackingAreaOwnerVariables};
constexpr CRuntimeKind kThreadInvokerCallbackKind{"COSXThreadInvoker_ObjCCallback", nullptr, false,
                                                  kThreadInvokerMethods};
constexpr CRuntimeKind kActionTargetKind{"COSXActionTarget", nullptr, false, kActionTargetMethods};
constexpr CRuntimeKind kTabWidgetTargetKind{"CTabWidget_COSXTabWidgetTarget", nullptr, false, kTabWidgetTargetMethods};
constexpr CRuntimeKind kMenuItemTargetKind{"CPopupMenu_CMenuItemTarget", nullptr, false, kMenuItemTargetMethods};

void AddMethods(CRuntimeClass& made, std::span<const CRuntimeMethodSpec> methods)
{
    // The table entry, in this module's image, stands for the module's implementation.
    for (const CRuntimeMethodSpec& method : methods)
        made.AddMethod(method.selector, method.encoding, &method);
}

}  // namespace

// Defined outside the unnamed namespace so that the header's extern declarations refer to these
// spans.
const std::span<const CRuntimeMethodSpec> kWidgetViewMethods(kWidgetViewMethodTable);
const std::span<const CRuntimeMethodSpec> kWidgetDrawingMethods(kWidgetDrawingMethodTable);
const std::span<const char* const> kWidgetVariables(kWidgetVariableTable);

const CRuntimeKind& GetTrackingAreaOwnerKind()
{
    return kTrackingAreaOwnerKind;
}

const CRuntimeKind& GetThreadInvokerCallbackKind()
{
    return kThreadInvokerCallbackKind;
}

const CRuntimeKind& GetActionTargetKind()
{
    return kActionTargetKind;
}

const CRuntimeKind& GetTabWidgetTargetKind()
{
    return kTabWidgetTargetKind;
}

const CRuntimeKind& GetMenuItemTargetKind()
{
    return kMenuItemTargetKind;
}

TRuntimeClassRegistryRef MakeModuleRuntimeClassRegistry()
{
    // The address of a constant in this module selects the module whose load address becomes the
    // prefix.
    return std::make_shared<CRuntimeClassRegistry>(&kTrackingAreaOwnerKind);
}

CRuntimeClass* FindOrCreateRuntimeClass(CRuntimeClassRegistry* registry, const CRuntimeKind& kind)
{
    if (registry == nullptr)
        return nullptr;
    // The lambda runs only when the class is not found. methods are added before moreMethods, so
    // for a selector in both, the first table's entry stays; repeated variable names are added
    // once.
    return registry->FindOrCreate(kind.baseName, kind.superclassName, kind.onSuperclass, [&kind](CRuntimeClass& made) {
        AddMethods(made, kind.methods);
        AddMethods(made, kind.moreMethods);
        for (const char* variable : kind.variables)
            made.AddInstanceVariable(variable);
    });
}

void CRuntimeClassUser::SetRuntimeClassRegistry(const TRuntimeClassRegistryRef& registry)
{
    // A registry already kept is never replaced, and OnRuntimeClassRegistrySet runs only when one
    // is newly kept, so at most once per object.
    if (m_RuntimeClasses || !registry)
        return;
    m_RuntimeClasses = registry;
    OnRuntimeClassRegistrySet();
}

void CRuntimeClassUser::InheritRuntimeClassRegistry(const CRuntimeClassUser* from)
{
    // Takes from's registry only when this object keeps none yet; if from keeps none either,
    // nothing changes.
    if (from != nullptr)
        SetRuntimeClassRegistry(from->GetRuntimeClassRegistry());
}

}  // namespace Zephal::GUI
