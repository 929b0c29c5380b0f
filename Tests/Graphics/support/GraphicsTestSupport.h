#pragma once

#include "Core/Color.h"
#include "Graphics/Bitmap.h"

#include <cstdint>
#include <string>

namespace Zephal::GraphicsTest {

// A file of the graphics test data folder.
std::string DataPath(const char* name);

// The number of open file descriptors of the process.
int CountOpenFiles();

// The 32-bit word of pixel (x, y) of a 32-bit bitmap.
std::uint32_t PixelWord(const Graphics::IBitmap& bitmap, int x, int y);
Graphics::CColor PixelColour(const Graphics::IBitmap& bitmap, int x, int y);

}  // namespace Zephal::GraphicsTest
