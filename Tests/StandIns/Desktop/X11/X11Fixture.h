#pragma once

#include "Desktop/Display/X11Presenter.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Desktop/Views/DesktopWindow.h"
#include "X11Stepper.h"
#include "XServer.h"
#include "support/ViewRecorder.h"

#include <cairo.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Zephal::Desktop::Testing {

inline std::string PngPath(const char* name)
{
    mkdir(ZEPHAL_PNG_DIR, 0777);
    return std::string(ZEPHAL_PNG_DIR) + "/" + name;
}

// Writes 0x00RRGGBB pixels as a PNG.
inline void WritePixels(std::vector<std::uint32_t> pixels, int width, int height, const char* name)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_RGB24, width, height, width * 4);
    EXPECT_EQ(cairo_surface_write_to_png(surface, PngPath(name).c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
}

// The headless pixels as 0x00RRGGBB (they are opaque).
inline std::vector<std::uint32_t> HeadlessPixels(cairo_surface_t* surface)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(PixelAt(surface, x, y) & 0xFFFFFFu);
    }
    return pixels;
}

inline constexpr int kWaitMs = 10000;

// The fixture's window (200 by 100 at (50, 60)) on the shared display, view A at (10, 10, 50, 50)
// and view B at (100, 10, 80, 60), A taking the keyboard.
class X11PresenterTest : public ::testing::Test, public CDesktopFixture
{
protected:
    void SetUp() override
    {
        std::string error;
        m_Display = SharedDisplay(error);
        ASSERT_FALSE(m_Display.empty()) << error;
        m_Presenter = CX11Presenter::Open(*m_Desktop, m_Display, error);
        ASSERT_NE(m_Presenter, nullptr) << error;
        m_Client = std::make_unique<CXClient>(m_Display);
        ASSERT_TRUE(m_Client->IsConnected());
        AddView("A", {10, 10, 50, 50});
        AddView("B", {100, 10, 80, 60});
        Owner("A").m_LogsDraws = false;
        Owner("B").m_LogsDraws = false;
        Owner("A").m_AcceptsFirstResponder = true;
        Owner("B").m_Color = 0xFF2040C0;
    }

    void TearDown() override
    {
        for (auto& window : m_Made)
            window->Close();
        m_Made.clear();
        m_Presenter.reset();
        // Deliveries still waiting hold windows: they run (and do nothing) before the desktop goes.
        m_Loop->RunUntil([&] { return m_Loop->GetPendingCallCount() == 0; }, ERunLoopMode::Default, 1000);
    }

    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs)
    {
        return m_Loop->RunUntil(done, ERunLoopMode::Default, timeoutMs);
    }

    // A window of the test's own on the fixture's desktop, closed when the test ends.
    CDesktopWindow* MakeWindow(const Core::C2DRectangle& outer, EWindowStyle style)
    {
        m_Made.push_back(
            TDesktopRef<CDesktopWindow>::Adopt(CDesktopWindow::CreateWithStyle(outer, style, m_Desktop.get())));
        return m_Made.back().Get();
    }

    // The X window that has the server's input focus (0 when the server does not answer).
    xcb_window_t XFocus()
    {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
            xcb_get_input_focus_reply(m_Client->Get(), xcb_get_input_focus(m_Client->Get()), nullptr), &std::free);
        return focus != nullptr ? focus->focus : 0;
    }

    // Runs the loop until the window shows on the display; its X window.
    xcb_window_t WaitUntilShown(CDesktopWindow& window)
    {
        xcb_window_t id = 0;
        PumpUntil([&] {
            id = m_Presenter->GetXWindow(window);
            return id != 0 && m_Client->IsViewable(id);
        });
        return id;
    }

    // The window shown and holding the display's keyboard, its view A the first responder.
    xcb_window_t ShowWithKeyboard()
    {
        m_Window->MakeKey();
        m_Window->MakeFirstResponder(m_Window->GetContentView()->GetSubviews()[0]);
        const xcb_window_t id = WaitUntilShown(*m_Window);
        PumpUntil([&] { return XFocus() == id; });
        m_Log.clear();
        return id;
    }

    // Whether the window is on the display with the pixels the desktop drew for it.
    bool ShowsItsPixels(CDesktopWindow& window)
    {
        const xcb_window_t id = m_Presenter->GetXWindow(window);
        const Core::C2DRectangle frame = window.GetFrame();
        return id != 0 && m_Client->IsViewable(id) && window.GetSurface() != nullptr &&
               m_Client->GetImage(id, frame.width, frame.height) == HeadlessPixels(window.GetSurface());
    }

    void SavePicture(CDesktopWindow& window, const char* name)
    {
        const Core::C2DRectangle frame = window.GetFrame();
        WritePixels(m_Client->GetImage(m_Presenter->GetXWindow(window), frame.width, frame.height), frame.width,
                    frame.height, name);
    }

    std::string m_Display;
    std::unique_ptr<CX11Presenter> m_Presenter;
    std::unique_ptr<CXClient> m_Client;
    std::vector<TDesktopRef<CDesktopWindow>> m_Made;
};

// Screen coordinates of a point of the fixture's window.
constexpr int ScreenX(int x)
{
    return 50 + x;
}
constexpr int ScreenY(int y)
{
    return 60 + y;
}

inline void Click(CXClient& x, int button)
{
    x.Button(button, true);
    x.Button(button, false);
}

inline void Type(CXClient& x, std::uint32_t keysym)
{
    EXPECT_TRUE(x.Key(keysym, true));
    EXPECT_TRUE(x.Key(keysym, false));
}

}  // namespace Zephal::Desktop::Testing
