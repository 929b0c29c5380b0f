/*
 * Records every mouse, keyboard and focus callback of one user target as a line in a log vector
 * that the test owns and that several targets may share. Each line starts with the target's name.
 * Mouse callbacks go through Log, which appends the event position unless logPositions is off. Key
 * callbacks go through LogKey, which appends the key code and character, and the other callbacks
 * add a fixed word. The log is held by reference, so it must outlive the target.
 */
#pragma once

#include "Platform/InputTarget.h"

#include <string>
#include <vector>

namespace Zephal::PlatformTest {

using CCallLog = std::vector<std::string>;

// A user target that writes what it receives into a shared log: "A down (3,4)", "A leave plain",
// "A wheel -1", "A setfocus", "A key 5 -1" ...
class CLoggingTargets : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
    // The name is moved in. The log is bound by reference, so every target built on the same
    // vector writes into it in call order.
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
        // A leave may arrive with or without a mouse event. Only a mouse event carries a position,
        // so a plain event is logged as "leave plain".
        const auto* mouse = dynamic_cast<const GUI::IMouseEvent*>(&e);
        mouse != nullptr ? Log("leave", *mouse) : Add("leave plain");
    }
    void OnMouseDrag(const GUI::IMouseEvent& e) override { Log("drag", e); }
    void OnMouseWheel(const GUI::IMouseWheelEvent& e) override { Add("wheel " + std::to_string(e.GetDelta())); }
    // Gives the same answer for every key, so a test sets acceptance for all keys at once through
    // acceptsKeys.
    bool AcceptsKey(const GUI::IKeyEvent&) override { return acceptsKeys; }
    void OnKeyDown(const GUI::IKeyEvent& e) override { LogKey("keydown", e); }
    void OnKeyUp(const GUI::IKeyEvent& e) override { LogKey("keyup", e); }
    void OnSetFocus(const GUI::IEvent&) override { Add("setfocus"); }
    void OnKillFocus(const GUI::IEvent&) override { Add("killfocus"); }

    // Public switches a test sets before sending events: acceptsKeys is what AcceptsKey returns,
    // and logPositions off drops the "(x,y)" part so lines compare equal at any position.
    bool acceptsKeys = true;
    bool logPositions = true;

private:
    void Add(const std::string& what) { m_Log.push_back(m_Name + " " + what); }
    void Log(const char* what, const GUI::IMouseEvent& e)
    {
        const Core::C2DPoint p = e.GetPosition();
        // For example, a down at (3,4) on target "A" gives "A down (3,4)", or just "A down" with
        // logPositions off.
        Add(logPositions ? std::string(what) + " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")" : what);
    }
    void LogKey(const char* what, const GUI::IKeyEvent& e)
    {
        // Key code 5 with character -1 gives "keydown 5 -1"; both numbers are written as decimals
        // by std::to_string.
        Add(std::string(what) + " " + std::to_string(e.GetKeyCode()) + " " + std::to_string(e.GetCharacter()));
    }
    std::string m_Name;
    CCallLog& m_Log;
};

}  // namespace Zephal::PlatformTest
