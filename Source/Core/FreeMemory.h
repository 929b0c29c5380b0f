#pragma once

namespace Zephal::Core {

// Gives the system back the memory the allocator keeps of freed blocks (the C library's allocator
// keeps what it freed for later blocks, so that a process that once held much stays large), as
// after work that freed much at once. It walks the allocator's arenas: not for the audio path, nor
// for every small free. Nothing where the allocator offers no such call. Any thread.
void ReturnFreeMemory();

}  // namespace Zephal::Core
