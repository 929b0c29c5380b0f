#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Core/CharString.h"

namespace Zephal::GUI {

class CWindowBase;

// Flat operations on native window handles (what CDesktopObject::GetHandle gives for a desktop
// window). Each first takes the handle as a window: a null handle or one of another kind makes the
// operation do nothing and answer false, null, (0, 0) or an empty rectangle, and point conversions
// leave the point as it is. Coordinates are integers with the origin at the top-left corner of the
// screen, y growing downwards. A window's frame is the whole window, title bar included; window
// coordinates start at the frame's top-left corner. Main thread; no lock.

// The framework window attached to a native window; null when none.
CWindowBase* GetWindowBaseFromNativeWindow(void* window);
// Attaches a framework window to a native window (null detaches the current one).
void SetWindowBaseOfNativeWindow(void* window, CWindowBase* windowBase);
// The screen of the thread's desktop, at (0, 0).
Core::C2DRectangle GetMainScreenFrame();

bool IsNativeWindowKey(void* window);
void* GetNativeParentWindow(void* window);
bool IsNativeWindowVisible(void* window);
// Ordered front when shown, out when not; neither makes the window key.
void ShowNativeWindow(void* window, bool shown);
void MakeNativeWindowKey(void* window);
// When the window is the key window, the desktop keeps none.
void ResignNativeWindowKey(void* window);
// Key and front.
void ActivateNativeWindow(void* window);
// The level above every other window, key and front.
void RaiseNativeWindowToTop(void* window);
// Taken from its parent window's children, then closed.
void CloseNativeWindow(void* window);
// Null is written as "".
void SetNativeWindowTitle(void* window, const char* title);
void GetNativeWindowTitle(void* window, Core::CCharString& title);
// Clamped to [0, 1]; NaN is taken as 1 (opaque).
void SetNativeWindowAlphaValue(void* window, float alpha);
bool IsNativeWindowAlphaOne(void* window);
Core::C2DSize GetNativeWindowSize(void* window);
// Keeps the frame's top-left corner.
void ResizeNativeWindow(void* window, const Core::C2DSize& size);
// The frame's top-left corner on the screen; keeps the size.
void SetNativeWindowPosition(void* window, const Core::C2DPoint& position);
void MoveNativeWindowBy(void* window, const Core::C2DPoint& offset);
// The frame's top-left corner on the screen.
Core::C2DPoint GetNativeWindowScreenPosition(void* window);
void ConvertWindowPointToScreen(void* window, Core::C2DPoint& point);
void ConvertScreenPointToWindow(void* window, Core::C2DPoint& point);
// The content area on the screen.
Core::C2DRectangle GetNativeWindowContentRect(void* window);
Core::C2DSize GetNativeWindowContentSize(void* window);
// The content area in window coordinates (below the title bar).
Core::C2DRectangle GetNativeWindowClientRectangle(void* window);
// Centred horizontally on the screen, a little above the middle vertically.
void CenterNativeWindow(void* window);
// The native window's content view; null without a window.
void* GetNativeWindowContentView(void* window);

// Through the framework window when the handle belongs to one: not its transparency query;
// otherwise whether the alpha is exactly 1.
bool IsNativeWindowOpaque(void* window);
// Through the framework window's opacity setter when the handle belongs to one; otherwise
// SetNativeWindowAlphaValue.
void SetNativeWindowAlpha(void* window, float alpha);

}  // namespace Zephal::GUI
