#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Zephal::Desktop::Testing {

// The display the x11 tests share: the one the CTest fixture started (its folder in the variable
// ZEPHAL_TEST_X_SERVER_DIR), else one this process starts. Empty, with the cause in error, when
// there is none.
std::string SharedDisplay(std::string& error);

// An Xvfb of the test's own (one it may kill), on a display Xvfb picks.
class CXvfbProcess
{
public:
    CXvfbProcess() = default;
    CXvfbProcess(const CXvfbProcess&) = delete;
    CXvfbProcess& operator=(const CXvfbProcess&) = delete;
    ~CXvfbProcess() { Kill(); }

    // False, with the cause in error, when Xvfb did not start.
    bool Start(std::string& error);
    const std::string& GetDisplay() const { return m_Display; }
    // Ends the server at once (SIGKILL) and waits for it.
    void Kill();

private:
    pid_t m_Pid = -1;
    std::string m_Display;
};

// A second client of the display that looks at what the presenter did and plays input through
// XTest.
class CXClient
{
public:
    explicit CXClient(const std::string& display);
    CXClient(const CXClient&) = delete;
    CXClient& operator=(const CXClient&) = delete;
    ~CXClient();

    bool IsConnected() const;
    xcb_connection_t* Get() const { return m_Connection; }
    xcb_window_t Root() const { return m_Root; }

    bool IsViewable(xcb_window_t window);
    // The window's size and place (false when it has none).
    bool GetGeometry(xcb_window_t window, int& x, int& y, int& width, int& height);
    // Where the window's content lies on the screen, as the server has it (in a window manager's
    // frame too); false when it has none.
    bool GetScreenPlace(xcb_window_t window, int& x, int& y);
    // A property as bytes (empty when missing).
    std::string GetProperty(xcb_window_t window, const char* name);
    // A property of 32-bit values (cardinals, atoms, windows) as numbers (empty when missing or of
    // another format), and one of atoms as their names.
    std::vector<std::uint32_t> GetValues(xcb_window_t window, const char* name);
    std::vector<std::string> GetAtomNames(xcb_window_t window, const char* name);
    // Whether a window manager of the conventions (EWMH) runs on the display.
    bool HasWindowManager();
    // Asks the window manager, as a program does, to add the two states named (the second may be
    // null) to a window's _NET_WM_STATE.
    void AskState(xcb_window_t window, const char* first, const char* second);
    // The frame the window manager put around the window, as the window's _NET_FRAME_EXTENTS
    // (left, right, top, bottom) tell; false without one.
    bool GetFrameExtents(xcb_window_t window, int& left, int& right, int& top, int& bottom);
    // The window's pixels as 0x00RRGGBB, row by row, from a point of it on (empty when they cannot
    // be read).
    std::vector<std::uint32_t> GetImage(xcb_window_t window, int width, int height, int x = 0, int y = 0);

    // XTest input, screen coordinates.
    void MovePointer(int x, int y);
    void Button(int button, bool press);
    // A key by its symbol (false when the keyboard has no key for it).
    bool Key(std::uint32_t keysym, bool press);
    void Sync();
    xcb_atom_t Atom(const char* name);
    // Asks the window to close, as a window manager's close box does (WM_DELETE_WINDOW).
    void SendCloseBox(xcb_window_t window);

private:
    xcb_connection_t* m_Connection = nullptr;
    xcb_window_t m_Root = 0;
};

}  // namespace Zephal::Desktop::Testing
