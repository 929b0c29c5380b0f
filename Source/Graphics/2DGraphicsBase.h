#pragma once

#include "Core/2DRectangle.h"
#include "Core/Color.h"
#include "Core/EventProvider.h"
#include "DataModel/2DGraphics.h"

namespace Zephal::Graphics {

// The base of every graphics element: a drawable picture (the data model's I2DGraphics) with a
// size that is never negative, a size-changed event and a redraw event carrying the rectangle to
// redraw. Used on the main thread; events notify synchronously, without a lock.
class C2DGraphicsBase : public virtual I2DGraphics
{
public:
    C2DGraphicsBase() = default;
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

    C2DRedrawEvent& GetRedrawEvent() override { return m_RedrawEvent; }
    // Stores the size (a negative or zero side as 0) and fires the size-changed event when the
    // given size differs from the stored one; it fires no redraw.
    void SetSize(const Core::C2DSize& size) override;
    // Final: the light widgets read the size of their drawer without a virtual call.
    Core::C2DSize GetSize() const final { return m_Size; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChangedEvent; }

protected:
    // Asks for a redraw of the whole element.
    void NotifyRedrawAll() { m_RedrawEvent.Notify(Core::C2DRectangle(0, 0, m_Size.width, m_Size.height)); }

private:
    Core::C2DSize m_Size;
    Core::CEventProvider m_SizeChangedEvent;
    C2DRedrawEvent m_RedrawEvent;
};

// A rectangle outline along the element's first and last columns and rows.
class C2DRectangleGraphics : public C2DGraphicsBase
{
public:
    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return true; }
    void SetColor(const CColor& colour);

private:
    CColor m_Colour{255, 255, 255};
    int m_PenStyle = 0;
};

// A filled colour over the region's bounds (not limited to the element's size).
class CColorDrawer : public C2DGraphicsBase
{
public:
    CColorDrawer(const CColor& colour, bool hit) : m_Colour(colour), m_Hit(hit) {}

    void Draw(IDrawSurface& surface, const ISimple2DRegion* region) override;
    bool HitTest(const Core::C2DPoint&) override { return m_Hit; }
    bool IsTransparent() override { return false; }
    void SetColor(const CColor& colour);

private:
    CColor m_Colour;
    bool m_Hit;
};

}  // namespace Zephal::Graphics
