/*
 * Wraps a native desktop menu, keeping one m_Items slot per native item so an index means the same
 * on both sides. Choices go from the native menu through the item target to OnItemSelected. Action
 * items mirror their action's enabled state.
 */
#include "Platform/MenuBase.h"

namespace Zephal::GUI {

using DataModel::Objects::IConstAction;

CMenuBase::CItemData::CItemData(IConstAction& action, int owned, int index, CMenuBase& menu)
    : m_Action(&action, owned), m_Index(index), m_Menu(menu)
{
    // Undone in the destructor. While registered, enabled changes reach OnActionChanged.
    action.GetEnableChangedEventProvider().AddListener(&m_ChangeCommand);
}

CMenuBase::CItemData::CItemData(IMenu& subMenu, int owned, int index, CMenuBase& menu)
    : m_SubMenu(&subMenu, owned), m_Index(index), m_Menu(menu)
{
}

CMenuBase::CItemData::~CItemData()
{
    // Listening stops before the ownerships are released, so the provider is never reached through
    // an action that may already be deleted.
    if (IConstAction* action = m_Action.Get())
        action->GetEnableChangedEventProvider().RemoveListener(&m_ChangeCommand);
    m_SubMenu.Release();
    m_Action.Release();
}

void CMenuBase::CItemData::OnActionChanged()
{
    if (IConstAction* action = m_Action.Get())
        m_Menu.GetNativeMenu()->SetItemEnabled(m_Index, action->IsEnabled());
}

CMenuBase::CMenuBase(const char* title)
    : m_NativeMenu(std::make_unique<Desktop::CDesktopMenu>(title)),
      m_ItemTarget(CreateMenuItemTarget(&m_SelectionCommand, nullptr))
{
    // The target was created without a menu. Binding it here makes it accept this menu's choices
    // only.
    SetMenuItemTargetMenu(m_ItemTarget.get(), m_NativeMenu.get());
    m_NativeMenu->SetTarget(m_ItemTarget.get());
}

CMenuBase::~CMenuBase()
{
    ReleaseItems(false);
    // Detaching the target stops choice reports before the target and the command are destroyed.
    m_NativeMenu->SetTarget(nullptr);
}

const char* CMenuBase::GetTitle() const
{
    return m_NativeMenu->GetTitle().c_str();
}

void CMenuBase::AddItem(IConstAction* action, int owned)
{
    if (action == nullptr)
        return;
    const int index = m_NativeMenu->AddItem(action->GetInfo().GetName());
    m_Items.push_back(std::make_unique<CItemData>(*action, owned, index, *this));
    // This sets the initial state; later changes arrive through the listener.
    m_NativeMenu->SetItemEnabled(index, action->IsEnabled());
}

void CMenuBase::AddTextItem(const char* title)
{
    m_NativeMenu->AddItem(title);
    // The empty slot keeps indexes aligned: with a text item at 0 and an action at 1,
    // GetItemAction(1) finds the action.
    m_Items.push_back(nullptr);
}

void CMenuBase::AddSeparator()
{
    m_NativeMenu->AddSeparator();
    m_Items.push_back(nullptr);
}

void CMenuBase::AddSubMenu(IMenu* subMenu, int owned)
{
    if (subMenu == nullptr)
        return;
    const int index = m_NativeMenu->AddSubMenuItem(subMenu->GetTitle(), subMenu->GetNativeMenu());
    m_Items.push_back(std::make_unique<CItemData>(*subMenu, owned, index, *this));
}

// Released entries become empty rather than dangling: a later GetItemAction, choice or destructor
// finds nothing to touch twice.
void CMenuBase::ReleaseItems(bool recursive)
{
    for (std::unique_ptr<CItemData>& item : m_Items) {
        if (item == nullptr)
            continue;
        if (recursive && item->GetSubMenu() != nullptr)
            item->GetSubMenu()->ReleaseItems(true);
        item.reset();
    }
}

void CMenuBase::SetItemChecked(int index, bool checked)
{
    m_NativeMenu->SetItemChecked(index, checked);
}

Core::ICommand* CMenuBase::GetItemAction(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    const std::unique_ptr<CItemData>& item = m_Items[static_cast<std::size_t>(index)];
    return item != nullptr ? item->GetAction() : nullptr;
}

}  // namespace Zephal::GUI
