/*
 * Wraps a desktop check box whose clicks go through a member CActionTarget to m_ClickCommand and
 * on to OnAction. The title and push look are stored, so calls made before CreateInParent take
 * effect when the control is made. The checked state is not stored, so it is read from and written
 * to the control directly.
 */
#include "Platform/CheckBoxBase.h"

namespace Zephal::GUI::Widgets {

CCheckBoxBase::CCheckBoxBase() : m_Title("")
{
    SetSize(Core::C2DSize(18, 18));
    SetFocusable(true);
}

CCheckBoxBase::~CCheckBoxBase()
{
    if (auto* box = GetControlAs<Desktop::CDesktopCheckBox>())
        box->SetListener(nullptr);
    m_ActionTarget.SetCommand(nullptr);
}

bool CCheckBoxBase::CreateInParent(IWidget* parent)
{
    if (!CreateControlIn(parent, std::make_unique<Desktop::CDesktopCheckBox>()))
        return false;
    auto* box = GetControlAs<Desktop::CDesktopCheckBox>();
    box->SetListener(&m_ActionTarget);
    // The look and title kept from calls made before creation are applied to the new control here.
    box->SetPushLook(m_PushLook);
    box->SetTitle(m_Title.GetString());
    InvalidateView();
    // Reports success only if the control is still present after the derived redraw has run.
    return GetControl() != nullptr;
}

void CCheckBoxBase::SetTitle(const char* title)
{
    m_Title = title != nullptr ? title : "";
    if (auto* box = GetControlAs<Desktop::CDesktopCheckBox>()) {
        box->SetTitle(m_Title.GetString());
        box->GetView().SetNeedsDisplay();
    }
}

void CCheckBoxBase::SetPushLook(bool pushLook)
{
    // Stored even without a control, so CreateInParent can apply it later.
    m_PushLook = pushLook;
    if (auto* box = GetControlAs<Desktop::CDesktopCheckBox>())
        box->SetPushLook(pushLook);
}

void CCheckBoxBase::SetChecked(bool checked)
{
    if (auto* box = GetControlAs<Desktop::CDesktopCheckBox>())
        box->SetChecked(checked);
}

bool CCheckBoxBase::IsChecked() const
{
    const auto* box = GetControlAs<Desktop::CDesktopCheckBox>();
    // Without a control this reads false, whatever SetChecked was given earlier.
    return box != nullptr && box->IsChecked();
}

void CCheckBoxBase::OnAction()
{
    // A null handler skips only this call; the clicked event is still notified.
    if (IButtonEventsHandler* handler = GetButtonEventsHandler())
        handler->OnClicked();
    m_ClickedEvent.Notify();
}

}  // namespace Zephal::GUI::Widgets
