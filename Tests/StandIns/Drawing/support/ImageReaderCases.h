#pragma once

#include "Support/ImageFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace Zephal::DrawingTest {

// A picture written in one format, to be read back as its PNG twin reads, within the format's loss
// (the largest difference of a channel, 0 for exact).
struct CTwinCase
{
    std::string name;
    TestSupport::CTestPicture picture;
    std::function<bool(const std::string& path, const TestSupport::CTestPicture& picture)> write;
    int tolerance = 0;
};
std::vector<CTwinCase> MakeTwinCases();

// A damaged or hostile file of one format, made from a valid one: truncated, with wrong header sizes
// or with a size beyond the reader's limits. Empty bytes when the valid file could not be made.
struct CHostileCase
{
    std::string name;
    std::string bytes;
};
std::vector<CHostileCase> MakeHostileCases(const std::string& scratchFolder);

// Writes every twin and hostile case into folder, one file each, named after the case; false when
// one cannot be written.
bool WriteImageReaderCorpus(const std::string& folder);

}  // namespace Zephal::DrawingTest
