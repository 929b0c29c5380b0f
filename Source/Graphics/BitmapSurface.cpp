/*
 * Drawing surfaces over bitmap contexts. CBitmapSurface is a generic surface plus a bitmap view
 * that lends it the context's size without owning it; TDIBSurface, one per pixel iterator, writes
 * points, aliased lines and anti-aliased float lines straight into the pixel memory. Every draw
 * first calls Prepare, which turns the current translation and clip into inclusive device-pixel
 * bounds, and segments are clipped against those bounds before any pixel is written. The colour is
 * packed for the iterator on SetColor and RestoreState rather than per pixel.
 * CreateBitmapContextSurface picks the iterator from the depth, and MeasureTextOnSurface measures
 * text with a font applied only for the call.
 */
#include "Graphics/BitmapSurface.h"

#include "Drawing/NativeContext.h"
#include "Graphics/Font.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// Cohen-Sutherland outcodes: 1 below, 2 above, 4 right, 8 left of the clip bounds.
template <class T>
int Outcode(T x, T y, T xmin, T xmax, T ymin, T ymax)
{
    // In the y-down device space, a larger y is below.
    int code = y > ymax ? 1 : (y < ymin ? 2 : 0);
    return code | (x > xmax ? 4 : (x < xmin ? 8 : 0));
}

// Moves the outside end of the segment onto the clip edge it crosses; integer steps truncate
// toward zero. The products are computed in 64 bits.
template <class T>
void MoveOntoEdge(int code, T& x, T& y, T x0, T y0, T x1, T y1, T xmin, T xmax, T ymin, T ymax)
{
    using Wide = std::conditional_t<std::is_integral_v<T>, std::int64_t, T>;
    if (code & 3) {
        const T edge = (code & 1) ? ymax : ymin;
        // y1 differs from y0 here, since ends sharing an above or below bit were rejected first.
        // From (0, 0) to (10, 20) with ymax 10, x becomes 0 + 10 * 10 / 20 = 5.
        x = T(Wide(x0) + Wide(edge - y0) * Wide(x1 - x0) / Wide(y1 - y0));
        y = edge;
    } else {
        const T edge = (code & 4) ? xmax : xmin;
        y = T(Wide(y0) + Wide(edge - x0) * Wide(y1 - y0) / Wide(x1 - x0));
        x = edge;
    }
}

// Whether both ends lie inside the bounds (inclusive), which leaves the segment as it is: the
// common case, answered without the clipper's call.
template <class T>
bool Inside(T x0, T y0, T x1, T y1, T xmin, T xmax, T ymin, T ymax)
{
    return x0 >= xmin && x0 <= xmax && x1 >= xmin && x1 <= xmax && y0 >= ymin && y0 <= ymax && y1 >= ymin && y1 <= ymax;
}

// Clips the segment to the bounds (inclusive); false when nothing of it is left.
template <class T>
bool ClipSegment(T& x0, T& y0, T& x1, T& y1, T xmin, T xmax, T ymin, T ymax)
{
    int code0 = Outcode(x0, y0, xmin, xmax, ymin, ymax);
    int code1 = Outcode(x1, y1, xmin, xmax, ymin, ymax);
    for (;;) {
        if ((code0 | code1) == 0)
            return true;
        // Both ends outside the same edge: the segment misses the bounds.
        if ((code0 & code1) != 0)
            return false;
        // The start is moved first; once it lies inside, the end is moved, each step putting one
        // end on an edge line.
        if (code0 != 0) {
            MoveOntoEdge(code0, x0, y0, x0, y0, x1, y1, xmin, xmax, ymin, ymax);
            code0 = Outcode(x0, y0, xmin, xmax, ymin, ymax);
        } else {
            MoveOntoEdge(code1, x1, y1, x0, y0, x1, y1, xmin, xmax, ymin, ymax);
            code1 = Outcode(x1, y1, xmin, xmax, ymin, ymax);
        }
    }
}

