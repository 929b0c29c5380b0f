/*
 * Turns mouse and Return-key input into pushes of a shared pushable state and runs the held action
 * when a press completes. PressWork and ReleaseWork pair the press with its release.
 * m_PushedOnLeave remembers a push across leaving and re-entering the widget. The enable-changed
 * listener cancels a held push when the widget is disabled.
 */
#include "Widgets/Buttons/ActionButtonUserControl.h"

namespace Zephal::DataModel::GUIWidgets {

using GUI::IKeyEvent;
using GUI::IMouseEvent;

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* mouseInner, GUI::IKeyboardTarget* keyboardInner,
                                                   GUI::ILightWidget& widget, CActionHolder& action,
                                                   CPushableWidgetState& state)
    : CPushTargets(mouseInner, keyboardInner), m_Widget(widget), m_Action(action), m_State(state)
{
    m_Widget.GetEnableChangedEventProvider().AddListener(&m_EnabledListener);
}

CActionButtonUserControl::~CActionButtonUserControl()
{
    m_Widget.GetEnableChangedEventProvider().RemoveListener(&m_EnabledListener);
}

void CActionButtonUserControl::PressWork()
{
    if (m_Widget.IsEnabled() && !IsShownPushed())
        m_State.SetPushed(true);
}

// The button shows released before the action runs; an action that would destroy the widget must
// be posted (the window's actions are), since the event goes on after it.
void CActionButtonUserControl::ReleaseWork()
{
    if (!m_Widget.IsEnabled())
        return;
    const bool over = m_Widget.IsMouseOver();
    // This is decided before the state is released: only a press that is shown pushed and ends
    // over the widget runs the action, so dragging off and releasing outside cancels it.
    const bool run = IsShownPushed() && over;
    if (IsShownPushed())
        m_State.SetPushed(false);
    // Cleared so that a later re-entry does not push again a button that has already been
    // released.
    m_PushedOnLeave = false;
    if (run)
        m_Action->Execute();
}

void CActionButtonUserControl::OnLButtonDown(const IMouseEvent& event)
{
    PressWork();
    CMouseTarget::OnLButtonDown(event);
}

void CActionButtonUserControl::OnLButtonUp(const IMouseEvent& event)
{
    ReleaseWork();
    CMouseTarget::OnLButtonUp(event);
}

void CActionButtonUserControl::OnMouseEnter(const IMouseEvent& event)
{
    // Restores the pushed look saved on leaving, but only when it differs from what is shown.
    if (m_Widget.IsEnabled() && m_PushedOnLeave != IsShownPushed())
        m_State.SetPushed(m_PushedOnLeave);
    CMouseTarget::OnMouseEnter(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event)
{
    if (m_Widget.IsEnabled()) {
        m_PushedOnLeave = IsShownPushed();
        if (m_PushedOnLeave)
            m_State.SetPushed(false);
    }
    CMouseTarget::OnMouseLeave(event);
}

bool CActionButtonUserControl::AcceptsKey(const IKeyEvent& event)
{
    // Return is claimed only while the widget is enabled; otherwise the base target decides.
    if (m_Widget.IsEnabled() && event.GetKeyCode() == GUI::kKeyReturn)
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const IKeyEvent& event)
{
    if (event.GetKeyCode() == GUI::kKeyReturn)
        PressWork();
    CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const IKeyEvent& event)
{
    // Unlike the mouse release, this needs no pointer check: the action runs whenever the button
    // is shown pushed when Return is released.
    if (event.GetKeyCode() == GUI::kKeyReturn && m_Widget.IsEnabled() && IsShownPushed()) {
        m_State.SetPushed(false);
        m_Action->Execute();
    }
    CKeyboardTarget::OnKeyUp(event);
}

// A button disabled while it is held (by the pointer or a key) lets go without running anything.
void CActionButtonUserControl::OnWidgetEnabledChanged()
{
    if (m_Widget.IsEnabled())
        return;
    m_PushedOnLeave = false;
    m_State.SetPushed(false);
}

}  // namespace Zephal::DataModel::GUIWidgets
