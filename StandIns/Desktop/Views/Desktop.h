#pragma once

#include "Core/2DPoint.h"
#include "Core/2DRectangle.h"
#include "Core/2DSize.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Services/PlatformCursor.h"
#include "Desktop/Views/DesktopPresenter.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Desktop/Views/PresenterDesktop.h"
#include "Desktop/Views/Selection.h"
#include "Desktop/Views/TooltipOwner.h"
#include "Desktop/Views/ViewEvent.h"
#include "Desktop/Views/WindowDesktop.h"

#include <cairo.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Zephal::Desktop {

class CDesktopCheckBox;
class CDesktopControl;
class CDesktopPopUpList;

// The headless desktop of one thread: its windows, the key window, the pointer and the keyboard,
// the cursor shown, and the display passes. Input is injected as scripts: each Post call queues one
// event on the desktop's run loop, which delivers it when it runs (so a command posted while the
// event is handled runs after it), and every run-loop pass ends with a display pass. Everything is
// deterministic: no real display, no real time.
//
// Delivery follows the usual desktop rules. An event at a new place first moves the pointer there:
// the view it left gets MouseLeave, the view now under it (the deepest one taking the point)
// MouseEnter, then, with no button held, MouseMove; in a drag the pointer still leaves and enters
// views, but only the view that took the press sees it move (MouseDrag, of the left button when
// it is held, else the right, else the other). A press goes to the view under the pointer (a left
// press first makes its window key, unless it is a menu, and the view first responder when it
// accepts); the release and the drags of a button go to the view that took its press, also outside
// it, and nowhere when the press found no view or its view left the window meanwhile; a release of
// a button not held goes to the view under the pointer. The wheel goes to the view under the
// pointer; keys and modifier changes to the key window's first responder; without one, keys go to
// the window itself (CDesktopWindow::PassKeyOn) and modifier changes nowhere. A key down of Return
// clicks the key window's default button instead, when it has one that takes input. While a menu
// shows, it owns the keyboard: every key and modifier change goes to the menu in front (its first
// responder, else its content view), whatever window is key, and none reaches the window behind.
// The release of a key goes where its press went: to the window when the press did (so a key held
// as a menu opens is let go there), to the menu in front when the press went to a menu, and
// nowhere when that menu has gone since.
//
// One thread: the run loop's. The desktop made by the constructor is that thread's current one
// until it is destroyed (desktops of one thread end in the reverse order of their making); without
// one, GetCurrent makes a default desktop over the thread's loop.
class CDesktop final : public IWindowDesktop, public IPresenterDesktop
{
public:
    explicit CDesktop(std::shared_ptr<CRunLoop> loop);
    CDesktop(const CDesktop&) = delete;
    CDesktop& operator=(const CDesktop&) = delete;
    // Closes and lets go of the windows still open (they become inert); the previous desktop of
    // the thread becomes current again.
    ~CDesktop();

    static CDesktop& GetCurrent();
    const std::shared_ptr<CRunLoop>& GetRunLoop() const override { return m_Loop; }

    // The screen, (0, 0) at its top-left corner; 1920 by 1080 unless set.
    Core::C2DSize GetScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(const Core::C2DSize& size) override { m_ScreenSize = size; }

    // Windows not yet destroyed, in creation order.
    const std::vector<CDesktopWindow*>& GetWindows() const override { return m_Windows; }
    CDesktopWindow* GetKeyWindow() const override { return m_KeyWindow; }
    // Null leaves no key window. Both windows' owners are told. A closed window cannot be key.
    // When the key window closes, the keys go back to the window that had them before it (when no
    // window had them then, to the window it served): the latest such window still open, shown and
    // not kept from input by another window's modal run, else the window running modally; none when
    // no window fits.
    void SetKeyWindow(CDesktopWindow* window) override;

    // Draws every window whose views wait (after every run-loop pass, or on request).
    void Display();
    // While held, run-loop passes leave the drawing to a later Display (a fuzzer draws once per input).
    void HoldDisplayPasses(bool hold) { m_DisplayPassesHeld = hold; }

    // What shows the windows on a real display (not owned; null: headless, the default). The
    // presenter hears of every drawn rectangle and of the end of every display pass.
    void SetPresenter(IDesktopPresenter* presenter) override { m_Presenter = presenter; }
    IDesktopPresenter* GetPresenter() const override { return m_Presenter; }

