#pragma once

namespace Zephal::Drawing {

class CNativeImage;

// Largest image the stand-in decodes, per side and in bytes.
constexpr int kMaxImageSide = 16384;
constexpr unsigned long kMaxImageBytes = 256ul << 20;

// The platform's reader of image files, whatever their name: PNG, JPEG, GIF (its first picture),
// TIFF (its first page) and BMP files, known by their first bytes, give an image owning its pixels,
// packed 24-bit B, G, R when the picture has no transparency, premultiplied 32-bit otherwise. Null
// for anything else, a damaged file or an image larger than the limits above, which are checked
// before any pixel is decoded.
CNativeImage* ReadImageFile(const char* path);

}  // namespace Zephal::Drawing
