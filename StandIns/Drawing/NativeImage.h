#pragma once

#include "Drawing/DrawingGeometry.h"

#include <cairo.h>

namespace Zephal::Drawing {

// An immutable image over pixel memory, reference-counted (plain count: one thread at a time). The
// image never copies the pixels it is made over; the release callback runs once, with the pixels,
// when the last reference goes.
class CNativeImage
{
public:
    using ReleasePixels = void (*)(void* argument, void* pixels);

    // Null for an empty size, an unknown layout, a stride below the row or no pixels.
    static CNativeImage* CreateOverPixels(int width, int height, int bytesPerRow, EPixelLayout layout, void* pixels,
                                          ReleasePixels release, void* argument);
    // An image owning a copy of the pixels.
    static CNativeImage* CreateCopy(int width, int height, int bytesPerRow, EPixelLayout layout, const void* pixels);

    // The part inside (x, y, width, height), clipped to the image; it shares the pixels and keeps
    // this image alive. Null when nothing of the image is left.
    CNativeImage* CreateSubImage(int x, int y, int width, int height);

    void Retain() { ++m_References; }
    void Release();

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetBitsPerPixel() const { return GetLayoutBitsPerPixel(m_Layout); }
    int GetBytesPerRow() const { return m_BytesPerRow; }
    EPixelLayout GetLayout() const { return m_Layout; }
    const unsigned char* GetPixels() const { return m_Pixels; }

    // A 32-bit Cairo surface showing the image: over the pixels for the 32-bit layout (one surface
    // kept for the image's life), otherwise a converted copy (opaque). The caller destroys its
    // reference.
    cairo_surface_t* CreateArgbSurface() const;
    // True when CreateArgbSurface shows these very pixels (no converted copy is made).
    bool IsShownInPlace() const;

private:
    CNativeImage() = default;
    ~CNativeImage();
    CNativeImage(const CNativeImage&) = delete;
    CNativeImage& operator=(const CNativeImage&) = delete;

    int m_References = 1;
    int m_Width = 0;
    int m_Height = 0;
    int m_BytesPerRow = 0;
    EPixelLayout m_Layout = EPixelLayout::Unknown;
    unsigned char* m_Pixels = nullptr;
    ReleasePixels m_ReleasePixels = nullptr;
    void* m_ReleaseArgument = nullptr;
    CNativeImage* m_Parent = nullptr;              // the image a sub-image shares its pixels with
    mutable cairo_surface_t* m_Surface = nullptr;  // over the pixels, made on first use
};

}  // namespace Zephal::Drawing
