#pragma once

#include "AAXHost/HostInterfaces.h"

// The module's six exports. Each runs its step inside a catch-all: no exception reaches the host.
extern "C" {
int32_t ACFStartup(ZephalExt::AAXHost::IACFUnknown* host);
int32_t ACFShutdown(ZephalExt::AAXHost::IACFUnknown* host);
int32_t ACFCanUnloadNow(ZephalExt::AAXHost::IACFUnknown* host);
int32_t ACFGetClassFactory(ZephalExt::AAXHost::IACFUnknown* host, const ZephalExt::AAXHost::CACFUID* classId,
                           const ZephalExt::AAXHost::CACFUID* iid, void** out);
int32_t ACFRegisterComponent(ZephalExt::AAXHost::IACFUnknown* host, const ZephalExt::AAXHost::CACFUID* componentId,
                             void** out);
int32_t ACFRegisterPlugin(ZephalExt::AAXHost::IACFUnknown* host, ZephalExt::AAXHost::IACFUnknown** definition);
}
