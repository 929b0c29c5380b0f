#pragma once

#include "Graphics/Bitmap.h"
#include "Graphics/DrawSurface.h"
#include "Graphics/PixelIterators.h"

#include <cstddef>

namespace Zephal::Graphics {

// A surface over a bitmap context, with a bitmap view of it that never releases the context.
class CBitmapSurface : public CDrawSurface
{
public:
    // The view shows bitmapContext; the surface adopts one reference to context (the factory
    // passes the same context twice).
    CBitmapSurface(CNativeContext* bitmapContext, CNativeContext* context);
    ~CBitmapSurface() override;

    // The current origin in bitmap pixels (bitmap contexts are flipped).
    Core::C2DPoint GetTranslation() const override;
    IBitmap* GetBitmap() override { return &m_View; }
    const IBitmap* GetBitmap() const override { return &m_View; }

private:
    CBitmapAdapter m_View;
};

// The software rasteriser over the pixels of one format: lines and points are written straight
// into the memory; everything else is drawn by the platform into the same pixels.
template <class TIterator>
class TDIBSurface : public CBitmapSurface
{
public:
    explicit TDIBSurface(CNativeContext* context);

    void SetColor(const CColor& colour) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawPolylineF(const C2DFloatPoint* points, int count) override;
    void DrawPointF(const C2DFloatPoint& point) override;
    void DrawPointsF(const C2DFloatPoint* points, int count) override;
    void RestoreState() override;
    CNativeContext* DetachContext() override;

private:
    using Packed = typename TIterator::Packed;

    // Refreshes the offset and the clip bounds; false when nothing can be drawn.
    bool Prepare();
    unsigned char* Row(int y) const { return m_Pixels + std::size_t(y) * m_Stride; }
    void Write(int x, int y) { TIterator::Write(Row(y), x, m_Packed); }
    // Blends with a weight; pixels outside the bitmap are never touched.
    void Blend(int x, int y, int weight)
    {
        if (x >= 0 && y >= 0 && x < m_Width && y < m_Height)
            TIterator::Blend(Row(y), x, m_Packed, weight);
    }
    // Blends the pixel at (u, t) of a line along u (x-major) or t (y-major).
    void LineInDevice(int x0, int y0, int x1, int y1);
    // What an anti-aliased line reads of the surface, copied once per polyline: a pixel written
    // through a pointer of the pixels' type could otherwise alias the members, which had every
    // pixel reload them.
    struct CLineTarget
    {
        unsigned char* pixels;
        std::ptrdiff_t stride;
        int width, height;
        Packed packed;
        float xmin, xmax, ymin, ymax;
        int xMaxPixel, yMaxPixel;
        void Write(int x, int y) const { TIterator::Write(pixels + y * stride, x, packed); }
        // Pixels outside the bitmap are never touched.
        void Blend(int x, int y, int weight) const
        {
            if (x >= 0 && y >= 0 && x < width && y < height)
                TIterator::Blend(pixels + y * stride, x, packed, weight);
        }
        void BlendAlong(bool xMajor, int u, int t, int weight) const
        {
            xMajor ? Blend(u, t, weight) : Blend(t, u, weight);
        }
    };
    CLineTarget GetLineTarget() const;
    static void LineFInDevice(const CLineTarget& target, float x0, float y0, float x1, float y1);
    void PointFInDevice(float x, float y);

    unsigned char* m_Pixels;
    int m_Width;
    int m_Height;
    std::size_t m_Stride;
    CColor m_Colour;
    Packed m_Packed;
    Core::C2DPoint m_Offset;
    C2DFloatPoint m_OffsetF;
    int m_XMin = 0, m_XMax = -1, m_YMin = 0, m_YMax = -1;
};

// The surface for a bitmap context by its depth (software for 8, 16, 24 and 32 bits per pixel);
// null when the context has no pixel memory. It takes over one reference to the context.
CBitmapSurface* CreateBitmapContextSurface(CNativeContext* context);
// The bitmap surface when there is one, else a plain surface; null for no context. It takes over
// the caller's reference.
IDrawSurface* CreateContextSurface(CNativeContext* context);

class IFont;

// The size of a text with the options, measured on the surface with the font when given; without a
// surface, in a copy of the font alone, as a fresh surface holding the font would measure it.
Core::C2DSize MeasureTextOnSurface(const char* text, const CTextOptions& options, int maxWidth, const IFont* font,
                                   IDrawSurface* surface);

}  // namespace Zephal::Graphics
