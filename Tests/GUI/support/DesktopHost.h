#pragma once

#include "Desktop/Desktop.h"
#include "Desktop/DesktopWindow.h"
#include "Desktop/ManualClock.h"
#include "Desktop/RunLoop.h"
#include "GUI/LightWidgetAdapter.h"
#include "TestWidgets.h"

#include <memory>
#include <string>
#include <vector>

namespace Zephal::GUITest {

using CCallLog = std::vector<std::string>;

// A user target that writes what it receives into a shared log: "A down (3,4)", "A leave plain",
// "A wheel -1", "A setfocus", "A key 5 -1" ...
class CLoggingTargets : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    CLoggingTargets(std::string name, CCallLog& log) : m_Name(std::move(name)), m_Log(log) {}
    void OnLButtonDown(const GUI::IMouseEvent& e) override { Log("down", e); }
    void OnLButtonUp(const GUI::IMouseEvent& e) override { Log("up", e); }
    void OnLButtonClick(const GUI::IMouseEvent& e) override { Log("click", e); }
    void OnLButtonDblClick(const GUI::IMouseEvent& e) override { Log("dblclick", e); }
    void OnRButtonDown(const GUI::IMouseEvent& e) override { Log("rdown", e); }
    void OnRButtonUp(const GUI::IMouseEvent& e) override { Log("rup", e); }
    void OnRButtonClick(const GUI::IMouseEvent& e) override { Log("rclick", e); }
    void OnMouseEnter(const GUI::IMouseEvent& e) override { Log("enter", e); }
    void OnMouseMove(const GUI::IMouseEvent& e) override { Log("move", e); }
    void OnMouseLeave(const GUI::IEvent& e) override
    {
        const auto* mouse = dynamic_cast<const GUI::IMouseEvent*>(&e);
        mouse != nullptr ? Log("leave", *mouse) : Add("leave plain");
    }
    void OnMouseDrag(const GUI::IMouseEvent& e) override { Log("drag", e); }
    void OnMouseWheel(const GUI::IMouseWheelEvent& e) override { Add("wheel " + std::to_string(e.GetDelta())); }
    bool AcceptsKey(const GUI::IKeyEvent&) override { return acceptsKeys; }
    void OnKeyDown(const GUI::IKeyEvent& e) override { LogKey("keydown", e); }
    void OnKeyUp(const GUI::IKeyEvent& e) override { LogKey("keyup", e); }
    void OnSetFocus(const GUI::IEvent&) override { Add("setfocus"); }
    void OnKillFocus(const GUI::IEvent&) override { Add("killfocus"); }

    bool acceptsKeys = true;
    bool logPositions = true;

private:
    void Add(const std::string& what) { m_Log.push_back(m_Name + " " + what); }
    void Log(const char* what, const GUI::IMouseEvent& e)
    {
        const Core::C2DPoint p = e.GetPosition();
        Add(logPositions ? std::string(what) + " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")" : what);
    }
    void LogKey(const char* what, const GUI::IKeyEvent& e)
    {
        Add(std::string(what) + " " + std::to_string(e.GetKeyCode()) + " " + std::to_string(e.GetCharacter()));
    }
    std::string m_Name;
    CCallLog& m_Log;
};

// A test widget whose user targets log.
class CLoggingWidget : public CTestWidget
{
public:
    CLoggingWidget(const std::string& name, CCallLog& log, Core::C2DPoint position, Core::C2DSize size,
                   Graphics::CColor colour = {})
        : CTestWidget(position, size, colour), targets(name, log)
    {
    }
    GUI::IMouseTarget* GetUserMouseTarget() override { return &targets; }
    GUI::IKeyboardTarget* GetUserKeyboardTarget() override { return &targets; }
    CLoggingTargets targets;
};

// A desktop on the test thread's run loop with a manual clock, one shown 300 x 200 window at
// (0, 0) of the screen, and an adapter (made by Host) in its content view.
class CDesktopHost
{
public:
    CDesktopHost();
    ~CDesktopHost();
    // Hosts root (owned) in a new adapter at (0, 0) of the content view.
    GUI::CLightWidgetAdapter& Host(GUI::ILightWidget* root);
    // Runs the loop until nothing waits.
    void Pump();
    Desktop::CDesktop& Desk() { return *m_Desktop; }
    Desktop::CDesktopWindow& Window() { return *m_Window; }
    void* ContentView() { return m_Window->GetContentView()->GetHandle(); }

    Desktop::CManualClock clock;
    std::shared_ptr<Desktop::CRunLoop> loop;
    std::unique_ptr<GUI::CLightWidgetAdapter> adapter;

private:
    std::unique_ptr<Desktop::CDesktop> m_Desktop;
    Desktop::CDesktopWindow* m_Window = nullptr;
};

}  // namespace Zephal::GUITest
