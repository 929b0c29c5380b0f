#include "Desktop/Display/X11Presenter.h"

#include "Core/Command.h"
#include "Core/MessageLog.h"
#include "Desktop/Display/X11Keys.h"
#include "Desktop/Display/X11ManagerHints.h"
#include "Desktop/Display/X11Selections.h"
#include "Desktop/Loop/DescriptorWatcher.h"
#include "Desktop/Loop/FunctionCall.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/DesktopGeometry.h"
#include "Desktop/Views/TooltipOwner.h"
#include "Desktop/Views/WindowTitle.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <xcb/xcb.h>
// The keyboard extension's header names members "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace Zephal::Desktop {

using Core::C2DPoint;
using Core::C2DRectangle;

namespace {

// The system's table of compose sequences (dead keys, the Compose key). Read from its file, so
// that nothing of the environment decides it; without it keys are not composed.
constexpr const char* kComposeTablePath = "/usr/share/X11/locale/en_US.UTF-8/Compose";

// Events read in one pass at most: a flood beyond it waits for the next pass.
constexpr int kMaxEventsPerPass = 1 << 16;
// X coordinates are 16-bit.
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

// A call that only makes the run loop run a pass (whose display pass reads the events).
class CWakeCall : public Core::ICommand
{
public:
    void Execute() override {}
};

// One desktop window shown on the display.
struct CShownWindow
{
    const CDesktopWindow* window = nullptr;  // never followed: the desktop tells when it goes
    xcb_window_t id = 0;
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
    // Where the window's content lies on the screen, as last asked for or heard from the server.
    C2DPoint position;
    // The window's parent: the root until a window manager puts it in a frame of its own.
    xcb_window_t parent = 0;
    // Mapped, as the server said: only then can it take the keyboard (a window manager maps it
    // some time after the program asked).
    bool mapped = false;
    std::string title;
    bool titled = false;
    // What a window manager was told of the window: how it looks to it, the size its hints give,
    // the window it serves (0: none).
    CManagedLook look;
    Core::C2DSize hintedSize;
    xcb_window_t served = 0;
    cairo_region_t* damage = nullptr;
    int pendingConfigures = 0;
    EPopUpKind popUp = EPopUpKind::None;
    // A size the user gave the window that the desktop window has not taken yet: later ones
    // replace it (shared with the posted call that applies it).
    struct CPendingResize
    {
        Core::C2DSize size;
        bool applied = false;
    };
    std::shared_ptr<CPendingResize> resize;
    // A place the server put the window at that the desktop window has not taken yet.
    struct CPendingMove
    {
        C2DPoint position;
        bool applied = false;
    };
    std::shared_ptr<CPendingMove> move;

    bool IsResizing() const { return resize != nullptr && !resize->applied; }
    bool IsMoving() const { return move != nullptr && !move->applied; }
};

// Glyphs of the X cursor font for the desktop's shapes, in ECursorShape's order.
constexpr std::array<std::uint16_t, 9> kCursorGlyphs = {
    68,   // arrow (left_ptr)
    60,   // pointing hand (hand2)
    34,   // crosshair
    114,  // resize up (sb_up_arrow)
    108,  // resize left-right (sb_h_double_arrow)
    116,  // resize up-down (sb_v_double_arrow)
    0,    // not allowed (X_cursor)
    152,  // I-beam (xterm)
    58,   // open hand (hand1)
};

xcb_visualtype_t* FindVisual(const xcb_screen_t& screen)
{
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem != 0; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem != 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data;
        }
    }
    return nullptr;
}

int ClampCoordinate(int value)
{
    return std::clamp(value, kMinCoordinate, kMaxCoordinate);
}

// A desktop window the display shows: visible and not closed.
bool IsShowing(const CPresentedWindow& window)
{
    return window.visible && !window.closed;
}

CManagedLook LookOf(const CPresentedWindow& window)
{
    return {window.popUp, window.role, window.resizable, window.modal, window.served != nullptr};
}

// Every press, release and move goes to a menu while it is shown, so that a press outside it is
// seen, and every key, so that the menu has the keyboard whichever window had it. A grab that fails
// (another client holds the pointer) leaves the menu to its own clicks; the keys still reach the
// desktop while one of its windows has the keyboard, and the desktop gives them to the menu.
template <typename TState>
void GrabMenuInput(TState& state, xcb_window_t window)
{
    const xcb_grab_pointer_cookie_t cookie =
        xcb_grab_pointer(state.connection, 0, window,
                         XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                         XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(state.connection, cookie, nullptr);
    if (reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS)
        state.grabbed = window;
    std::free(reply);
    xcb_grab_keyboard(state.connection, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
}

// The server's time an event tells (XCB_CURRENT_TIME for none): the input's and a property
// change's. An event another client sent carries that client's word only, and tells none.
xcb_timestamp_t TimeOf(const xcb_generic_event_t& event)
{
    if ((event.response_type & 0x80) != 0)
        return XCB_CURRENT_TIME;
    switch (event.response_type & 0x7F) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        return reinterpret_cast<const xcb_key_press_event_t&>(event).time;
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t&>(event).time;
    default:
        return XCB_CURRENT_TIME;
    }
}

// The later of a time known and one heard (the server's clock wraps: the difference decides).
xcb_timestamp_t LaterTime(xcb_timestamp_t known, xcb_timestamp_t heard)
{
    if (heard == XCB_CURRENT_TIME)
        return known;
    return known == XCB_CURRENT_TIME || static_cast<std::int32_t>(heard - known) > 0 ? heard : known;
}

// Gives a window the keyboard as of a server time (XCB_CURRENT_TIME only while none is known):
// the server ignores the request when the keyboard moved at a later time, so that a newer choice
// made elsewhere (a window manager's) stands. The request's sequence number.
std::uint32_t GiveFocus(xcb_connection_t* connection, xcb_window_t window, xcb_timestamp_t time)
{
    return xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, time).sequence;
}

EMouseButton ButtonOfX(xcb_button_t detail)
{
    return detail == 3 ? EMouseButton::Right : detail == 2 ? EMouseButton::Other : EMouseButton::Left;
}

}  // namespace

struct CX11Presenter::CState
{
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_visualtype_t* visual = nullptr;
    cairo_device_t* device = nullptr;
    xcb_atom_t protocolsAtom = 0;
    xcb_atom_t deleteAtom = 0;
    xcb_atom_t takeFocusAtom = 0;
    // A property of our windows that empty appends change, so that the server tells its time.
    xcb_atom_t clockAtom = 0;
    xcb_atom_t netNameAtom = 0;
    xcb_atom_t utf8Atom = 0;
    CX11ManagerHints managerHints;
    xkb_context* keyContext = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keyState = nullptr;
    std::int32_t keyboardDevice = -1;
    std::uint8_t keyboardEventBase = 0;  // the keyboard extension's events: the map changed
    xkb_compose_table* composeTable = nullptr;
    xkb_compose_state* composeState = nullptr;
    // What the presses of keys still held posted (a release posts the same key; none when the
    // press only went into a composition).
    std::vector<std::pair<xkb_keycode_t, CTranslatedKey>> heldKeys;
    std::unique_ptr<CDescriptorWatcher> watcher;
    std::vector<CShownWindow> shown;
    std::unique_ptr<CX11Selections> selections;

