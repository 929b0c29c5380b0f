#pragma once

#include "orvane-host/Session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop {
class CDesktop;
class CDesktopWindow;
class CRunLoop;
class CX11Presenter;
}  // namespace Zephal::Desktop

namespace OrvaneHost {

// The plug-in's window as a host shows it: a top-level window of the desktop stand-in, titled
// with the product's name, whose content view the host hands to the plug-in's GUI object. The
// plug-in's timers and posted work run on the same run loop (the stand-in is one per process), so
// running the loop refreshes the window. Main thread; the instance must outlive the window.
class CPluginWindow
{
public:
    // How long the window refreshes after the input played before it is drawn: a few of the
    // plug-in's 50 ms ticks, so that every curve shows the last spectrum.
    static constexpr int kSettleMs = 200;

    // Opens the window (headless); throws CToolError with the cause when the plug-in shows none.
    CPluginWindow(CInstance& instance, const std::string& title);
    CPluginWindow(const CPluginWindow&) = delete;
    CPluginWindow& operator=(const CPluginWindow&) = delete;
    // Closes the plug-in's window and lets go of it.
    ~CPluginWindow();

    // Shows the window on the X display named (":1"); throws CToolError when it cannot connect.
    void ShowOn(const std::string& display);
    // True while the window is presented on a display (false headless, or once the display is lost).
    bool IsPresented() const;
    // Why the display was lost, empty while it is not.
    std::string GetDisplayLoss() const;
    // Whether the user closed the window.
    bool IsClosed() const;

    // Runs the run loop for ms milliseconds of real time, or until the window is closed.
    void RunFor(int ms);
    // Runs the run loop until the window is closed or the display lost.
    void RunUntilClosed();

    int GetWidth() const;
    int GetHeight() const;
    // The window's pixels, drawn now, as a PNG file's bytes.
    std::string EncodePng();
    // The window's pixels as 0x00RRGGBB, row by row (drawn now).
    std::vector<std::uint32_t> GetPixels();
    // The alerts the plug-in showed, as "title: text", since the last call.
    std::vector<std::string> TakeAlerts();

private:
    void FollowViewSize();
    // Detaches and destroys the plug-in's window, then the host's.
    void Close();

    CInstance& m_Instance;
    std::shared_ptr<Zephal::Desktop::CRunLoop> m_Loop;
    std::unique_ptr<Zephal::Desktop::CDesktop> m_Desktop;
    Zephal::Desktop::CDesktopWindow* m_Window = nullptr;
    std::unique_ptr<Zephal::Desktop::CX11Presenter> m_Presenter;
    bool m_Attached = false;
};

}  // namespace OrvaneHost
