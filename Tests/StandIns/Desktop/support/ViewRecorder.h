#pragma once

#include "Core/Command.h"
#include "Desktop/Loop/ManualClock.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopView.h"
#include "Desktop/Views/DesktopWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zephal::Desktop::Testing {

// A command that runs a function.
class CDelegateCommandForTest : public Core::ICommand
{
public:
    explicit CDelegateCommandForTest(std::function<void()> body) : m_Body(std::move(body)) {}
    void Execute() override { m_Body(); }

private:
    std::function<void()> m_Body;
};

// "name what ..." lines in the order the owners were called.
using CCallLog = std::vector<std::string>;

std::string Describe(const CViewEvent& event);
std::string Describe(const Core::C2DRectangle& rect);

// A view owner that writes what it is told into a shared log: input and tracking as
// "A down L c1 (5,5) b1 m0", drawing as "A draw (x,y,w,h) ..." (and a fill of m_Color, ARGB), the
// other callbacks by name. Hooks let a test act from inside a callback.
class CRecordingOwner : public IViewOwner
{
public:
    CRecordingOwner(std::string name, CCallLog& log) : m_Name(std::move(name)), m_Log(log) {}

    void OnViewInput(CDesktopView& view, const CViewEvent& event) override;
    void OnViewTracking(CDesktopView& view, const CViewEvent& event) override;
    void OnViewDraw(CDesktopView& view, cairo_surface_t* surface, std::span<const Core::C2DRectangle> rects) override;
    bool IsPointInView(CDesktopView& view, const Core::C2DPoint& point) override;
    bool IsViewOpaque(CDesktopView&) override { return m_Opaque; }
    void OnViewFrameChanged(CDesktopView& view) override;
    void OnViewHiddenChanged(CDesktopView& view) override;
    void OnViewMovedToWindow(CDesktopView& view) override;
    bool AcceptsFirstResponder(CDesktopView& view) override;
    bool BecomeFirstResponder(CDesktopView& view) override;
    bool ResignFirstResponder(CDesktopView& view) override;
    void OnViewDestroyed(CDesktopView& view) override;

    std::string m_Name;
    CCallLog& m_Log;
    // What the owner answers and does.
    bool m_AcceptsFirstResponder = false;
    bool m_Resigns = true;
    bool m_LogsDraws = true;
    bool m_Opaque = false;
    bool m_LogsLifecycle = false;  // frame, hidden, window and destruction callbacks
    Core::C2DRectangle m_Refused;  // points inside it are refused (view coordinates)
    std::uint32_t m_Color = 0xFFFF0000;
    std::function<void(CDesktopView&, const CViewEvent&)> m_OnInput;
    std::function<void(CDesktopView&)> m_OnDraw;
};

// A window of 200 by 100 at (50, 60) on the screen, shown, on a desktop whose run loop runs on the
// test thread with a manual clock.
class CDesktopFixture
{
public:
    CDesktopFixture();
    ~CDesktopFixture();

    // A view of window's content view (or of parent) owned by a new recording owner.
    CDesktopView* AddView(const std::string& name, const Core::C2DRectangle& frame, CDesktopView* parent = nullptr);
    CRecordingOwner& Owner(const std::string& name);
    // Runs the loop until nothing is left to run.
    void Pump();

    CManualClock m_Clock;
    std::shared_ptr<CRunLoop> m_Loop;
    std::unique_ptr<CDesktop> m_Desktop;
    CDesktopWindow* m_Window = nullptr;
    CCallLog m_Log;
    std::vector<std::unique_ptr<CRecordingOwner>> m_Owners;
};

// The pixel at (x, y) of an ARGB32 surface.
std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y);

}  // namespace Zephal::Desktop::Testing