    // The cursor shown (retained; null before one is set), as the platform layer sets it.
    void SetCursor(CPlatformCursor* cursor);
    CPlatformCursor* GetCursor() const { return m_Cursor.Get(); }
    // The shape shown: the arrow while no cursor was set.
    ECursorShape GetCursorShape() const override;
    int GetCursorChangeCount() const { return m_CursorChanges; }

    // The pointer: its window (null when it is over none), its place on the screen, the view
    // under it, and the buttons and modifier keys held.
    CDesktopWindow* GetPointerWindow() const override { return m_PointerWindow; }
    Core::C2DPoint GetPointerScreenLocation() const override { return m_PointerScreen; }
    CDesktopView* GetHoveredView() const { return m_Hovered.Get(); }
    unsigned GetButtons() const override { return m_Buttons; }
    unsigned GetModifiers() const { return m_Modifiers; }

    // Scripted input; points in the window's coordinates. A press of a button already held, a
    // release of one not held and a click count below 1 are taken as they come: the stand-in
    // delivers what it is told.
    void PostMouseDown(CDesktopWindow& window, const Core::C2DPoint& point, EMouseButton button = EMouseButton::Left,
                       int clickCount = 1) override;
    void PostMouseUp(CDesktopWindow& window, const Core::C2DPoint& point, EMouseButton button = EMouseButton::Left,
                     int clickCount = 1) override;
    // A move, or a drag while buttons are held.
    void PostMouseMove(CDesktopWindow& window, const Core::C2DPoint& point) override;
    // The pointer leaves every window (the view under it gets MouseLeave).
    void PostMouseExit() override;
    void PostWheel(CDesktopWindow& window, const Core::C2DPoint& point, double delta) override;
    void PostKeyDown(EKey key, char32_t character = 0);
    void PostKeyUp(EKey key, char32_t character = 0);
    // A key that types text, as a composed input does: the event carries all of it, and its one
    // character only when the text is one character long.
    void PostKeyDown(EKey key, const CKeyText& text) override;
    void PostKeyUp(EKey key, const CKeyText& text) override;
    // The modifier keys now held (kShiftModifier, ...).
    void PostModifiers(unsigned modifiers) override;
    // Types UTF-8 text: a key down and up for each character (Character keys; '\r' as Return,
    // '\t' as Tab, 0x1B as Escape, 0x08 as Backspace). Invalid UTF-8 types U+FFFD.
    void PostTyping(const char* text);
    // The user makes window the key window (null: the desktop loses the keyboard, as when another
    // program is activated).
    void PostKeyWindow(CDesktopWindow* window);
    // The user clicks a control, or chooses an item of a pop-up list, as its native look would
    // take it (nothing for a control gone, disabled or hidden, or an item outside the list).
    void PostClick(CDesktopControl& control);
    void PostChoose(CDesktopPopUpList& list, int index);

    // Windows shown, back to front: by level, then by the order they came to the front.
    std::vector<CDesktopWindow*> GetWindowsInStackingOrder() const;

    // Modal runs (a platform window's RunModal, an alert, a file panel). While a window runs
    // modally the user's input to the desktop's other windows is dropped: a press there, a key
    // while one of them is key, or its close box raises the modal window and gives it the keyboard
    // instead (the key goes on to it); the pointer over them is over no window. Pop-ups (menus, tooltips) and the modal
    // window's child windows take input as usual, and the release of a button pressed before the
    // run still reaches the view that took the press. Runs nest: the innermost decides. Sessions
    // are begun and ended by CModalSession.
    CDesktopWindow* GetModalWindow() const override;
    bool IsBlockedByModal(const CDesktopWindow& window) const override;
    // The modal window comes to the front and takes the keyboard (nothing without one).
    void RaiseModalWindow() override;

    // Tooltip rectangles (view coordinates) registered on views: the rectangle's owner is asked
    // for the text when the tooltip shows. A registration holds a reference on its view until it
    // is removed. Tags are positive and never reused by the desktop.
    int AddTooltipRect(CDesktopView& view, const Core::C2DRectangle& rect, ITooltipOwner& owner,
                       void* userData = nullptr);
    // Tag 0 removes every rectangle of the view.
    void RemoveTooltip(CDesktopView& view, int tag);
    void RemoveAllTooltips(CDesktopView& view);
    std::size_t GetTooltipCount() const { return m_Tooltips.size(); }
    // The tooltip shown when the pointer rests at point of a window (window coordinates): the
    // last rectangle registered on the view under the point that holds it, whose owner gives a
    // text. False when there is none or the owner has no text.
    bool AskTooltip(CDesktopWindow& window, const Core::C2DPoint& point, std::string& text) override;