    // The menu window that holds the pointer (0: none), and whether the release of a press
    // outside it is still to come (it is dropped too).
    xcb_window_t grabbed = 0;
    bool dropRelease = false;
    // The menu that held the pointer went: another menu still shown (the menu of a closed
    // sub-menu) takes it at the next pass.
    bool regrab = false;

    xcb_font_t cursorFont = 0;
    std::array<xcb_cursor_t, kCursorGlyphs.size()> cursors{};
    ECursorShape shownCursor = ECursorShape::Arrow;
    bool cursorShown = false;

    std::unique_ptr<IPresentedTooltip> tooltip;
    std::shared_ptr<CRunLoop> loop;
    CRunLoop::TimerId tooltipTimer = 0;
    std::unique_ptr<Core::ICommand> tooltipFire;

    // Pointer moves waiting to be posted: only the last counts.
    xcb_window_t motionWindow = 0;
    C2DPoint motionPoint;
    bool motionPending = false;

    unsigned modifiers = 0;  // as last posted
    // The server's time as its latest event told it (XCB_CURRENT_TIME before any): the keyboard is
    // moved as of it (the conventions want no CurrentTime there), so that a newer choice made
    // elsewhere (a window manager's) is not undone by an older one of ours. When the keyboard moved
    // since that time was heard (another client may have moved it later), the server is asked for
    // its time first, and the window that waits for it gets the keyboard as of the answer.
    xcb_timestamp_t serverTime = XCB_CURRENT_TIME;
    bool timeAfterFocusMove = false;
    xcb_window_t focusOnTime = 0;
    // The X window that has the keyboard, as last heard or asked for, and the sequence number of
    // the last request that gave it: focus notices the server sent before that request are stale.
    xcb_window_t focus = 0;
    std::uint32_t focusRequest = 0;
    // Key window changes the display asked for and the desktop has not made yet (shared with the
    // posted calls, which may outlive the presenter).
    struct CKeyRequests
    {
        bool alive = true;
        int pending = 0;
        // The key window the desktop has while changes wait, as the display's changes made it:
        // another one means the desktop chose a key window of its own since.
        const CDesktopWindow* expectedKey = nullptr;
    };
    std::shared_ptr<CKeyRequests> keyRequests = std::make_shared<CKeyRequests>();

    ~CState() { Close(); }

    void DestroyShown(CShownWindow& entry)
    {
        if (entry.surface != nullptr)
            cairo_surface_destroy(entry.surface);
        if (entry.damage != nullptr)
            cairo_region_destroy(entry.damage);
        if (connection != nullptr && !xcb_connection_has_error(connection)) {
            if (grabbed == entry.id) {
                xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
                xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
            }
            xcb_destroy_window(connection, entry.id);
        }
        if (grabbed == entry.id) {
            grabbed = 0;
            regrab = true;
        }
        if (focus == entry.id)
            focus = 0;
        if (focusOnTime == entry.id)
            focusOnTime = 0;
        entry = {};
    }

    // Lets go of the display (cairo's device first: it keeps the connection).
    void Close()
    {
        keyRequests->alive = false;
        watcher.reset();
        for (CShownWindow& entry : shown)
            DestroyShown(entry);
        shown.clear();
        selections.reset();
        if (device != nullptr) {
            cairo_device_finish(device);
            cairo_device_destroy(device);
            device = nullptr;
        }
        if (composeState != nullptr)
            xkb_compose_state_unref(composeState);
        if (composeTable != nullptr)
            xkb_compose_table_unref(composeTable);
        composeState = nullptr;
        composeTable = nullptr;
        if (keyState != nullptr)
            xkb_state_unref(keyState);
        if (keymap != nullptr)
            xkb_keymap_unref(keymap);
        if (keyContext != nullptr)
            xkb_context_unref(keyContext);
        keyState = nullptr;
        keymap = nullptr;
        keyContext = nullptr;
        if (connection != nullptr && !xcb_connection_has_error(connection)) {
            for (xcb_cursor_t& cursor : cursors) {
                if (cursor != 0)
                    xcb_free_cursor(connection, cursor);
            }
            if (cursorFont != 0)
                xcb_close_font(connection, cursorFont);
        }
        cursors = {};
        cursorFont = 0;
        if (connection != nullptr)
            xcb_disconnect(connection);
        connection = nullptr;
        screen = nullptr;
    }

    CShownWindow* FindShown(xcb_window_t id)
    {
        for (CShownWindow& entry : shown) {
            if (entry.id == id)
                return &entry;
        }
        return nullptr;
    }

    CShownWindow* FindShown(const CDesktopWindow* window)
    {
        for (CShownWindow& entry : shown) {
            if (entry.window == window)
                return &entry;
        }
        return nullptr;
    }

