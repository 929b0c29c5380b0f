#pragma once

namespace Zephal::Graphics {

// A sized drawable of the graphics subsystem. The data model only holds one (an action's picture),
// hands it out read-only and deletes it when it owns it, so this is all it needs to know of it; the
// graphics subsystem derives its pictures from this interface.
class I2DGraphics
{
public:
    virtual ~I2DGraphics() = default;
};

}  // namespace Zephal::Graphics
