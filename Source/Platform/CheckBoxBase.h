#pragma once

#include "Core/CharString.h"
#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Platform/ActionTarget.h"
#include "Platform/NativeControl.h"

namespace Zephal::GUI {

// What a check box asks its owner to do on every click of the user; the check box's state has
// already changed.
class IButtonEventsHandler
{
public:
    virtual void OnClicked() = 0;

protected:
    virtual ~IButtonEventsHandler() = default;
};

}  // namespace Zephal::GUI

namespace Zephal::GUI::Widgets {

// The native check box, 18 x 18 and focusable; with the push look an on/off push button whose on
// state is the checked state. The checked state lives in the control only: it reads false and
// setting it does nothing until the view exists. A click of the user calls the derived class's
// events handler, then notifies the clicked event; SetChecked raises neither. Main thread.
class CCheckBoxBase : public CNativeControl
{
public:
    ~CCheckBoxBase() override;

    // Makes the check box inside the parent's view with the look and title kept, then runs the
    // redraw operation, through which a derived class shows its state.
    bool CreateInParent(IWidget* parent) override;
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CCheckBoxBase", "NSButton"); }
    bool PerformsAction() const override { return true; }
    void SetTitle(const char* title);
    const char* GetTitle() const { return m_Title.GetString(); }
    void SetPushLook(bool pushLook);
    bool HasPushLook() const { return m_PushLook; }
    void SetChecked(bool checked);
    bool IsChecked() const;
    Core::IEventProvider& GetClickedEventProvider() { return m_ClickedEvent; }

    // Asked afresh on every click.
    virtual IButtonEventsHandler* GetButtonEventsHandler() = 0;

protected:
    CCheckBoxBase();
    void OnAction();

private:
    Core::CEventProvider m_ClickedEvent;
    Core::TCommand<CCheckBoxBase> m_ClickCommand{this, &CCheckBoxBase::OnAction};
    CActionTarget m_ActionTarget{&m_ClickCommand};
    bool m_PushLook = false;
    Core::CCharString m_Title;
};

}  // namespace Zephal::GUI::Widgets
