/*
 * Runs the chosen item's action, if it has one.
 */
#include "Platform/Menu.h"

namespace Zephal::GUI {

void CMenu::OnItemSelected(int index)
{
    if (Core::ICommand* action = GetItemAction(index))
        action->Execute();
}

}  // namespace Zephal::GUI