    // The selections (ESelection) as the desktop holds them: a text of its own, which a presenter
    // offers to the display's other programs. Setting a text takes the selection for the owner
    // (a tag of whoever set it: a field); releasing lets it go, only while that owner holds it.
    void SetSelectionText(ESelection selection, std::string text, const void* owner = nullptr);
    void ReleaseSelection(ESelection selection, const void* owner);
    const std::string* GetSelectionText(ESelection selection) const override;
    // Null while no text is held, or for one set without an owner.
    const void* GetSelectionOwner(ESelection selection) const;
    // A paste: the receiver gets the desktop's own text (as it is now) when it holds one, else
    // what the presenter reads of the display, else none; always on a later pass.
    void RequestSelectionText(ESelection selection, CSelectionReceiver receiver);
    void LoseSelection(ESelection selection) override;

private:
    friend class CDesktopView;
    friend class CModalSession;

    void BeginModalSession(CDesktopWindow& window);
    void EndModalSession(CDesktopWindow& window);

    struct CTooltipRect
    {
        TDesktopRef<CDesktopView> view;
        int tag;
        Core::C2DRectangle rect;
        ITooltipOwner* owner;
        void* userData;
    };

    // Return clicks the default button of the key window before any view sees it.
    bool ClickDefaultButtonFor(CDesktopWindow& window, const CViewEvent& event) override;

    struct CDrawItem
    {
        TDesktopRef<CDesktopView> view;
        Core::C2DPoint origin;       // the view's top-left corner in window coordinates
        Core::C2DRectangle visible;  // the part of it the window shows, window coordinates
        std::size_t first;           // its rectangles in m_DrawRects, view coordinates
        std::size_t count;
    };

    // What the presenter reads of and does to the windows (IPresenterDesktop). The tooltip window
    // is a control: it is made with the controls.
    CPresentedWindow DescribeWindow(const CDesktopWindow& window) const override;
    void PostWindowClose(CDesktopWindow& window) override;
    std::shared_ptr<IWindowHold> HoldWindow(CDesktopWindow* window) override;
    std::unique_ptr<IPresentedTooltip> ShowTooltip(const std::string& text, const Core::C2DPoint& screenPoint) override;

    // What the windows call (IWindowDesktop).
    void AddWindow(CDesktopWindow* window) override;
    void RemoveWindow(CDesktopWindow* window) override;
    void OnWindowClosed(CDesktopWindow& window) override;
    void ForgetViewsOf(const CDesktopView& subtree) override;
    void DisplayWindow(CDesktopWindow& window) override;
    std::uint64_t TakeOrderStamp() override { return ++m_NextOrderStamp; }
    void CollectDirtyRects(CDesktopView& view, const Core::C2DRectangle& clip);
    void CollectDrawItems(CDesktopView& view, const Core::C2DRectangle& clip, const Core::C2DPoint& origin);
    void SkipWhatOpaqueViewsCover();
    void PaintUncoveredWhite(cairo_surface_t* surface);
    void DrawItem(CDesktopWindow& window, const CDrawItem& item);
    bool DrawInPlace(CDesktopWindow& window, const Core::C2DPoint& origin, CDesktopView& view,
                     std::span<const Core::C2DRectangle> rects);
    void DrawThroughScratch(CDesktopWindow& window, const Core::C2DPoint& origin, CDesktopView& view,
                            std::span<const Core::C2DRectangle> rects);
    cairo_surface_t* GetScratch(int width, int height);

