#include "Desktop/Display/X11Presenter.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"
#include "Support/PairedRun.h"
#include "Support/SamePixels.h"

#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

using namespace Zephal::Desktop;
using Zephal::Core::C2DRectangle;

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kCurves = 12;
constexpr int kPointsPerCurve = 512;

// An Xvfb of the benchmark's own, on a display it picks (-displayfd), as the tests' fixture starts
// it. An empty display when it does not start.
class CXvfb
{
public:
    CXvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int failed = posix_spawnp(&m_Pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (failed != 0) {
            m_Pid = -1;
            close(fds[0]);
            return;
        }
        std::string number;
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            m_Display = ":" + number;
    }
    CXvfb(const CXvfb&) = delete;
    CXvfb& operator=(const CXvfb&) = delete;
    ~CXvfb()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    const std::string& GetDisplay() const { return m_Display; }
    // The server process's CPU time (user and system) so far, in seconds; -1 when it cannot be read.
    double GetCpuSeconds() const
    {
        std::ifstream stat("/proc/" + std::to_string(m_Pid) + "/stat");
        std::string line;
        if (m_Pid <= 0 || !std::getline(stat, line))
            return -1.0;
        // The fields after the command's closing parenthesis, from the state (field 3) on: user
        // time is field 14, system time field 15, in clock ticks.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string field;
        for (int number = 3; number < 14 && fields >> field; ++number) {
        }
        unsigned long long user = 0;
        unsigned long long system = 0;
        if (!(fields >> user >> system))
            return -1.0;
        return double(user + system) / double(sysconf(_SC_CLK_TCK));
    }

private:
    pid_t m_Pid = -1;
    std::string m_Display;
};

// The analyser's live picture: a dark plot with 12 curves of 512 points, each tick a new frame.
class CCurvesOwner : public IViewOwner
{
public:
    bool IsViewOpaque(CDesktopView&) override { return true; }
    void OnViewDraw(CDesktopView&, cairo_surface_t* surface, std::span<const C2DRectangle>) override
    {
        cairo_t* cairo = cairo_create(surface);
        cairo_set_source_rgb(cairo, 0.07, 0.08, 0.10);
        cairo_paint(cairo);
        cairo_set_line_width(cairo, 1.5);
        for (int curve = 0; curve < kCurves; ++curve) {
            cairo_set_source_rgb(cairo, 0.3 + 0.05 * curve, 0.9 - 0.05 * curve, 0.5);
            for (int i = 0; i < kPointsPerCurve; ++i) {
                const double x = kWidth * i / (kPointsPerCurve - 1.0);
                const double phase = 0.07 * m_Frame + 0.5 * curve;
                const double y = kHeight * (0.5 + 0.35 * std::sin(0.03 * i + phase) * std::exp(-0.002 * i));
                if (i == 0)
                    cairo_move_to(cairo, x, y);
                else
                    cairo_line_to(cairo, x, y);
            }
            cairo_stroke(cairo);
        }
        cairo_destroy(cairo);
    }
    int m_Frame = 0;
};

// One desktop showing the curves in a window of its own.
struct CCurvesDesktop
{
    CCurvesDesktop()
        : loop(std::make_shared<CRunLoop>()), desktop(std::make_unique<CDesktop>(loop)),
          window(CDesktopWindow::Create({20, 20, kWidth, kHeight}, desktop.get()))
    {
        CDesktopView* view = CDesktopView::Create({0, 0, kWidth, kHeight});
        view->SetOwner(&owner);
        window->GetContentView()->AddSubview(view);
        view->Release();
        window->Show(true);
    }
    ~CCurvesDesktop()
    {
        presenter.reset();
        window->GetContentView()->GetSubviews()[0]->SetOwner(nullptr);
        window->Release();
        desktop.reset();
    }
    // One 50 ms tick: the curves move, the view is marked, the loop's pass draws (and presents).
    void Tick()
    {
        ++owner.m_Frame;
        window->GetContentView()->GetSubviews()[0]->SetNeedsDisplay();
        loop->RunOnce();
    }

    std::shared_ptr<CRunLoop> loop;
    std::unique_ptr<CDesktop> desktop;
    CCurvesOwner owner;
    CDesktopWindow* window;
    std::unique_ptr<CX11Presenter> presenter;
};

