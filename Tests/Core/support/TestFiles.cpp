/*
 * Builds the paths that tests read and write: data files under the folder ZEPHAL_TEST_DATA_DIR
 * names, and scratch files named by process id and an atomic counter. The counter keeps the names
 * apart across threads, and the process id keeps them apart across test processes.
 */
#include "support/TestFiles.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace Zephal::TestSupport {

std::string ReadTestFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string TestDataPath(const char* name)
{
    return std::string(ZEPHAL_TEST_DATA_DIR) + "/" + name;
}

std::string ScratchPath(const char* name)
{
    static std::atomic<int> counter{0};
    std::ostringstream path;
    path << testing::TempDir() << "zephal-" << getpid() << "-" << counter++ << "-" << name;
    return path.str();
}

}  // namespace Zephal::TestSupport
