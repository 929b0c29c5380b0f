#pragma once

#include "Core/2DRectangle.h"
#include "Core/EventProvider.h"

namespace Zephal::Graphics {

class IDrawSurface;
class ISimple2DRegion;

// The event through which a picture asks for a redraw of a rectangle in its own coordinates.
using C2DRedrawEvent = Core::TArgEventProvider<const Core::C2DRectangle&>;

// Something that draws itself, in its own coordinates ((0, 0) is its top-left corner), within a
// region (null: all of it) and answers hit tests.
class I2DDrawer
{
public:
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* region) = 0;
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    virtual ~I2DDrawer() = default;
};

class IConst2DSize
{
public:
    virtual Core::C2DSize GetSize() const = 0;
    // Fired after the size changed.
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize
{
public:
    virtual void SetSize(const Core::C2DSize& size) = 0;
};

// A sized picture: what widgets draw with and what an action may show. The data model only holds
// one and hands it out; the graphics subsystem derives its drawers from this interface.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize
{
public:
    // Notified with the rectangle, in the picture's coordinates, that it wants redrawn.
    virtual C2DRedrawEvent& GetRedrawEvent() = 0;
    // True when the picture does not cover its whole rectangle opaquely.
    virtual bool IsTransparent() = 0;
};

}  // namespace Zephal::Graphics
