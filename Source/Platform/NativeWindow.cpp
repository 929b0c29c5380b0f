/*
 * Implements the flat window operations by taking each handle as a desktop window through
 * AsDesktopWindow; other handles give neutral results. Size, position and centring work on the
 * outer frame, title bar included. The content rectangle comes from GetFrame and the client
 * rectangle from GetClientRect. Window-screen conversions add or subtract the outer frame's
 * top-left corner. The opacity query and setter at the end prefer an attached CWindowBase and fall
 * back to the native alpha.
 */
#include "Platform/NativeWindow.h"

#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopGeometry.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Platform/WindowBase.h"

#include <cmath>

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Desktop::AsDesktopWindow;
using Desktop::CDesktopWindow;

namespace {

C2DPoint TopLeft(const C2DRectangle& rect)
{
    // Keeps only the corner, since the conversions shift by the frame origin and ignore its size.
    return {rect.x, rect.y};
}

}  // namespace

CWindowBase* GetWindowBaseFromNativeWindow(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    // An owner that is not a CWindowBase fails the cast and counts as none.
    return window != nullptr ? dynamic_cast<CWindowBase*>(window->GetOwner()) : nullptr;
}

void SetWindowBaseOfNativeWindow(void* handle, CWindowBase* windowBase)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        window->SetOwner(windowBase);
}

C2DRectangle GetMainScreenFrame()
{
    // Only the size is read; the frame is placed at (0, 0).
    const C2DSize size = Desktop::CDesktop::GetCurrent().GetScreenSize();
    return {0, 0, size.width, size.height};
}

bool IsNativeWindowKey(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    return window != nullptr && window->IsKey();
}

void* GetNativeParentWindow(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    CDesktopWindow* parent = window != nullptr ? window->GetParentWindow() : nullptr;
    return parent != nullptr ? parent->GetHandle() : nullptr;
}

bool IsNativeWindowVisible(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    return window != nullptr && window->IsVisible();
}

void ShowNativeWindow(void* handle, bool shown)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    if (window == nullptr)
        return;
    window->Show(shown);
    // OrderFront follows only a show; key state is untouched either way.
    if (shown)
        window->OrderFront();
}

void MakeNativeWindowKey(void* handle)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        window->MakeKey();
}

void ResignNativeWindowKey(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    if (window != nullptr && window->IsKey())
        window->GetDesktop()->SetKeyWindow(nullptr);
}

void ActivateNativeWindow(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    if (window == nullptr)
        return;
    // Shown, ordered front, then made key, so the window is visible before it takes the keyboard.
    window->Show(true);
    window->OrderFront();
    window->MakeKey();
}

void RaiseNativeWindowToTop(void* handle)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        window->RaiseAboveAll();
}

void CloseNativeWindow(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    if (window == nullptr)
        return;
    // The parent link is cut before Close.
    window->SetParentWindow(nullptr);
    window->Close();
}

void SetNativeWindowTitle(void* handle, const char* title)
{
    // A null title becomes an empty string rather than being passed on.
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        window->SetTitle(title != nullptr ? title : "");
}

void GetNativeWindowTitle(void* handle, Core::CCharString& title)
{
    // Copied through c_str, so the title ends at its first null byte; without a window, title
    // keeps its old value.
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        title = window->GetTitle().c_str();
}

// Worked values: 1.0001 gives 1, -0.2 gives 0, 0.5 stays 0.5.
void SetNativeWindowAlphaValue(void* handle, float alpha)
{
    // Callers may compute an alpha just above 1 (rounding) or pass NaN: the window stays opaque.
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        window->SetAlpha(std::isnan(alpha) ? 1.0 : std::fmin(std::fmax(double(alpha), 0.0), 1.0));
}

bool IsNativeWindowAlphaOne(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    // Exact comparison: an alpha of 0.999 counts as not one.
    return window != nullptr && window->GetAlpha() == 1.0;
}

C2DSize GetNativeWindowSize(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    if (window == nullptr)
        return {};
    // Outer frame, title bar included, unlike GetNativeWindowContentSize.
    const C2DRectangle frame = window->GetOuterFrame();
    return {frame.width, frame.height};
}

