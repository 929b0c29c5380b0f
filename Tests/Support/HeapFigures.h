#pragma once
// What the process's allocator holds, to tell what a piece of work gave back.

#include <cstdint>

namespace Zephal::TestSupport {

struct CHeapFigures
{
    std::int64_t inUse = 0;     // the bytes of the blocks allocated and not freed
    std::int64_t held = 0;      // what the allocator keeps from the system, freed blocks among it
    std::int64_t resident = 0;  // the process's resident memory
};

CHeapFigures ReadHeapFigures();
// The process's resident memory now.
std::int64_t ReadResidentBytes();

// True when malloc is the C library's own: then what it holds and the resident memory follow the
// program's frees. Under a sanitizer's allocator (which keeps freed blocks in quarantine and maps
// shadow memory) only the bytes in use do.
bool IsSystemAllocator();

}  // namespace Zephal::TestSupport
