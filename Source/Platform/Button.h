#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Platform/ActionTarget.h"
#include "Platform/ButtonInterface.h"
#include "Platform/NativeControl.h"

namespace Zephal::GUI::Widgets {

// The native push button ("Ok", "Cancel", "Browse..."): 80 x 25, focusable, its clicked event
// notified once per click of the user, per Click and per Return while it is its window's default
// button. Title and default state reach the control once its view exists. Main thread.
class CButton : public CNativeControl, public virtual IButton
{
public:
    CButton();
    ~CButton() override;

    // Makes the push button inside the parent's view and applies the title kept.
    bool CreateInParent(IWidget* parent) override;
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CButton", "NSButton"); }
    bool PerformsAction() const override { return true; }
    // Keeps a copy (null is "") and shows it.
    void SetTitle(const char* title);
    const char* GetTitle() const { return m_Title.GetString(); }
    Core::IEventProvider& GetClickedEventProvider() { return m_ClickedEvent; }

    // True makes the button its window's default button; false stops it being it, and leaves
    // another default button alone.
    void SetDefault(bool isDefault) override;
    // Highlights and notifies the clicked event once, as a click of the user would.
    void Click() override;
    Core::IEventProvider& GetDestroyedEvent() override { return CWidgetRoot::GetDestroyedEvent(); }

private:
    void RaiseClicked() { m_ClickedEvent.Notify(); }

    Core::CEventProvider m_ClickedEvent;
    Core::TCommand<CButton> m_ClickCommand{this, &CButton::RaiseClicked};
    CActionTarget m_ActionTarget{&m_ClickCommand};
    Core::CCharString m_Title;
};

}  // namespace Zephal::GUI::Widgets
