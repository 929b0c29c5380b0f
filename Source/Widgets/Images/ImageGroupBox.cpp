/*
 * Implements the nine-part frame drawer and the widget that hosts it. Setting an image only stores
 * it and asks for a redraw. SetSize runs Layout, which sizes each part to its image and computes
 * the rectangles that Draw, HitTest and GetPartRectangle read. Rectangles therefore reflect the
 * images as they were at the last SetSize. Draw and HitTest each move into a part's own
 * coordinates before handing work to that part.
 */
#include "Widgets/Images/ImageGroupBox.h"

#include "Graphics/DrawSurface.h"
#include "Graphics/Simple2DRegion.h"

#include <algorithm>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

CImageGroupBoxGraphics::CImageGroupBoxGraphics()
{
    // Only the edges and the centre tile; the corners keep the draw mode CImageGraphics starts
    // with.
    for (const int part : {kTop, kBottom, kLeft, kRight, kCenter})
        m_Parts[part].SetDrawMode(Graphics::CImageGraphics::kTile);
}

void CImageGroupBoxGraphics::SetImage(int part, const Graphics::ISharedImage& image,
                                      const Graphics::ISharedBitmap* mask)
{
    if (!IsPart(part))
        return;
    m_Parts[part].SetImage(image, mask);
    NotifyRedrawAll();
}

void CImageGroupBoxGraphics::SetAlphaImage(int part, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* mask, std::uint8_t opacity)
{
    if (!IsPart(part))
        return;
    m_Parts[part].SetAlphaImage(image, mask, opacity);
    NotifyRedrawAll();
}

void CImageGroupBoxGraphics::SetSize(const C2DSize& size)
{
    C2DGraphicsBase::SetSize(size);
    Layout();
}

C2DRectangle CImageGroupBoxGraphics::GetPartRectangle(int part) const
{
    return IsPart(part) ? m_Rectangles[part] : C2DRectangle(0, 0, 0, 0);
}

// Corners at their image's size in the corners, edges stretched between them, the centre between
// the edges; only the stretched sides are kept from going negative.
void CImageGroupBoxGraphics::Layout()
{
    const C2DSize box = GetSize();
    std::array<C2DSize, kPartCount> image;
    for (int part = 0; part < kPartCount; ++part) {
        image[part] = m_Parts[part].GetImageSize();
        m_Parts[part].SetSize(image[part]);
    }
    const int W = box.width;
    const int H = box.height;
    // Stretched lengths are computed in long long, so subtracting two image sizes from the box
    // cannot overflow int, and are then floored at 0. For example, W 10 with corners 8 and 6 wide
    // gives a top edge 0 wide, not -4.
    const auto span = [](long long length) { return int(std::max(0LL, length)); };
    const auto wi = [&](int part) { return (long long)image[part].width; };
    const auto hi = [&](int part) { return (long long)image[part].height; };
    m_Rectangles[kTopLeft] = C2DRectangle(0, 0, image[kTopLeft].width, image[kTopLeft].height);
    // Corners on the far sides are anchored to the box's right or bottom, so their x or y goes
    // negative when the box is smaller than their image; these positions are not clamped.
    m_Rectangles[kTopRight] =
        C2DRectangle(W - image[kTopRight].width, 0, image[kTopRight].width, image[kTopRight].height);
    m_Rectangles[kBottomLeft] =
        C2DRectangle(0, H - image[kBottomLeft].height, image[kBottomLeft].width, image[kBottomLeft].height);
    m_Rectangles[kBottomRight] = C2DRectangle(W - image[kBottomRight].width, H - image[kBottomRight].height,
                                              image[kBottomRight].width, image[kBottomRight].height);
    m_Rectangles[kTop] =
        C2DRectangle(image[kTopLeft].width, 0, span(W - wi(kTopLeft) - wi(kTopRight)), image[kTop].height);
    m_Rectangles[kLeft] =
        C2DRectangle(0, image[kTopLeft].height, image[kLeft].width, span(H - hi(kTopLeft) - hi(kBottomLeft)));
    m_Rectangles[kRight] = C2DRectangle(W - image[kRight].width, image[kTopRight].height, image[kRight].width,
                                        span(H - hi(kTopRight) - hi(kBottomRight)));
    m_Rectangles[kBottom] = C2DRectangle(image[kBottomLeft].width, H - image[kBottom].height,
                                         span(W - wi(kBottomLeft) - wi(kBottomRight)), image[kBottom].height);
    // The centre starts after the left and top edge images, not the corners. With left and right
    // edges 4 wide, top 3 and bottom 5 high, in a 100 by 50 box, it is 92 by 42 at (4, 3).
    m_Rectangles[kCenter] = C2DRectangle(image[kLeft].width, image[kTop].height, span(W - wi(kLeft) - wi(kRight)),
                                         span(H - hi(kTop) - hi(kBottom)));
}

