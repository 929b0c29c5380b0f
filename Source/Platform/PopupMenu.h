#pragma once

#include "Core/2DPoint.h"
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

private:
    int m_Selected = -1;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace Zephal::GUI
