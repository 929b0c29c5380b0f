/*
 * Menus keep their items, choose through the thread's CMenuScript, and record each showing for
 * tests to read. Show copies the items, and those of each live submenu, into the script's journal.
 * It then turns the run loop in tracking mode and asks the script for an answer after each turn: a
 * path of item indexes, one per menu level, checked level by level with CanChoose. Submenus are
 * held by raw pointer beside the submenu's shared alive flag, so a destroyed submenu reads as
 * none.
 */
#include "Desktop/DesktopMenu.h"

#include "Desktop/Desktop.h"
#include "Desktop/RunLoop.h"

namespace Zephal::Desktop {

CDesktopMenu::CDesktopMenu(const char* title)
    : m_Title(title != nullptr ? title : ""), m_Alive(std::make_shared<bool>(true))
{
}

// Submenu items that point here, and any Show running on this menu, see the cleared flag.
CDesktopMenu::~CDesktopMenu()
{
    *m_Alive = false;
}

int CDesktopMenu::AddItem(const char* title, bool enabled)
{
    CDesktopMenuItem item;
    item.m_Title = title != nullptr ? title : "";
    item.m_Enabled = enabled;
    m_Items.push_back(std::move(item));
    return GetItemCount() - 1;
}

int CDesktopMenu::AddSeparator()
{
    CDesktopMenuItem item;
    item.m_Separator = true;
    item.m_Enabled = false;
    m_Items.push_back(std::move(item));
    return GetItemCount() - 1;
}

int CDesktopMenu::AddSubMenuItem(const char* title, CDesktopMenu* subMenu)
{
    // Without a title the item takes the submenu's title; without either it is empty.
    const int index = AddItem(title != nullptr ? title : (subMenu != nullptr ? subMenu->GetTitle().c_str() : ""));
    if (subMenu != nullptr) {
        CDesktopMenuItem& item = m_Items.back();
        item.m_HasSubMenu = true;
        // The submenu is not owned; the copied flag lets GetSubMenu return null once it is
        // destroyed.
        item.m_SubMenu = subMenu;
        item.m_SubMenuAlive = subMenu->m_Alive;
    }
    return index;
}

CDesktopMenu* CDesktopMenu::GetSubMenu(int index) const
{
    const CDesktopMenuItem* item = GetItem(index);
    if (item == nullptr || item->m_SubMenu == nullptr || !item->m_SubMenuAlive || !*item->m_SubMenuAlive)
        return nullptr;
    return item->m_SubMenu;
}

const CDesktopMenuItem* CDesktopMenu::GetItem(int index) const
{
    return index >= 0 && index < GetItemCount() ? &m_Items[static_cast<std::size_t>(index)] : nullptr;
}

CDesktopMenuItem* CDesktopMenu::FindItem(int index)
{
    // Separators are excluded, so enabling or checking one does nothing.
    if (index < 0 || index >= GetItemCount() || m_Items[static_cast<std::size_t>(index)].m_Separator)
        return nullptr;
    return &m_Items[static_cast<std::size_t>(index)];
}

void CDesktopMenu::SetItemEnabled(int index, bool enabled)
{
    if (CDesktopMenuItem* item = FindItem(index))
        item->m_Enabled = enabled;
}

void CDesktopMenu::SetItemChecked(int index, bool checked)
{
    if (CDesktopMenuItem* item = FindItem(index))
        item->m_Checked = checked;
}

bool CDesktopMenu::CanChoose(int index) const
{
    const CDesktopMenuItem* item = GetItem(index);
    return item != nullptr && !item->m_Separator && item->m_Enabled;
}

int CDesktopMenu::Show(const Core::C2DPoint& screenPoint, CDesktop* desktop)
{
    CDesktop& shownOn = desktop != nullptr ? *desktop : CDesktop::GetCurrent();
    const std::shared_ptr<CRunLoop> loop = shownOn.GetRunLoop();
    const std::shared_ptr<bool> alive = m_Alive;
    CMenuScript& script = CMenuScript::ForThisThread();
    // Remembered so the choice can be written back into this showing's entry after the loop.
    const std::size_t record = script.m_Shown.size();
    CShownMenu shown{m_Title, screenPoint, m_Items, {}, -1, {}};
    for (int i = 0; i < GetItemCount(); ++i) {
        if (const CDesktopMenu* subMenu = GetSubMenu(i))
            shown.m_SubMenuItems.emplace_back(i, subMenu->m_Items);
    }
    script.m_Shown.push_back(std::move(shown));

    ++m_ShowDepth;
    std::vector<int> answer{CMenuScript::kNotYet};
    while (answer.size() == 1 && answer[0] == CMenuScript::kNotYet) {
        const int ran = loop->RunOnce(ERunLoopMode::Tracking, 0);
        // The menu was destroyed while the loop ran; its members must not be touched, so nothing
        // is chosen.
        if (!*alive)
            return -1;
        answer = script.TakeAnswer(*this);
        // No answer, and a turn that handled nothing: no input can come, so the menu is dismissed.
        if (answer.size() == 1 && answer[0] == CMenuScript::kNotYet && ran == 0)
            answer = {-1};
    }
    --m_ShowDepth;

    // A first index that is out of range, a separator or disabled dismisses the menu.
    const int first = !answer.empty() && CanChoose(answer[0]) ? answer[0] : -1;
    int chosen = -1;
    std::vector<int> chosenPath;
    if (first >= 0) {
        // A choice inside a submenu leaves chosen at -1, so Show returns -1; e.g. answer {2, 0}
        // with a live submenu at item 2 records the path {2, 0} and tells the submenu's target.
        if (CDesktopMenu* subMenu = GetSubMenu(first)) {
            chosenPath.push_back(first);
            if (!ChooseInSubMenu(*subMenu, answer, 1, chosenPath))
                chosenPath.clear();
        } else if (answer.size() == 1 && !m_Items[static_cast<std::size_t>(first)].m_HasSubMenu) {
            chosen = first;
            chosenPath.push_back(first);
        }
    }
    // The journal may have been cleared while the menu was shown.
    if (record < script.m_Shown.size()) {
        script.m_Shown[record].m_Chosen = chosen;
        script.m_Shown[record].m_ChosenPath = chosenPath;
    }
    if (chosen >= 0 && m_Target != nullptr)
        m_Target->OnMenuItemChosen(*this, chosen);
    return chosen;
}

bool CDesktopMenu::ChooseInSubMenu(CDesktopMenu& subMenu, const std::vector<int>& path, std::size_t depth,
                                   std::vector<int>& chosenPath)
{
    // Indexes already pushed stay on failure; Show clears the whole path.
    if (depth >= path.size() || !subMenu.CanChoose(path[depth]))
        return false;
    const int index = path[depth];
    chosenPath.push_back(index);
    if (CDesktopMenu* deeper = subMenu.GetSubMenu(index))
        return ChooseInSubMenu(*deeper, path, depth + 1, chosenPath);
    // A leaf must end the path exactly, and an item whose submenu was destroyed is no leaf.
    if (depth + 1 != path.size() || subMenu.m_Items[static_cast<std::size_t>(index)].m_HasSubMenu)
        return false;
    if (subMenu.m_Target != nullptr)
        subMenu.m_Target->OnMenuItemChosen(subMenu, index);
    return true;
}

CMenuScript& CMenuScript::ForThisThread()
{
    thread_local CMenuScript script;
    return script;
}

void CMenuScript::Clear()
{
    m_Queued.clear();
    m_Chooser = nullptr;
    m_Shown.clear();
}

std::vector<int> CMenuScript::TakeAnswer(const CDesktopMenu& menu)
{
    if (!m_Queued.empty()) {
        std::vector<int> answer = m_Queued.front();
        m_Queued.erase(m_Queued.begin());
        // Queued answers are taken in order, whichever menu asks; an empty one or a negative first
        // index dismisses.
        if (answer.empty() || answer[0] < 0)
            return {-1};
        return answer;
    }
    if (!m_Chooser)
        return {CMenuScript::kNotYet};
    // A copy: the chooser may set another one.
    const CChooser chooser = m_Chooser;
    const int answer = chooser(menu);
    // A chooser gives one index, so it cannot choose inside a submenu; any negative but kNotYet
    // dismisses.
    return {answer == kNotYet ? kNotYet : (answer < 0 ? -1 : answer)};
}

}  // namespace Zephal::Desktop
