#pragma once

#include "Core/2DPoint.h"
#include "Core/Color.h"

namespace Zephal::Graphics {

class IBitmap;
class IImage;
class ISharedBitmap;
class ISharedImage;

// The colour of a pixel; black outside the bitmap or without pixel access.
CColor GetBitmapPixel(const IBitmap& bitmap, const Core::C2DPoint& at);
// Draws the whole image into the bitmap at the point (nothing when the bitmap gives no surface).
void DrawImageIntoBitmap(const IImage& image, IBitmap& bitmap, const Core::C2DPoint& at);
// A new 8-bit grey bitmap of the image's size holding its alpha channel (the caller deletes it).
ISharedBitmap* ExtractAlphaBitmap(const IImage& image);
// A new 32-bit bitmap of the colour bitmap's size: its colours premultiplied by the mask's grey
// level (R + 2G + B) >> 2, which becomes the alpha.
ISharedBitmap* ApplyMaskBitmap(const IBitmap& colour, const IBitmap& mask);
// A new image with the colours of the image and the alpha taken from the grey level of the mask
// image (unscaled, from the top-left corner).
ISharedImage* CombineImageWithMask(const IImage& image, const IImage& mask);

}  // namespace Zephal::Graphics
