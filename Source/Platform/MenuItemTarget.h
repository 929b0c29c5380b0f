#pragma once

#include "Core/Command.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Platform/RuntimeClassRegistry.h"

#include <memory>

namespace Zephal::GUI {

// What a native menu tells when the user chooses one of its items: the command runs with the
// item's index. It serves one menu; choices reported by any other menu, or while it serves none,
// run nothing. It keeps the registry of the widget that shows its menu. Main thread.
class CMenuItemTarget : public Desktop::IMenuTarget, public CRuntimeClassUser
{
public:
    // The command (not owned) must outlive the target; the menu may be null and set later.
    CMenuItemTarget(Core::TIArgCommand<int>* command, Desktop::CDesktopMenu* menu) : m_Command(command), m_Menu(menu) {}

    void SetMenu(Desktop::CDesktopMenu* menu) { m_Menu = menu; }
    Desktop::CDesktopMenu* GetMenu() const { return m_Menu; }
    void OnMenuItemChosen(Desktop::CDesktopMenu& menu, int index) override;

protected:
    // Registers its kind ("menuItemSelected:").
    void OnRuntimeClassRegistrySet() override { RegisterRuntimeKind(GetMenuItemTargetKind()); }

private:
    Core::TIArgCommand<int>* m_Command;
    Desktop::CDesktopMenu* m_Menu;
};

// The caller owns the target.
std::unique_ptr<CMenuItemTarget> CreateMenuItemTarget(Core::TIArgCommand<int>* command, Desktop::CDesktopMenu* menu);
// Nothing for a null target.
void SetMenuItemTargetMenu(CMenuItemTarget* target, Desktop::CDesktopMenu* menu);

}  // namespace Zephal::GUI
