/*
 * Wraps one platform shape as a repaint region. Integer rectangles become double rectangles for
 * the shape, and bounds come back with x and y truncated and width and height rounded. Each method
 * tests for a missing shape and then answers an empty rectangle or does nothing.
 */
#include "Graphics/Simple2DRegion.h"

#include "Drawing/NativeShape.h"

namespace Zephal::Graphics {

using Core::C2DRectangle;
using Drawing::CDrawingRect;
using Drawing::CNativeShape;

namespace {

CDrawingRect ToDrawingRect(const C2DRectangle& rect)
{
    return CDrawingRect{double(rect.x), double(rect.y), double(rect.width), double(rect.height)};
}

C2DRectangle BoundsOf(const CNativeShape* shape)
{
    if (shape == nullptr)
        return C2DRectangle();
    const CDrawingRect bounds = shape->GetBounds();
    // For bounds (1.7, 2.2, 10.5, 3.4) this gives (1, 2, 11, 3); int() truncates toward zero, so
    // an x of -1.7 becomes -1.
    return C2DRectangle(int(bounds.x), int(bounds.y), int(bounds.width + 0.5), int(bounds.height + 0.5));
}

}  // namespace

CSimple2DRegion::CSimple2DRegion(const C2DRectangle& rect)
    : m_Shape(std::make_unique<CNativeShape>(ToDrawingRect(rect)))
{
}

CSimple2DRegion::CSimple2DRegion(std::unique_ptr<CNativeShape> shape) : m_Shape(std::move(shape))
{
}

CSimple2DRegion::~CSimple2DRegion() = default;

C2DRectangle CSimple2DRegion::GetBounds() const
{
    return BoundsOf(m_Shape.get());
}

bool CSimple2DRegion::IsEmpty() const
{
    return m_Shape == nullptr || m_Shape->IsEmpty();
}

bool CSimple2DRegion::IsRectangle() const
{
    // No shape counts as a rectangle, the empty one.
    return m_Shape == nullptr || m_Shape->IsRectangle();
}

ISimple2DRegion* CSimple2DRegion::Clone() const
{
    // The clone of a shapeless region gets a real empty rectangle shape, so it can be grown by a
    // union.
    if (m_Shape == nullptr)
        return new CSimple2DRegion(C2DRectangle());
    return new CSimple2DRegion(std::make_unique<CNativeShape>(*m_Shape));
}

void CSimple2DRegion::IntersectWithRectangle(const C2DRectangle& rect)
{
    if (m_Shape != nullptr)
        m_Shape->IntersectWith(CNativeShape(ToDrawingRect(rect)));
}

void CSimple2DRegion::UnionWithRectangle(const C2DRectangle& rect)
{
    if (m_Shape != nullptr)
        m_Shape->UniteWith(CNativeShape(ToDrawingRect(rect)));
}

void CSimple2DRegion::Offset(const Core::C2DPoint& offset)
{
    if (m_Shape != nullptr)
        m_Shape->Offset(offset.x, offset.y);
}

C2DRectangle CSimple2DRegion::GetIntersectionBounds(const C2DRectangle& rect) const
{
    if (m_Shape == nullptr)
        return C2DRectangle();
    // The intersection is made on a temporary so the region's own shape stays unchanged.
    CNativeShape part(ToDrawingRect(rect));
    part.IntersectWith(*m_Shape);
    return BoundsOf(&part);
}

}  // namespace Zephal::Graphics
