/*
 * Test helpers for the X11 suites. SharedDisplay finds the server the tests use, either named by a
 * fixture directory or started once per process. CXvfbProcess starts and kills an Xvfb, learning
 * its display number through a pipe. CXClient is a second xcb connection that reads windows,
 * properties, geometry and pixels, sends window-manager client messages, and fakes pointer, button
 * and key input through XTest. Most queries wait for a reply and return an empty or false result
 * when there is none. Sync is a round trip that waits until the server has processed every earlier
 * request.
 */
#include "XServer.h"

#include <xcb/xtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

// The process environment, passed unchanged to the spawned Xvfb.
extern char** environ;

namespace Zephal::Desktop::Testing {

namespace {

// A file that is missing or empty gives an empty string, because getline then leaves the line
// empty.
std::string ReadFirstLine(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

}  // namespace

std::string SharedDisplay(std::string& error)
{
    // A fixture directory, when set and not empty, holds a display file, or a failure file when no
    // server started.
    if (const char* dir = std::getenv("ZEPHAL_TEST_X_SERVER_DIR"); dir != nullptr && *dir != 0) {
        const std::string display = ReadFirstLine(std::string(dir) + "/display");
        if (display.empty()) {
            const std::string failure = ReadFirstLine(std::string(dir) + "/failure");
            error = "the x11 fixture started no Xvfb: " + (failure.empty() ? std::string("no cause given") : failure);
        }
        return display;
    }
    // Run by hand: a server of this process, for all its tests.
    static CXvfbProcess own;
    static std::string ownError;
    // Function-local statics make the start happen at most once. Later calls get the same display
    // and the same error.
    static const bool started = own.Start(ownError);
    if (!started)
        error = ownError;
    return own.GetDisplay();
}

// Spawns Xvfb with -displayfd pointing at a pipe's write end, then reads the display number Xvfb
// writes there, ending with a newline.
bool CXvfbProcess::Start(std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe for Xvfb";
        return false;
    }
    // The write end's descriptor number, as text for -displayfd.
    const std::string fd = std::to_string(fds[1]);
    // Screen 0 is 1280 by 1024 at depth 24, the depth GetImage requires. TCP is off.
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps only the write end.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Xvfb's standard error goes to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failure = posix_spawnp(&m_Pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, a read gives 0 once Xvfb, then its only holder, exits.
    close(fds[1]);
    if (failure != 0) {
        close(fds[0]);
        m_Pid = -1;
        error = std::string("Xvfb cannot start: ") + std::strerror(failure) + " (scripts/setup installs xvfb)";
        return false;
    }
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // Reads until a newline arrives. Each poll waits up to 10000 ms, and a timeout, an error or
    // end of file stops the loop.
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 10000) > 0) {
        char buffer[32];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    // No full line means there is no usable display, so the process is killed.
    if (number.find('\n') == std::string::npos) {
        Kill();
        error = "Xvfb named no display (it ended or took over 10 s)";
        return false;
    }
    // Built in steps: GCC 12 warns falsely (-Wrestrict) on a literal plus a temporary string.
    m_Display.assign(1, ':');
    // The number up to the newline follows the colon, so "99\n" gives ":99".
    m_Display.append(number, 0, number.find('\n'));
    return true;
}

void CXvfbProcess::Kill()
{
    // A pid of -1 after a failed start or a kill makes a repeated Kill do nothing.
    if (m_Pid <= 0)
        return;
    kill(m_Pid, SIGKILL);
    int status = 0;
    // Reaps the killed process.
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
}

CXClient::CXClient(const std::string& display)
{
    // An empty display name leaves the client unconnected, and IsConnected reports false.
    if (display.empty())
        return;
    int screen = 0;
    m_Connection = xcb_connect(display.c_str(), &screen);
    // xcb_connect gives an object even on failure, so the error is checked before the root is
    // read.
    if (xcb_connection_has_error(m_Connection) == 0)
        m_Root = xcb_setup_roots_iterator(xcb_get_setup(m_Connection)).data->root;
}

CXClient::~CXClient()
{
    if (m_Connection != nullptr)
        xcb_disconnect(m_Connection);
}

bool CXClient::IsConnected() const
{
    return m_Connection != nullptr && xcb_connection_has_error(m_Connection) == 0;
}

// False when the window does not exist (no reply) or is not viewable, meaning not mapped or under
// an unmapped ancestor.
bool CXClient::IsViewable(xcb_window_t window)
{
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
        xcb_get_window_attributes_reply(m_Connection, xcb_get_window_attributes(m_Connection, window), nullptr),
        &std::free);
    return reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The position is relative to the parent window.
bool CXClient::GetGeometry(xcb_window_t window, int& x, int& y, int& width, int& height)
{
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(m_Connection, xcb_get_geometry(m_Connection, window), nullptr), &std::free);
    if (reply == nullptr)
        return false;
    x = reply->x;
    y = reply->y;
    width = reply->width;
    height = reply->height;
    return true;
}

// Translates the window's (0, 0) into root coordinates.
bool CXClient::GetScreenPlace(xcb_window_t window, int& x, int& y)
{
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(m_Connection, xcb_translate_coordinates(m_Connection, window, m_Root, 0, 0),
                                        nullptr),
        &std::free);
    if (reply == nullptr)
        return false;
    x = reply->dst_x;
    y = reply->dst_y;
    return true;
}

