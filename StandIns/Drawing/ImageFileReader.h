#pragma once

namespace Zephal::Drawing {

class CNativeImage;

// Largest image the stand-in decodes, per side and in bytes.
constexpr int kMaxImageSide = 16384;
constexpr unsigned long kMaxImageBytes = 256ul << 20;

// The platform's reader of image files, whatever their name: the formats it knows by their
// signature (PNG here) give an image owning its pixels, packed 24-bit B, G, R when the file has no
// transparency, premultiplied 32-bit otherwise. Null for anything else, a damaged file or an image
// larger than the limits above.
CNativeImage* ReadImageFile(const char* path);

}  // namespace Zephal::Drawing
