#pragma once

#include <string>

namespace Zephal::TestSupport {

// The whole content of a file, or "" when it cannot be read.
std::string ReadTestFile(const std::string& path);

#ifdef ZEPHAL_TEST_DATA_DIR
// A file of the calling test executable's data folder (Tests/<Folder>/data).
inline std::string TestDataPath(const char* name)
{
    return std::string(ZEPHAL_TEST_DATA_DIR) + "/" + name;
}
#endif

// A path for a scratch file in the test's temporary folder, unique within the process.
std::string ScratchPath(const char* name);

// A new empty folder under /tmp, removed with everything in it when the object goes.
class CScratchFolder
{
public:
    CScratchFolder();
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& GetPath() const { return m_Path; }
    // The full path of a name below the folder (nothing is made).
    std::string Path(const char* name) const { return m_Path + "/" + name; }
    // Writes a file below the folder (its folders made as needed) and returns its full path.
    std::string Write(const std::string& name, const std::string& content) const;
    void Remove(const std::string& name) const;

private:
    std::string m_Path;
};

}  // namespace Zephal::TestSupport