// The window's pixels as the server holds them equal its headless pixels (opaque, so the alpha
// byte is left out).
bool ServerShowsTheSurface(const std::string& display, std::uint32_t id, cairo_surface_t* surface)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool same = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, kWidth, kHeight, ~0u), nullptr);
        if (reply != nullptr && xcb_get_image_data_length(reply) == kWidth * kHeight * 4) {
            const auto* server = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
            const unsigned char* data = cairo_image_surface_get_data(surface);
            const int stride = cairo_image_surface_get_stride(surface);
            same = true;
            for (int y = 0; y < kHeight && same; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
                for (int x = 0; x < kWidth && same; ++x)
                    same = (row[x] & 0xFFFFFFu) == (server[y * kWidth + x] & 0xFFFFFFu);
            }
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return same;
}

// One 50 ms tick of 12 live curves presented to an X server (drawn, copied to the server, flushed)
// against the same tick drawn into the headless surface only, both in the benchmark's own CPU time:
// "ratio" is presented over headless for the client alone. The server's work is its own process's:
// its CPU time over the run (read from /proc before and after; it has nothing else to do, and the
// headless side gives it nothing) is the presented side's too, so "with_server_ratio" is the client
// and the server together over headless. Both windows must end with the same pixels, and the
// server must show them.
void PresentedTickOverHeadless(benchmark::State& state)
{
    constexpr int kTicksPerTurn = 20;
    CXvfb server;
    if (server.GetDisplay().empty()) {
        state.SkipWithError("no X server: Xvfb did not start (scripts/setup installs the xvfb package)");
        return;
    }
    CCurvesDesktop headless;
    CCurvesDesktop presented;
    std::string error;
    presented.presenter = CX11Presenter::Open(*presented.desktop, server.GetDisplay(), error);
    if (presented.presenter == nullptr) {
        state.SkipWithError(("the presenter could not open the display: " + error).c_str());
        return;
    }
    headless.Tick();
    presented.Tick();
    // A round trip first, so that the server's time before the run holds the first tick's work.
    ServerShowsTheSurface(server.GetDisplay(), presented.presenter->GetXWindow(*presented.window),
                          presented.window->GetSurface());
    const double serverBefore = server.GetCpuSeconds();
    const auto seconds = Zephal::Bench::RunPaired(
        state, kTicksPerTurn, [&] { presented.Tick(); }, [&] { headless.Tick(); });
    // A round trip: the server has handled every request of the run before its time is read.
    const bool shown = ServerShowsTheSurface(server.GetDisplay(), presented.presenter->GetXWindow(*presented.window),
                                             presented.window->GetSurface());
    const double serverSeconds = server.GetCpuSeconds() - serverBefore;
    Zephal::Bench::SetPairedCounters(state, seconds, kTicksPerTurn, "presented_ms", "headless_ms");
    const double steps = kTicksPerTurn * static_cast<double>(state.iterations());
    if (serverBefore >= 0.0 && steps > 0.0 && seconds.second > 0.0) {
        state.counters["server_ms"] = 1e3 * serverSeconds / steps;
        state.counters["with_server_ratio"] = (seconds.first + serverSeconds) / seconds.second;
    }

    cairo_surface_t* first = presented.window->GetSurface();
    cairo_surface_t* second = headless.window->GetSurface();
    if (presented.owner.m_Frame != headless.owner.m_Frame ||
        !Zephal::Bench::SamePixels(cairo_image_surface_get_data(first), cairo_image_surface_get_stride(first),
                                   cairo_image_surface_get_data(second), cairo_image_surface_get_stride(second), kWidth,
                                   kHeight))
        state.SkipWithError("the two sides drew different pixels");
    else if (!shown)
        state.SkipWithError("the server does not show the presented pixels");
    else if (serverBefore < 0.0)
        state.SkipWithError("the server's CPU time cannot be read from /proc");
}
// Enough ticks that the server's time, counted in clock ticks of 10 ms, is known to about one percent.
BENCHMARK(PresentedTickOverHeadless)->Unit(benchmark::kMillisecond)->Iterations(25);

}  // namespace
