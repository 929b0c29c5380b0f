#pragma once

#include <string>

namespace Zephal::Testing {

// A new empty folder under the system's temporary folder, removed with everything in it when the
// object goes.
class CScratchFolder
{
public:
    CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;
    ~CScratchFolder();

    const std::string& Path() const { return m_Path; }
    // The folder followed by '/' and the relative path.
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }

private:
    std::string m_Path;
};

// Writes the text into the file, creating the missing folders on the way.
void WriteTextFile(const std::string& path, const std::string& text);
// The file's content, "" when it cannot be read.
std::string ReadTextFile(const std::string& path);
// The permission bits of a file or folder, -1 when it does not exist.
int PermissionBits(const std::string& path);

}  // namespace Zephal::Testing
