#pragma once

#include "Core/Command.h"
#include "Core/Ownership.h"
#include "DataModel/Action.h"
#include "Desktop/Controls/DesktopMenu.h"
#include "Platform/MenuInterfaces.h"
#include "Platform/MenuItemTarget.h"

#include <memory>
#include <vector>

namespace Zephal::GUI {

// The menu over a native menu of the desktop. Each action item follows its action's enabled state
// for as long as the menu holds it; choosing an item calls OnItemSelected with its index. Main
// thread.
class CMenuBase : public virtual IMenu
{
public:
    // One action item, the action (owned or not) listened to for its enabled state; or one
    // sub-menu item, the sub-menu owned or not.
    class CItemData
    {
    public:
        CItemData(DataModel::Objects::IConstAction& action, int owned, int index, CMenuBase& menu);
        CItemData(IMenu& subMenu, int owned, int index, CMenuBase& menu);
        CItemData(const CItemData&) = delete;
        CItemData& operator=(const CItemData&) = delete;
        // Stops listening to the action, then deletes the sub-menu and the action when owned.
        ~CItemData();

        DataModel::Objects::IConstAction* GetAction() const { return m_Action.Get(); }
        IMenu* GetSubMenu() const { return m_SubMenu.Get(); }
        // Sends the action's enabled state to the native item.
        void OnActionChanged();

    private:
        Core::TOwnership<DataModel::Objects::IConstAction> m_Action;
        Core::TOwnership<IMenu> m_SubMenu;
        Core::TCommand<CItemData> m_ChangeCommand{this, &CItemData::OnActionChanged};
        int m_Index;
        CMenuBase& m_Menu;
    };

    // A null title is empty.
    explicit CMenuBase(const char* title);
    CMenuBase(const CMenuBase&) = delete;
    CMenuBase& operator=(const CMenuBase&) = delete;
    // Releases the items, then the native menu and its item target.
    ~CMenuBase() override;

    const char* GetTitle() const override;
    // Titled with the name of the action's description; a null action adds no item.
    void AddItem(DataModel::Objects::IConstAction* action, int owned) override;
    void AddTextItem(const char* title) override;
    void AddSeparator() override;
    // A null sub-menu adds nothing.
    void AddSubMenu(IMenu* subMenu, int owned) override;
    // Every item lets go of its action and sub-menu (deleting the owned ones; recursive: each
    // sub-menu's items first); the native items stay, greyed by nothing and running nothing. For a
    // menu that is going away.
    void ReleaseItems(bool recursive) override;
    void SetItemChecked(int index, bool checked) override;
    Desktop::CDesktopMenu* GetNativeMenu() override { return m_NativeMenu.get(); }

    // The item's action; null outside the items, for items without one, or once they were
    // released.
    Core::ICommand* GetItemAction(int index) const;
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    // What the native menu tells the choices to.
    CMenuItemTarget& GetItemTarget() { return *m_ItemTarget; }

    // The user chose the item at index (during a show).
    virtual void OnItemSelected(int index) = 0;

private:
    std::unique_ptr<Desktop::CDesktopMenu> m_NativeMenu;
    Core::TArgCommand<CMenuBase, int> m_SelectionCommand{this, &CMenuBase::OnItemSelected};
    std::unique_ptr<CMenuItemTarget> m_ItemTarget;
    std::vector<std::unique_ptr<CItemData>> m_Items;
};

}  // namespace Zephal::GUI
