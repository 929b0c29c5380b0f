#pragma once

#include "Graphics/FontDescription.h"

namespace Zephal::Drawing {
class CNativeFont;
}

namespace Zephal::Graphics {

using Drawing::CNativeFont;

// A font: a description and the platform font made from it (lazily, still owned by the font).
class IFont : public virtual IFontDescription
{
public:
    // A new font of the same class and description; the caller owns it.
    virtual IFont* Clone() const = 0;
    // The platform font, made when the description changed since; null when none can be made.
    virtual CNativeFont* GetNativeFont() const = 0;
    virtual CNativeFont* GetNativeFont() = 0;
};

}  // namespace Zephal::Graphics
