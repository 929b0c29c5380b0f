#pragma once

#include "Core/Command.h"
#include "Core/Ownership.h"
#include "GUI/LayoutArithmetic.h"
#include "GUI/SlotCornerIndex.h"
#include "Graphics/2DGraphicsBase.h"
#include "Graphics/Bitmap.h"
#include "Platform/LightWidgetInterfaces.h"

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Zephal::GUI {

// The base of every window-less widget. A derived widget supplies its drawer (GetGraphics) and
// optionally its own input targets; this class keeps the child tree and its ownership, position,
// visibility, enabled state, opacity, cursor, state value and focus, turns invalidations into
// redraw requests trimmed by opaque siblings, and draws the subtree clipped, with opacity and an
// optional cache. Main thread only; no lock.
// The questions that the trimming and the input routing ask of every child they pass (position,
// visibility, enabled state, mouse sensitivity, size) are final here: a walk over a tree of these
// widgets answers them from the fields, without a virtual call.
class CLightWidget : public virtual ILightWidget
{
public:
    using CInvalidateRectEvent = Core::TArgEventProvider<const Core::C2DRectangle&>;

    // Tells a caller whether the widget still exists after it called out of it: a handler may delete
    // the widget, or the branch of the tree that holds it. Lives on the caller's stack; the widget's
    // destructor marks every guard it holds. Allocates nothing.
    class CAliveGuard
    {
    public:
        // Inline: every event a light target passes on takes one.
        explicit CAliveGuard(CLightWidget& widget) : m_Widget(&widget), m_Next(widget.m_AliveGuards)
        {
            widget.m_AliveGuards = this;
        }
        CAliveGuard(const CAliveGuard&) = delete;
        CAliveGuard& operator=(const CAliveGuard&) = delete;
        ~CAliveGuard()
        {
            if (m_Widget == nullptr)
                return;
            for (CAliveGuard** link = &m_Widget->m_AliveGuards; *link != nullptr; link = &(*link)->m_Next) {
                if (*link == this) {
                    *link = m_Next;
                    return;
                }
            }
        }

        bool IsAlive() const { return m_Widget != nullptr; }

    private:
        friend class CLightWidget;
        CLightWidget* m_Widget;
        CAliveGuard* m_Next;
    };

    // The widget's mouse target: keeps the mouse-over flag and the state, then passes each event to
    // the user mouse target and the input-events listeners.
    class CLightMouseTarget : public virtual IMouseTarget
    {
    public:
        explicit CLightMouseTarget(CLightWidget& widget) : m_Widget(widget) {}

        void OnLButtonDown(const IMouseEvent& event) override;
        void OnLButtonUp(const IMouseEvent& event) override;
        void OnLButtonClick(const IMouseEvent& event) override;
        void OnLButtonDblClick(const IMouseEvent& event) override;
        void OnRButtonDown(const IMouseEvent& event) override;
        void OnRButtonUp(const IMouseEvent& event) override;
        void OnRButtonClick(const IMouseEvent& event) override;
        void OnRButtonDblClick(const IMouseEvent& event) override;
        void OnMouseEnter(const IMouseEvent& event) override;
        void OnMouseMove(const IMouseEvent& event) override;
        void OnMouseHover(const IMouseEvent& event) override;
        void OnMouseLeave(const IEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;

        bool IsMouseOver() const { return m_MouseOver; }
        bool IsAutoFocus() const { return m_AutoFocus; }
        void SetAutoFocus(bool autoFocus) { m_AutoFocus = autoFocus; }

    private:
        // Marks the pointer over (or not) and recomputes the state.
        void SetMouseOver(bool over);
        template <class Event>
        bool PassOn(void (IMouseTarget::*operation)(const Event&), const Event& event)
        {
            return m_Widget.PassToUser(*m_Widget.GetUserMouseTarget(), operation, event);
        }

        CLightWidget& m_Widget;
        bool m_MouseOver = false;
        bool m_AutoFocus = false;
    };

    // The widget's keyboard target: passes each event to the user keyboard target and the
    // input-events listeners; focus notices also recompute the state and fire focusChanged.
    class CLightKeyboardTarget : public virtual IKeyboardTarget
    {
    public:
        explicit CLightKeyboardTarget(CLightWidget& widget) : m_Widget(widget) {}

        void OnKeyDown(const IKeyEvent& event) override;
        void OnKeyUp(const IKeyEvent& event) override;
        void OnKeyEvent(const IKeyEvent& event) override;
        bool AcceptsKey(const IKeyEvent& event) override;
        void OnSetFocus(const IEvent& event) override;
        void OnKillFocus(const IEvent& event) override;

    private:
        template <class Event>
        bool PassOn(void (IKeyboardTarget::*operation)(const Event&), const Event& event)
        {
            return m_Widget.PassToUser(*m_Widget.GetUserKeyboardTarget(), operation, event);
        }
        void OnFocusNotice(const IEvent& event, bool gained);

        CLightWidget& m_Widget;
    };

    // Draws the widget's drawer and then its visible children, clipped, offset and, when the widget
    // is buffered, through a 32-bit cache bitmap of its size that it keeps; when it is translucent,
    // through a scratch bitmap of the part drawn.
    class CRecursiveGraphics : public virtual Graphics::I2DGraphics
    {
    public:
        explicit CRecursiveGraphics(CLightWidget& widget);
        CRecursiveGraphics(const CRecursiveGraphics&) = delete;
        CRecursiveGraphics& operator=(const CRecursiveGraphics&) = delete;
        ~CRecursiveGraphics() override;

        // The region is in the widget's coordinates (null: all of it); the caller has moved the
        // surface's origin to the widget's top-left corner.
        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override;
        // The drawer, then the children first to last, each in its own coordinates.
        bool HitTest(const Core::C2DPoint& point) override;
        Graphics::C2DRedrawEvent& GetRedrawEvent() override { return m_Redraw; }
        bool IsTransparent() override;
        void SetSize(const Core::C2DSize& size) override;
        Core::C2DSize GetSize() const override;
        Core::IEventProvider& GetSizeChangedEvent() override;

        bool IsBuffered() const { return m_Buffered; }
        // Turning buffering off deletes the cache.
        void SetBuffered(bool buffered);
        // Whether the cache must be drawn again before it is copied.
        bool IsDirty() const { return m_Dirty; }

    private:
        void OnWidgetInvalidated(const Core::C2DRectangle& rect);
        void DrawContent(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
        void DrawThroughCache(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region,
                              const Graphics::ISimple2DRegion& content, int alpha);

        CLightWidget& m_Widget;
        Graphics::C2DRedrawEvent m_Redraw;
        Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle&> m_InvalidatedCommand;
        bool m_Buffered = false;
        std::unique_ptr<Graphics::IBitmap> m_Cache;
        bool m_Dirty = true;
    };

    CLightWidget();
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;
    ~CLightWidget() override;

    // IConstEnable, IEnable
    bool IsEnabled() const final { return m_Enabled; }
    Core::IEventProvider& GetEnableChangedEventProvider() override { return m_EnabledChanged; }
    void SetEnabled(bool enabled) override;

    // IObject
    void* GetWindow() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const final { return m_Visible; }
    // Inline, as GetHost: the routing asks it of the root at every pointer move.
    bool IsShown() const final
    {
        if (!m_Visible)
            return false;
        const IWidget* host = GetHost();
        return host != nullptr && host->IsShown();
    }
    Core::IEventProvider& GetVisibilityChangedEvent() override { return m_VisibilityChanged; }
    void SetPosition(const Core::C2DPoint& position) override;
    void Move(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetPosition() const final { return m_Position; }
    void BringToFront() override;
    bool IsTransparent() override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() override { return m_FocusChanged; }
    // Stored as given; drawing clamps the alpha it derives from it.
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_Opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() override { return m_OpacityChanged; }
    Core::TArgEventProvider<const IEvent&>& GetEventProvider() override { return m_InputEvents; }

    // IWidgetBase
    void SetAutoFocus(bool autoFocus) override;
    bool IsAutoFocus() const override { return m_LightMouseTarget.IsAutoFocus(); }
    bool IsMouseOver() const override { return m_LightMouseTarget.IsMouseOver(); }
    bool HitTest(const Core::C2DPoint& point) override;
    Core::TArgEventProvider<const Core::C2DPoint&>& GetMouseHoverEvent() override { return m_MouseHover; }
    Core::IEventProvider& GetMouseOverChangedEvent() override { return m_MouseOverChanged; }
    void SetMouseSensitive(bool sensitive) override { m_MouseSensitive = sensitive; }
    bool IsMouseSensitive() const final { return m_MouseSensitive; }
    void Invalidate(const Core::C2DRectangle& rect) override;
    void InvalidateAll() override;
    void SetCursor(const ICursor* cursor) override;
    ICursor* GetCursor() override;
    Core::C2DPoint GetPositionInHost() const override;

    // ILightWidget
    IWidget* GetHost() const final { return m_Parent != nullptr ? m_Parent->GetHost() : m_Host; }
    IInputManager* GetInputManager() const override;
    void SetHost(IWidget* host, IInputManager* manager) override;
    ILightWidget* GetParent() const final { return m_Parent; }
    void SetParent(ILightWidget* parent, bool owned) override;
    // Ignores null, the widget itself and its ancestors, which would make the tree a loop.
    void AddChild(ILightWidget* child, bool owned) override;
    bool RemoveChild(ILightWidget* child) override;
    // Every child leaves the tree (its parent link cleared); owned children are deleted.
    void RemoveAllChildren() override;
    Containers::I2WaysIterator<ILightWidget>* GetChildren() override;
    // Walks the child list itself: nothing is allocated.
    ILightWidget* VisitChildrenTopmostFirst(IChildVisitor& visitor) override;
    const Graphics::I2DGraphics* GetGraphicsConst() const override;
    Graphics::I2DGraphics* GetRecursiveGraphics() final { return &m_RecursiveGraphics; }
    IKeyboardTarget* GetKeyboardTarget() override { return &m_LightKeyboardTarget; }
    IMouseTarget* GetMouseTarget() override { return &m_LightMouseTarget; }
    Core::TValue<EWidgetState>& GetState() override { return m_State; }
    void SetBuffered(bool buffered) override { m_RecursiveGraphics.SetBuffered(buffered); }
    bool IsBuffered() const override { return m_RecursiveGraphics.IsBuffered(); }

    // Own operations.
    // The widget's origin on the screen; (0, 0) without a host.
    virtual Core::C2DPoint GetScreenPosition() const;
    virtual Core::IEventProvider& GetInvalidatedEvent() { return m_Invalidated; }
    virtual CInvalidateRectEvent& GetInvalidateRectEvent() { return m_InvalidateRect; }
    // The drawer's size.
    void SetSize(const Core::C2DSize& size) override;
    Core::C2DSize GetSize() const final { return GetDrawerSize(); }
    // The widget's own event, notified after the drawer's size changed (once the widget follows it).
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChanged; }
    virtual IKeyboardTarget* GetUserKeyboardTarget() { return &m_UserKeyboardTarget; }
    virtual IMouseTarget* GetUserMouseTarget() { return &m_UserMouseTarget; }

    // A child as the walks over the tree read it: the child, the same child as a widget of this
    // class (null for another kind of light widget) and its corner: for a widget of this class its
    // position, which the child keeps up to date, for another kind the smallest point, which passes
    // no test on the corner alone, so that the walks ask that child itself. The slots follow the
    // child list's order, first (lowest) to last. The slot of a child that left stays empty (a null
    // child, passed over by every walk) until the empty slots are half of them.
    struct CChildSlot
    {
        ILightWidget* child;
        CLightWidget* light;
        Core::C2DPoint corner;

        Core::C2DPoint GetPosition() const { return light != nullptr ? corner : child->GetPosition(); }
    };
    const std::vector<CChildSlot>& GetChildSlots() const { return m_Slots; }

    static Core::C2DRectangle GetVisibleRectangleInHost(const ILightWidget& widget)
    {
        return GUI::GetVisibleRectangleInHost(widget);
    }
    // Converts a point of the widget to the screen through its host; without a host it is kept.
    static void ClientToScreen(const ILightWidget& widget, Core::C2DPoint& point);
    static Core::C2DPoint GetScreenOrigin(const ILightWidget& widget);
    // Sums and opposites of points that saturate at the int range instead of overflowing, so that
    // positions taken from skins never make the arithmetic undefined.
    // Inline: the hit test and the event translation use them at every level of the tree.
    static Core::C2DPoint Sum(const Core::C2DPoint& a, const Core::C2DPoint& b)
    {
        using Layout::Arithmetic::Saturate;
        return Core::C2DPoint(Saturate(std::int64_t(a.x) + b.x), Saturate(std::int64_t(a.y) + b.y));
    }
    static Core::C2DPoint Opposite(const Core::C2DPoint& point)
    {
        using Layout::Arithmetic::Saturate;
        return Core::C2DPoint(Saturate(-std::int64_t(point.x)), Saturate(-std::int64_t(point.y)));
    }

protected:
    // Follows the drawer's redraw and size-changed events; derived constructors call it last.
    void ConnectGraphics();
    // Stops following them; derived destructors call it first.
    void DisconnectGraphics();
    // For a widget whose drawer is one object all its life but which does not follow the drawer's
    // events: the geometry questions then reach that drawer without asking GetGraphics. Derived
    // constructors call it last, derived destructors call ForgetGraphics first.
    void KnowGraphics() { KnowDrawer(GetGraphics()); }
    void ForgetGraphics() { KnowDrawer(nullptr); }
    // Redraws the new size, then tells the widget's own listeners (tooltips follow it).
    void OnGraphicsResized()
    {
        InvalidateAll();
        m_SizeChanged.Notify();
    }
    // 0 disabled, else 3 mouse over, else 2 focused, else 1.
    void ComputeState();

private:
    using CChildRecord = Core::TOwnership<ILightWidget>;
    using CChildList = std::list<CChildRecord>;
    class CChildIterator;

    // Whether the widget is this one or one of its ancestors.
    bool IsSelfOrAncestor(const ILightWidget* widget) const;
    CChildList::iterator FindChild(const ILightWidget* child);
    // The slot list follows the child list: a record appended, one erased, all of them cleared. A
    // child of this class learns its parent slot's index, and loses it when it leaves. Erasing
    // empties the slot; the list is compacted once half of it is empty, so that removing a child
    // costs the same in a family of thousands as in a small one.
    void AppendSlot(ILightWidget* child);
    void EraseSlot(const ILightWidget* child);
    void ClearSlots();
    // The widget whose slot list holds this widget, when it is its parent; else null. They differ
    // only between the parent link and the child list changing.
    const CLightWidget* GetSlotParent() const
    {
        return m_SlotParent != nullptr && m_SlotParentLink == m_Parent ? m_SlotParent : nullptr;
    }
    // The drawer, as the widget knows it once connected (or told it); else asked.
    Graphics::I2DGraphics* GetDrawer() { return m_KnownDrawer != nullptr ? m_KnownDrawer : GetGraphics(); }
    // Keeps the drawer (null: none known any more), and the same drawer as a graphics base, whose
    // size is read without a virtual call.
    void KnowDrawer(Graphics::I2DGraphics* drawer)
    {
        m_KnownDrawer = drawer;
        m_KnownSizedDrawer = dynamic_cast<const Graphics::C2DGraphicsBase*>(drawer);
    }
    // The drawer's size, 0 x 0 without a drawer (or once the widget is being destroyed).
    Core::C2DSize GetDrawerSize() const
    {
        if (m_KnownSizedDrawer != nullptr)
            return m_KnownSizedDrawer->GetSize();
        if (m_Destroying)
            return Core::C2DSize();
        const Graphics::I2DGraphics* drawer = const_cast<CLightWidget*>(this)->GetDrawer();
        return drawer != nullptr ? drawer->GetSize() : Core::C2DSize();
    }
    // The rectangle of a widget in its parent: its position and its drawer's size.
    static Core::C2DRectangle RectangleOf(const ILightWidget& widget);
    // Cuts the bands of the rectangle (in the parent's coordinates) that opaque visible siblings
    // drawn above this widget hide.
    void TrimBySiblingsAbove(Core::C2DRectangle& rect) const;
    // Whether the host's view waits to be drawn again whole.
    bool HostRedrawsAll() const;
    // The light targets' step: the user target's operation, then the input-events listeners. False
    // when the widget was deleted meanwhile (by the user target or a listener), and then the caller
    // may touch nothing of it any more.
    template <class Target, class Event>
    bool PassToUser(Target& user, void (Target::*operation)(const Event&), const Event& event)
    {
        const CAliveGuard alive(*this);
        (user.*operation)(event);
        if (!alive.IsAlive())
            return false;
        m_InputEvents.Notify(event);
        return alive.IsAlive();
    }

    CChildList m_Children;
    // Where each child's record is: adding, removing and finding a child (and the siblings above it)
    // take the same time in a family of thousands as in a small one.
    std::unordered_map<const ILightWidget*, CChildList::iterator> m_ChildIndex;
    std::vector<CChildSlot> m_Slots;
    // The slots' corners by runs, for the walk over the siblings above a child.
    mutable CSlotCornerIndex m_SlotCorners;
    // Set by the parent that holds this widget in its slot list: the parent and the slot's index.
    CLightWidget* m_SlotParent = nullptr;
    // The same parent as the parent link holds it, compared without converting the pointer.
    const ILightWidget* m_SlotParentLink = nullptr;
    std::size_t m_SlotIndex = 0;
    std::size_t m_EmptySlots = 0;
    // The drawer between ConnectGraphics (or KnowGraphics) and DisconnectGraphics (or
    // ForgetGraphics): a widget's drawer is the same object all that time, and the geometry
    // questions then skip the virtual GetGraphics. Both are cleared when destruction starts.
    Graphics::I2DGraphics* m_KnownDrawer = nullptr;
    // The known drawer when it is a graphics base (its size is final there), else null.
    const Graphics::C2DGraphicsBase* m_KnownSizedDrawer = nullptr;
    bool m_Visible = true;
    bool m_Enabled = true;
    bool m_MouseSensitive = true;
    Core::C2DPoint m_Position;
    float m_Opacity = 1.0f;
    Core::TValue<EWidgetState> m_State{kNormal};
    // The arrow until a cursor is set; made when first asked for, as most widgets never are.
    std::unique_ptr<ICursor> m_Cursor;
    bool m_CursorChosen = false;
    ILightWidget* m_Parent = nullptr;
    IWidget* m_Host = nullptr;
    IInputManager* m_InputManager = nullptr;
    Core::CEventProvider m_VisibilityChanged;
    Core::CEventProvider m_EnabledChanged;
    Core::CEventProvider m_Invalidated;
    CInvalidateRectEvent m_InvalidateRect;
    Core::CEventProvider m_SizeChanged;
    Core::CEventProvider m_MouseOverChanged;
    Core::CEventProvider m_FocusChanged;
    Core::CEventProvider m_OpacityChanged;
    Core::TArgEventProvider<const Core::C2DPoint&> m_MouseHover;
    Core::TArgEventProvider<const IEvent&> m_InputEvents;
    CKeyboardTarget m_UserKeyboardTarget;
    CMouseTarget m_UserMouseTarget;
    CLightMouseTarget m_LightMouseTarget{*this};
    CLightKeyboardTarget m_LightKeyboardTarget{*this};
    CRecursiveGraphics m_RecursiveGraphics{*this};
    Core::TArgCommand<IWidgetBase, const Core::C2DRectangle&> m_InvalidateCommand;
    Core::TCommand<CLightWidget> m_ResizeCommand;
    bool m_Destroying = false;
    // The guards of the calls out of this widget that are running, innermost first.
    CAliveGuard* m_AliveGuards = nullptr;
};

}  // namespace Zephal::GUI
