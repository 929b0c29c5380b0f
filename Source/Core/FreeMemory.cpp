#include "Core/FreeMemory.h"

// Any header of the C library says which it is.
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Zephal::Core {

void ReturnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace Zephal::Core
