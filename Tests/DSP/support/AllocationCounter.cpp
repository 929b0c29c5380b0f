// Replaces the global allocation functions with versions that count the calls and forward to malloc.
// User definitions take precedence over the sanitizer runtime's, which still sees every malloc.
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Incremented by every replaced allocation operator and never decremented by any delete, so a test
// compares two readings taken around the code under test. Relaxed ordering is enough because only
// the total is read.
std::atomic<int64_t> s_Allocations{0};

void* Allocate(std::size_t size)
{
    // The count rises before malloc runs, so a failed allocation is still counted.
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    // A zero-size request asks for 1 byte because operator new must return a unique non-null
    // pointer, and malloc(0) may return null, which would throw here.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    s_Allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(alignment);
    // aligned_alloc needs a size that is a whole multiple of the alignment, so the size is rounded
    // up; for example, size 100 with alignment 64 gives (100 + 63) / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

}  // namespace

namespace Zephal::Testing {

int64_t GetAllocationCount()
{
    return s_Allocations.load(std::memory_order_relaxed);
}

}  // namespace Zephal::Testing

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
    // The nothrow forms turn the bad_alloc thrown by Allocate into nullptr, as their noexcept
    // signature requires.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    // Forwards to the scalar nothrow form, so the call is counted once.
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
    // Memory from both malloc and aligned_alloc is released with free, so every delete form calls
    // free and ignores its size and alignment arguments.
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
