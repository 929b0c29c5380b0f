#include "Desktop/Services/ProcessTemporaryFiles.h"

// Process-wide on purpose (one handler of ending signals per process); constant-initialised, and
// named as the core looks it up.
extern "C" {
constinit Zephal::CoreUtilities::CTemporaryFileTable zephal_process_temporary_files;
}

namespace Zephal::Desktop {

int MakeRegisteredTemporary(std::string& path, int& slot, int (*make)(char* path))
{
    return zephal_process_temporary_files.Make(path, slot, make);
}

bool RenameRegisteredTemporary(int slot, const char* path, const char* target)
{
    return zephal_process_temporary_files.Rename(slot, path, target);
}

bool RemoveRegisteredTemporary(int slot, const char* path)
{
    return zephal_process_temporary_files.Remove(slot, path);
}

void RemoveRegisteredTemporariesForTheEnd()
{
    zephal_process_temporary_files.RemoveAllForTheEnd();
}

}  // namespace Zephal::Desktop
