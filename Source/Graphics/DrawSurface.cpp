/*
 * Draws through a platform context held by one reference, and every call does nothing when that
 * context is null, so a detached surface is inert. Integer shapes go through the float line and
 * point paths, which shift by half a pixel so strokes run through pixel centres. Images, bitmaps
 * and layers end in DrawNativeImage, which copies in place when the sizes match and otherwise
 * draws a whole or cropped image inside a local y-flip. The stroke colour is kept beside the
 * context on its own stack, and a bitmap view of the context is made lazily and dropped whenever
 * the context changes or leaves.
 */
#include "Graphics/DrawSurface.h"

#include "Drawing/NativeContext.h"
#include "Drawing/NativeImage.h"
#include "Graphics/Bitmap.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Graphics/ImageFile.h"

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Drawing::CDrawingPoint;
using Drawing::CDrawingRect;

namespace {

// Maps a 0 to 255 channel onto the 0 to 1 range the context takes: 255 gives 1.0 and 128 about
// 0.502.
double Channel(unsigned char value)
{
    return value / 255.0;
}

CDrawingRect ToDrawingRect(const C2DRectangle& rect)
{
    return CDrawingRect{double(rect.x), double(rect.y), double(rect.width), double(rect.height)};
}

}  // namespace

CDrawSurface::CDrawSurface(CNativeContext* context) : m_Context(context)
{
}

CDrawSurface::~CDrawSurface()
{
    // The view is detached and deleted before the context it shows is released.
    DropBitmapView();
    ReleaseNativeObject(m_Context);
    delete m_Font;
}

void CDrawSurface::DropBitmapView()
{
    if (m_BitmapView == nullptr)
        return;
    // The view is detached before it is deleted, so the context stays with this surface.
    m_BitmapView->DetachNativeContext();
    delete m_BitmapView;
    m_BitmapView = nullptr;
}

void CDrawSurface::SetContext(CNativeContext* context)
{
    DropBitmapView();
    ReleaseNativeObject(m_Context);
    m_Context = context;
}

CNativeContext* CDrawSurface::DetachContext()
{
    // The pointer is taken first and handed out with its reference unreleased; later calls see
    // null and draw nothing.
    CNativeContext* context = m_Context;
    m_Context = nullptr;
    DropBitmapView();
    return context;
}

void CDrawSurface::SetColor(const CColor& colour)
{
    // Alpha is always opaque here.
    if (m_Context != nullptr)
        m_Context->SetStrokeColor(Channel(colour.r), Channel(colour.g), Channel(colour.b), 1);
    // The colour is kept even without a context, so GetColor and the colour stack stay in step.
    m_Color = colour;
}

void CDrawSurface::DrawLine(const C2DPoint& from, const C2DPoint& to)
{
    // The call is qualified, so it always strokes through the context, even when a subclass
    // overrides DrawLineF.
    CDrawSurface::DrawLineF(C2DFloatPoint(float(from.x), float(from.y)), C2DFloatPoint(float(to.x), float(to.y)));
}

void CDrawSurface::DrawPolyline(const C2DPoint* points, int count)
{
    // Draws segments from i-1 to i for each i from 1, so a null array or fewer than two points
    // draws nothing; DrawLine is dispatched virtually here.
    for (int i = 1; points != nullptr && i < count; ++i)
        DrawLine(points[i - 1], points[i]);
}

void CDrawSurface::DrawPoint(const C2DPoint& point)
{
    CDrawSurface::DrawPointF(C2DFloatPoint(float(point.x), float(point.y)));
}

void CDrawSurface::DrawPoints(const C2DPoint* points, int count)
{
    // Each point is drawn as a zero-length line through the virtual DrawLine, not through
    // DrawPoint.
    for (int i = 0; points != nullptr && i < count; ++i)
        DrawLine(points[i], points[i]);
}

void CDrawSurface::DrawRectangle(const C2DRectangle& rect)
{
    // The corners are inclusive: a 3 by 2 rectangle at (0,0) runs its edges through (0,0), (2,0),
    // (2,1) and (0,1). A zero width or height draws nothing.
    if (rect.width == 0 || rect.height == 0)
        return;
    const C2DPoint topLeft(rect.x, rect.y);
    const C2DPoint topRight(rect.x + rect.width - 1, rect.y);
    const C2DPoint bottomRight(rect.x + rect.width - 1, rect.y + rect.height - 1);
    const C2DPoint bottomLeft(rect.x, rect.y + rect.height - 1);
    DrawLine(topLeft, topRight);
    DrawLine(topRight, bottomRight);
    DrawLine(bottomRight, bottomLeft);
    DrawLine(bottomLeft, topLeft);
}

