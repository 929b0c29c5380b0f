/*
 * Counts the calls to the global operator new made on each thread while at least one
 * CAllocationProbe lives on that thread. Every form of operator new below goes through Allocate or
 * AllocateAligned, which add to the thread's total only while the thread's probe count is above
 * zero. A probe records the total when it is made, and GetCount answers how far the total has
 * moved since then, so nested probes each see their own share. Every operator delete hands the
 * block to std::free.
 */
#include "orvane-host/AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace OrvaneHost {

namespace {

// Number of live probes on this thread; counting is on while it is above zero.
thread_local int t_Probes = 0;
// Running total for this thread. It only grows, so probes compare snapshots of it.
thread_local int64_t t_Allocations = 0;

void* Allocate(std::size_t size)
{
    // The attempt is counted before malloc runs, so an allocation that then fails still counts.
    if (t_Probes > 0)
        ++t_Allocations;
    // A request for zero bytes asks malloc for one, so operator new still gets a block of its own.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (t_Probes > 0)
        ++t_Allocations;
    const auto bytes = static_cast<std::size_t>(alignment);
    // aligned_alloc takes a size that is a multiple of the alignment: 10 bytes at alignment 16
    // round to (10 + 15) / 16 * 16 = 16.
    if (void* memory = std::aligned_alloc(bytes, ((size ? size : 1) + bytes - 1) / bytes * bytes))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

// The snapshot is taken before the probe count rises, so nothing made during construction counts.
CAllocationProbe::CAllocationProbe() : m_Start(t_Allocations)
{
    ++t_Probes;
}

CAllocationProbe::~CAllocationProbe()
{
    --t_Probes;
}

int64_t CAllocationProbe::GetCount() const
{
    // Includes allocations made while inner probes were alive, since they share the thread's
    // total.
    return t_Allocations - m_Start;
}

}  // namespace OrvaneHost

// The program's operator new and delete: malloc and free, counted while a probe is on.
void* operator new(std::size_t size)
{
    return OrvaneHost::Allocate(size);
}
void* operator new[](std::size_t size)
{
    return OrvaneHost::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return OrvaneHost::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return OrvaneHost::AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms reuse the throwing path and turn its bad_alloc into a null pointer.
    try {
        return OrvaneHost::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return OrvaneHost::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* memory) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept
{
    std::free(memory);
}
