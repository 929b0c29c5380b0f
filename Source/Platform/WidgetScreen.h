#pragma once

#include "Core/2DPoint.h"

namespace Zephal::GUI {

class IWidget;

// Converts the point in place from the widget's coordinates to screen coordinates; a widget without
// a native view keeps the point as it is.
void ConvertWidgetPointToScreen(IWidget& widget, Core::C2DPoint& point);
// Whether the widget's window is the key window; false without a native view.
bool IsWidgetInKeyWindow(IWidget& widget);

}  // namespace Zephal::GUI
