#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktop;
class CDesktopMenu;
class CDesktopWindow;

// How long the pointer rests on a menu item before its sub-menu opens (the run loop's time, so a
// manual clock decides it).
constexpr int kSubMenuHoverDelayMs = 200;

// One item of a menu: a title with an enabled state and a check mark, or a separator (which has
// neither and cannot be chosen). An item may open a sub-menu (not owned), whose items are then
// chosen instead of it.
class CDesktopMenuItem
{
public:
    std::string m_Title;
    bool m_Enabled = true;
    bool m_Checked = false;
    bool m_Separator = false;
    bool m_HasSubMenu = false;

private:
    friend class CDesktopMenu;
    CDesktopMenu* m_SubMenu = nullptr;
    // The sub-menu's liveness: a sub-menu destroyed before its parent opens no more.
    std::shared_ptr<bool> m_SubMenuAlive;
};

// What a menu tells the object behind it when the user chooses an item, during the show.
class IMenuTarget
{
public:
    virtual void OnMenuItemChosen(CDesktopMenu& menu, int index) = 0;

protected:
    virtual ~IMenuTarget() = default;
};

// A pop-up menu of the desktop. Items are appended and addressed by index (separators count);
// Show is modal: it runs the desktop's run loop in its tracking mode, where timers of the default
// mode stay silent and posted calls still run, until the user answers, and returns the index
// chosen or -1 when the menu was dismissed. The scripted user (CMenuScript) answers when it has an
// answer queued or a chooser (also one given while the menu tracks). Otherwise the menu is a
// pop-up window of its own, whose items the user clicks (a press outside it, or losing the display,
// dismisses it) or picks with the keys, which the desktop gives the menu in front while one shows
// (Up and Down move the highlight over the items that can be chosen or opened, a typed letter to
// the next item starting with it, Return or Space chooses, Escape dismisses). An item that opens a
// sub-menu shows it beside the menu (one level deep), never over it, when clicked, when the keys
// open it (Right, Return or Space; its first item highlighted) or when the pointer rests on it for
// kSubMenuHoverDelayMs, and resting on another item closes it again, as Left or Escape in the
// sub-menu do. The sub-menu's items are chosen the same way, and the menu's own items stay in reach
// of the pointer while it shows. On a headless desktop the window shows nowhere: the input the
// run-loop passes deliver (scripted keys) answers it, and a pass that delivers nothing dismisses
// it. One thread, the one whose desktop shows it.
class CDesktopMenu
{
public:
    explicit CDesktopMenu(const char* title = nullptr);
    CDesktopMenu(const CDesktopMenu&) = delete;
    CDesktopMenu& operator=(const CDesktopMenu&) = delete;
    // A menu may go while it is shown (from a call run by its tracking): the show then returns -1.
    ~CDesktopMenu();

    const std::string& GetTitle() const { return m_Title; }
    // Null titles are empty. Both return the new item's index.
    int AddItem(const char* title, bool enabled = true);
    int AddSeparator();
    // An item titled like the sub-menu (null: its own title) that opens it; the sub-menu is not
    // owned. Null adds a plain item.
    int AddSubMenuItem(const char* title, CDesktopMenu* subMenu);
    // The sub-menu the item opens; null when it opens none, or its sub-menu is gone.
    CDesktopMenu* GetSubMenu(int index) const;
    int GetItemCount() const { return static_cast<int>(m_Items.size()); }
    // The item at index; null outside the menu.
    const CDesktopMenuItem* GetItem(int index) const;
    // Nothing for an index outside the menu or a separator.
    void SetItemEnabled(int index, bool enabled);
    void SetItemChecked(int index, bool checked);

    // Told of the choice before Show returns (not owned; null for none).
    void SetTarget(IMenuTarget* target) { m_Target = target; }
    bool IsShown() const { return m_ShowDepth > 0; }
    // The pop-up window showing the menu while the user answers it, null when there is none (also
    // while the script answers).
    CDesktopWindow* GetDisplayWindow() const { return m_DisplayWindow; }