    void Post(std::function<void()> delivery);
    void DeliverButton(CDesktopWindow& window, const Core::C2DPoint& point, EMouseButton button, int clickCount,
                       bool down);
    void DeliverMove(CDesktopWindow& window, const Core::C2DPoint& point);
    void DeliverWheel(CDesktopWindow& window, const Core::C2DPoint& point, double delta);
    void DeliverKey(EViewEventType type, EKey key, const CKeyText& text);
    // Whether the key event goes to a menu (remembering where a press went until its release).
    bool IsKeyForMenu(EViewEventType type, EKey key, const CKeyText& text);
    void DeliverKeyToWindow(const CViewEvent& event);
    // The menu shown in front of the others (a sub-menu before its menu), null when none shows.
    CDesktopWindow* GetFrontMenu() const;
    bool TakesInput(const CDesktopWindow& window) const;
    // The key window closed: the keys go back (see SetKeyWindow).
    void GiveKeysBackFrom(const CDesktopWindow& closed);
    bool CanTakeKeysBack(const CDesktopWindow& window, const CDesktopWindow& closed) const;
    // The innermost window running modally that is still open, null for none.
    CDesktopWindow* GetOpenModalWindow() const;
    // Whether a modal run of that window keeps the window from input.
    static bool IsBlockedBy(const CDesktopWindow& window, const CDesktopWindow* modal);
    // What a modal run leaves of the user's press or release on a window it blocks.
    void DeliverBlockedButton(CDesktopWindow& window, const Core::C2DPoint& point, EMouseButton button, int clickCount,
                              bool down);
    bool IsControlBlocked(const CDesktopControl& control) const;
    void MovePointer(CDesktopWindow* window, const Core::C2DPoint& point);
    // The pointer is over a window that a modal run blocks: over no window, as far as views know.
    void MovePointerOver(const CDesktopWindow& blocked, const Core::C2DPoint& point);
    CViewEvent MakeEvent(EViewEventType type);
    void Send(CDesktopView& view, CViewEvent event, bool tracking);
    void SendTracking(CDesktopView& view, EViewEventType type);

    std::shared_ptr<CRunLoop> m_Loop;
    CRunLoop::ObserverId m_Observer = 0;
    std::shared_ptr<bool> m_Alive;
    CDesktop* m_Previous = nullptr;
    Core::C2DSize m_ScreenSize{1920, 1080};
    std::vector<CDesktopWindow*> m_Windows;
    IDesktopPresenter* m_Presenter = nullptr;
    CDesktopWindow* m_KeyWindow = nullptr;  // windows tell the desktop when they go
    // The windows that had the keys, the latest last, each once (a window that closes or goes
    // leaves the list), and the window whose close just gave them up.
    std::vector<CDesktopWindow*> m_KeyOrder;
    const CDesktopWindow* m_KeyGivenUpBy = nullptr;

    TDesktopRef<CPlatformCursor> m_Cursor;
    int m_CursorChanges = 0;

    CDesktopWindow* m_PointerWindow = nullptr;
    Core::C2DPoint m_PointerWindowLocation;
    Core::C2DPoint m_PointerScreen;
    TDesktopRef<CDesktopView> m_Hovered;
    std::array<TDesktopRef<CDesktopView>, 3> m_Pressed;
    unsigned m_Buttons = 0;
    unsigned m_Modifiers = 0;
    std::uint64_t m_Sequence = 0;
    // Keys pressed and not yet released, and whether their press went to a menu.
    struct CHeldKey
    {
        EKey key;
        char32_t character;
        bool toMenu;
    };
    std::vector<CHeldKey> m_HeldKeys;

    bool m_Displaying = false;
    bool m_DisplayPassesHeld = false;
    std::vector<Core::C2DRectangle> m_WindowRects;
    std::vector<Core::C2DRectangle> m_DrawRects;
    std::vector<std::size_t> m_DrawRectSources;  // for each, its rectangle in m_WindowRects
    static constexpr std::size_t kUncovered = static_cast<std::size_t>(-1);
    std::vector<std::size_t> m_Covers;  // for each of m_WindowRects, the top opaque item covering it
    std::vector<CDrawItem> m_DrawItems;
    cairo_surface_t* m_Scratch = nullptr;

    std::uint64_t m_NextOrderStamp = 0;
    std::vector<CTooltipRect> m_Tooltips;
    int m_NextTooltipTag = 1;
    // The windows running modally, innermost last.
    std::vector<TDesktopRef<CDesktopWindow>> m_ModalWindows;

    struct CHeldSelection
    {
        std::optional<std::string> text;
        const void* owner = nullptr;
    };
    std::array<CHeldSelection, kSelectionCount> m_Selections;
};

// A window's modal run on its desktop, for the time of a scope: while it lasts, the user's input
// to the desktop's other windows is dropped (see CDesktop::GetModalWindow). Nothing for a window
// without a desktop.
class CModalSession
{
public:
    explicit CModalSession(CDesktopWindow& window);
    CModalSession(const CModalSession&) = delete;
    CModalSession& operator=(const CModalSession&) = delete;
    ~CModalSession();

private:
    TDesktopRef<CDesktopWindow> m_Window;
};

}  // namespace Zephal::Desktop