    // The shown menu under a point of the screen other than the one given, topmost first; null
    // for none. Menus sit where they were put: no window manager moves them.
    CShownWindow* MenuAt(int rootX, int rootY, xcb_window_t except)
    {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (it->popUp != EPopUpKind::Menu || it->id == except)
                continue;
            if (rootX >= it->position.x && rootY >= it->position.y && rootX < it->position.x + it->width &&
                rootY < it->position.y + it->height)
                return &*it;
        }
        return nullptr;
    }

    // A press, release or move that the menu holding the pointer hears outside itself, over
    // another menu shown (the menu beside a sub-menu): it becomes that menu's, so that its items
    // stay in reach. False when it stays as it is.
    template <typename TEvent>
    bool RedirectToMenuUnder(TEvent& event)
    {
        const CShownWindow* holder = grabbed != 0 && event.event == grabbed ? FindShown(grabbed) : nullptr;
        if (holder == nullptr || (event.event_x >= 0 && event.event_y >= 0 && event.event_x < holder->width &&
                                  event.event_y < holder->height))
            return false;
        const CShownWindow* other = MenuAt(event.root_x, event.root_y, grabbed);
        if (other == nullptr)
            return false;
        event.event = other->id;
        event.event_x = static_cast<std::int16_t>(event.root_x - other->position.x);
        event.event_y = static_cast<std::int16_t>(event.root_y - other->position.y);
        return true;
    }

    // The X window of the window a desktop window serves, 0 when it serves none or that one is not
    // shown.
    xcb_window_t ServedId(const CPresentedWindow& window)
    {
        const CShownWindow* served = window.served != nullptr ? FindShown(window.served) : nullptr;
        return served != nullptr ? served->id : 0;
    }

    // A window manager hears what changed of a shown window: its size hints first, so that a new
    // size the program gives is one the manager grants; then the window it serves and its modal run.
    void FollowLook(CShownWindow& entry, const CPresentedWindow& window, const C2DPoint& position, int width,
                    int height)
    {
        if (entry.popUp != EPopUpKind::None)
            return;
        const CManagedLook look = LookOf(window);
        const Core::C2DSize size{width, height};
        if (size != entry.hintedSize || look.resizable != entry.look.resizable) {
            managerHints.SetSizeHints(entry.id, position, width, height, look.resizable);
            entry.hintedSize = size;
        }
        const xcb_window_t served = ServedId(window);
        if (served != entry.served) {
            managerHints.SetTransientFor(entry.id, served);
            entry.served = served;
        }
        if (look.modal != entry.look.modal)
            managerHints.SetModal(entry.id, look);
        entry.look = look;
    }

    // The desktop's key window as the display shows it, null when it does not.
    CShownWindow* FindShownKey(const IPresenterDesktop& desktop)
    {
        const CDesktopWindow* key = desktop.GetKeyWindow();
        return key != nullptr && IsShowing(desktop.DescribeWindow(*key)) ? FindShown(key) : nullptr;
    }

    // Where the window's content lies on the screen now, asked of the server (false when it did
    // not answer).
    bool ReadPlace(const CShownWindow& entry, C2DPoint& place)
    {
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
            xcb_translate_coordinates_reply(
                connection, xcb_translate_coordinates(connection, entry.id, screen->root, 0, 0), nullptr),
            &std::free);
        if (reply == nullptr)
            return false;
        place = {reply->dst_x, reply->dst_y};
        return true;
    }

    // The server put the window's content at a place of the screen (the window manager placed or
    // moved it): the desktop window follows through its loop, after the input read before, taking
    // the last place given by then. Until it did, the presenter asks for no other place.
    void FollowPlace(IPresenterDesktop& desktop, CShownWindow& entry, CDesktopWindow* window, const C2DPoint& place)
    {
        if (entry.IsMoving()) {
            entry.move->position = place;
            entry.position = place;
            return;
        }
        if (place == entry.position || window == nullptr)
            return;
        entry.position = place;
        entry.move = std::make_shared<CShownWindow::CPendingMove>();
        entry.move->position = place;
        loop->PerformCall(new CFunctionCall([pending = entry.move, target = desktop.HoldWindow(window)] {
            pending->applied = true;
            if (!target->IsClosed())
                target->SetPosition(pending->position);
        }));
    }

    xcb_atom_t InternAtom(const char* name, std::string& error)
    {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        if (reply == nullptr) {
            error = std::string("the X display did not name the atom ") + name;
            return 0;
        }
        const xcb_atom_t atom = reply->atom;
        std::free(reply);
        return atom;
    }

    bool SetUpKeyboard(std::string& error)
    {
        if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                         XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &keyboardEventBase,
                                         nullptr)) {
            error = "the X display has no keyboard extension";
            return false;
        }
        keyContext = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
        keyboardDevice = xkb_x11_get_core_keyboard_device_id(connection);
        if (keyContext == nullptr || !ReadKeymap()) {
            error = "the X display's keyboard map cannot be read";
            return false;
        }
        // A client of the keyboard extension hears of map changes through it only.
        constexpr std::uint16_t kEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        constexpr std::uint16_t kMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS |
                                            XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS |
                                            XCB_XKB_MAP_PART_KEY_ACTIONS | XCB_XKB_MAP_PART_VIRTUAL_MODS |
                                            XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
        const xcb_xkb_select_events_details_t details{};
        xcb_xkb_select_events_aux(connection, static_cast<xcb_xkb_device_spec_t>(keyboardDevice), kEvents, 0, 0,
                                  kMapParts, kMapParts, &details);
        if (FILE* file = std::fopen(kComposeTablePath, "r")) {
            composeTable = xkb_compose_table_new_from_file(keyContext, file, "en_US.UTF-8", XKB_COMPOSE_FORMAT_TEXT_V1,
                                                           XKB_COMPOSE_COMPILE_NO_FLAGS);
            std::fclose(file);
        }
        if (composeTable != nullptr)
            composeState = xkb_compose_state_new(composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
        return true;
    }

    // Reads the display's keyboard map anew (at the start and when it changed); false when it
    // cannot be read (the old one stays).
    bool ReadKeymap()
    {
        if (keyboardDevice < 0)
            return false;
        xkb_keymap* newKeymap =
            xkb_x11_keymap_new_from_device(keyContext, connection, keyboardDevice, XKB_KEYMAP_COMPILE_NO_FLAGS);
        xkb_state* newState =
            newKeymap != nullptr ? xkb_x11_state_new_from_device(newKeymap, connection, keyboardDevice) : nullptr;
        if (newState == nullptr) {
            if (newKeymap != nullptr)
                xkb_keymap_unref(newKeymap);
            return false;
        }
        if (keyState != nullptr)
            xkb_state_unref(keyState);
        if (keymap != nullptr)
            xkb_keymap_unref(keymap);
        keymap = newKeymap;
        keyState = newState;
        return true;
    }

    // The key a press posts: composed through the compose table when there is one. A press that
    // starts or continues a sequence posts nothing (false); a sequence that composes more than
    // one character (or one without a key symbol of its own) posts a character key that types
    // the composed text and has no single character.
    bool ComposeKey(xkb_keysym_t keysym, CTranslatedKey& key) const
    {
        if (composeState == nullptr || xkb_compose_state_feed(composeState, keysym) == XKB_COMPOSE_FEED_IGNORED)
            return true;
        switch (xkb_compose_state_get_status(composeState)) {
        case XKB_COMPOSE_COMPOSING:
            return false;
        case XKB_COMPOSE_CANCELLED:
            xkb_compose_state_reset(composeState);
            return false;
        case XKB_COMPOSE_COMPOSED: {
            // Room for a key text's every character at four bytes, so the cut never splits one.
            char text[CKeyText::kCapacity * 4 + 1] = {};
            const int length = xkb_compose_state_get_utf8(composeState, text, sizeof text);
            const xkb_keysym_t composed = xkb_compose_state_get_one_sym(composeState);
            xkb_compose_state_reset(composeState);
            const char32_t single = composed != XKB_KEY_NoSymbol ? xkb_keysym_to_utf32(composed) : 0;
            if (single != 0 && length > 0 && static_cast<std::size_t>(length) == Utf8Length(single)) {
                key = TranslateKeySym(composed, single);
                if (key.key == EKey::None)
                    key = {EKey::Character, single, {}};
            } else {
                // The library writes at most the buffer less its terminating NUL.
                const std::size_t written = length > 0 ? std::min(std::size_t(length), sizeof text - 1) : 0;
                key = {EKey::Character, 0, CKeyText::FromUTF8(std::string_view(text, written))};
            }
            return true;
        }
        default:
            return true;
        }
    }

    static std::size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

    xcb_cursor_t CursorFor(ECursorShape shape)
    {
        const auto index = static_cast<std::size_t>(shape);
        if (index >= cursors.size())
            return 0;
        if (cursorFont == 0) {
            cursorFont = xcb_generate_id(connection);
            xcb_open_font(connection, cursorFont, 6, "cursor");
        }
        if (cursors[index] == 0) {
            cursors[index] = xcb_generate_id(connection);
            const std::uint16_t glyph = kCursorGlyphs[index];
            xcb_create_glyph_cursor(connection, cursors[index], cursorFont, cursorFont, glyph,
                                    static_cast<std::uint16_t>(glyph + 1), 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
        }
        return cursors[index];
    }

    unsigned KeyboardModifiers() const
    {
        unsigned bits = 0;
        const auto active = [this](const char* name) {
            return xkb_state_mod_name_is_active(keyState, name, XKB_STATE_MODS_EFFECTIVE) > 0;
        };
        if (active(XKB_MOD_NAME_SHIFT))
            bits |= kShiftModifier;
        if (active(XKB_MOD_NAME_CTRL))
            bits |= kControlModifier;
        if (active(XKB_MOD_NAME_ALT))
            bits |= kAltModifier;
        if (active(XKB_MOD_NAME_LOGO))
            bits |= kCommandModifier;
        return bits;
    }
};

