#pragma once

namespace Zephal::Drawing {

// A point of the drawing stand-in, in the user space of a context.
class CDrawingPoint
{
public:
    double x = 0;
    double y = 0;
};

// A rectangle of the drawing stand-in: origin and extent, in the user space of a context.
class CDrawingRect
{
public:
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// How the pixels of a bitmap or an image are laid out in memory.
enum class EPixelLayout
{
    Unknown,
    Grey8,   // one grey byte per pixel
    Rgb555,  // one little-endian 16-bit word per pixel: bit 15 unused, then 5 bits each of R, G, B
    Bgr24,   // three bytes B, G, R per pixel, packed
    Argb32,  // one native 32-bit word per pixel: A << 24 | R << 16 | G << 8 | B, premultiplied
};

// Bits per pixel of a layout (0 for Unknown).
int GetLayoutBitsPerPixel(EPixelLayout layout);

}  // namespace Zephal::Drawing
