#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

// Asks the host's component factory, reached through host, for a component with the given
// identifiers. Null when host is null, offers no factory or creates nothing; throws
// Result::kHostInterfaceMissing when the host claims a factory but hands none.
void* CreateHostComponent(AAXHost::IACFUnknown* host, const AAXHost::CACFUID& component, const AAXHost::CACFUID& iid);

// The interface iid of unknown, with a reference held, or null.
void* QueryHostInterface(AAXHost::IACFUnknown* unknown, const AAXHost::CACFUID& iid);

// Releases a held host interface and clears the pointer.
template <class T>
void ReleaseHostInterface(T*& hostInterface)
{
    if (hostInterface)
        hostInterface->Release();
    hostInterface = nullptr;
}

}  // namespace ZephalExt::AAXPlugin
