#pragma once

#include "Core/EventProvider.h"
#include "Graphics/Cursor.h"
#include "Platform/Widget.h"

#include <memory>

namespace Zephal::GUI {

// The platform-independent part of every native widget: its state (enabled, visible, opacity,
// cursor, flags, a cached position and size), its event providers, and the widget operations
// carried out through the native view operations. Before the view exists, position and size live
// in the cache; afterwards the view is the truth. Main thread; no lock.
class CWidgetRoot : public virtual IWidget
{
public:
    CWidgetRoot();
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;
    // Notifies the destroyed event first.
    ~CWidgetRoot() override;

    // IConstEnable, IEnable
    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }
    void SetEnabled(bool enabled) override;
    // IObject
    void* GetWindow() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_Visible; }
    bool IsShown() const override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_VisibilityChanged; }
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_FocusChanged; }
    // Clamped to [0, 1]; the view itself is not made translucent, drawing reads GetOpacity.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_Opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Core::TArgEventProvider<const IEvent&>& GetEventProvider() override { return m_NativeEvents; }
    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override { m_AutoFocus = autoFocus; }
    bool IsAutoFocus() const override { return m_AutoFocus; }
    bool IsMouseOver() const override { return m_MouseOver; }
    bool HitTest(const Core::C2DPoint& point) override;
    Core::TArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() override { return m_MouseHover; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return m_MouseOverChanged; }
    void SetMouseSensitive(bool sensitive) override { m_MouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_MouseSensitive; }
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override { return m_Cursor.get(); }
    Core::C2DPoint GetPositionInHost() const override { return GetPositionInParent(); }
    // ISystemObject
    void DestroyNativeView() override;
    Core::IEventProvider& GetNativeDestroyedEvent() override { return m_NativeDestroyed; }
    bool IsCreated() const override { return m_NativeHandle != nullptr; }
    Core::C2DSize GetClientSize() const override;
    Core::C2DRectangle GetClientRectangle() const override;
    // IWidget
    void* GetNativeHandle() const override { return m_NativeHandle; }
    IWidget* GetParent() override;
    void SetParent(IWidget* parent) override;
    Containers::IIterator<IWidget>* GetChildren() override;
    void MoveAbove(IWidget* sibling) override;
    Core::C2DPoint GetPositionInParent() const override;
    Core::C2DPoint GetScreenPosition() const override;
    // I2DSize
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }

    virtual Core::IEventProvider& GetDestroyedEvent() { return m_Destroyed; }
    // The widget attached to a native view; null when none.
    static IWidget* FromNativeView(void* view);

protected:
    void SetNativeHandle(void* handle) { m_NativeHandle = handle; }
    void SetMouseOverFlag(bool over) { m_MouseOver = over; }
    // Stores the flag as the view reports it; notifies when it changed.
    void StoreVisible(bool visible);
    void StoreEnabled(bool enabled);
    void SetOwnedCursor(ICursor* cursor) { m_Cursor.reset(cursor); }

    Core::CEventProvider m_MouseOverChanged;
    Core::CEventProvider m_Destroyed;
    Core::CEventProvider m_NativeDestroyed;
    Core::CEventProvider m_SizeChanged;
    Core::CEventProvider m_FocusChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> m_MouseHover;
    Core::TArgEventProvider<const IEvent&> m_NativeEvents;

private:
    void* m_NativeHandle = nullptr;
    std::unique_ptr<ICursor> m_Cursor;
    bool m_MouseOver = false;
    Core::CEventProvider m_OpacityChanged;
    Core::CEventProvider m_EnabledChanged;
    Core::CEventProvider m_VisibilityChanged;
    bool m_Enabled = true;
    mutable Core::C2DSize m_Size;
    bool m_Visible = true;
    mutable Core::C2DPoint m_Position;
    float m_Opacity = 1.0f;
    bool m_MouseSensitive = true;
    bool m_AutoFocus = false;
};

}  // namespace Zephal::GUI