std::unique_ptr<CX11Presenter> CX11Presenter::Open(IPresenterDesktop& desktop, const std::string& displayName,
                                                   std::string& error, Core::IMessageLog* log)
{
    // An empty name would make XCB read the environment.
    if (displayName.empty() || displayName.find('\0') != std::string::npos) {
        error = "no X display was named";
        return nullptr;
    }
    auto state = std::make_unique<CState>();
    int screenNumber = 0;
    state->connection = xcb_connect(displayName.c_str(), &screenNumber);
    if (xcb_connection_has_error(state->connection)) {
        error = "cannot connect to the X display \"" + displayName + "\"";
        return nullptr;
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(state->connection));
    for (int i = 0; i < screenNumber && roots.rem != 0; ++i)
        xcb_screen_next(&roots);
    state->screen = roots.rem != 0 ? roots.data : nullptr;
    state->visual = state->screen != nullptr ? FindVisual(*state->screen) : nullptr;
    if (state->visual == nullptr) {
        error = "the X display \"" + displayName + "\" has no usable screen";
        return nullptr;
    }
    state->protocolsAtom = state->InternAtom("WM_PROTOCOLS", error);
    state->deleteAtom = state->InternAtom("WM_DELETE_WINDOW", error);
    state->takeFocusAtom = state->InternAtom("WM_TAKE_FOCUS", error);
    state->clockAtom = state->InternAtom("_ZEPHAL_SERVER_TIME", error);
    state->netNameAtom = state->InternAtom("_NET_WM_NAME", error);
    state->utf8Atom = state->InternAtom("UTF8_STRING", error);
    if (!error.empty() || !state->managerHints.SetUp(state->connection, state->screen->root, error) ||
        !state->SetUpKeyboard(error))
        return nullptr;
    state->selections = CX11Selections::Open(state->connection, *state->screen, desktop, desktop.GetRunLoop(), error);
    if (state->selections == nullptr)
        return nullptr;
    state->watcher =
        std::make_unique<CDescriptorWatcher>(xcb_get_file_descriptor(state->connection), desktop.GetRunLoop());
    state->loop = desktop.GetRunLoop();
    // Menus and tooltips keep to the display's screen.
    desktop.SetScreenSize({state->screen->width_in_pixels, state->screen->height_in_pixels});
    auto presenter = std::unique_ptr<CX11Presenter>(new CX11Presenter(desktop, std::move(state), log));
    desktop.SetPresenter(presenter.get());
    // What the desktop held before it was shown is offered to the display's programs too.
    for (const ESelection selection : {ESelection::Clipboard, ESelection::Primary}) {
        if (desktop.GetSelectionText(selection) != nullptr)
            presenter->OnSelectionTaken(selection);
    }
    return presenter;
}

CX11Presenter::CX11Presenter(IPresenterDesktop& desktop, std::unique_ptr<CState> state, Core::IMessageLog* log)
    : m_Desktop(&desktop), m_State(std::move(state)), m_Log(log)
{
}

CX11Presenter::~CX11Presenter()
{
    HideTooltip();
    if (m_Desktop != nullptr && m_Desktop->GetPresenter() == this)
        m_Desktop->SetPresenter(nullptr);
    m_State->Close();
}

bool CX11Presenter::IsAttached() const
{
    return m_State->connection != nullptr;
}

std::uint32_t CX11Presenter::GetXWindow(const CDesktopWindow& window) const
{
    const CShownWindow* entry = m_State->FindShown(&window);
    return entry != nullptr ? entry->id : 0;
}

int CX11Presenter::GetScreenWidth() const
{
    return m_State->screen != nullptr ? m_State->screen->width_in_pixels : 0;
}

int CX11Presenter::GetScreenHeight() const
{
    return m_State->screen != nullptr ? m_State->screen->height_in_pixels : 0;
}

CDesktopWindow* CX11Presenter::GetTooltipWindow() const
{
    return m_State->tooltip != nullptr ? &m_State->tooltip->GetWindow() : nullptr;
}

ECursorShape CX11Presenter::GetShownCursorShape() const
{
    return m_State->shownCursor;
}

void CX11Presenter::OnDesktopGone()
{
    HideTooltip();
    m_Desktop = nullptr;
    m_State->Close();
}

void CX11Presenter::OnWindowDrawn(CDesktopWindow& window, std::span<const C2DRectangle> rects)
{
    CShownWindow* entry = m_State->FindShown(&window);
    if (entry == nullptr || entry->damage == nullptr)
        return;
    for (const C2DRectangle& rect : rects) {
        const cairo_rectangle_int_t area{rect.x, rect.y, rect.width, rect.height};
        cairo_region_union_rectangle(entry->damage, &area);
    }
}

void CX11Presenter::OnWindowRemoved(CDesktopWindow& window)
{
    // Now, not at the next pass: a new window may take the same address before it.
    if (m_State->keyRequests->expectedKey == &window)
        m_State->keyRequests->expectedKey = nullptr;
    m_Clicks.Reset();
    CShownWindow* entry = m_State->FindShown(&window);
    if (entry == nullptr)
        return;
    m_State->DestroyShown(*entry);
    std::erase_if(m_State->shown, [](const CShownWindow& shown) { return shown.id == 0; });
}

void CX11Presenter::OnDisplayPassEnded()
{
    if (m_Desktop == nullptr || !IsAttached() || m_InPass)
        return;
    m_InPass = true;
    ReadEvents();
    if (CheckConnection()) {
        SyncWindows();
        Present();
        xcb_flush(m_State->connection);
        // What came while the windows were brought up to date (cairo's own round trips read the
        // connection too) is read now, so that nothing waits unseen in XCB's queue.
        ReadEvents();
        if (CheckConnection())
            m_State->watcher->Rearm();
    }
    m_InPass = false;
}

bool CX11Presenter::CheckConnection()
{
    const int failure = xcb_connection_has_error(m_State->connection);
    if (failure == 0)
        return true;
    Detach(failure == XCB_CONN_CLOSED_EXT_NOTSUPPORTED   ? "an extension is missing"
           : failure == XCB_CONN_CLOSED_MEM_INSUFFICIENT ? "out of memory"
                                                         : "the connection to the X display was lost");
    return false;
}

void CX11Presenter::Detach(const std::string& reason)
{
    if (!IsAttached())
        return;
    m_LossReason = reason;
    const std::string message = "The display is gone (" + reason + "); the windows go on without it.";
    if (m_Log != nullptr)
        m_Log->Log(Core::IMessageLog::kError, message.c_str(), 0);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
    HideTooltip();
    if (m_Desktop != nullptr && m_Desktop->GetPresenter() == this)
        m_Desktop->SetPresenter(nullptr);
    m_State->Close();
}

// Selections.

void CX11Presenter::OnSelectionTaken(ESelection selection)
{
    if (IsAttached() && m_State->selections != nullptr)
        m_State->selections->Take(selection);
}

void CX11Presenter::OnSelectionReleased(ESelection selection)
{
    if (IsAttached() && m_State->selections != nullptr)
        m_State->selections->Release(selection);
}

bool CX11Presenter::RequestSelection(ESelection selection, const CSelectionReceiver& receiver)
{
    if (!IsAttached() || m_State->selections == nullptr)
        return false;
    m_State->selections->Request(selection, receiver);
    return true;
}

