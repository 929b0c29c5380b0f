/*
 * Carries out a focus change: it counts the request, stores the new focus, then sends the kill and
 * set notices.
 */
#include "support/FakeHost.h"

#include "support/InputEvents.h"

namespace Zephal::GUITest {

GUI::ILightWidget* CFakeInputManager::SetFocus(GUI::ILightWidget* widget)
{
    ++focusRequests;
    GUI::ILightWidget* previous = m_Focus;
    m_Focus = widget;
    const CPlainEvent notice;
    // Refocusing the widget that already has the focus sends it no kill notice, only a set notice.
    if (previous != nullptr && previous != widget)
        previous->GetKeyboardTarget()->OnKillFocus(notice);
    if (widget != nullptr)
        widget->GetKeyboardTarget()->OnSetFocus(notice);
    return previous;
}

}  // namespace Zephal::GUITest
