/*
 * Implements CWindowRoot by keeping each piece of state in a cache and passing it to the native
 * window operations on the stored native handle. Setters store first and forward afterwards;
 * getters for position, size and title refresh the cache from the native window when one exists.
 * The content widget is held through an ownership holder and followed through two listener
 * commands: size changes resize the frame around it, and the content's own destruction makes the
 * window forget it.
 */
#include "Platform/WindowRoot.h"

#include "Platform/NativeWindow.h"
#include "Platform/WidgetRoot.h"
#include "Platform/WindowBase.h"

#include <cmath>
#include <utility>

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

// The commands bind this object's members: a content size change runs OnContentSizeChanged, and
// the destruction of a widget-root content runs ForgetContent.
CWindowRoot::CWindowRoot()
    : m_ContentSizeCommand(this, &CWindowRoot::OnContentSizeChanged),
      m_ContentDestroyedCommand(this, &CWindowRoot::ForgetContent)
{
}

CWindowRoot::~CWindowRoot()
{
    m_Destroyed.Notify();
    m_NativeHandle = nullptr;
    // The listeners are removed before the content is released, so releasing an owned content
    // cannot call ForgetContent back into this object while it is being torn down.
    StopFollowingContent();
    m_DefaultButtonManager.RemoveAllButtons();
    m_Content.Release();
}

IWindow* CWindowRoot::FromNativeWindow(void* window)
{
    return GetWindowBaseFromNativeWindow(window);
}

void CWindowRoot::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    m_EnabledChanged.Notify();
}

void* CWindowRoot::GetWindow()
{
    return GetNativeParentWindow(m_NativeHandle);
}

void CWindowRoot::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    m_Visible = visible;
    ShowNativeWindow(m_NativeHandle, visible);
    m_VisibilityChanged.Notify();
}

bool CWindowRoot::IsShown() const
{
    return IsNativeWindowVisible(m_NativeHandle);
}

void CWindowRoot::SetPosition(const C2DPoint& position)
{
    // The cache is always written; the native window is moved only when its screen position
    // differs.
    m_Position = position;
    if (m_NativeHandle != nullptr && GetNativeWindowScreenPosition(m_NativeHandle) != position)
        SetNativeWindowPosition(m_NativeHandle, position);
}

void CWindowRoot::Move(const C2DPoint& delta)
{
    // Without a native window only the cached position shifts, e.g. (10, 20) moved by (5, -3)
    // gives (15, 17); with one, the cache is left as it is until GetPosition refreshes it.
    if (m_NativeHandle != nullptr)
        MoveNativeWindowBy(m_NativeHandle, delta);
    else
        m_Position = {m_Position.x + delta.x, m_Position.y + delta.y};
}

C2DPoint CWindowRoot::GetPosition() const
{
    // The cached members are mutable so these const getters can refresh them.
    if (m_NativeHandle != nullptr)
        m_Position = GetNativeWindowScreenPosition(m_NativeHandle);
    return m_Position;
}

void CWindowRoot::BringToFront()
{
    ActivateNativeWindow(m_NativeHandle);
}

bool CWindowRoot::IsTransparent()
{
    return m_NativeHandle != nullptr && !IsNativeWindowAlphaOne(m_NativeHandle);
}

void CWindowRoot::SetFocus(bool focus)
{
    if (focus)
        MakeNativeWindowKey(m_NativeHandle);
    else
        ResignNativeWindowKey(m_NativeHandle);
}

bool CWindowRoot::HasFocus() const
{
    return IsNativeWindowKey(m_NativeHandle);
}

void CWindowRoot::SetOpacity(float opacity)
{
    // A NaN would make every later comparison fail: it is taken as fully opaque.
    const float clamped = std::isnan(opacity) ? 1.0f : std::fmax(std::fmin(opacity, 1.0f), 0.0f);
    // An unchanged value returns without notifying, e.g. 1.5 and 1.0 both clamp to 1 and the
    // second call is silent.
    if (clamped == m_Opacity)
        return;
    m_Opacity = clamped;
    SetNativeWindowAlphaValue(m_NativeHandle, clamped);
    m_OpacityChanged.Notify();
}

void CWindowRoot::ShowAboveAll()
{
    RaiseNativeWindowToTop(m_NativeHandle);
}

