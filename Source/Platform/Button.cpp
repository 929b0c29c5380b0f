/*
 * Wraps a desktop push button whose clicks travel through a member CActionTarget to
 * m_ClickCommand, which notifies the clicked event. The title is kept in m_Title so CreateInParent
 * can apply it to a control made later. Before the control exists, SetDefault and Click do
 * nothing.
 */
#include "Platform/Button.h"

#include "Desktop/Views/DesktopWindow.h"

namespace Zephal::GUI::Widgets {

CButton::CButton() : m_Title("")
{
    SetSize(Core::C2DSize(80, 25));
    SetFocusable(true);
}

CButton::~CButton()
{
    // No action may reach the button once it is going.
    if (auto* button = GetControlAs<Desktop::CDesktopButton>())
        button->SetListener(nullptr);
    // The listener is unhooked first and the command detached as well, so no path through the
    // target reaches a command once the members start going.
    m_ActionTarget.SetCommand(nullptr);
}

bool CButton::CreateInParent(IWidget* parent)
{
    if (!CreateControlIn(parent, std::make_unique<Desktop::CDesktopButton>()))
        return false;
    auto* button = GetControlAs<Desktop::CDesktopButton>();
    // The target is a member, so it lives as long as the widget; the destructor unhooks it again.
    button->SetListener(&m_ActionTarget);
    button->SetTitle(m_Title.GetString());
    return true;
}

void CButton::SetTitle(const char* title)
{
    m_Title = title != nullptr ? title : "";
    if (auto* button = GetControlAs<Desktop::CDesktopButton>()) {
        button->SetTitle(m_Title.GetString());
        // The new title is pushed to the control and its view is marked for redrawing.
        button->GetView().SetNeedsDisplay();
    }
}

void CButton::SetDefault(bool isDefault)
{
    auto* button = GetControlAs<Desktop::CDesktopButton>();
    Desktop::CDesktopWindow* window = button != nullptr ? button->GetView().GetWindow() : nullptr;
    // Nothing is remembered here: a call made before the control sits in a window has no effect.
    if (window == nullptr)
        return;
    if (isDefault)
        window->SetDefaultButton(button);
    else if (window->GetDefaultButton() == button)
        window->SetDefaultButton(nullptr);
}

void CButton::Click()
{
    if (auto* button = GetControlAs<Desktop::CDesktopButton>())
        button->PerformClick();
}

}  // namespace Zephal::GUI::Widgets