// Each part draws the part of the region inside its rectangle, in its own coordinates; a repeated
// part tiles from its top-left corner.
void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region)
{
    const C2DSize box = GetSize();
    // Without a region the whole box is drawn. A given region is cloned so that the per-part
    // intersections never change the caller's region.
    const std::unique_ptr<Graphics::ISimple2DRegion> area(
        region != nullptr ? region->Clone() : new Graphics::CSimple2DRegion(C2DRectangle(0, 0, box.width, box.height)));
    for (int part = 0; part < kPartCount; ++part) {
        const C2DRectangle& rect = m_Rectangles[part];
        const C2DPoint position(rect.x, rect.y);
        // The surface moves to the part's corner and the clipped region shifts back by the same
        // amount, so each part draws in coordinates starting at its rectangle's top-left. The
        // translation is undone after every part, whether it drew or not.
        surface.Translate(position);
        const std::unique_ptr<Graphics::ISimple2DRegion> piece(area->Clone());
        piece->IntersectWithRectangle(rect);
        if (!piece->IsEmpty()) {
            piece->Offset(GUI::CLightWidget::Opposite(position));
            m_Parts[part].Draw(surface, piece.get());
        }
        surface.Translate(GUI::CLightWidget::Opposite(position));
    }
}

bool CImageGroupBoxGraphics::HitTest(const C2DPoint& point)
{
    for (int part = 0; part < kPartCount; ++part) {
        const C2DRectangle& rect = m_Rectangles[part];
        // The point is taken relative to the rectangle in long long, so subtracting a negative
        // corner position cannot overflow. The first part in index order whose image reports a hit
        // wins.
        const long long x = (long long)point.x - rect.x;
        const long long y = (long long)point.y - rect.y;
        const bool inside = x >= 0 && x < rect.width && y >= 0 && y < rect.height;
        if (inside && m_Parts[part].HitTest(C2DPoint(int(x), int(y))))
            return true;
    }
    return false;
}

// Opaque when every part is an opaque image with some area, or when the centre alone has area (it
// then covers the whole box).
bool CImageGroupBoxGraphics::IsTransparent()
{
    int flat = 0;
    for (Graphics::CImageGraphics& part : m_Parts) {
        if (part.IsTransparent())
            return true;
        const C2DSize size = part.GetImageSize();
        // Counts the parts whose image has no area.
        flat += size.width == 0 || size.height == 0 ? 1 : 0;
    }
    const C2DSize centre = m_Parts[kCenter].GetImageSize();
    // Reached only when no part reported itself transparent. If only the centre has area (say
    // 16x16), flat is 8 and the box is opaque. If one corner has no area and the rest do, flat is
    // 1 and the box reports transparent.
    const bool centreAlone = flat == kPartCount - 1 && centre.width != 0 && centre.height != 0;
    return !(flat == 0 || centreAlone);
}

CGUIImageGroupBox::CGUIImageGroupBox()
{
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox()
{
    DisconnectGraphics();
}

}  // namespace Zephal::DataModel::GUIWidgets
