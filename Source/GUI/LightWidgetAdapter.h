#pragma once

#include "Core/Command.h"
#include "Core/Ownership.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/WidgetBase.h"
#include "Platform/WidgetEventsTarget.h"

#include <cstdint>

namespace Zephal::GUI {
class CLightWidget;
}

namespace Zephal::GUI {

// The native widget that hosts one tree of light widgets: it draws the root through its recursive
// graphics, follows the root's size and enabled state both ways, keeps the tree's focus and
// capture, and routes the view's mouse and keyboard events to the captured, hit or focused light
// widget, with positions in that widget's coordinates. Main thread; routing allocates nothing.
class CLightWidgetAdapter : public CWidget, public CWidgetEventsTarget
{
public:
    class CMouseTarget;

    // The tree's focus and capture, with the hovered widget of the mouse target. Pointers into a
    // subtree that leaves the tree or dies are dropped (ForgetSubtree).
    class CInputManager final : public IInputManager
    {
    public:
        explicit CInputManager(CLightWidgetAdapter& adapter) : m_Adapter(adapter) {}
        ILightWidget* SetFocus(ILightWidget* widget) override;
        ILightWidget* GetFocus() override { return m_Focus; }
        ILightWidget* SetCapture(ILightWidget* widget) override;
        ILightWidget* GetCapture() override { return m_Capture; }
        bool IsCaptured(ILightWidget* widget) override { return widget != nullptr && widget == m_Capture; }
        void ForgetSubtree(ILightWidget* widget) override;
        // Counts ForgetSubtree calls: routing stops an event once widgets left the tree under it.
        std::uint64_t GetForgetCount() const { return m_Forgets; }

    private:
        CLightWidgetAdapter& m_Adapter;
        ILightWidget* m_Focus = nullptr;
        ILightWidget* m_Capture = nullptr;
        std::uint64_t m_Forgets = 0;
    };

    class CMouseTarget : public IMouseTarget
    {
    public:
        // The widget an event goes to and, when the hit test found it and could tell, the offset
        // that moves a window point into its coordinates (the opposite of its position in the host).
        struct CRoute
        {
            ILightWidget* widget = nullptr;
            bool offsetKnown = false;
            Core::C2DPoint offset;
        };

        CMouseTarget(ILightWidget* root, CInputManager& manager);
        void OnLButtonDown(const IMouseEvent& event) override { Press(event, false); }
        void OnLButtonUp(const IMouseEvent& event) override { Release(event, false); }
        void OnLButtonClick(const IMouseEvent&) override {}
        void OnLButtonDblClick(const IMouseEvent& event) override { DoubleClick(event, false); }
        void OnRButtonDown(const IMouseEvent& event) override { Press(event, true); }
        void OnRButtonUp(const IMouseEvent& event) override { Release(event, true); }
        void OnRButtonClick(const IMouseEvent&) override {}
        void OnRButtonDblClick(const IMouseEvent& event) override { DoubleClick(event, true); }
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        ILightWidget* GetHovered() const { return m_Hovered; }
        void ForgetHovered() { m_Hovered = nullptr; }

    private:
        void Press(const IMouseEvent& event, bool right);
        void Release(const IMouseEvent& event, bool right);
        void DoubleClick(const IMouseEvent& event, bool right);
        // The route of an event at a window point. The routes are filled field by field, never
        // copied whole: a copy of the small record reads what was just written in narrower parts,
        // which stalls the processor on every move.
        void CaptureOrHit(const Core::C2DPoint& at, CRoute& route);
        // HitTest from the root, which the routing asks at every move.
        void HitTestRoot(const Core::C2DPoint& point, CRoute& route) const;

        ILightWidget* m_Root;
        // The root as a widget of the light-widget class, found once; null for another kind.
        CLightWidget* m_LightRoot;
        ILightWidget* m_Hovered = nullptr;
        CInputManager& m_InputManager;
    };

    class CKeyboardTarget : public IKeyboardTarget
    {
    public:
        explicit CKeyboardTarget(CInputManager& manager) : m_InputManager(manager) {}
        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyEvent(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnSetFocus(const IEvent& event) override;
        void OnKillFocus(const IEvent& event) override;

    private:
        IKeyboardTarget* GetFocusTarget();
        CInputManager& m_InputManager;
    };

    // The root is hosted here; owned, it is deleted with the adapter.
    CLightWidgetAdapter(ILightWidget* root, bool owned);
    ~CLightWidgetAdapter() override;

    ILightWidget* GetRoot() const { return m_Root.Get(); }
    IInputManager* GetInputManager() { return &m_InputManager; }

    // The deepest widget of widget's subtree that takes the point (widget's coordinates): shown,
    // inside the child's rectangle (left <= x < left + width, the same for y), topmost first; a widget
    // itself only when enabled, mouse-sensitive and its drawer accepts the point. Null when none.
    static ILightWidget* HitTest(ILightWidget* widget, const Core::C2DPoint& point);

    void SetMouseSensitive(bool sensitive) override;
    void SetCursor(const ICursor* cursor) override;
    // The hovered light widget's cursor; null when none is hovered.
    ICursor* GetCursor() override;
    bool CreateInParent(IWidget* parent) override { return CreateIn(parent); }
    bool HitTestPoint(const Core::C2DPoint& point) override;
    Graphics::I2DGraphics* GetDrawer() override;
    IWidgetEventsTarget* GetEventsHandler() override { return this; }
    IMouseTarget* GetMouseTarget() override { return &m_MouseTarget; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_KeyboardTarget; }

    void OnSize(const ISizeEvent& event) override;
    void OnEnable(const IEnableEvent& event) override;

    void OnRootSizeChanged();
    void OnRootEnabledChanged();

private:
    Core::TOwnership<ILightWidget> m_Root;
    CInputManager m_InputManager{*this};
    CMouseTarget m_MouseTarget;
    CKeyboardTarget m_KeyboardTarget{m_InputManager};
    Core::TCommand<CLightWidgetAdapter> m_RootSizeCommand;
    Core::TCommand<CLightWidgetAdapter> m_RootEnabledCommand;
};

}  // namespace Zephal::GUI
