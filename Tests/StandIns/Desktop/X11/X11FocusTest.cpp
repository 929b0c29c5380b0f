// Where the display's keyboard goes as windows come and go, read back from the server: a dialog
// shown and made key takes it, and when it closes the window that had the keys gets it back, with a
// window manager and without; every window says it takes the keyboard (the input hint) and answers a
// manager's offer of it (WM_TAKE_FOCUS) as of the offer's time, handing it to the window running
// modally when that run keeps the offered window from input.
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopWindow.h"
#include "X11Fixture.h"
#include "XServer.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;
using namespace Zephal::Desktop::Testing;

class X11FocusTest : public X11PresenterTest
{
protected:
    CDesktopWindow* MakeDialog(const Zephal::Core::C2DRectangle& outer)
    {
        CDesktopWindow* dialog = MakeWindow(outer, EWindowStyle::Titled);
        dialog->SetTransientFor(m_Window);
        return dialog;
    }
    // The server's time now, as a property change of a window of the test's own tells it.
    xcb_timestamp_t ServerTime()
    {
        xcb_connection_t* connection = m_Client->Get();
        const xcb_window_t window = xcb_generate_id(connection);
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, 0, window, m_Client->Root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(connection);
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
            const bool change = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
            if (change)
                time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (change)
                break;
        }
        xcb_destroy_window(connection, window);
        m_Client->Sync();
        return time;
    }
    // A window manager's offer of the keyboard to a window, stamped with a time.
    void OfferFocus(xcb_window_t window, xcb_timestamp_t time)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_Client->Atom("WM_PROTOCOLS");
        message.data.data32[0] = m_Client->Atom("WM_TAKE_FOCUS");
        message.data.data32[1] = time;
        xcb_send_event(m_Client->Get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        m_Client->Sync();
    }
};

// The window has the keys; a dialog serving it comes, takes them (and the display's keyboard), and
// closes: the window has both again. Twice, so that the second dialog meets what the first left.
TEST_F(X11FocusTest, AClosedDialogGivesTheKeyboardBackToTheWindowThatHadIt)
{
    const xcb_window_t main = ShowWithKeyboard();
    ASSERT_NE(main, 0u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CDesktopWindow* dialog = MakeDialog({300, 200, 240, 122});
        dialog->Show(true);
        dialog->MakeKey();
        const xcb_window_t shown = WaitUntilShown(*dialog);
        ASSERT_NE(shown, 0u);
        EXPECT_TRUE(PumpUntil([&] { return XFocus() == shown; })) << "the new dialog has the keyboard";
        dialog->Close();
        EXPECT_TRUE(m_Window->IsKey());
        EXPECT_TRUE(PumpUntil([&] { return XFocus() == main; })) << "the keyboard is at " << XFocus();
        // A key typed now reaches the window's first responder.
        m_Log.clear();
        Type(*m_Client, XKB_KEY_x);
        m_Client->Sync();
        EXPECT_TRUE(PumpUntil([&] {
            return std::any_of(m_Log.begin(), m_Log.end(),
                               [](const std::string& line) { return line.rfind("A keydown", 0) == 0; });
        })) << ::testing::PrintToString(m_Log);
    }
}

// What the conventions ask a window to carry for its keyboard: the input hint, and WM_TAKE_FOCUS
// beside WM_DELETE_WINDOW among its protocols.
TEST_F(X11FocusTest, EveryWindowTakesTheKeyboardAndHearsTheManagersOffers)
{
    const xcb_window_t main = WaitUntilShown(*m_Window);
    CDesktopWindow* dialog = MakeDialog({300, 200, 240, 122});
    dialog->Show(true);
    const xcb_window_t shown = WaitUntilShown(*dialog);
    for (const xcb_window_t id : {main, shown}) {
        const std::vector<std::uint32_t> hints = m_Client->GetValues(id, "WM_HINTS");
        ASSERT_GE(hints.size(), 2u);
        EXPECT_EQ(hints[0] & 1u, 1u) << "the input field counts";
        EXPECT_EQ(hints[1], 1u) << "it takes the keyboard";
        std::vector<std::string> protocols = m_Client->GetAtomNames(id, "WM_PROTOCOLS");
        std::sort(protocols.begin(), protocols.end());
        EXPECT_EQ(protocols, (std::vector<std::string>{"WM_DELETE_WINDOW", "WM_TAKE_FOCUS"}));
    }
}

// A manager's offer of the keyboard: taken as of the offer's time (an offer older than the keyboard's
// last move changes nothing), and by the window running modally when the offered one is kept from
// input.
TEST_F(X11FocusTest, AnOfferOfTheKeyboardIsTakenAsOfItsTime)
{
    const xcb_window_t main = ShowWithKeyboard();
    CDesktopWindow* other = MakeDialog({300, 200, 240, 122});
    other->SetTransientFor(nullptr);
    other->Show(true);
    const xcb_window_t otherId = WaitUntilShown(*other);
    ASSERT_NE(otherId, 0u);
    // A window manager gives a new window the keyboard: the desktop's own choice takes it back.
    PumpUntil([] { return false; }, 200);
    m_Window->MakeKey();
    ASSERT_TRUE(PumpUntil([&] { return XFocus() == main; }));
    PumpUntil([] { return false; }, 200);

    OfferFocus(otherId, 1);
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(XFocus(), main) << "an offer older than the keyboard's last move";
    EXPECT_TRUE(m_Window->IsKey());

    OfferFocus(otherId, ServerTime());
    EXPECT_TRUE(PumpUntil([&] { return XFocus() == otherId && other->IsKey(); }));

    // While the dialog runs modally, an offer to the window it keeps from input goes to the dialog.
    CDesktopWindow* dialog = MakeDialog({300, 400, 240, 122});
    dialog->Show(true);
    const xcb_window_t dialogId = WaitUntilShown(*dialog);
    const CModalSession session(*dialog);
    OfferFocus(main, ServerTime());
    EXPECT_TRUE(PumpUntil([&] { return XFocus() == dialogId && dialog->IsKey(); })) << XFocus();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
