#pragma once

#include "AAXHost/HostInstance.h"

#include <memory>
#include <string>

namespace ZephalExt::AAXHost {

// The six exports of a module.
struct CHostExports
{
    TStartupProc m_Startup = nullptr;
    TShutdownProc m_Shutdown = nullptr;
    TCanUnloadNowProc m_CanUnloadNow = nullptr;
    TGetClassFactoryProc m_GetClassFactory = nullptr;
    TRegisterComponentProc m_RegisterComponent = nullptr;
    TRegisterPluginProc m_RegisterPlugin = nullptr;
};

// The stand-in host: loads a module, starts it, registers it, creates instances and unloads it.
// Every call the module makes on the host's objects lands in the host's record.
class CHost
{
public:
    // Loads the module file with dlopen and resolves its six exports; null with a message on failure.
    static std::unique_ptr<CHost> Load(const std::string& path, std::string& error);
    // A host over exports already in the process (for tests that link the binding directly).
    explicit CHost(const CHostExports& exports, void* handle = nullptr);
    CHost(const CHost&) = delete;
    CHost& operator=(const CHost&) = delete;
    // Shuts the module down and unloads it when it has no live objects left.
    ~CHost();

    int32_t Startup();
    int32_t Shutdown();
    int32_t CanUnloadNow();
    // Registers the module; the description is read back with GetDescription.
    int32_t Register();
    const CHostDescription& GetDescription() const { return m_State->m_Description; }
    CHostRegistrationOptions& GetRegistrationOptions() { return m_State->m_Options; }
    // Host objects (registration side) not yet released by the module.
    int GetLiveHostObjects() const { return m_State->m_LiveObjects.load(); }
    IACFUnknown* GetHostUnknown() const { return m_Unknown; }
    const CHostExports& GetExports() const { return m_Exports; }
    CCallRecord& GetRecord() { return m_Record; }

    // An initialised instance of a component of an effect; null when the module refuses.
    std::unique_ptr<CHostInstance> CreateInstance(int effect, int component, const CHostInstanceOptions& options);

private:
    CHostExports m_Exports;
    void* m_Handle;
    CCallRecord m_Record;
    std::shared_ptr<CHostRegistrar::CState> m_State;
    CHostRegistrar* m_Unknown;
    IACFUnknown* m_Definition = nullptr;
};

}  // namespace ZephalExt::AAXHost