    // Shows the menu at a screen point on desktop (null: the thread's current one), its first item
    // at the point, and waits for the user's answer. An answer that names no item that can be
    // chosen (outside the menu, disabled, a separator) chooses nothing.
    int Show(const Core::C2DPoint& screenPoint, CDesktop* desktop = nullptr);
    // Shows the menu of a pop-up button whose frame on the screen is given, as desktops do: the
    // selected item (an index) over the button and highlighted, or with none selected the menu
    // below the button; at least as wide as the button, and kept on the screen. The journal
    // records the menu's top-left corner so placed.
    int ShowForButton(const Core::C2DRectangle& button, int selected, CDesktop* desktop = nullptr);

private:
    CDesktopMenuItem* FindItem(int index);
    bool CanChoose(int index) const;
    // Shows the menu as a pop-up window and waits for the user's click or keys: the answer, as the
    // script gives it ({kNotYet} when the script was given one meanwhile). highlighted: the item
    // highlighted at first (-1: none).
    std::vector<int> Track(CDesktop& desktop, const Core::C2DPoint& screenPoint, int minWidth, int highlighted);
    int ShowAt(const Core::C2DPoint& screenPoint, int minWidth, int highlighted, CDesktop* desktop);
    // Follows the rest of a chosen path into the sub-menu of the item; true when a leaf of a
    // sub-menu was chosen (its menu's target is told).
    static bool ChooseInSubMenu(CDesktopMenu& subMenu, const std::vector<int>& path, std::size_t depth,
                                std::vector<int>& chosenPath);

    std::string m_Title;
    std::vector<CDesktopMenuItem> m_Items;
    IMenuTarget* m_Target = nullptr;
    int m_ShowDepth = 0;
    CDesktopWindow* m_DisplayWindow = nullptr;
    std::shared_ptr<bool> m_Alive;
};

// One show of a menu as the user saw it: where, the items with their states, and the answer.
class CShownMenu
{
public:
    std::string m_Title;
    Core::C2DPoint m_ScreenPoint;
    std::vector<CDesktopMenuItem> m_Items;
    // The items of each sub-menu, by the index of the item that opens it.
    std::vector<std::pair<int, std::vector<CDesktopMenuItem>>> m_SubMenuItems;
    // The index chosen in this menu (-1 when the choice was made in a sub-menu, or none), and the
    // path of indexes to the item chosen at any depth (empty for none).
    int m_Chosen = -1;
    std::vector<int> m_ChosenPath;
};

// The scripted user of the thread's pop-up menus and the journal of what they showed. A shown menu
// takes the first queued answer; with none queued it asks the chooser after every tracking pass
// (kNotYet keeps the menu open for another pass); a pass that runs nothing while no answer came
// dismisses the menu, so a script never hangs.
class CMenuScript
{
public:
    static constexpr int kNotYet = -2;
    using CChooser = std::function<int(const CDesktopMenu&)>;

    // The calling thread's script; it lives as long as the thread.
    static CMenuScript& ForThisThread();

    // An answer for a menu shown later (or the one shown now, when queued while it tracks): an
    // item's index, or -1 to dismiss.
    void QueueChoice(int index) { m_Queued.push_back({index}); }
    // An answer through sub-menus: the index in the shown menu, then in the sub-menu its item
    // opens, and so on. A path that ends on an item opening a sub-menu, or goes on past a plain
    // item, chooses nothing. Empty dismisses.
    void QueueChoicePath(std::vector<int> path) { m_Queued.push_back(std::move(path)); }
    std::size_t GetQueuedCount() const { return m_Queued.size(); }
    void SetChooser(CChooser chooser) { m_Chooser = std::move(chooser); }
    // Whether a shown menu would take its answer from the script.
    bool HasAnswers() const { return !m_Queued.empty() || static_cast<bool>(m_Chooser); }

    const std::vector<CShownMenu>& GetShownMenus() const { return m_Shown; }
    // Forgets the journal, the queued answers and the chooser.
    void Clear();

private:
    friend class CDesktopMenu;

    // The answer for a menu now, {kNotYet} when there is none yet.
    std::vector<int> TakeAnswer(const CDesktopMenu& menu);

    std::vector<std::vector<int>> m_Queued;
    CChooser m_Chooser;
    std::vector<CShownMenu> m_Shown;
};

}  // namespace Zephal::Desktop
