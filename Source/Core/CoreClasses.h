#pragma once

#include "Core/ObjectFactory.h"

namespace Zephal::Core {
class IRefreshTime;
class IValueChangedEventProvider;
}  // namespace Zephal::Core

namespace Zephal::Runtime {

// Registers the core's own serialisable classes with the object registry: the data buffer, as
// itself only. Safe to call any number of times and from start-up code of any module; true when
// every core class can be created by its identifier afterwards.
bool RegisterCoreClasses();

}  // namespace Zephal::Runtime

// Identifiers of the core interfaces under which published objects are found in dynamic objects.
template <>
struct Zephal::Runtime::TInterfaceIdentifier<Zephal::Core::IRefreshTime>
{
    static const char* Get() { return "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"; }
};

template <>
struct Zephal::Runtime::TInterfaceIdentifier<Zephal::Core::IValueChangedEventProvider>
{
    static const char* Get() { return "{DC3A7CEB-F679-4717-9E05-43AA308C0208}"; }
};
