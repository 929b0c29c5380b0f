#pragma once

#include "Graphics/Bitmap.h"

namespace Zephal::Graphics {

// Called with the argument and the pixels when the platform drops an image made over them.
using ImageDataRelease = void (*)(void* argument, void* pixels);

// Image files are untrusted: every reader refuses damaged files, images beyond kMaxBitmapBytes,
// files that are not regular files of at most Drawing::kMaxImageFileBytes (opened without
// blocking, so a FIFO is refused, not waited for) and headers promising more than
// Drawing::kMaxPixelsPerFileByte pixels per byte of the file, returning null (and hasAlpha false).

// A platform image of the file (the caller owns it): ".png" in any case goes to ReadPNGImage,
// every other name to LoadPlatformImageFile. Null for a null or empty path.
CNativeImage* LoadImageFile(const char* path, bool* hasAlpha);
// The size the file's header declares, read without decoding any pixel; false (and an empty size)
// for a file the readers would refuse from its header.
bool ReadImageFileSize(const char* path, Core::C2DSize& size);
// A 32-bit flipped bitmap context of the decoded, premultiplied pixels, or null.
CNativeContext* ReadPNGImage(const char* path, bool* hasAlpha);
// The platform reader: every image comes back 32-bit, decoded once into its pixels; hasAlpha tells
// whether the picture has transparency.
CNativeImage* LoadPlatformImageFile(const char* path, bool* hasAlpha);

// A platform image over the context's pixels without copying them. With adopt, the image takes
// over the context reference and (without a callback) frees the pixels when dropped.
CNativeImage* CreateImageFromContext(CNativeContext* context, bool adopt, ImageDataRelease release, void* argument);
// A platform image over the holder's pixels that keeps the holder (and so the pixels) alive.
CNativeImage* CreateImageFromSharedContext(CSharedContext* holder);

// The release callbacks: free the pixel buffer; give back an image's holder reference.
void FreeImageData(void* argument, void* pixels);
void ReleaseSharedContextData(void* holder, void* pixels);

}  // namespace Zephal::Graphics
