/*
 * Wraps a cairo_region_t that each shape owns and destroys; a copy gets its own duplicate region.
 * Every operation is a Cairo region call made in place, so shapes stay integer rectangles
 * throughout.
 */
#include "Drawing/NativeShape.h"

namespace Zephal::Drawing {

namespace {

cairo_region_t* CreateRegion(const CDrawingRect& rect)
{
    // Components are truncated toward zero: (1.7, 2.9, 3.5, 0.9) becomes (1, 2, 3, 0), which has
    // no area and gives an empty region.
    const cairo_rectangle_int_t area{int(rect.x), int(rect.y), int(rect.width), int(rect.height)};
    if (area.width <= 0 || area.height <= 0)
        return cairo_region_create();
    return cairo_region_create_rectangle(&area);
}

}  // namespace

CNativeShape::CNativeShape(const CDrawingRect& rect) : m_Region(CreateRegion(rect))
{
}

CNativeShape::CNativeShape(const CNativeShape& other) : m_Region(cairo_region_copy(other.m_Region))
{
}

CNativeShape::~CNativeShape()
{
    cairo_region_destroy(m_Region);
}

CDrawingRect CNativeShape::GetBounds() const
{
    // Checked first so an empty shape reports (0, 0, 0, 0) whatever the extents hold.
    if (IsEmpty())
        return CDrawingRect{};
    cairo_rectangle_int_t extents;
    cairo_region_get_extents(m_Region, &extents);
    return CDrawingRect{double(extents.x), double(extents.y), double(extents.width), double(extents.height)};
}

bool CNativeShape::IsEmpty() const
{
    return cairo_region_is_empty(m_Region) != 0;
}

bool CNativeShape::IsRectangle() const
{
    // Zero rectangles (empty) also count as one rectangle.
    return cairo_region_num_rectangles(m_Region) <= 1;
}

void CNativeShape::IntersectWith(const CNativeShape& other)
{
    cairo_region_intersect(m_Region, other.m_Region);
}

void CNativeShape::UniteWith(const CNativeShape& other)
{
    cairo_region_union(m_Region, other.m_Region);
}

void CNativeShape::Offset(double x, double y)
{
    // Offsets are truncated too: 2.9 moves by 2.
    cairo_region_translate(m_Region, int(x), int(y));
}

}  // namespace Zephal::Drawing