// A minor-axis extent below one 8-bit coverage step counts as flat.
constexpr float kFlatLimit = 1.0f / 255.0f;
constexpr int kAlpha = 255;

}  // namespace

CBitmapSurface::CBitmapSurface(CNativeContext* bitmapContext, CNativeContext* context)
    : CDrawSurface(nullptr), m_View(bitmapContext)
{
    // The drawing context may differ from the bitmap context the view measures.
    SetContext(context);
}

CBitmapSurface::~CBitmapSurface()
{
    // Without the detach, releasing the view's single holder reference would free the pixel array
    // of a context the view does not own.
    m_View.DetachNativeContext();
}

C2DPoint CBitmapSurface::GetTranslation() const
{
    CNativeContext* context = GetNativeContext();
    if (context == nullptr)
        return C2DPoint();
    const Drawing::CDrawingPoint t = context->GetTranslation();
    // Rounded to the nearest pixel, with y taken from the view's height: in a view 100 high, a
    // translation of (10.4, 80.6) gives (10, 19).
    return C2DPoint(int(t.x + 0.5), m_View.GetSize().height - int(t.y + 0.5));
}

// Caches the pixel pointer, size and row stride once; the stride is the context's own bytes per
// row, and the colour starts as a default CColor, packed.
template <class TIterator>
TDIBSurface<TIterator>::TDIBSurface(CNativeContext* context)
    : CBitmapSurface(context, context), m_Pixels(GetBitmapContextData(context)),
      m_Width(GetBitmapContextSize(context).width), m_Height(GetBitmapContextSize(context).height),
      m_Stride(std::size_t(context->GetBytesPerRow())), m_Packed(TIterator::Pack(CColor()))
{
}

template <class TIterator>
void TDIBSurface<TIterator>::SetColor(const CColor& colour)
{
    CDrawSurface::SetColor(colour);
    m_Colour = colour;
    // The base keeps the colour for SaveState and RestoreState; the packed copy is what the pixel
    // writes use.
    m_Packed = TIterator::Pack(colour);
}

template <class TIterator>
void TDIBSurface<TIterator>::RestoreState()
{
    CDrawSurface::RestoreState();
    // A restore can bring back another colour, so the packed value is rebuilt from the base's.
    m_Colour = GetColor();
    m_Packed = TIterator::Pack(m_Colour);
}

template <class TIterator>
CNativeContext* TDIBSurface<TIterator>::DetachContext()
{
    // Without pixels Prepare fails, so drawing after a detach does nothing.
    m_Pixels = nullptr;
    return CDrawSurface::DetachContext();
}

