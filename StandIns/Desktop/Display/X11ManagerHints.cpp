#include "Desktop/Display/X11ManagerHints.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace Zephal::Desktop {

namespace {

// The size hints' flags (WM_NORMAL_HINTS).
constexpr std::uint32_t kUserPosition = 1, kUserSize = 2, kProgramPosition = 4, kProgramSize = 8;
constexpr std::uint32_t kMinimumSize = 16, kMaximumSize = 32, kWindowGravity = 1u << 9;
constexpr std::uint32_t kStaticGravity = 10;

// The Motif hints: which of the two lists count, the frame's functions and its decorations.
constexpr std::uint32_t kMotifFunctions = 1, kMotifDecorations = 2;
constexpr std::uint32_t kFunctionResize = 2, kFunctionMove = 4, kFunctionMinimize = 8, kFunctionMaximize = 16,
                        kFunctionClose = 32;
constexpr std::uint32_t kDecorBorder = 2, kDecorResizeHandle = 4, kDecorTitle = 8, kDecorMenu = 16, kDecorMinimize = 32,
                        kDecorMaximize = 64;

// A state change asked of the window manager: its actions, and the source that asks (an
// application).
constexpr std::uint32_t kStateRemove = 0, kStateAdd = 1, kSourceApplication = 1;

// The window hints' flag of the input field (WM_HINTS).
constexpr std::uint32_t kInputHint = 1;

// Longest host name written (POSIX allows 255 bytes).
constexpr std::size_t kMaxMachineName = 255;

std::string ProgramClass()
{
    std::string instance = program_invocation_short_name != nullptr ? program_invocation_short_name : "";
    if (instance.empty())
        instance = "zephal";
    std::string className = instance;
    if (className[0] >= 'a' && className[0] <= 'z')
        className[0] = static_cast<char>(className[0] - 'a' + 'A');
    std::string both = instance;
    both += '\0';
    both += className;
    both += '\0';
    return both;
}

std::string MachineName()
{
    std::array<char, kMaxMachineName + 1> name{};
    if (gethostname(name.data(), kMaxMachineName) != 0)
        return {};
    return std::string(name.data(), strnlen(name.data(), kMaxMachineName));
}

}  // namespace

bool CX11ManagerHints::SetUp(xcb_connection_t* connection, xcb_window_t root, std::string& error)
{
    m_Connection = connection;
    m_Root = root;
    m_Class = ProgramClass();
    m_Machine = MachineName();
    m_Process = static_cast<std::uint32_t>(getpid());
    const std::array<std::pair<const char*, xcb_atom_t*>, 13> wanted{{
        {"_NET_WM_PID", &m_Pid},
        {"_NET_WM_WINDOW_TYPE", &m_WindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &m_TypeNormal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &m_TypeDialog},
        {"_NET_WM_WINDOW_TYPE_UTILITY", &m_TypeUtility},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &m_TypePopUpMenu},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", &m_TypeTooltip},
        {"_NET_WM_STATE", &m_State},
        {"_NET_WM_STATE_MODAL", &m_StateModal},
        {"_NET_WM_STATE_SKIP_TASKBAR", &m_StateSkipTaskbar},
        {"_NET_WM_STATE_SKIP_PAGER", &m_StateSkipPager},
        {"_MOTIF_WM_HINTS", &m_MotifHints},
        {"_NET_SUPPORTING_WM_CHECK", &m_SupportingManager},
    }};
    // Asked all at once, answered in order.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const auto& [name, atom] : wanted)
        cookies.push_back(xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
        if (reply == nullptr) {
            if (error.empty())
                error = std::string("the X display did not name the atom ") + wanted[i].first;
            continue;
        }
        *wanted[i].second = reply->atom;
    }
    return error.empty();
}

void CX11ManagerHints::Describe(xcb_window_t window, const CManagedLook& look, const Core::C2DPoint& position,
                                int width, int height) const
{
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(m_Class.size()), m_Class.data());
    // A process number means something only with the machine it runs on.
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(m_Machine.size()), m_Machine.data());
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, m_Pid, XCB_ATOM_CARDINAL, 32, 1, &m_Process);
    const xcb_atom_t type = look.popUp == EPopUpKind::Menu      ? m_TypePopUpMenu
                            : look.popUp == EPopUpKind::Tooltip ? m_TypeTooltip
                            : look.role == EWindowRole::Dialog  ? m_TypeDialog
                            : look.role == EWindowRole::Utility ? m_TypeUtility
                                                                : m_TypeNormal;
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, m_WindowType, XCB_ATOM_ATOM, 32, 1, &type);
    if (look.popUp != EPopUpKind::None)
        return;
    // The window takes the keyboard when the manager gives it (the input hint; its offers come as
    // WM_TAKE_FOCUS, which the presenter lists). Flags, input, then seven fields unused.
    const std::array<std::uint32_t, 9> windowHints{kInputHint, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        static_cast<std::uint32_t>(windowHints.size()), windowHints.data());
    SetSizeHints(window, position, width, height, look.resizable);
    WriteMotifHints(window, look);
    WriteState(window, look);
}

