#pragma once

#include "AAX/Library/ACFUnknown.h"
#include "AAX/Library/Parameter.h"

namespace ZephalExt::AAXPlugin {

// The host-facing effect-parameters interface joined with the reference-counted base.
class AAX_IEffectParameters : public AAXHost::AAX_IACFEffectParameters, public CACFUnknown
{
public:
    int32_t QueryInterface(const CACFUID& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    int32_t InternalQueryInterface(const CACFUID& iid, void** out) override;
};

}  // namespace ZephalExt::AAXPlugin
