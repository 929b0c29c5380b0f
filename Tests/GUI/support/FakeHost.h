/*
 * Provides fakes of a native host and of an input manager for light-widget tests. CFakeHost
 * answers the widget interfaces with fixed values: an 800 x 600 size, no parent or children, no
 * native view. It records the rectangles it is asked to redraw in invalidated, and keeps only its
 * visibility and its RedrawsWholeView answer as state. CFakeInputManager keeps the focus and the
 * capture as plain pointers and sends focus notices to the widgets' keyboard targets. Tests read
 * the public fields after driving the code under test.
 */
#pragma once

#include "Platform/LightWidgetInterfaces.h"

#include <vector>

namespace Zephal::GUITest {

// A native widget without a view that hosts a light-widget tree: it records the rectangles it is
// asked to redraw. Shown unless told otherwise.
class CFakeHost : public virtual GUI::IWidget
{
public:
    // Each Invalidate call appends one rectangle in call order, with duplicates kept;
    // InvalidateAll adds nothing here.
    std::vector<Core::C2DRectangle> invalidated;
    // What RedrawsWholeView answers.
    bool redrawsWholeView = false;
    bool shown = true;

    // IEnable, I2DSize
    bool IsEnabled() const override { return true; }
    // Every change event shares the one m_Event provider, so a handler connected to one of them is
    // connected to all.
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_Event; }
    void SetEnabled(bool) override {}
    // The size is fixed: SetSize is ignored, and the client size and client rectangle report the
    // same 800 x 600.
    Core::C2DSize GetSize() const override { return Core::C2DSize(800, 600); }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_Event; }
    void SetSize(const Core::C2DSize&) override {}
    // IObject
    void* GetWindow() override { return nullptr; }
    // SetVisible is the only way to change shown, and IsVisible and IsShown both read it, so the
    // two never differ.
    void SetVisible(bool visible) override { shown = visible; }
    bool IsVisible() const override { return shown; }
    bool IsShown() const override { return shown; }
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_Event; }
    void SetPosition(const Core::C2DPoint&) override {}
    void Move(const Core::C2DPoint&) override {}
    Core::C2DPoint GetPosition() const override { return {}; }
    void BringToFront() override {}
    bool IsTransparent() override { return false; }
    void SetFocus(bool) override {}
    bool HasFocus() const override { return false; }
    Core::IEventProvider& GetFocusChangedEvent() override { return m_Event; }
    void SetOpacity(float) override {}
    float GetOpacity() const override { return 1.0f; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_Event; }
    Core::TArgEventProvider<const GUI::IEvent&>& GetEventProvider() override { return m_InputEvents; }
    // IWidgetBase
    void SetAutoFocus(bool) override {}
    bool IsAutoFocus() const override { return false; }
    bool IsMouseOver() const override { return false; }
    // Never hit, so no point over the host itself counts as a hit on it.
    bool HitTest(const Core::C2DPoint&) override { return false; }
    Core::TArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() override { return m_Hover; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return m_Event; }
    void SetMouseSensitive(bool) override {}
    bool IsMouseSensitive() const override { return true; }
    void Invalidate(const Core::C2DRectangle& rect) override { invalidated.push_back(rect); }
    void InvalidateAll() override {}
    void SetCursor(const GUI::ICursor*) override {}
    GUI::ICursor* GetCursor() override { return nullptr; }
    Core::C2DPoint GetPositionInHost() const override { return {}; }
    // ISystemObject
    void DestroyNativeView() override {}
    Core::IEventProvider& GetNativeDestroyedEvent() override { return m_Event; }
    // Reports no native view: IsCreated is false and GetNativeHandle and GetWindow return null.
    bool IsCreated() const override { return false; }
    Core::C2DSize GetClientSize() const override { return GetSize(); }
    Core::C2DRectangle GetClientRectangle() const override { return Core::C2DRectangle(0, 0, 800, 600); }
    System::ITimerProvider* GetTimerProvider() override { return nullptr; }
    System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
    // IWidget
    void* GetNativeHandle() const override { return nullptr; }
    bool RedrawsWholeView() const override { return redrawsWholeView; }
    GUI::IWidget* GetParent() override { return nullptr; }
    void SetParent(GUI::IWidget*) override {}
    // Null rather than an empty iterator, so callers must check before iterating.
    Containers::IIterator<GUI::IWidget>* GetChildren() override { return nullptr; }
    void MoveAbove(GUI::IWidget*) override {}
    bool CanBecomeKeyView() const override { return false; }
    void SetFocusable(bool) override {}
    Core::C2DPoint GetPositionInParent() const override { return {}; }
    Core::C2DPoint GetScreenPosition() const override { return {}; }
    void SetOffscreenMode(int) override {}
    void SetAsyncRedraw(bool) override {}

private:
    // Providers are held only so that the event getters can return references; nothing here fires
    // them.
    Core::CEventProvider m_Event;
    Core::TArgEventProvider<const GUI::IEvent&> m_InputEvents;
    Core::TArgEventProvider<const Core::C2DPoint&> m_Hover;
};

// The focus and capture of a tree, as the hosting adapter keeps them: a focus change sends the kill
// notice to the widget that had the focus and the set notice to the one that gets it. Counts the
// focus requests.
class CFakeInputManager : public GUI::IInputManager
{
public:
    // Incremented on each SetFocus call, including calls that repeat the current focus or pass
    // null.
    int focusRequests = 0;

    GUI::ILightWidget* SetFocus(GUI::ILightWidget* widget) override;
    GUI::ILightWidget* GetFocus() override { return m_Focus; }
    // Swaps the capture and returns the previous one, sending no notices to either widget.
    GUI::ILightWidget* SetCapture(GUI::ILightWidget* widget) override
    {
        GUI::ILightWidget* previous = m_Capture;
        m_Capture = widget;
        return previous;
    }
    GUI::ILightWidget* GetCapture() override { return m_Capture; }
    // Null is never captured, even while no widget holds the capture.
    bool IsCaptured(GUI::ILightWidget* widget) override { return widget != nullptr && widget == m_Capture; }

private:
    GUI::ILightWidget* m_Focus = nullptr;
    GUI::ILightWidget* m_Capture = nullptr;
};

}  // namespace Zephal::GUITest
