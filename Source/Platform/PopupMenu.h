#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Platform/MenuBase.h"

#include <memory>

namespace Zephal::GUI {

class IWidget;

// A menu shown as a pop-up list at a point; Show returns the index chosen. Main thread.
class CPopupMenu : public CMenuBase
{
public:
    CPopupMenu();
    ~CPopupMenu() override;

    // Runs the item's action when it has one, then records the index as the chosen one.
    void OnItemSelected(int index) override;
    // Shows the menu at a screen point, its first item there, on the desktop of the widget's window
    // (the current desktop without one), and waits until the user chose an item or dismissed the
    // menu: the chosen index, after its action ran, or -1. A menu destroyed during its show
    // returns -1.
    int Show(IWidget* widget, const Core::C2DPoint& screenPoint);
    // The same for the menu of a pop-up button whose frame on the screen is given: the selected item
    // (an index; none: the menu opens below the button) shows over the button, as desktops place
    // a pop-up button's menu, kept on the screen.
    int ShowForButton(IWidget* widget, const Core::C2DRectangle& screenButton, int selected);

private:
    int m_Selected = -1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Zephal::GUI
