/*
 * Shows the native menu that CMenuBase holds and waits for it to close. During the show,
 * OnItemSelected runs the chosen item's action and records its index, and Show then returns that
 * index. A shared flag, cleared by the destructor, lets both paths notice that the menu was
 * destroyed while it was showing.
 */
#include "Platform/PopupMenu.h"

#include "Desktop/Views/DesktopWindow.h"
#include "Platform/NativeView.h"
#include "Platform/Widget.h"
#include "Platform/WidgetBase.h"

namespace Zephal::GUI {

namespace {

Desktop::CDesktop* DesktopOf(IWidget* widget)
{
    // Null when there is no widget or when its native view's window is not a desktop window; the
    // native menu receives that null as it is.
    if (widget == nullptr)
        return nullptr;
    Desktop::CDesktopWindow* window = Desktop::AsDesktopWindow(GetNativeViewWindow(widget->GetNativeHandle()));
    return window != nullptr ? window->GetDesktop() : nullptr;
}

}  // namespace

CPopupMenu::CPopupMenu() : CMenuBase(nullptr)
{
}

CPopupMenu::~CPopupMenu()
{
    *m_Alive = false;
}

void CPopupMenu::OnItemSelected(int index)
{
    // The action may destroy this menu, so a local copy of the flag keeps it readable, and
    // m_Selected is written only while the menu still lives.
    const std::shared_ptr<bool> alive = m_Alive;
    if (Core::ICommand* action = GetItemAction(index))
        action->Execute();
    if (*alive)
        m_Selected = index;
}

int CPopupMenu::Show(IWidget* widget, const Core::C2DPoint& screenPoint)
{
    const std::shared_ptr<bool> alive = m_Alive;
    // A dismissed menu calls no OnItemSelected, so this reset makes it report -1. The item target
    // takes the widget's registry first, so that its target class can be made.
    m_Selected = -1;
    GetItemTarget().InheritRuntimeClassRegistry(GetRuntimeClassUserOfWidget(widget));
    GetNativeMenu()->Show(screenPoint, DesktopOf(widget));
    return *alive ? m_Selected : -1;
}

int CPopupMenu::ShowForButton(IWidget* widget, const Core::C2DRectangle& screenButton, int selected)
{
    const std::shared_ptr<bool> alive = m_Alive;
    m_Selected = -1;
    GetItemTarget().InheritRuntimeClassRegistry(GetRuntimeClassUserOfWidget(widget));
    GetNativeMenu()->ShowForButton(screenButton, selected, DesktopOf(widget));
    return *alive ? m_Selected : -1;
}

}  // namespace Zephal::GUI
