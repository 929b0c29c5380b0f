/*
 * File helpers for tests: whole-file reads, scratch paths unique within the process under the test
 * framework's temporary folder, and a scratch folder made by mkdtemp that its destructor removes
 * with everything in it.
 */
#include "Support/TestFiles.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

namespace Zephal::TestSupport {

std::string ReadTestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string ScratchPath(const char* name)
{
    // Atomic so calls from several threads never share a number; together with the process number
    // it keeps paths apart across runs at once too.
    static std::atomic<int> counter{0};
    std::ostringstream path;
    path << testing::TempDir() << "zephal-" << getpid() << "-" << counter++ << "-" << name;
    return path.str();
}

CScratchFolder::CScratchFolder()
{
    // mkdtemp replaces the XXXXXX in the array in place; when it fails m_Path stays empty.
    char pattern[] = "/tmp/zephal-scratch-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        m_Path = pattern;
}

CScratchFolder::~CScratchFolder()
{
    if (m_Path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string CScratchFolder::Write(const std::string& name, const std::string& content) const
{
    const std::filesystem::path path = std::filesystem::path(m_Path) / name;
    // Makes the folders of a nested name such as "a/b.txt"; this overload throws when they cannot
    // be made.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// A missing file is ignored.
void CScratchFolder::Remove(const std::string& name) const
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(m_Path) / name, ignored);
}

}  // namespace Zephal::TestSupport