void ResizeNativeWindow(void* handle, const C2DSize& size)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle)) {
        // The current frame is read first so its corner survives: frame (10,20,300,200) resized to
        // 400x100 becomes (10,20,400,100).
        const C2DRectangle frame = window->GetOuterFrame();
        window->SetOuterFrame({frame.x, frame.y, size.width, size.height});
    }
}

void SetNativeWindowPosition(void* handle, const C2DPoint& position)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle)) {
        const C2DRectangle frame = window->GetOuterFrame();
        // Width and height come from the current frame; only the corner changes.
        window->SetOuterFrame({position.x, position.y, frame.width, frame.height});
    }
}

void MoveNativeWindowBy(void* handle, const C2DPoint& offset)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        window->MoveBy(offset);
}

C2DPoint GetNativeWindowScreenPosition(void* handle)
{
    C2DPoint point;
    // Starting from (0, 0) yields the frame's corner; a non-window handle leaves (0, 0).
    ConvertWindowPointToScreen(handle, point);
    return point;
}

void ConvertWindowPointToScreen(void* handle, C2DPoint& point)
{
    // Adds the frame corner: point (5,5) in a window at (100,40) becomes (105,45), and
    // ConvertScreenPointToWindow subtracts it back.
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        point = Desktop::AddPoints(point, TopLeft(window->GetOuterFrame()));
}

void ConvertScreenPointToWindow(void* handle, C2DPoint& point)
{
    if (CDesktopWindow* window = AsDesktopWindow(handle))
        point = Desktop::SubtractPoints(point, TopLeft(window->GetOuterFrame()));
}

C2DRectangle GetNativeWindowContentRect(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    return window != nullptr ? window->GetFrame() : C2DRectangle();
}

C2DSize GetNativeWindowContentSize(void* handle)
{
    // A non-window handle gives an empty rectangle, hence a zero size.
    const C2DRectangle content = GetNativeWindowContentRect(handle);
    return {content.width, content.height};
}

C2DRectangle GetNativeWindowClientRectangle(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    return window != nullptr ? window->GetClientRect() : C2DRectangle();
}

void CenterNativeWindow(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    // Without a desktop there is no screen size to centre against, so nothing moves.
    if (window == nullptr || window->GetDesktop() == nullptr)
        return;
    const C2DSize screen = window->GetDesktop()->GetScreenSize();
    const C2DRectangle frame = window->GetOuterFrame();
    // As desktops place a dialog: in the middle across, in the upper part down.
    const int x = int((std::int64_t(screen.width) - frame.width) / 2);
    // The subtraction is done in 64 bits before dividing, so it cannot overflow int.
    const int y = int((std::int64_t(screen.height) - frame.height) / 3);
    // Negative results clamp to 0. Screen 1920x1080 and frame 800x600 give (560, 160); a frame
    // 2000 wide gives x -40, clamped to 0.
    window->SetOuterFrame({x > 0 ? x : 0, y > 0 ? y : 0, frame.width, frame.height});
}

void* GetNativeWindowContentView(void* handle)
{
    CDesktopWindow* window = AsDesktopWindow(handle);
    return window != nullptr ? window->GetContentView()->GetHandle() : nullptr;
}

bool IsNativeWindowOpaque(void* handle)
{
    // When a framework window is attached, its transparency decides, not the native alpha.
    if (CWindowBase* window = GetWindowBaseFromNativeWindow(handle))
        return !window->IsTransparent();
    return IsNativeWindowAlphaOne(handle);
}

void SetNativeWindowAlpha(void* handle, float alpha)
{
    // An attached framework window applies the value through its own opacity setter; only
    // unattached windows get the clamped native alpha directly.
    if (CWindowBase* window = GetWindowBaseFromNativeWindow(handle))
        window->SetOpacity(alpha);
    else
        SetNativeWindowAlphaValue(handle, alpha);
}

}  // namespace Zephal::GUI
