#pragma once

#include "AAXHost/HostInterfaces.h"

namespace ZephalExt::AAXPlugin {

// No exception crosses a call from the host. An operation the host calls that may allocate, or that
// reaches code which may throw, either runs its step through Guarded or is a function-try-block
// whose handler answers GuardFailure(); any exception, memory exhaustion included, reaches the host
// as its error code 0x8000FFFF. Operations that neither allocate nor throw are noexcept instead.
inline int32_t GuardFailure() noexcept
{
    return AAXHost::Result::kUnexpected;
}

template <class Step>
int32_t Guarded(Step&& step) noexcept
{
    try {
        return step();
    } catch (...) {
        return GuardFailure();
    }
}

}  // namespace ZephalExt::AAXPlugin
