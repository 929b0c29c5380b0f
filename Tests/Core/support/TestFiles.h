#pragma once

#include <string>

namespace Zephal::TestSupport {

// The whole content of a file, or "" when it cannot be read.
std::string ReadTestFile(const std::string& path);

// A file of the test data folder.
std::string TestDataPath(const char* name);

// A path for a scratch file in the test's temporary folder, unique within the process.
std::string ScratchPath(const char* name);

}  // namespace Zephal::TestSupport