std::uint32_t CX11Presenter::GetSelectionWindow() const
{
    return m_State->selections != nullptr ? m_State->selections->GetWindow() : 0;
}

// Tooltips.

void CX11Presenter::HideTooltip()
{
    CState& state = *m_State;
    if (state.tooltipTimer != 0 && state.loop != nullptr)
        state.loop->RemoveTimer(state.tooltipTimer);
    state.tooltipTimer = 0;
    state.tooltip.reset();
}

void CX11Presenter::RestartTooltip()
{
    HideTooltip();
    CState& state = *m_State;
    if (state.tooltipFire == nullptr)
        state.tooltipFire = std::make_unique<CFunctionCall>([this] { ShowTooltip(); });
    state.tooltipTimer =
        state.loop->AddTimer(state.loop->Now() + std::uint64_t{kTooltipDelayMs} * 1000000u, 0, state.tooltipFire.get());
}

void CX11Presenter::ShowTooltip()
{
    CState& state = *m_State;
    state.tooltipTimer = 0;
    if (m_Desktop == nullptr || !IsAttached())
        return;
    CDesktopWindow* window = m_Desktop->GetPointerWindow();
    if (window == nullptr)
        return;
    const CPresentedWindow shown = m_Desktop->DescribeWindow(*window);
    if (shown.closed || shown.popUp != EPopUpKind::None)
        return;
    const C2DPoint screen = m_Desktop->GetPointerScreenLocation();
    std::string text;
    if (!m_Desktop->AskTooltip(*window, SubtractPoints(screen, {shown.frame.x, shown.frame.y}), text))
        return;
    // Below the pointer's tip, clear of the pointer itself.
    state.tooltip = m_Desktop->ShowTooltip(text, C2DPoint{screen.x + 8, screen.y + 20});
}

// Cursors.

void CX11Presenter::SyncCursor(bool windowsAdded)
{
    CState& state = *m_State;
    const ECursorShape shape = m_Desktop->GetCursorShape();
    if (state.cursorShown && shape == state.shownCursor && !windowsAdded)
        return;
    state.shownCursor = shape;
    state.cursorShown = true;
    const std::uint32_t cursor = state.CursorFor(shape);
    for (const CShownWindow& entry : state.shown) {
        if (entry.popUp != EPopUpKind::Tooltip)
            xcb_change_window_attributes(state.connection, entry.id, XCB_CW_CURSOR, &cursor);
    }
}

// Windows.

void CX11Presenter::SyncWindows()
{
    CState& state = *m_State;
    const std::vector<CDesktopWindow*>& windows = m_Desktop->GetWindows();
    // Shown windows whose desktop window went, closed or was hidden leave the display.
    for (CShownWindow& entry : state.shown) {
        const auto it = std::find(windows.begin(), windows.end(), entry.window);
        if (it == windows.end() || !IsShowing(m_Desktop->DescribeWindow(**it)))
            state.DestroyShown(entry);
    }
    std::erase_if(state.shown, [](const CShownWindow& entry) { return entry.id == 0; });

    const int screenWidth = state.screen->width_in_pixels;
    const int screenHeight = state.screen->height_in_pixels;
    bool added = false;
    for (CDesktopWindow* window : windows) {
        const CPresentedWindow shown = m_Desktop->DescribeWindow(*window);
        if (!IsShowing(shown))
            continue;
        const C2DRectangle frame = shown.frame;
        CShownWindow* entry = state.FindShown(window);
        // A size or place the display gave that the desktop window has yet to take stays as it is.
        const bool resizing = entry != nullptr && entry->IsResizing();
        const bool moving = entry != nullptr && entry->IsMoving();
        const int width = resizing ? entry->width : std::clamp(frame.width, 1, screenWidth);
        const int height = resizing ? entry->height : std::clamp(frame.height, 1, screenHeight);
        const C2DPoint position =
            moving ? entry->position : C2DPoint{ClampCoordinate(frame.x), ClampCoordinate(frame.y)};
        if (entry != nullptr)
            state.FollowLook(*entry, shown, position, width, height);
        if (entry == nullptr) {
            CShownWindow created;
            created.window = window;
            created.id = xcb_generate_id(state.connection);
            created.width = width;
            created.height = height;
            created.position = position;
            created.parent = state.screen->root;
            created.popUp = shown.popUp;
            const bool popUp = created.popUp != EPopUpKind::None;
            const std::uint32_t inputMask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                            XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_KEY_PRESS |
                                            XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_ENTER_WINDOW |
                                            XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE;
            // A tooltip hears nothing of the pointer or the keyboard. The changes of the window's
            // own properties tell the server's time.
            const std::uint32_t values[] = {state.screen->white_pixel, popUp ? 1u : 0u,
                                            XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                                XCB_EVENT_MASK_PROPERTY_CHANGE |
                                                (created.popUp == EPopUpKind::Tooltip ? 0u : inputMask)};
            xcb_create_window(state.connection, XCB_COPY_FROM_PARENT, created.id, state.screen->root,
                              static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y),
                              static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, state.screen->root_visual,
                              XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
            // The window manager's close box, and its offer of the keyboard, which the window takes
            // (or hands to the window running modally).
            const xcb_atom_t protocols[] = {state.deleteAtom, state.takeFocusAtom};
            xcb_change_property(state.connection, XCB_PROP_MODE_REPLACE, created.id, state.protocolsAtom, XCB_ATOM_ATOM,
                                32, 2, protocols);
            // What a window manager reads before it takes the window.
            created.look = LookOf(shown);
            created.hintedSize = {width, height};
            state.managerHints.Describe(created.id, created.look, position, width, height);
            created.served = popUp ? 0 : state.ServedId(shown);
            if (created.served != 0)
                state.managerHints.SetTransientFor(created.id, created.served);
            created.surface = cairo_xcb_surface_create(state.connection, created.id, state.visual, width, height);
            if (state.device == nullptr)
                state.device = cairo_device_reference(cairo_surface_get_device(created.surface));
            created.damage = cairo_region_create();
            const cairo_rectangle_int_t all{0, 0, width, height};
            cairo_region_union_rectangle(created.damage, &all);
            xcb_map_window(state.connection, created.id);
            if (created.popUp == EPopUpKind::Menu)
                GrabMenuInput(state, created.id);
            added = true;
            state.shown.push_back(created);
            entry = &state.shown.back();
        } else if (entry->width != width || entry->height != height || entry->position != position) {
            const std::uint32_t values[] = {static_cast<std::uint32_t>(position.x),
                                            static_cast<std::uint32_t>(position.y), static_cast<std::uint32_t>(width),
                                            static_cast<std::uint32_t>(height)};
            xcb_configure_window(
                state.connection, entry->id,
                XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
            // In a window manager's frame the request goes to the manager, which may grant it in
            // its own way (or not at all): what it does is heard as any other change.
            if (entry->parent == state.screen->root)
                ++entry->pendingConfigures;
            if (entry->width != width || entry->height != height) {
                cairo_xcb_surface_set_size(entry->surface, width, height);
                const cairo_rectangle_int_t all{0, 0, width, height};
                cairo_region_union_rectangle(entry->damage, &all);
            }
            entry->width = width;
            entry->height = height;
            entry->position = position;
        }
        if (!entry->titled || entry->title != shown.title) {
            entry->title = shown.title;
            entry->titled = true;
            const std::string shownTitle = MakeValidTitle(entry->title);
            const auto length = static_cast<std::uint32_t>(shownTitle.size());
            xcb_change_property(state.connection, XCB_PROP_MODE_REPLACE, entry->id, state.netNameAtom, state.utf8Atom,
                                8, length, shownTitle.data());
            xcb_change_property(state.connection, XCB_PROP_MODE_REPLACE, entry->id, XCB_ATOM_WM_NAME, state.utf8Atom, 8,
                                length, shownTitle.data());
        }
    }

    if (std::exchange(state.regrab, false) && state.grabbed == 0) {
        const auto menu = std::find_if(state.shown.rbegin(), state.shown.rend(),
                                       [](const CShownWindow& entry) { return entry.popUp == EPopUpKind::Menu; });
        if (menu != state.shown.rend())
            GrabMenuInput(state, menu->id);
    }
    SyncCursor(added);
    SyncKeyWindow();
}

void CX11Presenter::Present()
{
    for (CShownWindow& entry : m_State->shown) {
        if (cairo_region_is_empty(entry.damage))
            continue;
        CDesktopWindow* window = nullptr;
        for (CDesktopWindow* candidate : m_Desktop->GetWindows()) {
            if (candidate == entry.window)
                window = candidate;
        }
        cairo_surface_t* pixels = window != nullptr ? m_Desktop->DescribeWindow(*window).pixels : nullptr;
        if (pixels != nullptr) {
            cairo_t* cairo = cairo_create(entry.surface);
            for (int i = 0; i < cairo_region_num_rectangles(entry.damage); ++i) {
                cairo_rectangle_int_t rect;
                cairo_region_get_rectangle(entry.damage, i, &rect);
                cairo_rectangle(cairo, rect.x, rect.y, rect.width, rect.height);
            }
            cairo_clip(cairo);
            // Composed off screen and copied in one step: painted in place, the white ground would
            // show on the display (a flash of white) until the pixels arrived.
            cairo_push_group(cairo);
            cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cairo, 1.0, 1.0, 1.0);
            cairo_paint(cairo);
            cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
            cairo_set_source_surface(cairo, pixels, 0, 0);
            cairo_paint(cairo);
            cairo_pop_group_to_source(cairo);
            cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cairo);
            cairo_destroy(cairo);
            cairo_surface_flush(entry.surface);
        }
        cairo_region_destroy(entry.damage);
        entry.damage = cairo_region_create();
    }
}

