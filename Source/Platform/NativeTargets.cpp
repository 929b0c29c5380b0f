/*
 * Hands events the native targets pass on to their owner's default window procedure, but only for
 * events that carry a native event.
 */
#include "Platform/NativeTargets.h"

namespace Zephal::GUI {

namespace {

void PassTo(IWindowProc& owner, const IEvent& event)
{
    // An event without a native event is silently dropped, so DefaultWindowProc never sees a null.
    if (INativeEvent* native = event.GetNativeEvent())
        owner.DefaultWindowProc(*native);
}

}  // namespace

void CNativeMouseTarget::Pass(const IEvent& event)
{
    PassTo(m_Owner, event);
}

void CNativeKeyboardTarget::Pass(const IEvent& event)
{
    PassTo(m_Owner, event);
}

void CNativeWidgetEventsHandler::Pass(const IEvent& event)
{
    PassTo(m_Owner, event);
}

}  // namespace Zephal::GUI
