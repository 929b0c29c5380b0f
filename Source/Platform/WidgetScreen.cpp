/*
 * Answers screen questions about a widget through its native view and the desktop window that view
 * lies in.
 */
#include "Platform/WidgetScreen.h"

#include "Desktop/Views/DesktopWindow.h"
#include "Platform/NativeView.h"
#include "Platform/Widget.h"

namespace Zephal::GUI {

void ConvertWidgetPointToScreen(IWidget& widget, Core::C2DPoint& point)
{
    ConvertViewPointToScreen(widget.GetNativeHandle(), point);
}

bool IsWidgetInKeyWindow(IWidget& widget)
{
    Desktop::CDesktopWindow* window = Desktop::AsDesktopWindow(GetNativeViewWindow(widget.GetNativeHandle()));
    // The view's window may not be a desktop window, or there may be none, and in both cases the
    // answer is false.
    return window != nullptr && window->IsKey();
}

}  // namespace Zephal::GUI
