/*
 * Obtains host interfaces. CreateHostComponent asks the factory that host exposes to build a
 * component, then drops the factory reference at once. QueryHostInterface asks an object directly.
 * Both answer null on failure, so callers test the pointer rather than a result code.
 */
#include "AAX/Library/HostComponent.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

void* CreateHostComponent(IACFUnknown* host, const CACFUID& component, const CACFUID& iid)
{
    if (!host)
        return nullptr;
    void* factoryPointer = nullptr;
    if (host->QueryInterface(Uid::kComponentFactory, &factoryPointer) != Result::kSuccess)
        return nullptr;
    auto* factory = static_cast<IHostComponentFactory*>(factoryPointer);
    if (!factory)
        throw Result::kHostInterfaceMissing;
    // Starts null, so a factory that fills in nothing yields null.
    void* created = nullptr;
    factory->CreateComponent(component, nullptr, iid, &created);
    factory->Release();
    return created;
}

void* QueryHostInterface(IACFUnknown* unknown, const CACFUID& iid)
{
    void* result = nullptr;
    if (unknown && unknown->QueryInterface(iid, &result) != Result::kSuccess)
        result = nullptr;
    return result;
}

}  // namespace ZephalExt::AAXPlugin
