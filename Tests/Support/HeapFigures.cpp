/*
 * Reports memory figures of the running process. Resident bytes come from /proc, and the heap
 * bytes in use and held come from the sanitizer allocator when the build has one, or from glibc's
 * mallinfo2 otherwise. IsSystemAllocator tells the tests which source they got.
 */
#include "Support/HeapFigures.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports a sanitizer through __has_feature.
#define ZEPHAL_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC reports a sanitizer through these predefined macros instead.
#define ZEPHAL_SANITIZER_ALLOCATOR 1
#endif

#ifdef ZEPHAL_SANITIZER_ALLOCATOR
// The sanitizers' allocator statistics (GCC ships no header of them).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" std::size_t __sanitizer_get_heap_size();
#endif

namespace Zephal::TestSupport {

std::int64_t ReadResidentBytes()
{
    long pages = 0, resident = 0;
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return 0;
    const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    // The second field of statm is resident pages, so 1000 pages at 4096 bytes give 4,096,000. The
    // result is 0 when either field cannot be read.
    return read == 2 ? std::int64_t(resident) * sysconf(_SC_PAGESIZE) : 0;
}

CHeapFigures ReadHeapFigures()
{
    CHeapFigures figures;
#ifdef ZEPHAL_SANITIZER_ALLOCATOR
    figures.inUse = std::int64_t(__sanitizer_get_current_allocated_bytes());
    figures.held = std::int64_t(__sanitizer_get_heap_size());
#else
    const struct mallinfo2 info = mallinfo2();
    // Small blocks come from the arenas, large ones are mapped each on its own.
    figures.inUse = std::int64_t(info.uordblks + info.hblkhd);
    figures.held = std::int64_t(info.arena + info.hblkhd);
#endif
    figures.resident = ReadResidentBytes();
    return figures;
}

bool IsSystemAllocator()
{
#ifdef ZEPHAL_SANITIZER_ALLOCATOR
    // The figures come from the sanitizer's allocator.
    return false;
#else
    return true;
#endif
}

}  // namespace Zephal::TestSupport
