/*
 * Makes reference-counted images of three kinds: over caller pixels with a release callback, over
 * a new[] copy freed by DeletePixels, and sub-images pointing into a parent's pixels and holding a
 * reference on it in place of a callback. CreateArgbSurface is the way to Cairo: a 32-bit image
 * with Cairo's own stride gets one surface over its pixels, kept in m_Surface and refreshed on
 * each call, while any other image is converted row by row into a new opaque surface.
 */
#include "Drawing/NativeImage.h"

#include "Drawing/PixelConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Zephal::Drawing {

namespace {

// The release callback for CreateCopy's buffers; the argument is unused.
void DeletePixels(void*, void* pixels)
{
    delete[] static_cast<unsigned char*>(pixels);
}

}  // namespace

CNativeImage* CNativeImage::CreateOverPixels(int width, int height, int bytesPerRow, EPixelLayout layout, void* pixels,
                                             ReleasePixels release, void* argument)
{
    // The negative stride is refused before the cast, which would otherwise wrap it to a huge
    // size; Bgr24 at width 10 needs at least 30 bytes per row.
    if (width <= 0 || height <= 0 || pixels == nullptr || layout == EPixelLayout::Unknown || bytesPerRow < 0 ||
        std::size_t(bytesPerRow) < GetLayoutRowBytes(layout, width))
        return nullptr;
    CNativeImage* image = new CNativeImage();
    image->m_Width = width;
    image->m_Height = height;
    image->m_BytesPerRow = bytesPerRow;
    image->m_Layout = layout;
    image->m_Pixels = static_cast<unsigned char*>(pixels);
    image->m_ReleasePixels = release;
    image->m_ReleaseArgument = argument;
    return image;
}

CNativeImage* CNativeImage::CreateCopy(int width, int height, int bytesPerRow, EPixelLayout layout, const void* pixels)
{
    if (width <= 0 || height <= 0 || pixels == nullptr || bytesPerRow <= 0)
        return nullptr;
    // The copy spans whole rows, padding included.
    const std::size_t size = std::size_t(bytesPerRow) * std::size_t(height);
    unsigned char* copy = new unsigned char[size];
    std::memcpy(copy, pixels, size);
    CNativeImage* image = CreateOverPixels(width, height, bytesPerRow, layout, copy, DeletePixels, nullptr);
    // When CreateOverPixels refuses (unknown layout, short stride) no image owns the buffer, so it
    // is freed here.
    if (image == nullptr)
        delete[] copy;
    return image;
}

CNativeImage* CNativeImage::CreateSubImage(int x, int y, int width, int height)
{
    // Long arithmetic keeps x + width from overflowing int. Example: a 100x50 image and (-10, 40,
    // 30, 30) give left 0, top 40, right 20, bottom 50, a 20x10 part.
    const long left = std::max(0L, long(x));
    const long top = std::max(0L, long(y));
    const long right = std::min(long(m_Width), long(x) + long(width));
    const long bottom = std::min(long(m_Height), long(y) + long(height));
    if (right <= left || bottom <= top)
        return nullptr;
    // Bytes per pixel from the layout: Bgr24 with left 5 starts 15 bytes into the row.
    const std::size_t offset =
        std::size_t(top) * std::size_t(m_BytesPerRow) + std::size_t(left) * std::size_t(GetBitsPerPixel() / 8);
    CNativeImage* part = CreateOverPixels(int(right - left), int(bottom - top), m_BytesPerRow, m_Layout,
                                          m_Pixels + offset, nullptr, nullptr);
    // The parent's reference is dropped in the part's destructor, after which the parent may free
    // the shared pixels.
    Retain();
    part->m_Parent = this;
    return part;
}

void CNativeImage::Release()
{
    if (--m_References == 0)
        delete this;
}

CNativeImage::~CNativeImage()
{
    // The surface points into the pixels, so it goes before they are released.
    if (m_Surface != nullptr)
        cairo_surface_destroy(m_Surface);
    if (m_Parent != nullptr)
        m_Parent->Release();
    else if (m_ReleasePixels != nullptr)
        m_ReleasePixels(m_ReleaseArgument, m_Pixels);
}

bool CNativeImage::IsShownInPlace() const
{
    // Example: ARGB32 at width 10 needs a stride of 40; any other stride is converted instead.
    return m_Layout == EPixelLayout::Argb32 &&
           m_BytesPerRow == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, m_Width);
}

cairo_surface_t* CNativeImage::CreateArgbSurface() const
{
    if (IsShownInPlace()) {
        if (m_Surface == nullptr) {
            m_Surface =
                cairo_image_surface_create_for_data(m_Pixels, CAIRO_FORMAT_ARGB32, m_Width, m_Height, m_BytesPerRow);
        } else {
            // The pixels may be a bitmap's that changed since: whatever Cairo keeps of them goes.
            cairo_surface_flush(m_Surface);
            cairo_surface_mark_dirty(m_Surface);
        }
        return cairo_surface_reference(m_Surface);
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    // A surface in an error state is returned as it is, without conversion.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    // Cairo requires a flush before its data is written directly, and mark_dirty after.
    cairo_surface_flush(surface);
    unsigned char* target = cairo_image_surface_get_data(surface);
    const int targetStride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < m_Height; ++row)
        ConvertRowToArgb(m_Layout, m_Pixels + std::size_t(row) * std::size_t(m_BytesPerRow),
                         reinterpret_cast<std::uint32_t*>(target + std::size_t(row) * std::size_t(targetStride)),
                         m_Width);
    cairo_surface_mark_dirty(surface);
    return surface;
}

}  // namespace Zephal::Drawing
