#pragma once

#include "Core/Value.h"
#include "Math/BinaryFunction.h"
#include "Math/Function.h"

namespace Zephal::Core {

// A function value holds its own clone. Setting it always replaces the clone with a clone of the
// new function and always notifies: functions are not compared. A value made without a function
// holds a clone of the identity.
template <>
struct TValuePolicy<const Math::IFunction&>
{
    using Storage = Math::IFunction*;

    static Storage Initial() { return Math::GetIdentityFunction()->Clone(); }
    static Storage Copy(const Math::IFunction& value) { return value.Clone(); }
    static const Math::IFunction& View(const Storage& held) { return *held; }
    static void Release(Storage& held)
    {
        delete held;
        held = nullptr;
    }
    static bool Differs(const Storage&, const Math::IFunction&) { return true; }
};

// The same for binary functions; a value made without one holds a clone of the average.
template <>
struct TValuePolicy<const Math::IBinaryFunction&>
{
    using Storage = Math::IBinaryFunction*;

    static Storage Initial() { return Math::GetAverageFunction()->Clone(); }
    static Storage Copy(const Math::IBinaryFunction& value) { return value.Clone(); }
    static const Math::IBinaryFunction& View(const Storage& held) { return *held; }
    static void Release(Storage& held)
    {
        delete held;
        held = nullptr;
    }
    static bool Differs(const Storage&, const Math::IBinaryFunction&) { return true; }
};

}  // namespace Zephal::Core
