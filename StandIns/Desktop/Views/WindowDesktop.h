#pragma once

#include <cstdint>
#include <memory>

namespace Zephal::Desktop {

class CDesktopView;
class CDesktopWindow;
class CRunLoop;
class CViewEvent;

// What a window needs of the desktop that keeps it. The desktop knows its windows and implements
// this; a window reaches its desktop only through it, so the dependency between the two runs one
// way. One thread, the desktop's.
class IWindowDesktop
{
public:
    // The calling thread's current desktop (a default one is made when there is none), for windows
    // made without naming one.
    static IWindowDesktop& ForThisThread();

    virtual const std::shared_ptr<CRunLoop>& GetRunLoop() const = 0;

    // A window made on the desktop, and one being destroyed: from then on it is no longer one of
    // the desktop's windows, key, under the pointer, hovered or pressed.
    virtual void AddWindow(CDesktopWindow* window) = 0;
    virtual void RemoveWindow(CDesktopWindow* window) = 0;
    // A window closed: the pointer is no longer over it and none of its views is hovered or pressed.
    virtual void OnWindowClosed(CDesktopWindow& window) = 0;

    virtual CDesktopWindow* GetKeyWindow() const = 0;
    virtual void SetKeyWindow(CDesktopWindow* window) = 0;
    // Views leaving a window: no longer hovered or pressed.
    virtual void ForgetViewsOf(const CDesktopView& subtree) = 0;
    // Draws the window's waiting views now.
    virtual void DisplayWindow(CDesktopWindow& window) = 0;
    // A stamp above every one handed out before, for a window coming to the front.
    virtual std::uint64_t TakeOrderStamp() = 0;
    // Return clicks the window's default button before any view sees it; true when it did.
    virtual bool ClickDefaultButtonFor(CDesktopWindow& window, const CViewEvent& event) = 0;

protected:
    ~IWindowDesktop() = default;
};

}  // namespace Zephal::Desktop
