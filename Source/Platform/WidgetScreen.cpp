#include "Platform/WidgetScreen.h"

#include "Platform/Widget.h"

namespace Zephal::GUI {

// Native views have no place on a screen yet: a widget without one is all this layer meets.
void ConvertWidgetPointToScreen(IWidget&, Core::C2DPoint&)
{
}

bool IsWidgetInKeyWindow(IWidget&)
{
    return false;
}

}  // namespace Zephal::GUI
