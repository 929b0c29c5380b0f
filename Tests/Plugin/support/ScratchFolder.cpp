/*
 * Makes a uniquely named folder under the system's temporary folder with mkdtemp and deletes it
 * recursively when the object is destroyed. It also provides free helpers that tests use to lay
 * out and inspect files there.
 */
#include "support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>

namespace Zephal::Testing {

CScratchFolder::CScratchFolder()
{
    // mkdtemp replaces the trailing six X characters with a unique name.
    std::string pattern = (std::filesystem::temp_directory_path() / "zephal-plugin-XXXXXX").string();
    // mkdtemp rewrites its argument in place, so it needs a writable, null-terminated copy rather
    // than the string's own buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder");
    m_Path = buffer.data();
}

CScratchFolder::~CScratchFolder()
{
    // The error-code overload keeps the destructor from throwing if the folder is already gone.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

void WriteTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // trunc replaces any earlier content, and binary mode writes the text byte for byte.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int PermissionBits(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return -1;
    // Masking with 07777 drops the file-type bits; a folder made by mkdtemp gives 0700, read as
    // 448.
    return static_cast<int>(status.st_mode & 07777);
}

}  // namespace Zephal::Testing
