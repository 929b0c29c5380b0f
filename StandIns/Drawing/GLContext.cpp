/*
 * Wraps an OSMesa off-screen context that renders into a byte vector owned by the wrapper. Create
 * opens the GL library on first use and makes the context; SetDrawableSize sizes the vector and
 * MakeCurrent binds context and vector together, so the vector must be bound again after any
 * resize. After drawing, FlushBuffer finishes the GL work and GetPixel or CopyToSurface read the
 * vector, the latter flipping and premultiplying it into a Cairo surface.
 */
#include "Drawing/GLContext.h"

#include "Drawing/GLLibrary.h"

#include <algorithm>
#include <cstdint>

namespace Zephal::Drawing {
namespace {

constexpr int kBytesPerPixel = 4;

OSMesaContext NewContext(const COSMesaFunctions& osmesa, int depthBits)
{
    // Attribute pairs ended by a 0: RGBA bytes, the requested depth, no stencil, and the
    // compatibility profile for the fixed-function calls.
    const int attributes[] = {OSMESA_FORMAT,  OSMESA_RGBA,           OSMESA_DEPTH_BITS,
                              depthBits,      OSMESA_STENCIL_BITS,   0,
                              OSMESA_PROFILE, OSMESA_COMPAT_PROFILE, 0};
    return osmesa.CreateContextAttribs(attributes, nullptr);
}

// The library's calls; only for a context that exists, which opened the library.
const COSMesaFunctions& OSMesa()
{
    return OpenedGLLibrary()->m_OSMesa;
}

}  // namespace

CGLContext* CGLContext::Create(const CGLPixelFormat& format)
{
    if (format.sampleBuffers > 0 || format.samples > 0 || format.depthBits < 0)
        return nullptr;
    // The library is opened by the first context asked for, not before.
    const CGLLibrary* library = OpenGLLibrary();
    if (library == nullptr)
        return nullptr;
    // The library's depth buffers have at most 24 bits: a deeper request gets the deepest one.
    OSMesaContext context = NewContext(library->m_OSMesa, format.depthBits);
    // Example: a request for 32 bits that fails is retried with 24; a failure at 24 or less is
    // final.
    if (context == nullptr && format.depthBits > 24)
        context = NewContext(library->m_OSMesa, 24);
    if (context == nullptr)
        return nullptr;
    // Depth 0 makes the first MakeCurrent ask GL for the depth the context really got.
    return new CGLContext(context, 0);
}

CGLContext::CGLContext(void* context, int depthBits)
    : m_Context(context), m_DepthBits(depthBits), m_Pixels(std::size_t(kBytesPerPixel), 0)
{
}

CGLContext::~CGLContext()
{
    // Released from this thread first, so it is not left current on a context about to be
    // destroyed.
    if (IsCurrent())
        ClearCurrent();
    OSMesa().DestroyContext(static_cast<OSMesaContext>(m_Context));
}

void CGLContext::SetDrawableSize(int width, int height)
{
    // As large as a window's surface can be.
    const int maxSide = 8192;
    m_Width = std::clamp(width, 1, maxSide);
    m_Height = std::clamp(height, 1, maxSide);
    // Read before the vector is reassigned: the new memory may lie elsewhere, so a current context
    // is bound again to it.
    const bool current = IsCurrent();
    m_Pixels.assign(std::size_t(m_Width) * std::size_t(m_Height) * kBytesPerPixel, 0);
    if (current)
        MakeCurrent();
}

bool CGLContext::MakeCurrent()
{
    if (!OSMesa().MakeCurrent(static_cast<OSMesaContext>(m_Context), m_Pixels.data(), GL_UNSIGNED_BYTE, m_Width,
                              m_Height))
        return false;
    if (m_DepthBits == 0)
        GL().GetIntegerv(GL_DEPTH_BITS, &m_DepthBits);
    return true;
}

bool CGLContext::IsCurrent() const
{
    return OSMesa().GetCurrentContext() == static_cast<OSMesaContext>(m_Context);
}

void CGLContext::ClearCurrent()
{
    // Before the library is open no context exists, so none is current.
    if (const CGLLibrary* library = OpenedGLLibrary())
        library->m_OSMesa.MakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
}

bool CGLContext::IsAnyContextCurrent()
{
    const CGLLibrary* library = OpenedGLLibrary();
    return library != nullptr && library->m_OSMesa.GetCurrentContext() != nullptr;
}

void CGLContext::FlushBuffer()
{
    if (IsCurrent())
        GL().Finish();
}

const unsigned char* CGLContext::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_Width || y >= m_Height)
        return nullptr;
    // Rows are tightly packed, four bytes a pixel: on a 4-wide drawable, (1, 2) starts at (2 × 4 +
    // 1) × 4 = 36.
    return m_Pixels.data() + (std::size_t(y) * std::size_t(m_Width) + std::size_t(x)) * kBytesPerPixel;
}

void CGLContext::CopyToSurface(cairo_surface_t* surface, int x, int y) const
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_Width, m_Height);
    if (cairo_surface_status(frame) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(frame);
        return;
    }
    unsigned char* data = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    for (int row = 0; row < m_Height; ++row) {
        auto* target = reinterpret_cast<std::uint32_t*>(data + std::size_t(row) * std::size_t(stride));
        for (int column = 0; column < m_Width; ++column) {
            // Surface row 0 takes GL's top row, height − 1, turning the image upright.
            const unsigned char* p = GetPixel(column, m_Height - 1 - row);
            const unsigned a = p[3];
            // Rounds to nearest: colour 200 at alpha 128 gives (25600 + 127) / 255 = 100.
            auto premultiplied = [a](unsigned c) { return (c * a + 127) / 255; };
            // Bytes are read R, G, B and packed into Cairo's native ARGB32 word.
            target[column] = a << 24 | premultiplied(p[0]) << 16 | premultiplied(p[1]) << 8 | premultiplied(p[2]);
        }
    }
    cairo_surface_mark_dirty(frame);
    // Cairo places the frame, so surfaces with an offset or of any kind take it alike.
    cairo_t* cairo = cairo_create(surface);
    // SOURCE replaces the surface's pixels, alpha included, instead of blending over them; the
    // rectangle limits that to the frame's area.
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cairo, frame, x, y);
    cairo_rectangle(cairo, x, y, m_Width, m_Height);
    cairo_fill(cairo);
    cairo_destroy(cairo);
    cairo_surface_destroy(frame);
}

}  // namespace Zephal::Drawing
