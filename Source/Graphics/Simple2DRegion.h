#pragma once

#include "Core/2DRectangle.h"

#include <memory>

namespace Zephal::Drawing {
class CNativeShape;
}

namespace Zephal::Graphics {

// An area made of rectangles: what a redraw passes down as the part to repaint. Without a shape
// every operation does nothing and every query answers empty.
class ISimple2DRegion
{
public:
    // x and y truncated, width and height rounded; (0, 0, 0, 0) without a shape.
    virtual Core::C2DRectangle GetBounds() const = 0;
    virtual bool IsEmpty() const = 0;
    // Whether the region is one rectangle (or empty), so that GetBounds() describes it whole; a
    // region that cannot tell answers false.
    virtual bool IsRectangle() const { return false; }
    // A new region with a copy of the shape (the rectangle (0, 0, 0, 0) without one); the caller
    // deletes it.
    virtual ISimple2DRegion* Clone() const = 0;
    virtual void IntersectWithRectangle(const Core::C2DRectangle& rect) = 0;
    virtual void Offset(const Core::C2DPoint& offset) = 0;
    // The bounds of the intersection with rect, leaving the region as it is.
    virtual Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const = 0;
    virtual ~ISimple2DRegion() = default;
};

class CSimple2DRegion : public virtual ISimple2DRegion
{
public:
    explicit CSimple2DRegion(const Core::C2DRectangle& rect);
    ~CSimple2DRegion() override;
    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;

    Core::C2DRectangle GetBounds() const override;
    bool IsEmpty() const override;
    bool IsRectangle() const override;
    ISimple2DRegion* Clone() const override;
    void IntersectWithRectangle(const Core::C2DRectangle& rect) override;
    void Offset(const Core::C2DPoint& offset) override;
    Core::C2DRectangle GetIntersectionBounds(const Core::C2DRectangle& rect) const override;

    virtual void UnionWithRectangle(const Core::C2DRectangle& rect);

private:
    explicit CSimple2DRegion(std::unique_ptr<Drawing::CNativeShape> shape);

    std::unique_ptr<Drawing::CNativeShape> m_Shape;
};

}  // namespace Zephal::Graphics