template <class TIterator>
bool TDIBSurface<TIterator>::Prepare()
{
    if (m_Pixels == nullptr)
        return false;
    m_Offset = GetTranslation();
    m_OffsetF = C2DFloatPoint(float(m_Offset.x), float(m_Offset.y));
    C2DRectangle clip = GetClipRectangle();
    // The clip moves into device pixels and becomes inclusive: x 10, width 20 gives 10 to 29; a
    // width of 0 gives a max below the min, so no pixel passes.
    clip.Offset(m_Offset);
    m_XMin = clip.x;
    m_XMax = clip.x + clip.width - 1;
    m_YMin = clip.y;
    m_YMax = clip.y + clip.height - 1;
    return true;
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPoint(const C2DPoint& point)
{
    DrawPoints(&point, 1);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPoints(const C2DPoint* points, int count)
{
    if (points == nullptr || count < 1 || !Prepare())
        return;
    for (int i = 0; i < count; ++i) {
        const int x = points[i].x + m_Offset.x;
        const int y = points[i].y + m_Offset.y;
        if (x >= m_XMin && x <= m_XMax && y >= m_YMin && y <= m_YMax)
            Write(x, y);
    }
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLine(const C2DPoint& from, const C2DPoint& to)
{
    const C2DPoint points[2] = {from, to};
    DrawPolyline(points, 2);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPolyline(const C2DPoint* points, int count)
{
    // Each neighbouring pair is one segment, so a shared point is drawn by both segments.
    if (points == nullptr || count < 2 || !Prepare())
        return;
    for (int i = 1; i < count; ++i)
        LineInDevice(points[i - 1].x + m_Offset.x, points[i - 1].y + m_Offset.y, points[i].x + m_Offset.x,
                     points[i].y + m_Offset.y);
}

template <class TIterator>
void TDIBSurface<TIterator>::LineInDevice(int x0, int y0, int x1, int y1)
{
    if (!Inside(x0, y0, x1, y1, m_XMin, m_XMax, m_YMin, m_YMax) &&
        !ClipSegment(x0, y0, x1, y1, m_XMin, m_XMax, m_YMin, m_YMax))
        return;
    // u runs along the longer axis; a 45-degree line, with equal deltas, is x-major.
    const bool yMajor = std::abs(x1 - x0) < std::abs(y1 - y0);
    int u0 = yMajor ? y0 : x0, t0 = yMajor ? x0 : y0;
    int u1 = yMajor ? y1 : x1, t1 = yMajor ? x1 : y1;
    // Ends swapped so u rises; t then steps by +1 or -1.
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(t0, t1);
    }
    const int length = u1 - u0;
    const int step = t1 >= t0 ? 1 : -1;
    const int d = std::abs(t1 - t0);
    // Starting at half the length puts minor steps at midpoints: length 4 with d 2 writes t0, t0,
    // t0+1, t0+1, t0+2, ending on t1.
    int error = length / 2;
    // The row pointer steps along the line, and the members are read once: a pixel written through
    // a byte pointer could otherwise alias them, which had every pixel reload them.
    const Packed packed = m_Packed;
    const auto stride = std::ptrdiff_t(m_Stride);
    if (yMajor) {
        // y-major: u is the row, so the row pointer moves one stride per pixel and t is the
        // column.
        unsigned char* row = m_Pixels + std::ptrdiff_t(u0) * stride;
        for (int u = u0, t = t0; u <= u1; ++u, row += stride) {
            TIterator::Write(row, t, packed);
            error -= d;
            if (error < 0) {
                t += step;
                error += length;
            }
        }
        return;
    }
    // x-major: the row stays until the error runs out, then moves by one stride up or down.
    unsigned char* row = m_Pixels + std::ptrdiff_t(t0) * stride;
    const std::ptrdiff_t rowStep = step * stride;
    for (int u = u0; u <= u1; ++u) {
        TIterator::Write(row, u, packed);
        error -= d;
        if (error < 0) {
            row += rowStep;
            error += length;
        }
    }
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    const C2DFloatPoint points[2] = {from, to};
    DrawPolylineF(points, 2);
}

// Anti-aliased line after Xiaolin Wu: u runs along the major axis, t along the minor one.
// Inlined into the polyline's loop, which keeps the surface's values in registers from segment to
// segment: a curve's one-pixel segments paid a tenth of their cost for the call.
template <class TIterator>
[[gnu::always_inline]] inline void TDIBSurface<TIterator>::LineFInDevice(const CLineTarget& target, float x0, float y0,
                                                                         float x1, float y1)
{
    const float xmin = target.xmin, xmax = target.xmax, ymin = target.ymin, ymax = target.ymax;
    if (!Inside(x0, y0, x1, y1, xmin, xmax, ymin, ymax) && !ClipSegment(x0, y0, x1, y1, xmin, xmax, ymin, ymax))
        return;
    // Same tie rule as the integer line: equal extents are x-major.
    const bool xMajor = std::fabs(y1 - y0) <= std::fabs(x1 - x0);
    float u0 = xMajor ? x0 : y0, t0 = xMajor ? y0 : x0;
    float u1 = xMajor ? x1 : y1, t1 = xMajor ? y1 : x1;
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(t0, t1);
    }
    const float minorDelta = std::fabs(t1 - t0);
    // The last pixel row or column in the minor direction: the second pixel of an end pair is
    // skipped beyond it.
    const int tMax = xMajor ? target.yMaxPixel : target.xMaxPixel;
    // uStart rounds u0 to the nearest pixel: u0 3.2 gives c0 3.7 and uStart 3.
    const float c0 = u0 + 0.5f;
    const int uStart = int(c0);
    const int uEnd = int(u1 + 0.5f);
    double g = 0, e0 = 0, e1 = 0;
    // A segment with no extent along u keeps a zero slope, so nothing is divided by zero.
    if (u1 - u0 != 0) {
        g = double(t1 - t0) / double(u1 - u0);
        // e0 and e1 move t from the exact ends to the pixel positions uStart and uEnd along the
        // slope.
        e0 = (uStart - double(u0)) * g;
        e1 = (uEnd - double(u1)) * g;
    }
    // First end.
    const float m = float(t0 + e0);
    const int p = int(m);
    const float q = m - float(p);
    // Coverage of the first pixel along u: for u0 3.2, gap is 1 - 0.7 = 0.3.
    const float gap = 1.0f - (c0 - float(uStart));
    // The end's coverage is split between p and p + 1 by q: with q 0.25 and gap 0.3, p gets
    // int(0.75 * 0.3 * 255) = 57 and p + 1 gets 19.
    if (const int w = int((1.0f - q) * gap * kAlpha); w != 0)
        target.BlendAlong(xMajor, uStart, p, w);
    if (const int w = int(gap * q * kAlpha); p + 1 <= tMax && w != 0)
        target.BlendAlong(xMajor, uStart, p + 1, w);
    // intery starts one pixel on, at the first interior pixel.
    double intery = t0 + e0 + g;
    // Second end.
    const float m2 = float(t1 + e1);
    const int v = int(m2);
    const float w2 = m2 - float(v);
    // Coverage of the last pixel is the fraction of u1 + 0.5, about 0.1 for u1 7.6.
    const float gap2 = (u1 + 0.5f) - float(int(u1 + 0.5f));
    if (const int w = int(kAlpha * (1.0f - w2) * gap2); w != 0)
        target.BlendAlong(xMajor, uEnd, v, w);
    if (const int w = int(w2 * gap2 * kAlpha); v + 1 <= tMax && w != 0)
        target.BlendAlong(xMajor, uEnd, v + 1, w);
    // Interior.
    const int n = int(0.5f + t0);
    // A line with no minor extent lying on a whole pixel coordinate is drawn with plain writes at
    // full colour.
    const bool flatOnPixel = minorDelta < kFlatLimit && std::fabs(t0 - float(n)) < kFlatLimit;
    for (int u = uStart + 1; u <= uEnd - 1; ++u) {
        if (flatOnPixel) {
            xMajor ? target.Write(u, n) : target.Write(n, u);
            continue;
        }
        // Below the flat limit but off a whole coordinate, t stays at t0 instead of following
        // intery.
        const double t = minorDelta >= kFlatLimit ? intery : double(t0);
        const int i = int(t);
        // The fraction goes to pixel i + 1: t 4.3 gives 76 to pixel 5 and 179 to pixel 4.
        const int w = int((t - i) * kAlpha);
        if (w != 0)
            target.BlendAlong(xMajor, u, i + 1, w);
        if (w != kAlpha)
            target.BlendAlong(xMajor, u, i, kAlpha - w);
        intery += g;
    }
}

template <class TIterator>
typename TDIBSurface<TIterator>::CLineTarget TDIBSurface<TIterator>::GetLineTarget() const
{
    // A value copy of the surface's fields, taken once per polyline so the inlined line code works
    // from it.
    CLineTarget target{};
    target.pixels = m_Pixels;
    target.stride = std::ptrdiff_t(m_Stride);
    target.width = m_Width;
    target.height = m_Height;
    target.packed = m_Packed;
    target.xmin = float(m_XMin);
    target.xmax = float(m_XMax);
    target.ymin = float(m_YMin);
    target.ymax = float(m_YMax);
    target.xMaxPixel = m_XMax;
    target.yMaxPixel = m_YMax;
    return target;
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPolylineF(const C2DFloatPoint* points, int count)
{
    if (points == nullptr || count < 2 || !Prepare())
        return;
    const CLineTarget target = GetLineTarget();
    const C2DFloatPoint offset = m_OffsetF;
    for (int i = 1; i < count; ++i)
        LineFInDevice(target, points[i - 1].x + offset.x, points[i - 1].y + offset.y, points[i].x + offset.x,
                      points[i].y + offset.y);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPointF(const C2DFloatPoint& point)
{
    DrawPointsF(&point, 1);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPointsF(const C2DFloatPoint* points, int count)
{
    if (points == nullptr || count < 1 || !Prepare())
        return;
    for (int i = 0; i < count; ++i)
        PointFInDevice(points[i].x + m_OffsetF.x, points[i].y + m_OffsetF.y);
}

// Spread over four pixels; the first and last columns and rows of the clip are never touched.
template <class TIterator>
void TDIBSurface<TIterator>::PointFInDevice(float x, float y)
{
    const int ix = int(x), iy = int(y);
    const float fx = x - float(ix), fy = y - float(iy);
    // Bilinear weights: at (2.25, 3.5) they are 95, 31, 95 and 31 for (2, 3), (3, 3), (2, 4) and
    // (3, 4), summing below 255 by truncation.
    const int weights[4] = {int(kAlpha * (1 - fx) * (1 - fy)), int(kAlpha * fx * (1 - fy)), int(kAlpha * (1 - fx) * fy),
                            int(kAlpha * fx * fy)};
    for (int k = 0; k < 4; ++k) {
        // Bit 0 of k steps x and bit 1 steps y, matching the order of the weights.
        const int px = ix + (k & 1), py = iy + (k >> 1);
        if (px > m_XMin && px < m_XMax && py > m_YMin && py < m_YMax)
            Blend(px, py, weights[k]);
    }
}

// The members are defined in this file, so each depth CreateBitmapContextSurface uses is
// instantiated here.
template class TDIBSurface<CDIB8MonoIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB32BGRIterator>;

CBitmapSurface* CreateBitmapContextSurface(CNativeContext* context)
{
    // Null for a non-bitmap context, which CreateContextSurface then wraps in a plain surface.
    if (AsBitmapContext(context) == nullptr)
        return nullptr;
    switch (GetBitmapContextBitsPerPixel(context)) {
    case 8:
        return new TDIBSurface<CDIB8MonoIterator>(context);
    case 16:
        return new TDIBSurface<CDIB16BGRIterator>(context);
    case 24:
        return new TDIBSurface<CDIB24BGRIterator>(context);
    case 32:
        return new TDIBSurface<CDIB32BGRIterator>(context);
    default:
        // Other depths get a generic surface: no direct pixel writes, but the view still gives its
        // size.
        return new CBitmapSurface(context, context);
    }
}

IDrawSurface* CreateContextSurface(CNativeContext* context)
{
    if (context == nullptr)
        return nullptr;
    if (CBitmapSurface* surface = CreateBitmapContextSurface(context))
        return surface;
    return new CDrawSurface(context);
}

Core::C2DSize MeasureTextOnSurface(const char* text, const CTextOptions& options, int maxWidth, const IFont* font,
                                   IDrawSurface* surface)
{
    if (surface == nullptr && font == nullptr)
        return MeasureTextInFont(text, options, nullptr);
    if (surface == nullptr) {
        // A surface would hold a copy, which may make its own platform font from the description.
        font->GetNativeFont();
        // The clone is deleted when the measurement returns.
        const std::unique_ptr<IFont> held(font->Clone());
        return MeasureTextInFont(text, options, held.get());
    }
    // The font is set only for this measurement; RestoreState brings back the surface's own font
    // and state.
    surface->SaveState();
    if (font != nullptr)
        surface->SetFont(*font);
    const Core::C2DSize size = surface->GetTextSizeWithOptions(text, options, maxWidth);
    surface->RestoreState();
    return size;
}

}  // namespace Zephal::Graphics
