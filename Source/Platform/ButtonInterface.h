#pragma once

#include "Core/EventProvider.h"
#include "Platform/Widget.h"

namespace Zephal::GUI {

// A native push button as the window's default-button manager sees it. Main thread.
class IButton : public virtual IWidget
{
public:
    // True makes the button its window's default button (Return presses it); false stops it being
    // one when it is, and leaves another default button alone.
    virtual void SetDefault(bool isDefault) = 0;
    // Clicks the button as if the user had.
    virtual void Click() = 0;
    // Notified when the button's root starts being destroyed; the default-button manager listens to
    // it so that it never touches a deleted button. A button built on CWidgetRoot returns the root's
    // destroyed event. While it is notified, the button's own virtual operations must not be called.
    virtual Core::IEventProvider& GetDestroyedEvent() = 0;
};

}  // namespace Zephal::GUI
