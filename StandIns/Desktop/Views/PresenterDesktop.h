#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Desktop/Services/PlatformCursor.h"
#include "Desktop/Views/PopUpKind.h"
#include "Desktop/Views/Selection.h"
#include "Desktop/Views/ViewEvent.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Zephal::Desktop {

class CDesktopWindow;
class CRunLoop;
class IDesktopPresenter;

// What a window is to a window manager: an ordinary window, a dialog (a titled window that serves
// another or runs modally) or a utility panel.
enum class EWindowRole
{
    Normal,
    Dialog,
    Utility,
};

// What a presenter shows of a desktop window, as the desktop has it now.
struct CPresentedWindow
{
    bool visible = false;
    bool closed = false;
    // The content rectangle on the screen.
    Core::C2DRectangle frame;
    // Valid until the window's title changes.
    std::string_view title;
    EPopUpKind popUp = EPopUpKind::None;
    // The pixels as the last display pass left them (null for an empty window).
    cairo_surface_t* pixels = nullptr;
    EWindowRole role = EWindowRole::Normal;
    // The window it serves (null: none), shown above it and listed with it.
    const CDesktopWindow* served = nullptr;
    // The user may change its size; it runs modally now.
    bool resizable = false;
    bool modal = false;
};

// A reference on a desktop window for a call the presenter posts to the run loop: the window stays
// until the last copy of the hold goes, and the hold reaches the window without its desktop, which
// may go first (its windows are closed then).
class IWindowHold
{
public:
    virtual ~IWindowHold() = default;
    // Null for a hold of no window.
    virtual CDesktopWindow* GetWindow() const = 0;
    // True for a hold of no window.
    virtual bool IsClosed() const = 0;
    virtual void SetPosition(const Core::C2DPoint& position) = 0;
    virtual void SetSize(const Core::C2DSize& size) = 0;
};

// A tooltip window that the desktop shows for its presenter; it goes with the object.
class IPresentedTooltip
{
public:
    virtual ~IPresentedTooltip() = default;
    virtual CDesktopWindow& GetWindow() const = 0;
};

// What a presenter needs of the desktop whose windows it shows: the windows, which it knows by
// address only and reads and closes through the desktop; the key window, the modal run, the pointer
// and the cursor as the desktop has them; tooltips; and the desktop's input, which the presenter
// posts. The desktop implements it, and the presenter reaches the desktop only through it, as a
// platform back end of a windowing library reaches the library through one internal interface.
// One thread, the desktop's.
class IPresenterDesktop
{
public:
    virtual const std::shared_ptr<CRunLoop>& GetRunLoop() const = 0;
    // The presenter the desktop tells of its passes and windows (null: none).
    virtual void SetPresenter(IDesktopPresenter* presenter) = 0;
    virtual IDesktopPresenter* GetPresenter() const = 0;
    // The size of the screen the windows show on (menus and tooltips keep to it).
    virtual void SetScreenSize(const Core::C2DSize& size) = 0;

    // Windows not yet destroyed, in creation order.
    virtual const std::vector<CDesktopWindow*>& GetWindows() const = 0;
    virtual CPresentedWindow DescribeWindow(const CDesktopWindow& window) const = 0;
    // The user closes the window: the close runs after the event being handled, never after the
    // window went.
    virtual void PostWindowClose(CDesktopWindow& window) = 0;
    // A reference on the window (null: none) for a posted call.
    virtual std::shared_ptr<IWindowHold> HoldWindow(CDesktopWindow* window) = 0;

    virtual CDesktopWindow* GetKeyWindow() const = 0;
    virtual void SetKeyWindow(CDesktopWindow* window) = 0;
    // The window running modally (null: none); a window it blocks takes no input from the user.
    virtual CDesktopWindow* GetModalWindow() const = 0;
    virtual bool IsBlockedByModal(const CDesktopWindow& window) const = 0;
    // The modal window comes to the front and takes the keyboard.
    virtual void RaiseModalWindow() = 0;

    // The window under the pointer (null: none), the pointer's place on the screen, the buttons held.
    virtual CDesktopWindow* GetPointerWindow() const = 0;
    virtual Core::C2DPoint GetPointerScreenLocation() const = 0;
    virtual unsigned GetButtons() const = 0;
    virtual ECursorShape GetCursorShape() const = 0;

    // The text of the tooltip at a point of a window (window coordinates); false for none.
    virtual bool AskTooltip(CDesktopWindow& window, const Core::C2DPoint& point, std::string& text) = 0;
    // A tooltip window with the text near a point of the screen, shown until the object goes.
    virtual std::unique_ptr<IPresentedTooltip> ShowTooltip(const std::string& text,
                                                           const Core::C2DPoint& screenPoint) = 0;

    // The user's input, queued on the run loop (points in the window's coordinates).
    virtual void PostMouseDown(CDesktopWindow& window, const Core::C2DPoint& point, EMouseButton button,
                               int clickCount) = 0;
    virtual void PostMouseUp(CDesktopWindow& window, const Core::C2DPoint& point, EMouseButton button,
                             int clickCount) = 0;
    virtual void PostMouseMove(CDesktopWindow& window, const Core::C2DPoint& point) = 0;
    virtual void PostMouseExit() = 0;
    virtual void PostWheel(CDesktopWindow& window, const Core::C2DPoint& point, double delta) = 0;
    virtual void PostKeyDown(EKey key, const CKeyText& text) = 0;
    virtual void PostKeyUp(EKey key, const CKeyText& text) = 0;
    virtual void PostModifiers(unsigned modifiers) = 0;

    // The desktop's own text of a selection it holds (null: it holds none), valid until the
    // desktop's next change of it.
    virtual const std::string* GetSelectionText(ESelection selection) const = 0;
    // Another program took the selection: the desktop's own text of it goes.
    virtual void LoseSelection(ESelection selection) = 0;

protected:
    ~IPresenterDesktop() = default;
};

}  // namespace Zephal::Desktop
