#pragma once

#include "Graphics/Bitmap.h"

#include <cstdint>
#include <string>

namespace Zephal::TestSupport {

// Writes a 32-bit bitmap as a PNG file named name in the tests' picture folder (<build>/Tests/png,
// created when missing); returns the path, empty when it could not be written.
std::string WritePng(const Graphics::IBitmap& bitmap, const char* name);
// The premultiplied 0xAARRGGBB word of a pixel of a 32-bit bitmap (row 0 at the top).
std::uint32_t PixelAt(const Graphics::IBitmap& bitmap, int x, int y);

}  // namespace Zephal::TestSupport
