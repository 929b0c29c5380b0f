#pragma once

#include <cstdint>
#include <cstdio>

namespace Zephal::Drawing {

class CNativeImage;

// Largest image the stand-in decodes, per side and in bytes.
constexpr int kMaxImageSide = 16384;
constexpr unsigned long kMaxImageBytes = 256ul << 20;
// Largest image file read: larger ones, and anything but a regular file (a FIFO, a device, a
// folder), are refused unread.
constexpr std::int64_t kMaxImageFileBytes = 64ll << 20;
// A picture may declare at most this many pixels per byte of its file. Every format read here
// packs far fewer into a byte at its best compression (deflate, LZW, JPEG), so a header promising
// more than its data can hold is refused before any pixel memory is made.
constexpr std::uint64_t kMaxPixelsPerFileByte = 16384;

// Opens an image file for reading when it is a regular file of at most kMaxImageFileBytes, never
// blocking on the open (a FIFO is refused, not waited for); null otherwise. size gets its length.
std::FILE* OpenImageFile(const char* path, std::int64_t& size);

// The platform's reader of image files, whatever their name: PNG, JPEG, GIF (its first picture),
// TIFF (its first page) and BMP files, known by their first bytes, give an image owning its pixels,
// premultiplied 32-bit, decoded once into that memory (an opaque picture's alpha is 255). hasAlpha,
// when given, tells whether the picture has transparency. Null for anything else, a damaged file, a
// file OpenImageFile refuses or an image beyond the limits above, which are checked before any pixel
// is decoded.
CNativeImage* ReadImageFile(const char* path, bool* hasAlpha = nullptr);

// The size the file's header declares, read as ReadImageFile reads it but without decoding a pixel
// or making pixel memory, so that a caller can refuse a picture it has no room for before it is
// decoded. False (0 x 0) for whatever ReadImageFile would refuse from its header.
bool ReadImageFileSize(const char* path, int& width, int& height);

}  // namespace Zephal::Drawing
