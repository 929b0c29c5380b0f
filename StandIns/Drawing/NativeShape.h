#pragma once

#include "Drawing/DrawingGeometry.h"

#include <cairo.h>

namespace Zephal::Drawing {

// A mutable area made of integer rectangles (a pixman region through Cairo). Float rectangles are
// taken component by component, truncated; a rectangle without area adds nothing.
class CNativeShape
{
public:
    explicit CNativeShape(const CDrawingRect& rect);
    CNativeShape(const CNativeShape& other);
    CNativeShape& operator=(const CNativeShape&) = delete;
    ~CNativeShape();

    // The bounding box; (0, 0, 0, 0) when empty.
    CDrawingRect GetBounds() const;
    bool IsEmpty() const;
    // Whether the shape is one rectangle (or empty): its bounds are then the whole shape.
    bool IsRectangle() const;
    void IntersectWith(const CNativeShape& other);
    void UniteWith(const CNativeShape& other);
    void Offset(double x, double y);

private:
    cairo_region_t* m_Region;
};

}  // namespace Zephal::Drawing
