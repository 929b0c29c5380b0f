#pragma once

#include <cstdint>

namespace Zephal::TestSupport {

// The number of calls to the global operator new (every form) in this test executable so far.
// The executable replaces operator new and delete with counting versions over malloc and free.
int64_t GetAllocationCount();

// The bytes held by the global operator new's blocks now, and the most they have held since the
// last ResetPeakAllocatedBytes (blocks as the allocator sized them).
int64_t GetAllocatedBytes();
int64_t GetPeakAllocatedBytes();
void ResetPeakAllocatedBytes();

// While it lives, the allocations of the thread that made it fail with std::bad_alloc once
// `succeeding` more have been made (a nothrow allocation answers null instead). Other threads'
// allocations are not touched. Not nested.
class CFailingAllocations
{
public:
    explicit CFailingAllocations(int64_t succeeding);
    CFailingAllocations(const CFailingAllocations&) = delete;
    CFailingAllocations& operator=(const CFailingAllocations&) = delete;
    ~CFailingAllocations();

    // The allocations refused so far.
    int64_t GetFailureCount() const;
};

}  // namespace Zephal::TestSupport
