#pragma once

#include "Core/TemporaryFileTable.h"

#include <string>

namespace Zephal::Desktop {

// The process's one table of temporary files (see CoreUtilities::CTemporaryFileTable). It is kept in
// this library, which a host and every module it loads share, and offered under
// CoreUtilities::kProcessTemporaryFilesName, where each module's copy of the core finds it: a host's
// handler of the ending signals removes the files its modules are saving as well as its own. Any
// thread; the functions forward to the table's own.

inline constexpr const auto& kEndingSignals = CoreUtilities::kEndingSignals;

int MakeRegisteredTemporary(std::string& path, int& slot, int (*make)(char* path));
bool RenameRegisteredTemporary(int slot, const char* path, const char* target);
bool RemoveRegisteredTemporary(int slot, const char* path);
// For the handler of an ending signal; async-signal-safe.
void RemoveRegisteredTemporariesForTheEnd();

}  // namespace Zephal::Desktop
