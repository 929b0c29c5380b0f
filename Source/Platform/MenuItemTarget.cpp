/*
 * Turns a native menu choice into a run of the stored command with the item's index.
 */
#include "Platform/MenuItemTarget.h"

namespace Zephal::GUI {

void CMenuItemTarget::OnMenuItemChosen(Desktop::CDesktopMenu& menu, int index)
{
    // Choices are ignored while the target is unbound, from another menu, or with no command.
    if (m_Menu == nullptr || &menu != m_Menu || m_Command == nullptr)
        return;
    m_Command->Execute(index);
}

std::unique_ptr<CMenuItemTarget> CreateMenuItemTarget(Core::TIArgCommand<int>* command, Desktop::CDesktopMenu* menu)
{
    return std::make_unique<CMenuItemTarget>(command, menu);
}

void SetMenuItemTargetMenu(CMenuItemTarget* target, Desktop::CDesktopMenu* menu)
{
    if (target != nullptr)
        target->SetMenu(menu);
}

}  // namespace Zephal::GUI