// Keys.

namespace {

// The desktop window an X window shows, when both still are.
CDesktopWindow* LiveWindow(const IPresenterDesktop& desktop, const CShownWindow* entry)
{
    if (entry == nullptr)
        return nullptr;
    for (CDesktopWindow* window : desktop.GetWindows()) {
        if (window == entry->window)
            return desktop.DescribeWindow(*window).closed ? nullptr : window;
    }
    return nullptr;
}

}  // namespace

void CX11Presenter::SyncKeyWindow()
{
    // The desktop's key window, when shown, has the display's keyboard: whatever the desktop made
    // key last wins over what the display said before. Not while a change the display asked for
    // waits to be made: the desktop's key window is about to change.
    CState& state = *m_State;
    const CShownWindow* entry = state.FindShownKey(*m_Desktop);
    if (state.keyRequests->pending != 0 || entry == nullptr || entry->id == state.focus || !entry->mapped)
        return;
    // A window run modally that takes the keyboard back comes to the front too.
    if (entry->window == m_Desktop->GetModalWindow()) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(state.connection, entry->id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }
    state.focus = entry->id;
    if (state.timeAfterFocusMove) {
        state.focusOnTime = 0;
        state.focusRequest = GiveFocus(state.connection, entry->id, state.serverTime);
        return;
    }
    // Notices sent before this request are stale from now on.
    state.focusOnTime = entry->id;
    state.focusRequest = xcb_change_property(state.connection, XCB_PROP_MODE_APPEND, entry->id, state.clockAtom,
                                             XCB_ATOM_STRING, 8, 0, nullptr)
                             .sequence;
}

void CX11Presenter::TakeServerTime(const void* raw)
{
    // The server told its time for the window waiting for the keyboard: it gets it, as of that
    // time, unless the desktop chose another key window meanwhile (which the next pass gives it).
    CState& state = *m_State;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(raw);
    if (change->atom != state.clockAtom || change->window != state.focusOnTime)
        return;
    state.focusOnTime = 0;
    const CShownWindow* key = state.FindShownKey(*m_Desktop);
    if (key == nullptr || key->id != change->window)
        return;
    state.focusRequest = GiveFocus(state.connection, change->window, change->time);
    xcb_flush(state.connection);
}

void CX11Presenter::TakeFocusOffer(const void* raw)
{
    // The window manager offers a window the keyboard (WM_TAKE_FOCUS): the window takes it as of
    // the offer's time, or the window running modally when that run keeps this one from input. The
    // focus notices that follow tell the desktop.
    CState& state = *m_State;
    const auto* message = static_cast<const xcb_client_message_event_t*>(raw);
    CDesktopWindow* window = LiveWindow(*m_Desktop, state.FindShown(message->window));
    if (window == nullptr)
        return;
    xcb_window_t target = message->window;
    if (m_Desktop->IsBlockedByModal(*window)) {
        const CShownWindow* modal = state.FindShown(m_Desktop->GetModalWindow());
        if (modal == nullptr)
            return;
        target = modal->id;
    }
    const xcb_timestamp_t offered = message->data.data32[1];
    state.serverTime = LaterTime(state.serverTime, offered);
    state.focusRequest = GiveFocus(state.connection, target, offered != XCB_CURRENT_TIME ? offered : state.serverTime);
}

void CX11Presenter::TakeFocusNotice(const void* raw)
{
    CState& state = *m_State;
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    const auto* notice = static_cast<const xcb_focus_in_event_t*>(raw);
    if (notice->mode == XCB_NOTIFY_MODE_GRAB || notice->mode == XCB_NOTIFY_MODE_UNGRAB)
        return;
    // The keyboard moved, maybe by another client's request later than the time last heard.
    state.timeAfterFocusMove = false;
    if (notice->detail == XCB_NOTIFY_DETAIL_INFERIOR || notice->detail == XCB_NOTIFY_DETAIL_POINTER)
        return;
    // Sent before the server had our last request to move the keyboard, which decided since (the
    // difference, so that the numbers may wrap).
    if (static_cast<std::int32_t>(event->full_sequence - state.focusRequest) < 0)
        return;
    CDesktopWindow* window = LiveWindow(*m_Desktop, state.FindShown(notice->event));
    if (window == nullptr)
        return;
    const bool in = (event->response_type & 0x7F) == XCB_FOCUS_IN;
    const xcb_window_t previous = state.focus;
    // A window that has the keyboard as we asked, or loses one it did not have: nothing new.
    if (in == (previous == notice->event))
        return;
    state.focus = in ? notice->event : 0;
    // The desktop made a window key of its own that the display has yet to hear of (also one not
    // shown yet): that choice is newer, and the pass that shows it gives it the keyboard.
    const CShownWindow* shownKey = state.FindShownKey(*m_Desktop);
    const xcb_window_t keyId = shownKey != nullptr ? shownKey->id : 0;
    if (state.keyRequests->pending == 0 && m_Desktop->GetKeyWindow() != nullptr && keyId != previous)
        return;
    PostKeyWindow(in ? window : nullptr);
}

