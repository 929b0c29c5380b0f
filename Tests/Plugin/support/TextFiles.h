#pragma once

#include "Support/TestFiles.h"

#include <string>

namespace Zephal::Testing {

// The scratch folder followed by '/' and the relative path.
inline std::string PathIn(const TestSupport::CScratchFolder& folder, const std::string& relative)
{
    return folder.GetPath() + "/" + relative;
}

// Writes the text into the file, creating the missing folders on the way.
void WriteTextFile(const std::string& path, const std::string& text);
// The permission bits of a file or folder, -1 when it does not exist.
int PermissionBits(const std::string& path);

}  // namespace Zephal::Testing