// Asks with only_if_exists 0, so an unknown name is created. The result is 0 when there is no
// reply.
xcb_atom_t CXClient::Atom(const char* name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(m_Connection,
                              xcb_intern_atom(m_Connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply != nullptr ? reply->atom : 0;
}

// The message a window manager sends for the close box, delivered to the window's owner and
// synced.
void CXClient::SendCloseBox(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    xcb_send_event(m_Connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    Sync();
}

// Asks for up to 1 << 22 units of 32 bits, so values of up to 16 MiB, such as a megabyte title,
// come back whole. A missing property or no reply gives an empty string.
std::string CXClient::GetProperty(xcb_window_t window, const char* name)
{
    const xcb_atom_t atom = Atom(name);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(m_Connection,
                               xcb_get_property(m_Connection, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 22),
                               nullptr),
        &std::free);
    if (reply == nullptr)
        return {};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

std::vector<std::uint32_t> CXClient::GetValues(xcb_window_t window, const char* name)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            m_Connection, xcb_get_property(m_Connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16),
            nullptr),
        &std::free);
    // Only format-32 properties count. Any other format gives an empty list.
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so dividing by 4 gives the number of values.
    return std::vector<std::uint32_t>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// Reads an atom-list property and turns each atom into its name, skipping atoms whose name lookup
// fails.
std::vector<std::string> CXClient::GetAtomNames(xcb_window_t window, const char* name)
{
    std::vector<std::string> names;
    for (const std::uint32_t atom : GetValues(window, name)) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
            xcb_get_atom_name_reply(m_Connection, xcb_get_atom_name(m_Connection, atom), nullptr), &std::free);
        if (reply != nullptr)
            names.emplace_back(xcb_get_atom_name_name(reply.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
    }
    return names;
}

bool CXClient::HasWindowManager()
{
    const std::vector<std::uint32_t> check = GetValues(m_Root, "_NET_SUPPORTING_WM_CHECK");
    // A window manager is present when the root names exactly one check window and that window
    // names itself.
    return check.size() == 1 && GetValues(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
}

void CXClient::AskState(xcb_window_t window, const char* first, const char* second)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("_NET_WM_STATE");
    message.data.data32[0] = 1;  // add
    message.data.data32[1] = Atom(first);
    message.data.data32[2] = second != nullptr ? Atom(second) : 0;
    message.data.data32[3] = 1;  // asked by a program
    // State requests go to the root with the substructure masks, which a window manager listens
    // on.
    xcb_send_event(m_Connection, 0, m_Root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    Sync();
}

bool CXClient::GetFrameExtents(xcb_window_t window, int& left, int& right, int& top, int& bottom)
{
    const std::vector<std::uint32_t> extents = GetValues(window, "_NET_FRAME_EXTENTS");
    // The extents are left, right, top, bottom. Any other count means none are set.
    if (extents.size() != 4)
        return false;
    left = static_cast<int>(extents[0]);
    right = static_cast<int>(extents[1]);
    top = static_cast<int>(extents[2]);
    bottom = static_cast<int>(extents[3]);
    return true;
}

// Reads a width by height block at (x, y) of the window as ZPixmap with all planes.
std::vector<std::uint32_t> CXClient::GetImage(xcb_window_t window, int width, int height, int x, int y)
{
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(m_Connection,
                            xcb_get_image(m_Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(x),
                                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                                          static_cast<std::uint16_t>(height), ~0u),
                            nullptr),
        &std::free);
    // Depth 24 comes as 32 bits a pixel, rows without padding.
    if (reply == nullptr || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) < width * height * static_cast<int>(sizeof(std::uint32_t)))
        return {};
    // For 200 by 100 this is 20000 pixels, and the check above requires at least 80000 bytes.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::memcpy(pixels.data(), xcb_get_image_data(reply.get()), pixels.size() * sizeof(std::uint32_t));
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    return pixels;
}

void CXClient::MovePointer(int x, int y)
{
    // Moves the pointer to absolute root coordinates.
    xcb_test_fake_input(m_Connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_Root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
}

void CXClient::Button(int button, bool press)
{
    // The detail is the button number. The tests use 4 and 5 as the wheel.
    xcb_test_fake_input(m_Connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button),
                        XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

// Finds a keycode whose first keysym is the one asked for and fakes its press or release. No
// modifier is added, so a shifted symbol must be typed with Shift held.
bool CXClient::Key(std::uint32_t keysym, bool press)
{
    const xcb_setup_t* setup = xcb_get_setup(m_Connection);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(
            m_Connection,
            xcb_get_keyboard_mapping(m_Connection, static_cast<xcb_keycode_t>(first), static_cast<std::uint8_t>(count)),
            nullptr),
        &std::free);
    if (reply == nullptr)
        return false;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    for (int code = 0; code < count; ++code) {
        // The first symbol of a key is what it types unshifted.
        if (symbols[code * perCode] == keysym) {
            xcb_test_fake_input(m_Connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE,
                                static_cast<std::uint8_t>(first + code), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            return true;
        }
    }
    // No key types the keysym unshifted, so nothing was sent.
    return false;
}

void CXClient::Sync()
{
    // GetInputFocus is a cheap round trip. Its reply comes only after every earlier request has
    // been processed, and it is freed at once.
    std::free(xcb_get_input_focus_reply(m_Connection, xcb_get_input_focus(m_Connection), nullptr));
}

}  // namespace Zephal::Desktop::Testing
