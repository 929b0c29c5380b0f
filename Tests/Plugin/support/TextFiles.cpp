/*
 * Writes text files, creating their parent folders, and reads a path's permission bits through
 * stat.
 */
#include "support/TextFiles.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace Zephal::Testing {

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

int PermissionBits(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return -1;
    // 07777 drops the file-type bits, so a 0644 file gives 420.
    return static_cast<int>(status.st_mode & 07777);
}

}  // namespace Zephal::Testing