void CX11Presenter::PostKeyWindow(CDesktopWindow* window)
{
    const std::shared_ptr<CState::CKeyRequests> requests = m_State->keyRequests;
    if (requests->pending++ == 0)
        requests->expectedKey = m_Desktop->GetKeyWindow();
    m_Desktop->GetRunLoop()->PerformCall(
        new CFunctionCall([requests, desktop = m_Desktop, target = m_Desktop->HoldWindow(window)] {
            if (!requests->alive)
                return;
            --requests->pending;
            // The desktop made another window key since the display spoke: its own choice wins
            // (the next pass gives that window the keyboard). A key window that closed chose none.
            const CDesktopWindow* key = desktop->GetKeyWindow();
            if (key != requests->expectedKey && key != nullptr)
                return;
            // While a window runs modally, the others do not take the keyboard: it goes back to it.
            if (target->GetWindow() != nullptr && desktop->IsBlockedByModal(*target->GetWindow())) {
                desktop->RaiseModalWindow();
                requests->expectedKey = desktop->GetKeyWindow();
                return;
            }
            desktop->SetKeyWindow(target->GetWindow());
            requests->expectedKey = desktop->GetKeyWindow();
        }));
}

// Input.

void CX11Presenter::ReadEvents()
{
    CState& state = *m_State;
    int count = 0;
    while (count < kMaxEventsPerPass && m_Desktop != nullptr && IsAttached()) {
        xcb_generic_event_t* event = xcb_poll_for_event(state.connection);
        if (event == nullptr)
            break;
        ++count;
        HandleEvent(event);
        std::free(event);
    }
    if (count == kMaxEventsPerPass && IsAttached())
        m_Desktop->GetRunLoop()->PerformCall(new CWakeCall);
    HandleEvent(nullptr);
}

bool CX11Presenter::TakeMenuButton(const void* raw)
{
    CState& state = *m_State;
    const auto* button = static_cast<const xcb_button_press_event_t*>(raw);
    const bool press = (button->response_type & 0x7F) == XCB_BUTTON_PRESS;
    if (!press && state.dropRelease) {
        state.dropRelease = false;
        return true;
    }
    const CShownWindow* entry = state.grabbed != 0 ? state.FindShown(state.grabbed) : nullptr;
    if (entry == nullptr || button->event != entry->id)
        return false;
    const bool inside = button->event_x >= 0 && button->event_y >= 0 && button->event_x < entry->width &&
                        button->event_y < entry->height;
    if (inside)
        return false;
    if (!press) {
        // The release of a press made before the menu showed still reaches the view that took it.
        const bool held = button->detail >= 1 && button->detail <= 3 &&
                          (m_Desktop->GetButtons() & ButtonMask(ButtonOfX(button->detail))) != 0;
        return !held;
    }
    if (button->detail > 3)
        return true;
    // A press outside the menu dismisses it, and goes nowhere else.
    if (CDesktopWindow* window = LiveWindow(*m_Desktop, entry))
        m_Desktop->PostWindowClose(*window);
    state.dropRelease = true;
    return true;
}

