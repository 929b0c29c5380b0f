#pragma once

#include "Core/2DPoint.h"
#include "Desktop/Views/PopUpKind.h"
#include "Desktop/Views/PresenterDesktop.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace Zephal::Desktop {

// What a window is to a window manager, as the presenter shows it.
struct CManagedLook
{
    EPopUpKind popUp = EPopUpKind::None;
    EWindowRole role = EWindowRole::Normal;
    bool resizable = false;
    bool modal = false;
    // It serves another window (a dialog's, an alert's or a panel's owner).
    bool serves = false;
};

// What the window manager conventions (ICCCM, EWMH, and the Motif hints that managers still read)
// ask of a program's top-level windows: the program's class and process, the window's type, that
// it takes the keyboard (the input hint), its
// size hints (a window the user may not resize has a minimum and maximum of its own size), which
// buttons and functions its frame offers, the window it serves and whether it runs modally. Pop-ups
// (menus and tooltips) get the class, the process and their type only: no manager handles them.
// One thread, the presenter's; the connection is the presenter's.
class CX11ManagerHints
{
public:
    // Names the atoms the conventions use (one round trip) and reads who the program is: its name
    // (the class is the name with a capital), the machine and the process. False, with the cause in
    // error, when the display names no atom.
    bool SetUp(xcb_connection_t* connection, xcb_window_t root, std::string& error);

    // Everything a new window carries before it is mapped; its size hints as SetSizeHints writes
    // them.
    void Describe(xcb_window_t window, const CManagedLook& look, const Core::C2DPoint& position, int width,
                  int height) const;
    // Where the program put the window (static gravity, so that a manager's frame goes around the
    // content; the place counts as chosen unless it is the screen's origin) and its size, fixed
    // unless the user may resize it.
    void SetSizeHints(xcb_window_t window, const Core::C2DPoint& position, int width, int height, bool resizable) const;
    // The window the window serves (0: none).
    void SetTransientFor(xcb_window_t window, xcb_window_t served) const;
    // A shown window starts or stops running modally: a window manager is asked to change its
    // state (it keeps the state list); without one the list is written here.
    void SetModal(xcb_window_t window, const CManagedLook& look) const;

    // The program's class as WM_CLASS holds it: the instance name, NUL, the class name, NUL.
    const std::string& GetClass() const { return m_Class; }

private:
    void WriteState(xcb_window_t window, const CManagedLook& look) const;
    void WriteMotifHints(xcb_window_t window, const CManagedLook& look) const;
    bool HasManager() const;

    xcb_connection_t* m_Connection = nullptr;
    xcb_window_t m_Root = 0;
    std::string m_Class;
    std::string m_Machine;
    std::uint32_t m_Process = 0;

    xcb_atom_t m_Pid = 0;
    xcb_atom_t m_WindowType = 0;
    xcb_atom_t m_TypeNormal = 0;
    xcb_atom_t m_TypeDialog = 0;
    xcb_atom_t m_TypeUtility = 0;
    xcb_atom_t m_TypePopUpMenu = 0;
    xcb_atom_t m_TypeTooltip = 0;
    xcb_atom_t m_State = 0;
    xcb_atom_t m_StateModal = 0;
    xcb_atom_t m_StateSkipTaskbar = 0;
    xcb_atom_t m_StateSkipPager = 0;
    xcb_atom_t m_MotifHints = 0;
    xcb_atom_t m_SupportingManager = 0;
};

}  // namespace Zephal::Desktop
