/*
 * Keeps a vector of owned image elements, each pairing a shared image with an optional hit mask,
 * and answers drawing, size, transparency and hit queries by slot index. Every query goes through
 * Get, which turns an index out of range or an empty slot into null, so callers get a neutral
 * answer. Setting a slot builds a plain or an alpha element; both draw a part of the image through
 * DrawImagePart, differing only in whether an opacity is passed.
 */
#include "Graphics/ImageCatalog.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/Image.h"
#include "Graphics/ImageConversion.h"
#include "Graphics/SharedBitmap.h"

namespace Zephal::Graphics {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

namespace {

// Limits the source rectangle to the image's bounds, e.g. (-5, 0, 20, 10) on a 10×10 image gives
// (0, 0, 10, 10); the destination point is not moved to match.
C2DRectangle ClipToImage(const IImage& image, const C2DRectangle& source)
{
    const C2DSize size = image.GetSize();
    return source.Intersection(C2DRectangle(0, 0, size.width, size.height));
}

void DrawImagePart(const IImage& image, IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& at,
                   const std::uint8_t* opacity)
{
    const C2DRectangle part = ClipToImage(image, source);
    const C2DPoint from(part.x, part.y);
    const C2DSize size(part.width, part.height);
    // A null opacity picks the plain draw; alpha elements pass the address of their stored
    // opacity.
    if (opacity != nullptr)
        surface.DrawImageAlpha(image, from, at, size, *opacity);
    else
        surface.DrawImage(image, from, at, size);
}

}  // namespace

CImageElement::CImageElement(ISharedImage* image, ISharedBitmap* mask) : m_Image(image), m_Mask(mask)
{
}

CImageElement::~CImageElement() = default;

void CNormalImageElement::Draw(IDrawSurface& surface, const C2DPoint& at) const
{
    surface.DrawImage(*GetImage(), C2DPoint(0, 0), at, GetImage()->GetSize());
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& at) const
{
    DrawImagePart(*GetImage(), surface, source, at, nullptr);
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const C2DPoint& at) const
{
    surface.DrawImageAlpha(*GetImage(), C2DPoint(0, 0), at, GetImage()->GetSize(), m_Opacity);
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& at) const
{
    DrawImagePart(*GetImage(), surface, source, at, &m_Opacity);
}

CImageCatalog::CImageCatalog(int count)
{
    SetCount(count);
}

CImageCatalog::~CImageCatalog() = default;

// Negative counts become zero. Shrinking destroys the elements past the new end and so drops their
// image and mask shares; growing adds null slots.
void CImageCatalog::SetCount(int count)
{
    m_Elements.resize(std::size_t(count > 0 ? count : 0));
}

const CImageElement* CImageCatalog::Get(int index) const
{
    // Any index outside 0..count-1 gives null, and so does an empty slot; every public query
    // relies on this.
    return index >= 0 && index < GetCount() ? m_Elements[std::size_t(index)].get() : nullptr;
}

void CImageCatalog::SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask)
{
    // An index out of range is ignored without notice. Assigning the new element destroys the
    // slot's previous one, which releases that element's shares.
    if (index >= 0 && index < GetCount())
        m_Elements[std::size_t(index)] =
            std::make_unique<CNormalImageElement>(image.Share(), mask != nullptr ? mask->Share() : nullptr);
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask, std::uint8_t opacity)
{
    if (index >= 0 && index < GetCount())
        m_Elements[std::size_t(index)] =
            std::make_unique<CAlphaImageElement>(image.Share(), mask != nullptr ? mask->Share() : nullptr, opacity);
}

// Resets each pointer rather than clearing the vector, so GetCount stays the same.
void CImageCatalog::ReleaseImages()
{
    for (auto& element : m_Elements)
        element.reset();
}

void CImageCatalog::Draw(int index, IDrawSurface& surface, const C2DRectangle& source,
                         const C2DPoint& destination) const
{
    if (const CImageElement* element = Get(index))
        element->DrawPart(surface, source, destination);
}

const ISharedImage* CImageCatalog::GetImage(int index) const
{
    const CImageElement* element = Get(index);
    return element != nullptr ? element->GetImage() : nullptr;
}

C2DSize CImageCatalog::GetImageSize(int index) const
{
    const CImageElement* element = Get(index);
    return element != nullptr ? element->GetImage()->GetSize() : C2DSize();
}

bool CImageCatalog::IsTransparent(int index) const
{
    // An empty slot counts as transparent, so callers treat it as not covering what lies behind.
    const CImageElement* element = Get(index);
    return element == nullptr || element->IsAlpha();
}

bool CImageCatalog::HasSameImage(int a, int b) const
{
    const CImageElement* first = Get(a);
    const CImageElement* second = Get(b);
    // Matching requires a non-null native image, so two slots whose images both lack one do not
    // compare equal; the native pointers are compared, not the pixels.
    return first != nullptr && second != nullptr && first->GetImage()->GetNativeImage() != nullptr &&
           first->GetImage()->GetNativeImage() == second->GetImage()->GetNativeImage();
}

bool CImageCatalog::HitTest(int index, const C2DPoint& point, float threshold, const C2DPoint& origin) const
{
    const CImageElement* element = Get(index);
    if (element == nullptr)
        return false;
    const C2DPoint p(point.x - origin.x, point.y - origin.y);
    const ISharedBitmap* mask = element->GetMask();
    // The bounds come from the mask when there is one, so a mask of another size decides where
    // hits can land.
    const C2DSize size = mask != nullptr ? mask->GetSize() : element->GetImage()->GetSize();
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height)
        return false;
    if (mask == nullptr)
        return true;
    const CColor c = GetBitmapPixel(*mask, p);
    // The grey level weights green twice, e.g. (100, 200, 50) gives (100 + 400 + 50) >> 2 = 137, a
    // hit for threshold 0.2 since 137 > 51.
    const int grey = (c.r + 2 * c.g + c.b) >> 2;
    // grey / 255 > threshold, compared without the rounding of a single-precision 1/255 (which
    // would let grey 51 pass a threshold of 0.2).
    return float(grey) > threshold * 255.0f;
}

}  // namespace Zephal::Graphics