void CX11Presenter::HandleEvent(const void* raw)
{
    CState& state = *m_State;
    IPresenterDesktop& desktop = *m_Desktop;
    const auto* event = static_cast<const xcb_generic_event_t*>(raw);
    const std::uint8_t type = event != nullptr ? (event->response_type & 0x7F) : 0;

    // A waiting move goes before any other event (and at the end of the pass).
    if (state.motionPending && type != XCB_MOTION_NOTIFY) {
        state.motionPending = false;
        if (CDesktopWindow* window = LiveWindow(desktop, state.FindShown(state.motionWindow))) {
            desktop.PostMouseMove(*window, state.motionPoint);
            RestartTooltip();
        }
    }
    if (event == nullptr)
        return;
    if (const xcb_timestamp_t heard = TimeOf(*event); heard != XCB_CURRENT_TIME) {
        state.serverTime = LaterTime(state.serverTime, heard);
        state.timeAfterFocusMove = true;
    }
    if (type == state.keyboardEventBase && state.keyboardEventBase != 0) {
        // The keyboard's map changed (a new keyboard, or new symbols): keys translate by the new one.
        const std::uint8_t kind = reinterpret_cast<const std::uint8_t*>(event)[1];
        if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
            state.ReadKeymap();
        return;
    }

    if (state.selections != nullptr && state.selections->HandleEvent(*event))
        return;

    const auto syncModifiers = [&](unsigned bits) {
        if (bits != state.modifiers) {
            state.modifiers = bits;
            desktop.PostModifiers(bits);
        }
    };

    switch (type) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
        xcb_button_press_event_t redirected = *reinterpret_cast<const xcb_button_press_event_t*>(event);
        state.RedirectToMenuUnder(redirected);
        const xcb_button_press_event_t* button = &redirected;
        if (type == XCB_BUTTON_PRESS)
            HideTooltip();
        if (TakeMenuButton(button))
            break;
        CDesktopWindow* window = LiveWindow(desktop, state.FindShown(button->event));
        if (window == nullptr)
            break;
        syncModifiers(TranslateModifierMask(button->state));
        const C2DPoint point{button->event_x, button->event_y};
        if (button->detail == 4 || button->detail == 5) {
            if (type == XCB_BUTTON_PRESS)
                desktop.PostWheel(*window, point, button->detail == 4 ? 1.0 : -1.0);
        } else if (button->detail >= 1 && button->detail <= 3) {
            const EMouseButton which = ButtonOfX(button->detail);
            if (type == XCB_BUTTON_PRESS)
                desktop.PostMouseDown(*window, point, which, m_Clicks.Press(window, which, point, button->time));
            else
                desktop.PostMouseUp(*window, point, which, std::max(m_Clicks.GetCount(), 1));
        }
        break;
    }
    case XCB_MOTION_NOTIFY: {
        xcb_motion_notify_event_t redirected = *reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        state.RedirectToMenuUnder(redirected);
        const xcb_motion_notify_event_t* motion = &redirected;
        if (state.motionPending && state.motionWindow != motion->event)
            HandleEvent(nullptr);
        state.motionWindow = motion->event;
        state.motionPoint = {motion->event_x, motion->event_y};
        state.motionPending = true;
        break;
    }
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY: {
        const auto* crossing = reinterpret_cast<const xcb_enter_notify_event_t*>(event);
        // A grab that ends (a menu closed) leaves the pointer in the window it is over now: moves
        // made while the grab held went to the menu, so this is where the window learns of them.
        const bool ungrabbedInto = type == XCB_ENTER_NOTIFY && crossing->mode == XCB_NOTIFY_MODE_UNGRAB;
        if ((crossing->mode != XCB_NOTIFY_MODE_NORMAL && !ungrabbedInto) ||
            crossing->detail == XCB_NOTIFY_DETAIL_INFERIOR)
            break;
        CDesktopWindow* window = LiveWindow(desktop, state.FindShown(crossing->event));
        if (window == nullptr)
            break;
        if (type == XCB_ENTER_NOTIFY) {
            desktop.PostMouseMove(*window, {crossing->event_x, crossing->event_y});
            RestartTooltip();
        } else if (desktop.GetPointerWindow() == window || desktop.GetPointerWindow() == nullptr) {
            m_Clicks.Reset();
            HideTooltip();
            desktop.PostMouseExit();
        }
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (type == XCB_KEY_PRESS)
            HideTooltip();
        syncModifiers(TranslateModifierMask(key->state));
        const xkb_keycode_t code = key->detail;
        const xkb_keysym_t keysym = xkb_state_key_get_one_sym(state.keyState, code);
        const char32_t typed = xkb_state_key_get_utf32(state.keyState, code);
        xkb_state_update_key(state.keyState, code, type == XCB_KEY_PRESS ? XKB_KEY_DOWN : XKB_KEY_UP);
        const auto held = std::find_if(state.heldKeys.begin(), state.heldKeys.end(),
                                       [code](const auto& entry) { return entry.first == code; });
        if (type == XCB_KEY_PRESS) {
            CTranslatedKey translated = TranslateKeySym(keysym, typed);
            // Dead keys start compositions (modifier keys go into none).
            const bool posts = state.ComposeKey(keysym, translated);
            if (held != state.heldKeys.end())
                state.heldKeys.erase(held);
            state.heldKeys.emplace_back(code, posts ? translated : CTranslatedKey{});
            if (posts && translated.key != EKey::None)
                desktop.PostKeyDown(translated.key, translated.GetText());
        } else if (held != state.heldKeys.end()) {
            const CTranslatedKey translated = held->second;
            state.heldKeys.erase(held);
            if (translated.key != EKey::None)
                desktop.PostKeyUp(translated.key, translated.GetText());
        } else {
            const CTranslatedKey translated = TranslateKeySym(keysym, typed);
            if (translated.key != EKey::None)
                desktop.PostKeyUp(translated.key, CKeyText(translated.character));
        }
        syncModifiers(state.KeyboardModifiers());
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        TakeFocusNotice(event);
        break;
    case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        CShownWindow* entry = state.FindShown(expose->window);
        if (entry != nullptr) {
            const cairo_rectangle_int_t rect{expose->x, expose->y, expose->width, expose->height};
            cairo_region_union_rectangle(entry->damage, &rect);
        }
        break;
    }
    case XCB_REPARENT_NOTIFY: {
        // A window manager put the window in a frame of its own (or took it out). The frame is not
        // in its place yet: the manager's configure notices that follow tell where the window is.
        const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
        CShownWindow* entry = state.FindShown(reparent->window);
        if (entry == nullptr || reparent->event != reparent->window)
            break;
        entry->parent = reparent->parent;
        entry->pendingConfigures = 0;
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
        TakeConfigureNotice(event);
        break;
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY: {
        // The window can take the keyboard now (or no longer): the desktop's key window takes it.
        const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
        CShownWindow* entry = state.FindShown(map->window);
        if (entry == nullptr || map->event != map->window)
            break;
        entry->mapped = type == XCB_MAP_NOTIFY;
        if (!entry->mapped && state.focus == entry->id)
            state.focus = 0;
        SyncKeyWindow();
        xcb_flush(state.connection);
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        // Another client destroyed a window of ours (our own destroys forget the window first): it
        // can never show again, so it closes as by its close box, and nothing waits for it for ever.
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        CShownWindow* entry = state.FindShown(destroyed->window);
        if (entry == nullptr || destroyed->event != destroyed->window || entry->popUp != EPopUpKind::None)
            break;
        if (CDesktopWindow* window = LiveWindow(desktop, entry))
            desktop.PostWindowClose(*window);
        break;
    }
    case XCB_PROPERTY_NOTIFY:
        TakeServerTime(event);
        break;
    case XCB_MAPPING_NOTIFY: {
        // The keyboard's map changed: keys translate by the new one.
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request == XCB_MAPPING_KEYBOARD || mapping->request == XCB_MAPPING_MODIFIER)
            state.ReadKeymap();
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->type != state.protocolsAtom || message->format != 32)
            break;
        if (message->data.data32[0] == state.takeFocusAtom) {
            TakeFocusOffer(message);
            break;
        }
        if (message->data.data32[0] != state.deleteAtom)
            break;
        // A window that a modal run blocks keeps its close box shut: the modal window comes forward.
        if (CDesktopWindow* window = LiveWindow(desktop, state.FindShown(message->window))) {
            if (desktop.IsBlockedByModal(*window))
                desktop.RaiseModalWindow();
            else
                desktop.PostWindowClose(*window);
        }
        break;
    }
    default:
        break;
    }
}

void CX11Presenter::TakeConfigureNotice(const void* raw)
{
    CState& state = *m_State;
    IPresenterDesktop& desktop = *m_Desktop;
    const auto* configure = static_cast<const xcb_configure_notify_event_t*>(raw);
    CShownWindow* entry = state.FindShown(configure->window);
    if (entry == nullptr || configure->event != configure->window)
        return;
    CDesktopWindow* window = LiveWindow(desktop, entry);
    // The window manager's own notice (sent, not made by the server) tells where the content lies
    // on the screen when the manager moved its frame; the size stays.
    if ((configure->response_type & 0x80) != 0) {
        if (entry->popUp == EPopUpKind::None)
            state.FollowPlace(desktop, *entry, window, {configure->x, configure->y});
        return;
    }
    // The notices of our own changes carry nothing new.
    if (entry->pendingConfigures > 0) {
        --entry->pendingConfigures;
        return;
    }
    if (entry->popUp == EPopUpKind::None) {
        // In a frame the notice tells the place within the frame: the screen's is asked for.
        C2DPoint place{configure->x, configure->y};
        if (entry->parent == state.screen->root || state.ReadPlace(*entry, place))
            state.FollowPlace(desktop, *entry, window, place);
    }
    // Within the screen, as the windows the desktop shows: a larger size another client gave is
    // taken back, so that no window's pixels outgrow the screen.
    const int width = std::min<int>(configure->width, state.screen->width_in_pixels);
    const int height = std::min<int>(configure->height, state.screen->height_in_pixels);
    if (width != configure->width || height != configure->height) {
        const std::uint32_t size[] = {static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
        xcb_configure_window(state.connection, entry->id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        if (entry->parent == state.screen->root)
            ++entry->pendingConfigures;
    }
    if (width == entry->width && height == entry->height)
        return;
    entry->width = width;
    entry->height = height;
    cairo_xcb_surface_set_size(entry->surface, width, height);
    if (window == nullptr)
        return;
    // The user resizes the window: the desktop window follows through its loop, in a pass of its
    // tracking mode as for any live resize (default-mode timers wait), taking the last size the
    // display gave by then.
    const Core::C2DSize size{width, height};
    if (entry->IsResizing()) {
        entry->resize->size = size;
        return;
    }
    entry->resize = std::make_shared<CShownWindow::CPendingResize>();
    entry->resize->size = size;
    const std::shared_ptr<CRunLoop> loop = desktop.GetRunLoop();
    loop->PerformCall(new CFunctionCall([loop, pending = entry->resize, target = desktop.HoldWindow(window)] {
        loop->PerformCall(new CFunctionCall([pending, target] {
            pending->applied = true;
            if (!target->IsClosed())
                target->SetSize(pending->size);
        }));
        loop->RunOnce(ERunLoopMode::Tracking, 0);
    }));
}

}  // namespace Zephal::Desktop
