#pragma once
// The member names under which a published entry offers its object's interfaces: the lookup kinds'
// identifiers, and the core's own for the value-changed event and the refresh period.

#include "Core/CoreClasses.h"
#include "Core/DynamicObject.h"
#include "Core/RefreshTime.h"
#include "Core/Value.h"
#include "SkinParser/ObjectLookup.h"

namespace Zephal::SkinEngine {

template <class I>
struct TMemberId
{
    static const char* Get() { return TObjectKind<I>::kInterfaceId; }
};
template <>
struct TMemberId<Core::IValueChangedEventProvider>
{
    static const char* Get() { return Runtime::TInterfaceIdentifier<Core::IValueChangedEventProvider>::Get(); }
};
template <>
struct TMemberId<Core::IRefreshTime>
{
    static const char* Get() { return Runtime::TInterfaceIdentifier<Core::IRefreshTime>::Get(); }
};

// The entry's object seen as I, or null when it does not offer I.
template <class I>
I* GetMemberAs(Runtime::IDynamicObject& entry)
{
    return static_cast<I*>(entry.GetMember(TMemberId<I>::Get()));
}

}  // namespace Zephal::SkinEngine
