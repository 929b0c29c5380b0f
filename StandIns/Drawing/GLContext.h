#pragma once

#include <cairo.h>

#include <vector>

namespace Zephal::Drawing {

// What a caller asks of an OpenGL context's buffers. Off-screen contexts are never accelerated
// and keep one buffer, so those two wishes are accepted and ignored; a context has no
// multisample buffers, so a request with sample buffers is refused and the caller falls back.
struct CGLPixelFormat
{
    bool accelerated = false;
    bool doubleBuffer = false;
    bool noRecovery = false;
    int depthBits = 0;
    int sampleBuffers = 0;
    int samples = 0;
};

// An off-screen OpenGL context drawing into RGBA memory of its own, with the fixed-function
// pipeline (compatibility profile). At most one context is current on a thread; the context made
// current last is. Main thread; one context per view.
class CGLContext
{
public:
    // Null when the format cannot be offered (sample buffers) or the library makes no context. The
    // depth buffer has the bits asked for where the library has them, else the most it has (24 for
    // 32). The drawable starts at 1 x 1.
    static CGLContext* Create(const CGLPixelFormat& format);
    ~CGLContext();
    CGLContext(const CGLContext&) = delete;
    CGLContext& operator=(const CGLContext&) = delete;

    // Gives the drawable the size, each side kept within 1 to 8192 (a window surface's largest);
    // the pixels are undefined afterwards.
    // A current context stays current over the new memory.
    void SetDrawableSize(int width, int height);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // False when the library refuses.
    bool MakeCurrent();
    bool IsCurrent() const;
    // Leaves no context current on this thread.
    static void ClearCurrent();
    static bool IsAnyContextCurrent();

    // Finishes the drawing (the swap of an off-screen buffer).
    void FlushBuffer();
    int GetDepthBits() const { return m_DepthBits; }
    // Pixel (x, y), y counted from the bottom row as OpenGL does: R, G, B, A bytes.
    const unsigned char* GetPixel(int x, int y) const;
    // Copies the drawing into a 32-bit Cairo image surface at (x, y) from its top-left corner,
    // flipping it upright and premultiplying the colours; cut to the surface.
    void CopyToSurface(cairo_surface_t* surface, int x, int y) const;

private:
    CGLContext(void* context, int depthBits);

    void* m_Context;
    int m_DepthBits;
    int m_Width = 1;
    int m_Height = 1;
    std::vector<unsigned char> m_Pixels;
};

}  // namespace Zephal::Drawing
