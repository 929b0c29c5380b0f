#pragma once

#include <cstdint>

namespace Zephal::TestSupport {

// The number of calls to the global operator new (every form) in this test executable so far.
// The executable replaces operator new and delete with counting versions over malloc and free.
int64_t GetAllocationCount();

}  // namespace Zephal::TestSupport
