/*
 * Wraps a desktop pop-up list and forwards each item operation straight to the control, returning
 * -1 or 0 when there is none. A choice of the user travels from the list's listener, a member
 * CListItemTarget, through m_SelectionCommand to OnItemSelected, which selects the item and then
 * makes the three handler calls in order. The font is only kept as a copy.
 */
#include "Platform/DropDownListWidgetBase.h"

#include "Graphics/Font.h"

namespace Zephal::GUI::Widgets {

CDropDownListWidgetBase::CDropDownListWidgetBase()
{
    SetSize(Core::C2DSize(80, 25));
    SetFocusable(true);
}

CDropDownListWidgetBase::~CDropDownListWidgetBase()
{
    // A late choice reaches nothing.
    if (Desktop::CDesktopPopUpList* list = GetList())
        list->SetListener(nullptr);
    // The command is also detached, so a choice still in flight through the target reaches
    // nothing.
    m_ItemTarget.SetCommand(nullptr);
}

bool CDropDownListWidgetBase::CreateInParent(IWidget* parent)
{
    if (!CreateControlIn(parent, std::make_unique<Desktop::CDesktopPopUpList>()))
        return false;
    // The listener is hooked only here, so choices are reported only once the control exists.
    GetList()->SetListener(&m_ItemTarget);
    return true;
}

int CDropDownListWidgetBase::AddItem(const char* title)
{
    Desktop::CDesktopPopUpList* list = GetList();
    // A null title reaches the list as "".
    return list != nullptr ? list->AddItem(title != nullptr ? title : "") : -1;
}

int CDropDownListWidgetBase::GetItemCount() const
{
    const Desktop::CDesktopPopUpList* list = GetList();
    return list != nullptr ? list->GetItemCount() : 0;
}

void CDropDownListWidgetBase::SelectItem(int index)
{
    if (Desktop::CDesktopPopUpList* list = GetList())
        list->SelectItem(index);
}

int CDropDownListWidgetBase::GetSelectedItem() const
{
    const Desktop::CDesktopPopUpList* list = GetList();
    return list != nullptr ? list->GetSelectedIndex() : -1;
}

void CDropDownListWidgetBase::SetFont(const Graphics::IFont& font)
{
    // Copied before the old copy goes: the font given may be the one kept.
    std::unique_ptr<Graphics::IFont> copy(font.Clone());
    m_Font = std::move(copy);
}

void CDropDownListWidgetBase::OnItemSelected(int index)
{
    SelectItem(index);
    // Because the handler is looked up before each call, a null handler skips only that call, and
    // a different handler may receive the later ones.
    if (IDropDownListEventsHandler* handler = GetListEventsHandler())
        handler->OnSelectionBegin();
    if (IDropDownListEventsHandler* handler = GetListEventsHandler())
        handler->OnSelectionChanged(index);
    if (IDropDownListEventsHandler* handler = GetListEventsHandler())
        handler->OnSelectionEnd(index);
}

}  // namespace Zephal::GUI::Widgets
