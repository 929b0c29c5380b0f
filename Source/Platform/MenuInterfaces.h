#pragma once

namespace Zephal::Desktop {
class CDesktopMenu;
}

namespace Zephal::DataModel::Objects {
class IConstAction;
}

namespace Zephal::GUI {

// A menu of the platform: items made from data-model actions, titled with the action's name and
// enabled as the action is, plain text items, separators and sub-menus, with check marks. Indexes
// count every item. Main thread.
class IMenu
{
public:
    // UTF-8; valid as long as the menu.
    virtual const char* GetTitle() const = 0;
    // Appends an item for the action; owned 1 makes the menu delete the action with its items.
    virtual void AddItem(DataModel::Objects::IConstAction* action, int owned) = 0;
    // An item that runs nothing when chosen (null title: empty).
    virtual void AddTextItem(const char* title) = 0;
    virtual void AddSeparator() = 0;
    // An item titled like the sub-menu that opens it; its items report to the sub-menu. Owned 1
    // makes the menu delete the sub-menu with its items.
    virtual void AddSubMenu(IMenu* subMenu, int owned) = 0;
    // Lets go of the items' actions (deleting the owned ones); the items stay and run nothing.
    virtual void ReleaseItems(bool recursive) = 0;
    // Nothing when there is no item at the index.
    virtual void SetItemChecked(int index, bool checked) = 0;
    virtual Desktop::CDesktopMenu* GetNativeMenu() = 0;
    virtual ~IMenu() = default;
};

}  // namespace Zephal::GUI
