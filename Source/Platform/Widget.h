#pragma once

#include "Core/2DRectangle.h"
#include "Core/Enable.h"
#include "Core/EventProvider.h"
#include "Core/Iterator.h"
#include "DataModel/2DGraphics.h"
#include "Platform/EventInterfaces.h"

#include <cstdint>

namespace Zephal::System {
class ITimerProvider;
class IThreadInvoker;
}  // namespace Zephal::System

namespace Zephal::GUI {

class ICursor;

// The operations every GUI object offers, windows included. Main thread.
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize
{
public:
    // The native window that shows the object; null when none.
    virtual void* GetWindow() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Whether the object can be seen: shown by its own flag and by what hosts it.
    virtual bool IsShown() const = 0;
    virtual Core::IEventProvider& GetVisibilityChangedEvent() = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    virtual void Move(const Core::C2DPoint& delta) = 0;
    virtual Core::C2DPoint GetPosition() const = 0;
    virtual void BringToFront() = 0;
    virtual bool IsTransparent() = 0;
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() const = 0;
    virtual Core::IEventProvider& GetFocusChangedEvent() = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
    // The input events the object sees, for listeners.
    virtual Core::TArgEventProvider<const IEvent&>& GetEventProvider() = 0;
};

// The operations that native and light widgets share.
class IWidgetBase : public virtual IObject
{
public:
    // The state a widget shows; controls store further values (4 pushed) in the same value.
    enum EWidgetState : std::int32_t
    {
        kDisabled = 0,
        kNormal = 1,
        kFocused = 2,
        kMouseOver = 3,
    };

    virtual void SetAutoFocus(bool autoFocus) = 0;
    virtual bool IsAutoFocus() const = 0;
    virtual bool IsMouseOver() const = 0;
    // A point in the widget's coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    virtual Core::TArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() = 0;
    virtual Core::IEventProvider& GetMouseOverChangedEvent() = 0;
    virtual void SetMouseSensitive(bool sensitive) = 0;
    virtual bool IsMouseSensitive() const = 0;
    // Asks for a redraw of a rectangle in the widget's coordinates; one without area marks nothing.
    virtual void Invalidate(const Core::C2DRectangle& rect) = 0;
    virtual void InvalidateAll() = 0;
    // Keeps a clone of the cursor (none for null).
    virtual void SetCursor(const ICursor* cursor) = 0;
    virtual ICursor* GetCursor() = 0;
    virtual Core::C2DPoint GetPositionInHost() const = 0;
};

// What a native object offers of its platform side.
class ISystemObject
{
public:
    virtual void DestroyNativeView() = 0;
    virtual Core::IEventProvider& GetNativeDestroyedEvent() = 0;
    virtual bool IsCreated() const = 0;
    virtual Core::C2DSize GetClientSize() const = 0;
    virtual Core::C2DRectangle GetClientRectangle() const = 0;
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;
    virtual ~ISystemObject() = default;
};

// A widget with a native view of its own: what hosts a tree of light widgets.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject
{
public:
    // The native view; null before it is created.
    virtual void* GetNativeHandle() const = 0;
    virtual IWidget* GetParent() = 0;
    virtual void SetParent(IWidget* parent) = 0;
    // A new iterator over the widgets of the view's subviews; the caller deletes it.
    virtual Containers::IIterator<IWidget>* GetChildren() = 0;
    virtual void MoveAbove(IWidget* sibling) = 0;
    virtual bool CanBecomeKeyView() const = 0;
    virtual void SetFocusable(bool focusable) = 0;
    virtual Core::C2DPoint GetPositionInParent() const = 0;
    virtual Core::C2DPoint GetScreenPosition() const = 0;
    // 0 draws straight into the view, 2 through an off-screen bitmap.
    virtual void SetOffscreenMode(int mode) = 0;
    virtual void SetAsyncRedraw(bool on) = 0;
    // True when the view's next draw covers all of it (no view yet, or all of it marked): light
    // widgets inside then need not narrow what they mark.
    virtual bool RedrawsWholeView() const { return false; }
};

class ILightWidget;
class IWindow;

// Making a widget's native view inside a light widget's host, a widget or a window; each answers
// whether the view exists afterwards.
class IChildCreate
{
public:
    virtual bool CreateInLightWidget(ILightWidget* parent) = 0;
    virtual bool CreateInWidget(IWidget* parent) = 0;
    virtual bool CreateInWindow(IWindow* parent) = 0;
    virtual ~IChildCreate() = default;
};

// A native widget that makes its own view.
class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
};

}  // namespace Zephal::GUI
