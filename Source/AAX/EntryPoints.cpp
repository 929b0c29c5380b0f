/*
 * Holds the module's exported entry points. Start-up keeps a host-services proxy and registers the
 * module classes, and shut-down deletes that proxy. Registration describes the effects into a
 * collection and hands the host the plug-in definition that the collection yields. The
 * class-factory export reports no factory, and the component export registers nothing.
 */
#include "AAX/EntryPoints.h"

#include "AAX/EffectDescription.h"
#include "AAX/Library/ACFUnknown.h"
#include "AAX/Library/Guarded.h"
#include "AAX/Library/VHostServices.h"
#include "AAX/ModuleDefinition.h"

#include <atomic>

using namespace ZephalExt::AAXHost;
using namespace ZephalExt::AAXPlugin;

namespace {

// Module-wide by nature: the host starts and shuts down the module, not an instance.
std::atomic<AAX_VHostServices*> s_HostServices{nullptr};

// Keeps the host-services proxy from start-up to shut-down; a second start-up keeps the first.
void SetHostServices(IACFUnknown* host)
{
    if (host && !s_HostServices.load()) {
        s_HostServices.store(new AAX_VHostServices(host));
    } else if (!host) {
        // exchange clears the pointer and returns the old proxy in one step, so the proxy is
        // deleted once even if shut-down is called twice.
        delete s_HostServices.exchange(nullptr);
    }
}

int32_t RegisterPlugin(IACFUnknown* host, IACFUnknown** definition)
{
    // Cleared first, so a registration that fails or throws leaves no stale pointer with the host.
    if (definition)
        *definition = nullptr;
    AAX_VCollection collection(host);
    DescribePluginEffects(collection);
    void* answer = nullptr;
    IHostCollection* hostCollection = collection.GetHostInterface();
    // Success depends only on the collection's host interface answering the plug-in definition
    // query.
    const bool found =
        hostCollection && hostCollection->QueryInterface(Uid::kPluginDefinition, &answer) == Result::kSuccess;
    if (definition)
        *definition = found ? static_cast<IACFUnknown*>(answer) : nullptr;
    return found ? Result::kSuccess : Result::kNullObject;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t ACFStartup(IACFUnknown* host)
{
    return Guarded([&] {
        SetHostServices(host);
        RegisterModuleClasses();
        return Result::kSuccess;
    });
}

__attribute__((visibility("default"))) int32_t ACFShutdown(IACFUnknown*)
{
    return Guarded([&] {
        SetHostServices(nullptr);
        return Result::kSuccess;
    });
}

__attribute__((visibility("default"))) int32_t ACFCanUnloadNow(IACFUnknown*)
{
    // The answer is the live object count itself.
    return Guarded([&] { return GetLiveObjectCount(); });
}

__attribute__((visibility("default"))) int32_t ACFGetClassFactory(IACFUnknown*, const CACFUID*, const CACFUID*,
                                                                  void** out)
{
    return Guarded([&] {
        if (out)
            *out = nullptr;
        return Result::kUnimplemented;
    });
}

__attribute__((visibility("default"))) int32_t ACFRegisterComponent(IACFUnknown*, const CACFUID*, void** out)
{
    return Guarded([&] {
        if (out)
            *out = nullptr;
        return Result::kSuccess;
    });
}

__attribute__((visibility("default"))) int32_t ACFRegisterPlugin(IACFUnknown* host, IACFUnknown** definition)
{
    return Guarded([&] { return RegisterPlugin(host, definition); });
}

}  // extern "C"
