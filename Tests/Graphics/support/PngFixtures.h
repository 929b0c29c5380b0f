#pragma once

#include <string>

namespace Zephal::GraphicsTest {

// Writes the small PNG files the image tests read, into folder; false when one cannot be
// written. The output is deterministic for a given libpng and zlib.
bool WritePngFixtures(const std::string& folder);

}  // namespace Zephal::GraphicsTest