void CDrawSurface::DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to)
{
    if (m_Context == nullptr)
        return;
    // The half-pixel shift puts the stroke on pixel centres: a line from (0,0) to (4,0) is stroked
    // from (0.5,0.5) to (4.5,0.5).
    const CDrawingPoint segment[2] = {{from.x + 0.5, from.y + 0.5}, {to.x + 0.5, to.y + 0.5}};
    m_Context->StrokeLineSegments(segment, 2);
}

void CDrawSurface::DrawPolylineF(const C2DFloatPoint* points, int count)
{
    for (int i = 1; points != nullptr && i < count; ++i)
        DrawLineF(points[i - 1], points[i]);
}

void CDrawSurface::DrawPointF(const C2DFloatPoint& point)
{
    if (m_Context == nullptr)
        return;
    // A half-pixel stroke over the right half of the pixel.
    const CDrawingPoint segment[2] = {{point.x + 1.0, point.y + 0.5}, {point.x + 0.5, point.y + 0.5}};
    m_Context->StrokeLineSegments(segment, 2);
}

void CDrawSurface::DrawPointsF(const C2DFloatPoint* points, int count)
{
    for (int i = 0; points != nullptr && i < count; ++i)
        DrawPointF(points[i]);
}

void CDrawSurface::SetFillColor(const CColor& colour)
{
    // Only the context holds the fill colour; unlike SetColor, it is not kept on the colour stack.
    if (m_Context != nullptr)
        m_Context->SetFillColor(Channel(colour.r), Channel(colour.g), Channel(colour.b), 1);
}

void CDrawSurface::FillRectangle(const C2DRectangle& rect)
{
    if (m_Context != nullptr)
        m_Context->FillRect(ToDrawingRect(rect));
}

void CDrawSurface::DrawNativeImage(CNativeImage* image, const C2DRectangle& source, const C2DRectangle& destination)
{
    if (m_Context == nullptr || image == nullptr)
        return;
    // A part copied pixel for pixel is read in place from the image: no part image is made.
    if (source.width == destination.width && source.height == destination.height &&
        m_Context->CopyImagePart(*image, source.x, source.y, ToDrawingRect(destination)))
        return;
    // In the remaining cases the part is either the image itself, retained, or a new cropped
    // image, and either way one reference is released at the end.
    CNativeImage* part = nullptr;
    // A source at the origin with the image's full size uses the image itself. The extra reference
    // balances the Release below.
    if (source.x == 0 && source.y == 0 && C2DSize(source.width, source.height) == GetNativeImageSize(image)) {
        part = image;
        part->Retain();
    } else {
        part = image->CreateSubImage(source.x, source.y, source.width, source.height);
    }
    // When no part image could be made, nothing is drawn.
    if (part == nullptr)
        return;
    // The image is drawn upright in the y-up sense; flip locally so it shows upright here.
    m_Context->SaveState();
    // Translating to the bottom edge and flipping y maps the destination onto itself. With y 10
    // and height 20, flipped row 0 lands at 30 and row 20 at 10, which is why the rectangle below
    // uses y 0.
    m_Context->Translate(0, double(destination.y) + destination.height);
    m_Context->Scale(1, -1);
    m_Context->DrawImage(*part,
                         CDrawingRect{double(destination.x), 0, double(destination.width), double(destination.height)});
    // The flip is undone before the part's reference is released.
    m_Context->RestoreState();
    part->Release();
}

void CDrawSurface::DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                             const C2DSize& size)
{
    // Source and destination get the same size, so the in-place copy path in DrawNativeImage can
    // be taken.
    const C2DRectangle part(source.x, source.y, size.width, size.height);
    DrawNativeImage(const_cast<CNativeImage*>(image.GetNativeImage()), part,
                    C2DRectangle(destination.x, destination.y, size.width, size.height));
}