void CWindowRoot::SetTitle(const char* title)
{
    // The text may lie in the stored title itself (a title set back to what GetTitle gave): the
    // string copies it before it lets go of its old block.
    m_Title = title != nullptr ? title : "";
    SetNativeWindowTitle(m_NativeHandle, m_Title.GetString());
}

const Core::CCharString& CWindowRoot::GetTitle()
{
    // The native title overwrites the stored one, so a title set before creation is lost once the
    // native window reports its own.
    if (m_NativeHandle != nullptr)
        GetNativeWindowTitle(m_NativeHandle, m_Title);
    return m_Title;
}

void CWindowRoot::SetSize(const C2DSize& size)
{
    m_Size = size;
    if (m_NativeHandle != nullptr && GetNativeWindowSize(m_NativeHandle) != size)
        ResizeNativeWindow(m_NativeHandle, size);
}

C2DSize CWindowRoot::GetSize() const
{
    // The cached size is not cleared here, so GetStoredSize still gives what was set before
    // creation.
    if (m_NativeHandle == nullptr)
        return {};
    m_Size = GetNativeWindowSize(m_NativeHandle);
    return m_Size;
}

void CWindowRoot::DestroyNativeView()
{
    CloseNativeWindow(m_NativeHandle);
}

C2DSize CWindowRoot::GetClientSize() const
{
    return GetNativeWindowContentSize(m_NativeHandle);
}

C2DRectangle CWindowRoot::GetClientRectangle() const
{
    return GetNativeWindowClientRectangle(m_NativeHandle);
}

void CWindowRoot::OnContentSizeChanged()
{
    IWidget* content = GetContentWidget();
    if (content == nullptr)
        return;
    const C2DSize contentSize = content->GetSize();
    const C2DSize size = GetSize();
    const C2DRectangle client = GetClientRectangle();
    // The frame keeps its border and title bar: with frame 400x300, client 400x278 and content
    // 500x200, the new frame is 500x222.
    SetSize({size.width + contentSize.width - client.width, size.height + contentSize.height - client.height});
}

bool CWindowRoot::StoreContent(IWidget* widget, bool owned)
{
    // The same widget only changes ownership; false tells the caller no new following is needed.
    if (widget == m_Content.Get()) {
        m_Content.SetOwned(owned ? 1 : 0);
        return false;
    }
    StopFollowingContent();
    m_Content.Replace(widget, owned ? 1 : 0);
    return true;
}

void CWindowRoot::FollowContent()
{
    IWidget* widget = m_Content.Get();
    // Already following returns, so the listener is never added twice; only a CWidgetRoot content
    // has a destroyed event to follow.
    if (widget == nullptr || m_ContentSizeEvent != nullptr)
        return;
    m_ContentSizeEvent = &widget->GetSizeChangedEvent();
    m_ContentSizeEvent->AddListenerRef(m_ContentSizeCommand);
    if (auto* root = dynamic_cast<CWidgetRoot*>(widget)) {
        m_ContentDestroyedEvent = &root->GetDestroyedEvent();
        m_ContentDestroyedEvent->AddListenerRef(m_ContentDestroyedCommand);
    }
}

void CWindowRoot::StopFollowingContent()
{
    // The pointers are cleared as they are read, so a second call removes nothing.
    if (Core::IEventProvider* event = std::exchange(m_ContentSizeEvent, nullptr))
        event->RemoveListener(&m_ContentSizeCommand);
    if (Core::IEventProvider* event = std::exchange(m_ContentDestroyedEvent, nullptr))
        event->RemoveListener(&m_ContentDestroyedCommand);
}

void CWindowRoot::ForgetContent()
{
    StopFollowingContent();
    // The content is being destroyed by someone else: the holder lets go without deleting it.
    m_Content.SetOwned(0);
    m_Content.Release();
}

void CWindowRoot::ApplyStoredState()
{
    // Position and size are not written here, only visibility, title and opacity.
    ShowNativeWindow(m_NativeHandle, m_Visible);
    SetNativeWindowTitle(m_NativeHandle, m_Title.GetString());
    SetNativeWindowAlphaValue(m_NativeHandle, m_Opacity);
}

}  // namespace Zephal::GUI
