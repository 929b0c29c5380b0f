#pragma once

#include "Core/Command.h"
#include "Core/EventProvider.h"
#include "Core/Ownership.h"
#include "Platform/DefaultButtonManager.h"
#include "Platform/NativeTargets.h"
#include "Platform/Window.h"

namespace Zephal::GUI {

// The platform-independent part of every window: its state (title, enabled, visible, opacity, a
// cached position and size, the content widget, the close-on-Escape flag), its event providers and
// its default-button manager, carried to the native window through the native window operations.
// Before the native window exists, state lives in the cache and the platform class applies it when
// it creates the window. Main thread; no lock.
class CWindowRoot : public virtual IWindow, public virtual ISystemObject, public virtual IWindowProc
{
public:
    CWindowRoot();
    CWindowRoot(const CWindowRoot&) = delete;
    CWindowRoot& operator=(const CWindowRoot&) = delete;
    // Notifies the destroyed event first, then lets go of the content (deleted when owned).
    ~CWindowRoot() override;

    // IConstEnable, IEnable: a native window has no enabled state of its own; the flag is kept.
    bool IsEnabled() const override { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }
    void SetEnabled(bool enabled) override;
    // IObject
    // The parent window's native window, or null.
    void* GetWindow() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_Visible; }
    bool IsShown() const override;
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_VisibilityChanged; }
    // The frame's top-left corner on the screen.
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() const override;
    // Key and front.
    void BringToFront() override;
    // The native window's alpha is not 1.
    bool IsTransparent() override;
    // True makes the window key; false makes a key window stop being key.
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_FocusChanged; }
    // Clamped to [0, 1], NaN taken as 1; a change is stored, given to the native window and notified.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_Opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Core::TArgEventProvider<const IEvent&>& GetEventProvider() override { return m_NativeEvents; }
    // IWindow
    void* GetNativeHandle() const override { return m_NativeHandle; }
    void ShowAboveAll() override;
    void SetTitle(const char* title) override;
    // With a native window, its title first replaces the stored one.
    const Core::CCharString& GetTitle() override;
    CDefaultButtonManager& GetDefaultButtonManager() override { return m_DefaultButtonManager; }
    void SetCloseOnEscape(bool close) override { m_CloseOnEscape = close; }
    bool IsCloseOnEscape() const { return m_CloseOnEscape; }
    // I2DSize: the whole frame, title bar included.
    void SetSize(const Core::C2DSize& size) override;
    // The native window's frame size, kept in the cache; (0, 0) without a native window.
    Core::C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    // ISystemObject
    // Closes the native window; the platform classes extend it.
    void DestroyNativeView() override;
    Core::IEventProvider& GetNativeDestroyedEvent() override { return m_NativeDestroyed; }
    bool IsCreated() const override { return m_NativeHandle != nullptr; }
    // The content area's size; (0, 0) without a native window.
    Core::C2DSize GetClientSize() const override;
    // The content area in the frame's coordinates; empty without a native window.
    Core::C2DRectangle GetClientRectangle() const override;

    // Notified when the window root starts being destroyed.
    virtual Core::IEventProvider& GetDestroyedEvent() { return m_Destroyed; }
    // The framework window attached to a native window; null when none.
    static IWindow* FromNativeWindow(void* window);

protected:
    void SetNativeHandle(void* handle) { m_NativeHandle = handle; }
    // The window's client area takes the content's size: the frame keeps its borders and title bar.
    void OnContentSizeChanged();
    // Holds a new content: the old one is no longer followed and is deleted when owned. The same
    // content again only changes the ownership and answers false.
    bool StoreContent(IWidget* widget, bool owned);
    // Follows the stored content's size from now on.
    void FollowContent();
    IWidget* GetStoredContent() const { return m_Content.Get(); }
    // What the window was given before its native window existed.
    Core::C2DSize GetStoredSize() const { return m_Size; }
    Core::C2DPoint GetStoredPosition() const { return m_Position; }
    // Writes the cached title, visibility and opacity to the native window.
    void ApplyStoredState();

    Core::CEventProvider m_Destroyed;
    Core::CEventProvider m_NativeDestroyed;
    Core::CEventProvider m_SizeChanged;
    Core::CEventProvider m_FocusChanged;
    Core::TArgEventProvider<const IEvent&> m_NativeEvents;

private:
    void* m_NativeHandle = nullptr;
    Core::CEventProvider m_OpacityChanged;
    Core::CEventProvider m_EnabledChanged;
    Core::CEventProvider m_VisibilityChanged;
    Core::CCharString m_Title;
    bool m_Enabled = true;
    mutable Core::C2DSize m_Size;
    bool m_Visible = true;
    mutable Core::C2DPoint m_Position;
    float m_Opacity = 1.0f;
    void ForgetContent();
    void StopFollowingContent();

    Core::TOwnership<IWidget> m_Content;
    Core::TCommand<CWindowRoot> m_ContentSizeCommand;
    // A content that is not owned may go before the window: the window then forgets it, and keeps
    // both events so that it never asks a content being destroyed for them.
    Core::TCommand<CWindowRoot> m_ContentDestroyedCommand;
    Core::IEventProvider* m_ContentSizeEvent = nullptr;
    Core::IEventProvider* m_ContentDestroyedEvent = nullptr;
    CDefaultButtonManager m_DefaultButtonManager;
    bool m_CloseOnEscape = false;
};

}  // namespace Zephal::GUI
