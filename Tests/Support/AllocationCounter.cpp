// Replaces the global allocation functions with versions that count the calls and forward to malloc,
// and that fail on request.
// User definitions take precedence over the sanitizer runtime's, which still sees every malloc: so
// with GCC, whose runtimes are shared libraries. Clang links its runtimes into the executable, with
// allocation functions of their own that cannot be replaced: there the sanitizer's allocation hooks
// count instead, every allocation of the process (malloc's too), and none can be made to fail.
#include "Support/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <malloc.h>

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEPHAL_COUNTS_THROUGH_SANITIZER_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace {

std::atomic<int64_t> s_Allocations{0};
std::atomic<int64_t> s_Bytes{0};
std::atomic<int64_t> s_PeakBytes{0};

void AddBytes(int64_t size)
{
    const int64_t now = s_Bytes.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t peak = s_PeakBytes.load(std::memory_order_relaxed);
    while (now > peak && !s_PeakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

#ifdef ZEPHAL_COUNTS_THROUGH_SANITIZER_HOOKS

void OnAllocation(const volatile void* p, std::size_t)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    AddBytes(static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p))));
}

void OnRelease(const volatile void* p)
{
    if (p != nullptr)
        s_Bytes.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(p))),
                          std::memory_order_relaxed);
}

// Installed before any constructor runs (after the runtime, which comes first), so that no block is
// released uncounted.
void InstallHooks()
{
    __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease);
}
[[gnu::used, gnu::section(".preinit_array")]] void (*const s_InstallHooks)() = InstallHooks;

#else

// Allocations this thread may still make before they fail; negative: no failure armed.
thread_local int64_t t_SucceedingAllocations = -1;
thread_local int64_t t_FailedAllocations = 0;

void* Counted(void* p)
{
    AddBytes(static_cast<int64_t>(malloc_usable_size(p)));
    return p;
}

void Release(void* p)
{
    if (p == nullptr)
        return;
    s_Bytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

void FailWhenArmed()
{
    if (t_SucceedingAllocations < 0)
        return;
    if (t_SucceedingAllocations == 0) {
        ++t_FailedAllocations;
        throw std::bad_alloc();
    }
    --t_SucceedingAllocations;
}

void* Allocate(std::size_t size)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    FailWhenArmed();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return Counted(p);
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    FailWhenArmed();
    const std::size_t a = static_cast<std::size_t>(alignment);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return Counted(p);
    throw std::bad_alloc();
}

#endif

}  // namespace

namespace Zephal::TestSupport {

int64_t GetAllocationCount()
{
    return s_Allocations.load(std::memory_order_relaxed);
}

int64_t GetAllocatedBytes()
{
    return s_Bytes.load(std::memory_order_relaxed);
}

int64_t GetPeakAllocatedBytes()
{
    return s_PeakBytes.load(std::memory_order_relaxed);
}

void ResetPeakAllocatedBytes()
{
    s_PeakBytes.store(s_Bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

#ifdef ZEPHAL_COUNTS_THROUGH_SANITIZER_HOOKS

CFailingAllocations::CFailingAllocations(int64_t)
{
    std::fprintf(stderr, "CFailingAllocations: allocations cannot be made to fail under clang's sanitizers\n");
    std::abort();
}

CFailingAllocations::~CFailingAllocations() = default;

int64_t CFailingAllocations::GetFailureCount() const
{
    return 0;
}

}  // namespace Zephal::TestSupport

#else

CFailingAllocations::CFailingAllocations(int64_t succeeding)
{
    t_FailedAllocations = 0;
    t_SucceedingAllocations = succeeding < 0 ? 0 : succeeding;
}

CFailingAllocations::~CFailingAllocations()
{
    t_SucceedingAllocations = -1;
}

int64_t CFailingAllocations::GetFailureCount() const
{
    return t_FailedAllocations;
}

}  // namespace Zephal::TestSupport

void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    Release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Release(p);
}

#endif
