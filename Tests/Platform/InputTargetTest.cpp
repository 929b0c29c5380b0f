/*
 * Checks the forwarding mouse and keyboard targets. SendEverything calls all twenty operations of
 * both interfaces with one event and returns their names in call order. CLoggingTarget records
 * which operations arrive and which event came last. One test runs the forwarders with no inner
 * target and expects keys to be refused. The other wraps a logging target and expects the same
 * sequence, the very same event object and the inner target's answer to AcceptsKey.
 */
#include "Platform/InputTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Zephal::GUI {
namespace {
namespace ZEPHAL_UNITY_ID {

// A single event object implements the mouse, wheel and key interfaces, so the same instance can
// be passed to every operation; every query returns a fixed constant.
class CEvent : public virtual IMouseEvent, public virtual IMouseWheelEvent, public virtual IKeyEvent
{
public:
    INativeEvent* GetNativeEvent() const override { return nullptr; }
    Core::C2DPoint GetPosition() const override { return {}; }
    bool IsModifierDown(int) const override { return false; }
    bool IsButtonDown(int) const override { return false; }
    bool IsAnyButtonDown() const override { return false; }
    int GetDelta() const override { return 0; }
    int GetKeyCode() const override { return kKeyReturn; }
    int GetCharacter() const override { return -1; }
    int GetRepeatCount() const override { return 1; }
};

// An inner target that logs each operation with the event it received.
class CLoggingTarget : public IMouseTarget, public IKeyboardTarget
{
public:
    std::vector<std::string> log;
    // Holds the address of the last event seen; it is compared by identity to show that the
    // forwarder passes on the caller's object.
    const IEvent* lastEvent = nullptr;

    void OnLButtonDown(const IMouseEvent& e) override { Log("LButtonDown", e); }
    void OnLButtonUp(const IMouseEvent& e) override { Log("LButtonUp", e); }
    void OnLButtonClick(const IMouseEvent& e) override { Log("LButtonClick", e); }
    void OnLButtonDblClick(const IMouseEvent& e) override { Log("LButtonDblClick", e); }
    void OnRButtonDown(const IMouseEvent& e) override { Log("RButtonDown", e); }
    void OnRButtonUp(const IMouseEvent& e) override { Log("RButtonUp", e); }
    void OnRButtonClick(const IMouseEvent& e) override { Log("RButtonClick", e); }
    void OnRButtonDblClick(const IMouseEvent& e) override { Log("RButtonDblClick", e); }
    void OnMouseEnter(const IMouseEvent& e) override { Log("MouseEnter", e); }
    void OnMouseMove(const IMouseEvent& e) override { Log("MouseMove", e); }
    void OnMouseHover(const IMouseEvent& e) override { Log("MouseHover", e); }
    // OnMouseLeave takes a plain IEvent, unlike the other mouse operations.
    void OnMouseLeave(const IEvent& e) override { Log("MouseLeave", e); }
    void OnMouseDrag(const IMouseEvent& e) override { Log("MouseDrag", e); }
    void OnMouseWheel(const IMouseWheelEvent& e) override { Log("MouseWheel", e); }
    void OnKeyDown(const IKeyEvent& e) override { Log("KeyDown", e); }
    void OnKeyUp(const IKeyEvent& e) override { Log("KeyUp", e); }
    void OnKeyEvent(const IKeyEvent& e) override { Log("KeyEvent", e); }
    // Answers true, so the forwarded answer can be told apart from the false given when there is
    // no inner target.
    bool AcceptsKey(const IKeyEvent& e) override
    {
        Log("AcceptsKey", e);
        return true;
    }
    void OnSetFocus(const IEvent& e) override { Log("SetFocus", e); }
    void OnKillFocus(const IEvent& e) override { Log("KillFocus", e); }

private:
    void Log(const char* name, const IEvent& event)
    {
        log.emplace_back(name);
        lastEvent = &event;
    }
};

// Every operation of both targets, in table order.
std::vector<std::string> SendEverything(IMouseTarget& mouse, IKeyboardTarget& keyboard, const CEvent& event,
                                        std::vector<bool>* accepted = nullptr)
{
    mouse.OnLButtonDown(event);
    mouse.OnLButtonUp(event);
    mouse.OnLButtonClick(event);
    mouse.OnLButtonDblClick(event);
    mouse.OnRButtonDown(event);
    mouse.OnRButtonUp(event);
    mouse.OnRButtonClick(event);
    mouse.OnRButtonDblClick(event);
    mouse.OnMouseEnter(event);
    mouse.OnMouseMove(event);
    mouse.OnMouseHover(event);
    mouse.OnMouseLeave(event);
    mouse.OnMouseDrag(event);
    mouse.OnMouseWheel(event);
    keyboard.OnKeyDown(event);
    keyboard.OnKeyUp(event);
    keyboard.OnKeyEvent(event);
    // The answer is collected only when a vector is supplied; both tests supply one to check
    // AcceptsKey.
    const bool accepts = keyboard.AcceptsKey(event);
    if (accepted != nullptr)
        accepted->push_back(accepts);
    keyboard.OnSetFocus(event);
    keyboard.OnKillFocus(event);
    // This list must follow the call order above, because a test compares it with the inner log
    // element by element.
    return {"LButtonDown", "LButtonUp",    "LButtonClick",    "LButtonDblClick", "RButtonDown",
            "RButtonUp",   "RButtonClick", "RButtonDblClick", "MouseEnter",      "MouseMove",
            "MouseHover",  "MouseLeave",   "MouseDrag",       "MouseWheel",      "KeyDown",
            "KeyUp",       "KeyEvent",     "AcceptsKey",      "SetFocus",        "KillFocus"};
}

TEST(ForwardingTargets, WithoutInnerTargetIgnoreEventsAndRefuseKeys)
{
    CMouseTarget mouse;
    CKeyboardTarget keyboard;
    std::vector<bool> accepted;
    SendEverything(mouse, keyboard, CEvent(), &accepted);
    // With no inner target, AcceptsKey answers false, and the other operations must simply return.
    EXPECT_EQ(accepted, std::vector<bool>{false});
}

TEST(ForwardingTargets, PassEveryOperationWithTheSameEvent)
{
    CLoggingTarget inner;
    CMouseTarget mouse(&inner);
    CKeyboardTarget keyboard(&inner);
    const CEvent event;
    std::vector<bool> accepted;
    const std::vector<std::string> sent = SendEverything(mouse, keyboard, event, &accepted);
    EXPECT_EQ(inner.log, sent);
    // The cast to IEvent makes both pointers name the same base sub-object of event.
    EXPECT_EQ(inner.lastEvent, static_cast<const IEvent*>(&event));
    EXPECT_EQ(accepted, std::vector<bool>{true});
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
}  // namespace Zephal::GUI
