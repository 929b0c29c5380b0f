#pragma once

#include "Core/EventProvider.h"
#include "Graphics/Cursor.h"
#include "Platform/ObjectRoot.h"
#include "Platform/Widget.h"

#include <memory>

namespace Zephal::GUI {

// The platform-independent part of every native widget: its state (enabled, visible, opacity,
// cursor, flags, a cached position and size), its event providers, and the widget operations
// carried out through the native view operations. Before the view exists, position and size live
// in the cache; afterwards the view is the truth. Main thread; no lock.
class CWidgetRoot : public CObjectRoot, public virtual IWidget
{
public:
    CWidgetRoot();
    CWidgetRoot(const CWidgetRoot&) = delete;
    CWidgetRoot& operator=(const CWidgetRoot&) = delete;
    // Notifies the destroyed event first.
    ~CWidgetRoot() override;

    // IConstEnable, IEnable
    void SetEnabled(bool enabled) override;
    // IObject
    void* GetWindow() override;
    void SetVisible(bool visible) override;
    bool IsShown() const override;
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() const override;
    void BringToFront() override;
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    // Clamped to [0, 1]; the view itself is not made translucent, drawing reads GetOpacity.
    void SetOpacity(float opacity) override;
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
    Core::TArgEventProvider<const Core::C2DPoint&> m_MouseHover;

private:
    void* m_NativeHandle = nullptr;
    std::unique_ptr<ICursor> m_Cursor;
    bool m_MouseOver = false;
    mutable Core::C2DSize m_Size;
    mutable Core::C2DPoint m_Position;
    bool m_MouseSensitive = true;
    bool m_AutoFocus = false;
};

}  // namespace Zephal::GUI
