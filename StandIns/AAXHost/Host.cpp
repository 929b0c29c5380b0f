/*
 * Loads a module with dlopen, resolves its six exports by name and drives the module's lifetime
 * through the host's IACFUnknown. That object is a registrar that shares one state and one call
 * record with every object it hands out. CreateInstance finds nothing until Register has filled
 * the description. The destructor releases the plug-in definition, shuts the module down, and
 * closes the library only if the module then reports it can unload.
 */
#include "AAXHost/Host.h"

#include <dlfcn.h>

namespace ZephalExt::AAXHost {

namespace {

template <class T>
bool Resolve(void* handle, const char* name, T& procedure, std::string& error)
{
    procedure = reinterpret_cast<T>(dlsym(handle, name));
    // On failure the message names the missing symbol.
    if (!procedure)
        error = std::string("the module does not export ") + name;
    return procedure != nullptr;
}

}  // namespace

std::unique_ptr<CHost> CHost::Load(const std::string& path, std::string& error)
{
    // Unloaded for real when the host goes, as a host does, so that whatever the module leaves behind
    // at unload shows up as a leak.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        error = "cannot load " + path + ": " + (reason ? reason : "unknown error");
        return nullptr;
    }
    CHostExports exports;
    // The chain stops at the first missing export, so the message names only that one, and the
    // library is closed before returning null.
    if (!Resolve(handle, "ACFStartup", exports.m_Startup, error) ||
        !Resolve(handle, "ACFShutdown", exports.m_Shutdown, error) ||
        !Resolve(handle, "ACFCanUnloadNow", exports.m_CanUnloadNow, error) ||
        !Resolve(handle, "ACFGetClassFactory", exports.m_GetClassFactory, error) ||
        !Resolve(handle, "ACFRegisterComponent", exports.m_RegisterComponent, error) ||
        !Resolve(handle, "ACFRegisterPlugin", exports.m_RegisterPlugin, error)) {
        dlclose(handle);
        return nullptr;
    }
    return std::make_unique<CHost>(exports, handle);
}

// m_Record is declared before m_State and m_Unknown, so it already exists when both are given a
// reference to it.
CHost::CHost(const CHostExports& exports, void* handle)
    : m_Exports(exports), m_Handle(handle), m_State(std::make_shared<CHostRegistrar::CState>(m_Record)),
      m_Unknown(new CHostRegistrar(m_Record, m_State))
{
}

CHost::~CHost()
{
    // The definition is released before Shutdown so the module no longer holds it as a live host
    // object.
    if (m_Definition)
        m_Definition->Release();
    Shutdown();
    // Asked after Shutdown and before the host's own object is released. The library is closed
    // only on a zero answer.
    const bool unloadable = CanUnloadNow() == 0;
    m_Unknown->Release();
    if (m_Handle && unloadable)
        dlclose(m_Handle);
}

int32_t CHost::Startup()
{
    return m_Exports.m_Startup ? m_Exports.m_Startup(m_Unknown) : Result::kNullObject;
}

int32_t CHost::Shutdown()
{
    return m_Exports.m_Shutdown ? m_Exports.m_Shutdown(m_Unknown) : Result::kNullObject;
}

int32_t CHost::CanUnloadNow()
{
    return m_Exports.m_CanUnloadNow ? m_Exports.m_CanUnloadNow(m_Unknown) : Result::kNullObject;
}

int32_t CHost::Register()
{
    if (!m_Exports.m_RegisterPlugin)
        return Result::kNullObject;
    // A repeated Register drops the definition from the previous call before the module writes a
    // new one.
    if (m_Definition)
        m_Definition->Release();
    m_Definition = nullptr;
    return m_Exports.m_RegisterPlugin(m_Unknown, &m_Definition);
}

std::unique_ptr<CHostInstance> CHost::CreateInstance(int effect, int component, const CHostInstanceOptions& options)
{
    const auto& effects = m_State->m_Description.m_Effects;
    // Until Register has added effects, the list is empty and every call returns null. For
    // example, with one effect of two components, (0, 2) is out of range and gives null.
    if (effect < 0 || effect >= int(effects.size()) || component < 0 ||
        component >= int(effects[effect].m_Components.size()))
        return nullptr;
    const CHostEffectInfo& info = effects[effect];
    auto instance = std::make_unique<CHostInstance>(m_Record, info.m_Components[component], info.m_Procedures, options);
    // A failed Initialize destroys the instance through the unique_ptr before null is returned.
    if (!instance->Initialize())
        return nullptr;
    return instance;
}

}  // namespace ZephalExt::AAXHost