void CDrawSurface::DrawImageAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                                  const C2DSize& size, std::uint8_t alpha)
{
    // SaveState and RestoreState bracket the alpha so that it ends with this call; the colour
    // stack is pushed and popped as well.
    SaveState();
    if (m_Context != nullptr)
        m_Context->SetAlpha(alpha / 255.0);
    DrawImage(image, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawImageStretched(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination)
{
    DrawNativeImage(const_cast<CNativeImage*>(image.GetNativeImage()), source, destination);
}

void CDrawSurface::DrawBitmapPart(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination)
{
    // A fresh image of the bitmap's context is made for each draw and released once it is drawn.
    CNativeImage* image = CreateImageFromContext(bitmap.GetNativeContext(), false, nullptr, nullptr);
    DrawNativeImage(image, source, destination);
    ReleaseNativeObject(image);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                              const C2DSize& size)
{
    DrawBitmapPart(bitmap, C2DRectangle(source.x, source.y, size.width, size.height),
                   C2DRectangle(destination.x, destination.y, size.width, size.height));
}

void CDrawSurface::DrawBitmapAlpha(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                                   const C2DSize& size, std::uint8_t alpha)
{
    SaveState();
    if (m_Context != nullptr)
        m_Context->SetAlpha(alpha / 255.0);
    DrawBitmap(bitmap, source, destination, size);
    RestoreState();
}

void CDrawSurface::DrawBitmapStretched(const IBitmap& bitmap, const C2DRectangle& source,
                                       const C2DRectangle& destination)
{
    DrawBitmapPart(bitmap, source, destination);
}

// Nothing in the system makes layers; a layer is drawn as the image it shows.
void CDrawSurface::DrawLayer(const IImage& layer, const C2DPoint& at)
{
    // The whole layer is drawn at its own size, with its top-left corner at the point.
    const C2DSize size = layer.GetSize();
    DrawNativeImage(const_cast<CNativeImage*>(layer.GetNativeImage()), C2DRectangle(0, 0, size.width, size.height),
                    C2DRectangle(at.x, at.y, size.width, size.height));
}

void CDrawSurface::DrawLayerAlpha(const IImage& layer, const C2DPoint& at, std::uint8_t alpha)
{
    SaveState();
    if (m_Context != nullptr)
        m_Context->SetAlpha(alpha / 255.0);
    DrawLayer(layer, at);
    RestoreState();
}

void CDrawSurface::DrawLayerInRect(const IImage& layer, const C2DRectangle& rect)
{
    const CNativeImage* image = layer.GetNativeImage();
    // Unlike DrawLayer, this draws straight into the rectangle, with neither the in-place copy nor
    // the flip of DrawNativeImage.
    if (m_Context != nullptr && image != nullptr)
        m_Context->DrawImage(*image, ToDrawingRect(rect));
}

void CDrawSurface::Translate(const C2DPoint& offset)
{
    if (m_Context != nullptr)
        m_Context->Translate(offset.x, offset.y);
}

C2DPoint CDrawSurface::GetTranslation() const
{
    if (m_Context == nullptr)
        return C2DPoint();
    const CDrawingPoint t = m_Context->GetTranslation();
    // Negates and rounds the context's translation: (10.4, 3.6) gives (-10, -4).
    return C2DPoint(-int(t.x + 0.5), -int(t.y + 0.5));
}

C2DRectangle CDrawSurface::GetClipRectangle() const
{
    if (m_Context == nullptr)
        return C2DRectangle();
    const CDrawingRect clip = m_Context->GetClipBounds();
    // The origin is truncated and the size rounded: bounds of (1.7, 2.2, 9.5, 4.4) give (1, 2, 10,
    // 4).
    return C2DRectangle(int(clip.x), int(clip.y), int(clip.width + 0.5), int(clip.height + 0.5));
}

void CDrawSurface::ClipToRectangle(const C2DRectangle& rect)
{
    if (m_Context != nullptr)
        m_Context->ClipToRect(ToDrawingRect(rect));
}

void CDrawSurface::SaveState()
{
    if (m_Context != nullptr)
        m_Context->SaveState();
    // The colour is pushed even without a context, so every later RestoreState has a matching
    // entry.
    m_ColorStack.push_back(m_Color);
}

void CDrawSurface::RestoreState()
{
    if (m_Context != nullptr)
        m_Context->RestoreState();
    // An unmatched RestoreState leaves the colour as it is.
    if (m_ColorStack.empty())
        return;
    m_Color = m_ColorStack.back();
    m_ColorStack.pop_back();
}

IBitmap* CDrawSurface::GetBitmap()
{
    // A context without pixel memory has no bitmap.
    if (GetBitmapContextData(m_Context) == nullptr)
        return nullptr;
    // A view left from an earlier context is repointed rather than recreated, so the pointer
    // handed out before stays valid.
    if (m_BitmapView != nullptr && m_BitmapView->GetNativeContext() != m_Context) {
        m_BitmapView->DetachNativeContext();
        m_BitmapView->SetNativeContext(m_Context);
    }
    // The view is made on the first call and kept until the context changes or leaves, or the
    // surface is destroyed.
    if (m_BitmapView == nullptr)
        m_BitmapView = new CBitmapAdapter(m_Context);
    return m_BitmapView;
}

}  // namespace Zephal::Graphics
