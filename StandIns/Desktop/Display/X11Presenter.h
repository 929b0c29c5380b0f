#pragma once

#include "Desktop/Services/PlatformCursor.h"
#include "Desktop/Views/ClickCounter.h"
#include "Desktop/Views/DesktopPresenter.h"
#include "Desktop/Views/PresenterDesktop.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zephal::Core {
class IMessageLog;
}

namespace Zephal::Desktop {

// Shows a desktop's windows on an X display and turns the display's input into the desktop's
// injected events. Each shown, open window of the desktop becomes a top-level X window of its
// content's size (capped at the screen, at least 1 by 1) titled with its title as valid UTF-8;
// what the display passes draw is copied to it, exposed parts are copied again (once per pass).
// A window manager reads what each window is (CX11ManagerHints): the program's, an ordinary
// window, a dialog or a utility panel, the window it serves, whether it runs modally, and a size
// it keeps unless the desktop window is resizable.
// Pointer, wheel (buttons 4 and 5: +1 and -1), keys, modifiers, focus (the key window), enter and
// leave, size changes and the window manager's close become the desktop's own events, posted
// through its run loop; moves are coalesced to the last place each pass. A thread of the presenter
// waits on the connection and wakes the run loop in every mode when input arrives. The desktop's
// key window, once shown, gets the display's keyboard (as of the server's latest time the presenter
// heard, so that a window manager's newer choice stands); a window the display gives the keyboard
// becomes key, unless the desktop made another window key since (its latest choice wins) or the
// notice is older than the presenter's last request for the keyboard. So when a dialog closes and
// the desktop gives the keys back to the window that had them, that window gets the keyboard, with
// a window manager or without. Windows take the keyboard a window manager gives them (the ICCCM's
// input hint) and answer its offers of it (WM_TAKE_FOCUS), handing it to the window running
// modally when the offered one is kept from input.
//
// Menus and tooltips (pop-up windows) show without the window manager's frame; a menu takes the
// pointer and the keyboard while it is shown, and a press outside it closes it (the desktop gives
// the menu its keys). When the pointer rests over a window for kTooltipDelayMs (in the default
// mode), the desktop's tooltip there shows below it, and goes when the pointer moves, presses or
// leaves. The desktop's cursor shape shows on every window.
//
// The desktop's selections are the display's CLIPBOARD and PRIMARY (CX11Selections): what the
// desktop holds is offered to the display's other programs, and a paste of a selection the desktop
// does not hold reads the display's.
//
// A lost connection detaches the presenter: it logs that once, lets go of the display and the
// desktop goes on headless. It reaches the desktop only through IPresenterDesktop. One thread, the
// desktop's; it must not outlive the desktop's thread.
class CX11Presenter : public IDesktopPresenter
{
public:
    // Connects to the display named (":1", never taken from the environment) and becomes the
    // desktop's presenter. Null, with the cause in error, when that fails. The log (not owned,
    // null: standard error) hears of a lost connection.
    static std::unique_ptr<CX11Presenter> Open(IPresenterDesktop& desktop, const std::string& displayName,
                                               std::string& error, Core::IMessageLog* log = nullptr);
    CX11Presenter(const CX11Presenter&) = delete;
    CX11Presenter& operator=(const CX11Presenter&) = delete;
    ~CX11Presenter() override;

    // Still connected and presenting.
    bool IsAttached() const;
    // What ended the connection, empty while attached.
    const std::string& GetLossReason() const { return m_LossReason; }
    // The X window that shows a desktop window, 0 for none.
    std::uint32_t GetXWindow(const CDesktopWindow& window) const;
    // The size of the display's screen.
    int GetScreenWidth() const;
    int GetScreenHeight() const;
    // The tooltip shown now, null for none.
    CDesktopWindow* GetTooltipWindow() const;
    // The cursor shape the windows show.
    ECursorShape GetShownCursorShape() const;
    // The X window that owns the desktop's selections on the display, 0 while detached.
    std::uint32_t GetSelectionWindow() const;

    void OnWindowDrawn(CDesktopWindow& window, std::span<const Core::C2DRectangle> rects) override;
    void OnWindowRemoved(CDesktopWindow& window) override;
    void OnDisplayPassEnded() override;
    void OnDesktopGone() override;
    void OnSelectionTaken(ESelection selection) override;
    void OnSelectionReleased(ESelection selection) override;
    bool RequestSelection(ESelection selection, const CSelectionReceiver& receiver) override;

private:
    struct CState;

    CX11Presenter(IPresenterDesktop& desktop, std::unique_ptr<CState> state, Core::IMessageLog* log);
    void ReadEvents();
    void HandleEvent(const void* event);
    // A focus notice of the display: the desktop hears of a new key window (or none) unless the
    // notice is stale, or the desktop chose a key window of its own since.
    void TakeFocusNotice(const void* event);
    // A window's size or place changed on the display: the desktop window follows.
    void TakeConfigureNotice(const void* event);
    // The window manager offers a window the keyboard.
    void TakeFocusOffer(const void* message);
    // A property change told the server's time: the window waiting for it gets the keyboard.
    void TakeServerTime(const void* change);
    // The display gave the keyboard to a window (null: to none).
    void PostKeyWindow(CDesktopWindow* window);
    // The desktop's key window takes the display's keyboard.
    void SyncKeyWindow();
    void SyncWindows();
    void Present();
    bool CheckConnection();
    void Detach(const std::string& reason);
    void SyncCursor(bool windowsAdded);
    // The pointer moved: a tooltip shown goes, and one may show where it rests now.
    void RestartTooltip();
    void HideTooltip();
    void ShowTooltip();
    // A press or release on the menu that holds the pointer; true when it was taken here.
    bool TakeMenuButton(const void* event);

    IPresenterDesktop* m_Desktop;
    std::unique_ptr<CState> m_State;
    Core::IMessageLog* m_Log;
    std::string m_LossReason;
    bool m_InPass = false;
    CClickCounter m_Clicks;
};

}  // namespace Zephal::Desktop