void CX11ManagerHints::SetSizeHints(xcb_window_t window, const Core::C2DPoint& position, int width, int height,
                                    bool resizable) const
{
    // The size hints' 18 fields: flags, the old place and size, minimum, maximum, increments,
    // aspects, base size, gravity.
    std::array<std::uint32_t, 18> hints{};
    hints[0] = kUserSize | kProgramSize | kWindowGravity;
    if (position != Core::C2DPoint(0, 0))
        hints[0] |= kUserPosition | kProgramPosition;
    hints[1] = static_cast<std::uint32_t>(position.x);
    hints[2] = static_cast<std::uint32_t>(position.y);
    hints[3] = static_cast<std::uint32_t>(width);
    hints[4] = static_cast<std::uint32_t>(height);
    if (!resizable) {
        hints[0] |= kMinimumSize | kMaximumSize;
        hints[5] = hints[7] = static_cast<std::uint32_t>(width);
        hints[6] = hints[8] = static_cast<std::uint32_t>(height);
    }
    hints[17] = kStaticGravity;
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, static_cast<std::uint32_t>(hints.size()), hints.data());
}

void CX11ManagerHints::SetTransientFor(xcb_window_t window, xcb_window_t served) const
{
    if (served == 0)
        xcb_delete_property(m_Connection, window, XCB_ATOM_WM_TRANSIENT_FOR);
    else
        xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32,
                            1, &served);
}

void CX11ManagerHints::SetModal(xcb_window_t window, const CManagedLook& look) const
{
    if (!HasManager()) {
        WriteState(window, look);
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_State;
    message.data.data32[0] = look.modal ? kStateAdd : kStateRemove;
    message.data.data32[1] = m_StateModal;
    message.data.data32[3] = kSourceApplication;
    xcb_send_event(m_Connection, 0, m_Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

void CX11ManagerHints::WriteState(xcb_window_t window, const CManagedLook& look) const
{
    std::vector<xcb_atom_t> state;
    if (look.modal)
        state.push_back(m_StateModal);
    // A window that serves another, and a utility panel, are listed with the window they serve.
    if (look.serves || look.role == EWindowRole::Utility) {
        state.push_back(m_StateSkipTaskbar);
        state.push_back(m_StateSkipPager);
    }
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, m_State, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(state.size()), state.data());
}

void CX11ManagerHints::WriteMotifHints(xcb_window_t window, const CManagedLook& look) const
{
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = kDecorBorder | kDecorTitle;
    if (look.resizable) {
        functions |= kFunctionResize;
        decorations |= kDecorResizeHandle;
    }
    // A dialog closes from its frame; an ordinary window also minimises, and maximises when it may
    // change its size. A utility panel only moves: it closes itself.
    if (look.role != EWindowRole::Utility) {
        functions |= kFunctionClose;
        decorations |= kDecorMenu;
    }
    if (look.role == EWindowRole::Normal) {
        functions |= kFunctionMinimize;
        decorations |= kDecorMinimize;
        if (look.resizable) {
            functions |= kFunctionMaximize;
            decorations |= kDecorMaximize;
        }
    }
    // Flags, functions, decorations, input mode, status.
    const std::array<std::uint32_t, 5> hints{kMotifFunctions | kMotifDecorations, functions, decorations, 0, 0};
    xcb_change_property(m_Connection, XCB_PROP_MODE_REPLACE, window, m_MotifHints, m_MotifHints, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
}

bool CX11ManagerHints::HasManager() const
{
    // A manager names a window of its own on the root, which names itself back (a stale name left
    // by a manager that ended does not).
    const auto named = [this](xcb_window_t on) -> xcb_window_t {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_Connection,
                                   xcb_get_property(m_Connection, 0, on, m_SupportingManager, XCB_ATOM_WINDOW, 0, 1),
                                   nullptr),
            &std::free);
        if (reply == nullptr || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t check = named(m_Root);
    return check != 0 && named(check) == check;
}

}  // namespace Zephal::Desktop
