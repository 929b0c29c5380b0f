/*
 * Joins the effect-parameters interface with the reference-counted base. Public calls go to the
 * controlling unknown. The inner query answers this interface itself, adding a reference, and
 * defers any other identifier to the base.
 */
#include "AAX/Library/EffectParameters.h"

namespace ZephalExt::AAXPlugin {

using namespace AAXHost;

int32_t AAX_IEffectParameters::QueryInterface(const CACFUID& iid, void** out)
{
    return GetControllingUnknown()->QueryInterface(iid, out);
}

uint32_t AAX_IEffectParameters::AddRef()
{
    return GetControllingUnknown()->AddRef();
}

uint32_t AAX_IEffectParameters::Release()
{
    return GetControllingUnknown()->Release();
}

int32_t AAX_IEffectParameters::InternalQueryInterface(const CACFUID& iid, void** out)
{
    if (out && iid == Uid::kEffectParameters) {
        *out = static_cast<AAX_IACFEffectParameters*>(this);
        AddRef();
        return Result::kSuccess;
    }
    return CACFUnknown::InternalQueryInterface(iid, out);
}

}  // namespace ZephalExt::AAXPlugin
