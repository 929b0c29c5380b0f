/*
 * Hosts the plug-in's GUI in a desktop window driven by the thread's current run loop. The
 * constructor asks the instance for a GUI, sizes a window from its preferred size, attaches the
 * content view and runs one loop pass; it then refuses a window with no size or no subview, adding
 * what the plug-in said to the error. While the window is open, RunFor and RunUntilClosed pump the
 * loop and resize the window to follow the plug-in's view size. ShowOn adds an X11 presenter, and
 * EncodePng and GetPixels draw the window and read its cairo surface. Close undoes the opening
 * steps in reverse and returns at once once the desktop is gone.
 */
#include "orvane-host/PluginWindow.h"

#include "Desktop/Controls/MessageBox.h"
#include "Desktop/Display/X11Presenter.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace OrvaneHost {

using namespace ZephalExt::AAXHost;
using Zephal::Core::C2DSize;
using Zephal::Desktop::CAlertJournal;
using Zephal::Desktop::CDesktop;
using Zephal::Desktop::CDesktopWindow;
using Zephal::Desktop::CRunLoop;
using Zephal::Desktop::CX11Presenter;
using Zephal::Desktop::ERunLoopMode;

namespace {

// How long one pass of RunUntilClosed waits for input or a timer.
constexpr int kPassWaitMs = 50;

// Turns a GUI size into whole pixels, dropping the fraction. NaN or infinity gives 0, negatives
// give 0, and values are capped at 65536, so 640.7 gives 640 and -3 gives 0.
int ToPixels(float size)
{
    return std::isfinite(size) ? int(std::clamp(size, 0.0f, 65536.0f)) : 0;
}

// Cairo's PNG stream callback: closure is the std::string being filled, and each chunk is appended
// to it. Success is always returned, so the encoder writes to the end.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

CPluginWindow::CPluginWindow(CInstance& instance, const std::string& title)
    : m_Instance(instance), m_Loop(CRunLoop::GetCurrent())
{
    // Alerts left from earlier work on this thread are dropped, so a failure below reports only
    // what this plug-in said while opening.
    CAlertJournal::ForThisThread().Clear();
    CHostInstance& host = instance.Get();
    if (!host.CreateGUI())
        throw CToolError{"no window: the plug-in offers no window to the host"};
    CHostPoint size{0.0f, 0.0f};
    host.GetGUI()->GetPreferredSize(&size);
    // A zero or invalid preferred size gives 0 here; the window is still made at least 1×1 below,
    // and the failure is raised only after attaching, so the plug-in gets the chance to say why.
    const int width = ToPixels(size.m_Horizontal);
    const int height = ToPixels(size.m_Vertical);
    // The desktop the plug-in's views find as the thread's current one: the module shares the stand-in.
    m_Desktop = std::make_unique<CDesktop>(m_Loop);
    m_Window = CDesktopWindow::Create({0, 0, std::max(width, 1), std::max(height, 1)}, m_Desktop.get());
    m_Window->SetTitle(title.c_str());
    host.AttachGUIView(m_Window->GetContentView());
    // Records the attach so that Close detaches only a view that was attached.
    m_Attached = true;
    m_Window->Show(true);
    // One pass lets work the plug-in posted while attaching run, so its subviews and view size
    // exist before they are checked.
    m_Loop->RunOnce();
    FollowViewSize();
    std::string cause;
    if (width < 1 || height < 1)
        cause = "no window: the plug-in's window has no size";
    else if (m_Window->GetContentView()->GetSubviews().empty())
        cause = "no window: the plug-in put no view in the host's window";
    if (!cause.empty()) {
        // Each thing the plug-in said once, in the order it first said it.
        std::vector<std::string> said;
        for (const std::string& alert : TakeAlerts()) {
            if (std::find(said.begin(), said.end(), alert) == said.end())
                said.push_back(alert);
        }
        for (const std::string& alert : said)
            cause += "; it said: " + alert;
        // Called explicitly because a constructor that throws runs no destructor.
        Close();
        throw CToolError{cause};
    }
}

CPluginWindow::~CPluginWindow()
{
    Close();
}

void CPluginWindow::Close()
{
    if (!m_Desktop)
        return;
    CHostInstance& host = m_Instance.Get();
    // exchange makes the detach happen at most once, even if Close runs again.
    if (std::exchange(m_Attached, false))
        host.DetachGUIView();
    host.DestroyGUI();
    // Work the plug-in posted while closing runs (or is dropped) before its window goes.
    m_Loop->RunOnce();
    m_Presenter.reset();
    if (m_Window != nullptr)
        m_Window->Release();
    m_Window = nullptr;
    m_Desktop.reset();
    CAlertJournal::ForThisThread().Clear();
}

void CPluginWindow::ShowOn(const std::string& display)
{
    std::string error;
    // On failure Open leaves the reason in error, and the message names the display.
    m_Presenter = CX11Presenter::Open(*m_Desktop, display, error);
    if (!m_Presenter)
        throw CToolError{"cannot show the window on the display " + display + ": " + error};
    // The window becomes key and one pass runs, so it takes input as soon as it is on the display.
    m_Window->MakeKey();
    m_Loop->RunOnce();
}

bool CPluginWindow::IsPresented() const
{
    return m_Presenter && m_Presenter->IsAttached();
}

std::string CPluginWindow::GetDisplayLoss() const
{
    return m_Presenter ? m_Presenter->GetLossReason() : std::string();
}

bool CPluginWindow::IsClosed() const
{
    return m_Window->IsClosed();
}

void CPluginWindow::FollowViewSize()
{
    const CHostPoint size = m_Instance.Get().GetViewSize();
    const C2DSize wanted{std::max(ToPixels(size.m_Horizontal), 1), std::max(ToPixels(size.m_Vertical), 1)};
    // Resizes only for a positive view size that differs from the window's, and not once the user
    // closed it; a reported 0 keeps the current size.
    if (size.m_Horizontal > 0.0f && size.m_Vertical > 0.0f && m_Window->GetSize() != wanted && !IsClosed())
        m_Window->SetSize(wanted);
}

void CPluginWindow::RunFor(int ms)
{
    // Deadline in the loop clock's units, taken as 1000000 per millisecond; a negative ms gives a
    // deadline of now, so no pass runs.
    const std::uint64_t end = m_Loop->Now() + std::uint64_t(std::max(ms, 0)) * 1000000u;
    while (!IsClosed() && m_Loop->Now() < end) {
        const std::uint64_t left = (end - m_Loop->Now()) / 1000000u;
        // Each pass waits until the deadline at most, clamped to 1..50 ms: with 120 ms left it
        // waits 50, and with 0.4 ms left (0 after integer division) it waits 1.
        m_Loop->RunOnce(ERunLoopMode::Default, int(std::clamp<std::uint64_t>(left, 1, kPassWaitMs)));
        FollowViewSize();
    }
}

void CPluginWindow::RunUntilClosed()
{
    // Headless there is no presenter, so IsPresented is false and this returns without running a
    // pass.
    while (!IsClosed() && IsPresented()) {
        m_Loop->RunOnce(ERunLoopMode::Default, kPassWaitMs);
        FollowViewSize();
    }
}

int CPluginWindow::GetWidth() const
{
    return m_Window->GetSize().width;
}

int CPluginWindow::GetHeight() const
{
    return m_Window->GetSize().height;
}

std::string CPluginWindow::EncodePng()
{
    // Draws the window now, so the picture holds the plug-in's latest state.
    m_Window->Display();
    std::string png;
    cairo_surface_t* surface = m_Window->GetSurface();
    if (surface == nullptr)
        throw CToolError{"the window has no pixels to write"};
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
        throw CToolError{"cannot encode the window as PNG"};
    return png;
}

std::vector<std::uint32_t> CPluginWindow::GetPixels()
{
    m_Window->Display();
    cairo_surface_t* surface = m_Window->GetSurface();
    std::vector<std::uint32_t> pixels;
    if (surface == nullptr)
        return pixels;
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // Copied row by row because the surface's stride may exceed width × 4 bytes.
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width), data + std::size_t(y) * std::size_t(stride),
                    std::size_t(width) * 4);
    }
    for (std::uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    return pixels;
}

std::vector<std::string> CPluginWindow::TakeAlerts()
{
    std::vector<std::string> texts;
    for (const auto& alert : CAlertJournal::ForThisThread().GetAlerts())
        texts.push_back(alert.m_Title.empty() ? alert.m_Message : alert.m_Title + ": " + alert.m_Message);
    CAlertJournal::ForThisThread().Clear();
    return texts;
}

}  // namespace OrvaneHost
