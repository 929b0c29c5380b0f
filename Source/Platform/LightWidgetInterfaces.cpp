/*
 * Clips a light widget's rectangle by each ancestor in turn, up to the host.
 */
#include "Platform/LightWidgetInterfaces.h"

namespace Zephal::GUI {

Core::C2DRectangle GetVisibleRectangleInHost(const ILightWidget& widget)
{
    Core::C2DRectangle visible;
    visible.InitFromPositionAndSize(widget.GetPosition(), widget.GetSize());
    for (const ILightWidget* ancestor = widget.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        Core::C2DRectangle bounds;
        bounds.InitFromPositionAndSize(ancestor->GetPosition(), ancestor->GetSize());
        // Shifting into the ancestor's parent space before clipping keeps both rectangles in one
        // space. For example, a 20x20 at (5,5) in a 15x15 parent at (10,10) gives (15,15)-(25,25).
        visible.Offset(ancestor->GetPosition());
        visible = Core::C2DRectangle::Intersection(visible, bounds);
    }
    return visible;
}

}  // namespace Zephal::GUI
