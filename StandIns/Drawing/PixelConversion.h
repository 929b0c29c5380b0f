#pragma once

#include "Drawing/DrawingGeometry.h"

#include <cstddef>
#include <cstdint>

namespace Zephal::Drawing {

// Row-by-row conversions between the layouts the stand-in keeps and the premultiplied 32-bit
// layout Cairo draws in. Grey and x555 round-trip exactly through 32 bits; from 32 bits, grey is
// (R + 2G + B) >> 2 and x555 keeps the top five bits of each channel. Both ignore alpha: the
// pixels they convert back were drawn over an opaque copy.
void ConvertRowToArgb(EPixelLayout layout, const unsigned char* source, std::uint32_t* target, int width);
void ConvertRowFromArgb(EPixelLayout layout, const std::uint32_t* source, unsigned char* target, int width);

// The bytes of one row of the layout, without padding.
std::size_t GetLayoutRowBytes(EPixelLayout layout, int width);

}  // namespace Zephal::Drawing
