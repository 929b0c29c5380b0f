#include "GUI/LightWidgetAdapter.h"

#include "GUI/LightWidget.h"
#include "GUI/TranslatedMouseEvent.h"
#include "Graphics/Cursor.h"
#include "Platform/NativeEvent.h"

#include <climits>
#include <cstdint>

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Private::CTranslatedMouseEvent;

namespace {

using CRoute = CLightWidgetAdapter::CMouseTarget::CRoute;

// The event as widget sees it: its position moved into widget's coordinates.
class CTranslated : public CTranslatedMouseEvent
{
public:
    CTranslated(const IMouseEvent& event, const ILightWidget& widget) : CTranslatedMouseEvent(event)
    {
        SetOffset(CLightWidget::Opposite(widget.GetPositionInHost()));
    }
    // The event at the window point just read from it, with the offset of the route when the hit
    // test gave it, else the widget's own.
    CTranslated(const IMouseEvent& event, const C2DPoint& at, const CRoute& route) : CTranslatedMouseEvent(event, at)
    {
        SetOffset(route.offsetKnown ? route.offset : CLightWidget::Opposite(route.widget->GetPositionInHost()));
    }
};

bool IsInSubtree(const ILightWidget* widget, const ILightWidget* subtree)
{
    for (const ILightWidget* node = widget; node != nullptr; node = node->GetParent())
        if (node == subtree)
            return true;
    return false;
}

bool Contains(const C2DRectangle& rect, const C2DPoint& point)
{
    return static_cast<long long>(point.x) >= rect.x &&
           static_cast<long long>(point.x) < static_cast<long long>(rect.x) + rect.width &&
           static_cast<long long>(point.y) >= rect.y &&
           static_cast<long long>(point.y) < static_cast<long long>(rect.y) + rect.height;
}

// What a walk found: the widget, the point in its coordinates and whether the way down to it went
// through widgets of the light-widget class only, each child's point being its parent's point less
// the child's exact position.
struct CHit
{
    ILightWidget* widget = nullptr;
    C2DPoint point;
    bool exactPath = false;
};

bool HitTestShownAny(ILightWidget* widget, CLightWidget* light, const C2DPoint& point, CHit& hit);

class CHitVisitor : public ILightWidget::IChildVisitor
{
public:
    CHitVisitor(const C2DPoint& point, CHit& hit) : m_Point(point), m_Hit(hit) {}
    bool Visit(ILightWidget& child) override
    {
        // A point left of or above the child's corner misses it whatever its size: most children
        // tried are passed over without asking their size.
        const C2DPoint position = child.GetPosition();
        if (m_Point.x < position.x || m_Point.y < position.y || !child.IsVisible())
            return false;
        const Core::C2DSize size = child.GetRecursiveGraphics()->GetSize();
        if (!Contains(C2DRectangle(position.x, position.y, size.width, size.height), m_Point))
            return false;
        const C2DPoint inner = CLightWidget::Sum(m_Point, CLightWidget::Opposite(position));
        // A visible child of a shown widget is shown: no need to ask its host again.
        if (!HitTestShownAny(&child, dynamic_cast<CLightWidget*>(&child), inner, m_Hit))
            return false;
        m_Hit.exactPath = false;
        return true;
    }

private:
    C2DPoint m_Point;
    CHit& m_Hit;
};

bool HitTestShown(ILightWidget* widget, const C2DPoint& point, CHit& hit)
{
    CHitVisitor visitor(point, hit);
    if (widget->VisitChildrenTopmostFirst(visitor) != nullptr)
        return true;
    if (widget->IsEnabled() && widget->IsMouseSensitive() && widget->HitTest(point)) {
        hit = CHit{widget, point, false};
        return true;
    }
    return false;
}

// The same walk over widgets of the light-widget class: their child slots give each child's
// position without a call, so that the children passed over cost a comparison each, and their
// geometry questions are final. It goes down without a call per level: the scan of each level
// entered waits on a small stack and resumes when the child's subtree misses; the levels below a
// tree deeper than the stack are walked by a call.
bool HitTestShownLight(CLightWidget& top, const C2DPoint& topPoint, CHit& hit)
{
    using CChildSlot = CLightWidget::CChildSlot;
    // Plain fields: the stack is not cleared at every walk.
    struct CLevel
    {
        CLightWidget* widget;
        const CChildSlot* slot;
        int x;
        int y;
    };
    constexpr int kStackedLevels = 16;
    CLevel levels[kStackedLevels];
    int depth = 0;
    // Whether each point so far is its parent's point less the child's exact position; once lost
    // for one child entered, it stays lost for the walk.
    bool exact = true;
    CLightWidget* widget = &top;
    // The point in widget's coordinates, held as two numbers: they are not read again for every
    // child passed over.
    int x = topPoint.x, y = topPoint.y;
    const CChildSlot* first = widget->GetChildSlots().data();
    const CChildSlot* slot = first + widget->GetChildSlots().size();
    for (;;) {
        CLightWidget* entered = nullptr;
        while (slot != first) {
            --slot;
            // A point left of or above the child's corner misses it whatever its size. One branch
            // for both tests: most children are passed over here. The coordinates are read one by
            // one, as the tests use them.
            if (!((x >= slot->corner.x) & (y >= slot->corner.y)))
                continue;
            const C2DPoint position = slot->corner;
            CLightWidget* child = slot->light;
            if (child == nullptr) {
                if (slot->child == nullptr)  // the empty slot of a child that left
                    continue;
                CHitVisitor visitor(C2DPoint(x, y), hit);
                if (visitor.Visit(*slot->child))
                    return true;
                continue;
            }
            if (!child->IsVisible())
                continue;
            const Core::C2DSize size = child->GetSize();
            if (!Contains(C2DRectangle(position.x, position.y, size.width, size.height), C2DPoint(x, y)))
                continue;
            const C2DPoint inner = CLightWidget::Sum(C2DPoint(x, y), CLightWidget::Opposite(position));
            // Inside the child's rectangle, the point less the child's corner lies in [0, size): the
            // exact difference, unless the corner's opposite saturated.
            exact &= (position.x != INT_MIN) & (position.y != INT_MIN);
            if (depth == kStackedLevels) {
                if (!HitTestShownLight(*child, inner, hit))
                    continue;
                hit.exactPath &= exact;
                return true;
            }
            levels[depth++] = CLevel{widget, slot, x, y};
            entered = child;
            x = inner.x;
            y = inner.y;
            break;
        }
        if (entered != nullptr) {
            widget = entered;
            first = widget->GetChildSlots().data();
            slot = first + widget->GetChildSlots().size();
            continue;
        }
        // No child took the point: the widget itself, then the rest of its parent's scan.
        if (widget->IsEnabled() && widget->IsMouseSensitive() && widget->HitTest(C2DPoint(x, y))) {
            hit = CHit{widget, C2DPoint(x, y), exact};
            return true;
        }
        if (depth == 0)
            return false;
        const CLevel& parent = levels[--depth];
        widget = parent.widget;
        first = widget->GetChildSlots().data();
        slot = parent.slot;
        x = parent.x;
        y = parent.y;
    }
}

bool HitTestShownAny(ILightWidget* widget, CLightWidget* light, const C2DPoint& point, CHit& hit)
{
    return light != nullptr ? HitTestShownLight(*light, point, hit) : HitTestShown(widget, point, hit);
}

// The offset into the hit widget's coordinates, when a walk over light widgets from a root without
// parent found it: the opposite of the hit widget's position in the host, as GetPositionInHost sums
// it from the widget up. Below the root, each of those partial sums is the difference of two points
// inside their widgets (in [0, int max]), so that it needs no saturation; the last one, the window
// point less the hit widget's point, and the root's position added to it may. Only when neither
// leaves the int range is the sum exact and taken from here; else the routing asks the widget.
bool GetHitOffset(const CHit& hit, const C2DPoint& windowPoint, const C2DPoint& rootPosition, C2DPoint& offset)
{
    const std::int64_t belowX = std::int64_t(windowPoint.x) - hit.point.x;
    const std::int64_t belowY = std::int64_t(windowPoint.y) - hit.point.y;
    const std::int64_t sumX = belowX + rootPosition.x, sumY = belowY + rootPosition.y;
    // A value fits the int range when moved up by 2^31 it lies in [0, 2^32): one test for all four.
    const auto lifted = [](std::int64_t value) { return std::uint64_t(value) + (std::uint64_t(1) << 31); };
    if (!hit.exactPath || (lifted(belowX) | lifted(belowY) | lifted(sumX) | lifted(sumY)) >> 32 != 0)
        return false;
    offset = CLightWidget::Opposite(C2DPoint(static_cast<int>(sumX), static_cast<int>(sumY)));
    return true;
}

}  // namespace

// --- the adapter ---

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : CWidgetEventsTarget(GetDefaultEventsHandler()), m_Root(root, owned ? 1 : 0), m_MouseTarget(root, m_InputManager),
      m_RootSizeCommand(this, &CLightWidgetAdapter::OnRootSizeChanged),
      m_RootEnabledCommand(this, &CLightWidgetAdapter::OnRootEnabledChanged)
{
    SetOffscreenMode(2);
    if (root == nullptr)
        return;
    root->SetHost(this, &m_InputManager);
    root->GetEnableChangedEventProvider().AddListener(&m_RootEnabledCommand);
    root->GetRecursiveGraphics()->GetSizeChangedEvent().AddListener(&m_RootSizeCommand);
    SetSize(root->GetRecursiveGraphics()->GetSize());
    SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* root = m_Root.Get();
    if (root != nullptr) {
        root->GetRecursiveGraphics()->GetSizeChangedEvent().RemoveListener(&m_RootSizeCommand);
        root->GetEnableChangedEventProvider().RemoveListener(&m_RootEnabledCommand);
        // A root the adapter does not own lives on: it must not keep pointing at this host.
        if (m_Root.GetOwned() == 0)
            root->SetHost(nullptr, nullptr);
    }
    m_Root.Release();
    m_MouseTarget.ForgetHovered();
    DestroyNativeView();
}

ILightWidget* CLightWidgetAdapter::HitTest(ILightWidget* widget, const C2DPoint& point)
{
    if (widget == nullptr || !widget->IsShown())
        return nullptr;
    CHit hit;
    return HitTestShownAny(widget, dynamic_cast<CLightWidget*>(widget), point, hit) ? hit.widget : nullptr;
}

CLightWidgetAdapter::CMouseTarget::CMouseTarget(ILightWidget* root, CInputManager& manager)
    : m_Root(root), m_LightRoot(dynamic_cast<CLightWidget*>(root)), m_InputManager(manager)
{
}

// Inlined: pointer moves pass here, and a call would cost them more than the walk over a small tree.
[[gnu::always_inline]] inline void CLightWidgetAdapter::CMouseTarget::HitTestRoot(const C2DPoint& point,
                                                                                  CRoute& route) const
{
    route.widget = nullptr;
    route.offsetKnown = false;
    CHit hit;
    if (m_LightRoot != nullptr) {
        if (!m_LightRoot->IsShown() || !HitTestShownLight(*m_LightRoot, point, hit))
            return;
    } else if (m_Root == nullptr || !m_Root->IsShown() || !HitTestShown(m_Root, point, hit)) {
        return;
    }
    route.widget = hit.widget;
    // The root's position counts in its widgets' positions in the host, though not in the hit test.
    if (m_LightRoot != nullptr && m_LightRoot->GetParent() == nullptr)
        route.offsetKnown = GetHitOffset(hit, point, m_LightRoot->GetPosition(), route.offset);
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    if (ILightWidget* root = GetRoot())
        root->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    if (ILightWidget* root = GetRoot())
        root->SetCursor(cursor);
}

ICursor* CLightWidgetAdapter::GetCursor()
{
    ILightWidget* hovered = m_MouseTarget.GetHovered();
    return hovered != nullptr ? hovered->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::HitTestPoint(const C2DPoint& point)
{
    return IsMouseSensitive() && HitTest(GetRoot(), point) != nullptr;
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetDrawer()
{
    ILightWidget* root = GetRoot();
    return root != nullptr ? root->GetRecursiveGraphics() : nullptr;
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
    if (ILightWidget* root = GetRoot())
        root->GetRecursiveGraphics()->SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
    if (ILightWidget* root = GetRoot())
        root->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnRootSizeChanged()
{
    if (ILightWidget* root = GetRoot())
        SetSize(root->GetRecursiveGraphics()->GetSize());
}

void CLightWidgetAdapter::OnRootEnabledChanged()
{
    if (ILightWidget* root = GetRoot())
        SetEnabled(root->IsEnabled());
}

// --- the input manager ---

ILightWidget* CLightWidgetAdapter::CInputManager::SetFocus(ILightWidget* widget)
{
    ILightWidget* old = m_Focus;
    m_Focus = widget;
    const Private::CDummyEvent empty;
    if (widget != old && old != nullptr)
        old->GetKeyboardTarget()->OnKillFocus(empty);
    const bool viewFocused = m_Adapter.HasFocus();
    if (viewFocused != (widget != nullptr)) {
        // The view takes or gives up the keyboard focus; the platform reports it to the keyboard
        // target, which passes the notice on.
        m_Adapter.CWidget::SetFocus(widget != nullptr);
    } else if (viewFocused && m_Focus == widget && widget != nullptr) {
        widget->GetKeyboardTarget()->OnSetFocus(empty);
    }
    return old;
}

ILightWidget* CLightWidgetAdapter::CInputManager::SetCapture(ILightWidget* widget)
{
    ILightWidget* previous = m_Capture;
    m_Capture = widget;
    return previous;
}

void CLightWidgetAdapter::CInputManager::ForgetSubtree(ILightWidget* widget)
{
    if (widget == nullptr)
        return;
    ++m_Forgets;
    if (IsInSubtree(m_Focus, widget))
        m_Focus = nullptr;
    if (IsInSubtree(m_Capture, widget))
        m_Capture = nullptr;
    if (IsInSubtree(m_Adapter.m_MouseTarget.GetHovered(), widget))
        m_Adapter.m_MouseTarget.ForgetHovered();
}

// --- mouse routing ---

[[gnu::always_inline]] inline void CLightWidgetAdapter::CMouseTarget::CaptureOrHit(const C2DPoint& at, CRoute& route)
{
    if (ILightWidget* capture = m_InputManager.GetCapture()) {
        route.widget = capture;
        route.offsetKnown = false;
        return;
    }
    HitTestRoot(at, route);
}

// Each handler below translates the event for a route as soon as it is found: the offset the hit
// test gave holds until a handler runs.
void CLightWidgetAdapter::CMouseTarget::Press(const IMouseEvent& event, bool right)
{
    const C2DPoint at = event.GetPosition();
    CRoute route;
    CaptureOrHit(at, route);
    ILightWidget* target = route.widget;
    m_InputManager.SetCapture(target);
    if (target == nullptr)
        return;
    const CTranslated translated(event, at, route);
    right ? target->GetMouseTarget()->OnRButtonDown(translated) : target->GetMouseTarget()->OnLButtonDown(translated);
}

void CLightWidgetAdapter::CMouseTarget::Release(const IMouseEvent& event, bool right)
{
    ILightWidget* captured = m_InputManager.GetCapture();
    const C2DPoint at = event.GetPosition();
    CRoute route;
    CaptureOrHit(at, route);
    ILightWidget* target = route.widget;
    if (target != nullptr) {
        const CTranslated translated(event, at, route);
        right ? target->GetMouseTarget()->OnRButtonUp(translated) : target->GetMouseTarget()->OnLButtonUp(translated);
        // A click is a release delivered to the widget that took the press, wherever the pointer
        // is; not when that widget left the tree during the release.
        if (target == captured && m_InputManager.GetCapture() == captured) {
            right ? target->GetMouseTarget()->OnRButtonClick(translated)
                  : target->GetMouseTarget()->OnLButtonClick(translated);
        }
    }
    if (!event.IsAnyButtonDown())
        m_InputManager.SetCapture(nullptr);
}

void CLightWidgetAdapter::CMouseTarget::DoubleClick(const IMouseEvent& event, bool right)
{
    const C2DPoint at = event.GetPosition();
    CRoute route;
    CaptureOrHit(at, route);
    ILightWidget* target = route.widget;
    if (target == nullptr)
        return;
    const CTranslated translated(event, at, route);
    right ? target->GetMouseTarget()->OnRButtonDblClick(translated)
          : target->GetMouseTarget()->OnLButtonDblClick(translated);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    m_Hovered = nullptr;
    const C2DPoint at = event.GetPosition();
    CRoute route;
    HitTestRoot(at, route);
    ILightWidget* target = route.widget;
    if (target == nullptr)
        return;
    m_Hovered = target;
    target->GetMouseTarget()->OnMouseEnter(CTranslated(event, at, route));
}

void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    // A handler may take widgets out of the tree: the event then ends, its pointers being stale.
    const std::uint64_t forgets = m_InputManager.GetForgetCount();
    const auto treeChanged = [&] { return m_InputManager.GetForgetCount() != forgets; };
    const C2DPoint at = event.GetPosition();
    CRoute route;
    CaptureOrHit(at, route);
    ILightWidget* target = route.widget;
    const bool captured = target != nullptr && target == m_InputManager.GetCapture();
    if (captured && target->IsMouseOver()) {
        const CTranslated translated(event, *target);
        if (!target->HitTest(translated.GetPosition())) {
            m_Hovered = nullptr;
            target->GetMouseTarget()->OnMouseLeave(translated);
            if (treeChanged())
                return;
        }
    }
    if (ILightWidget* hovered = m_Hovered) {
        if (hovered == target) {
            // No handler ran since the hit test unless the target is captured, whose route the
            // hit test did not give.
            target->GetMouseTarget()->OnMouseMove(CTranslated(event, at, route));
            return;
        }
        m_Hovered = nullptr;
        hovered->GetMouseTarget()->OnMouseLeave(Private::CEvent(event.GetNativeEvent()));
        if (treeChanged())
            return;
    }
    if (target == nullptr)
        return;
    const CTranslated translated(event, *target);
    if (captured && !target->HitTest(translated.GetPosition())) {
        target->GetMouseTarget()->OnMouseMove(translated);
        return;
    }
    m_Hovered = target;
    target->GetMouseTarget()->OnMouseEnter(translated);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    const C2DPoint at = event.GetPosition();
    CRoute route;
    HitTestRoot(at, route);
    if (ILightWidget* target = route.widget)
        target->GetMouseTarget()->OnMouseHover(CTranslated(event, at, route));
}

void CLightWidgetAdapter::CMouseTarget::OnMouseLeave(const IEvent& event)
{
    if (ILightWidget* hovered = m_Hovered) {
        m_Hovered = nullptr;
        hovered->GetMouseTarget()->OnMouseLeave(event);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    ILightWidget* captured = m_InputManager.GetCapture();
    if (captured == nullptr)
        return;
    const CTranslated translated(event, *captured);
    if (m_Hovered == nullptr && captured->HitTest(translated.GetPosition())) {
        m_Hovered = captured;
        captured->GetMouseTarget()->OnMouseEnter(translated);
        if (m_InputManager.GetCapture() != captured)
            return;
    }
    captured->GetMouseTarget()->OnMouseDrag(translated);
    if (m_InputManager.GetCapture() != captured)
        return;
    if (m_Hovered != nullptr && captured->IsMouseOver() && !captured->HitTest(translated.GetPosition())) {
        m_Hovered = nullptr;
        captured->GetMouseTarget()->OnMouseLeave(translated);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    if (ILightWidget* focus = m_InputManager.GetFocus())
        focus->GetMouseTarget()->OnMouseWheel(event);
}

// --- keyboard routing ---

IKeyboardTarget* CLightWidgetAdapter::CKeyboardTarget::GetFocusTarget()
{
    ILightWidget* focus = m_InputManager.GetFocus();
    return focus != nullptr ? focus->GetKeyboardTarget() : nullptr;
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    if (IKeyboardTarget* target = GetFocusTarget())
        target->OnKeyDown(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    if (IKeyboardTarget* target = GetFocusTarget())
        target->OnKeyUp(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    if (IKeyboardTarget* target = GetFocusTarget())
        target->OnKeyEvent(event);
}

bool CLightWidgetAdapter::CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    IKeyboardTarget* target = GetFocusTarget();
    return target != nullptr && target->AcceptsKey(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnSetFocus(const IEvent& event)
{
    if (IKeyboardTarget* target = GetFocusTarget())
        target->OnSetFocus(event);
}

void CLightWidgetAdapter::CKeyboardTarget::OnKillFocus(const IEvent&)
{
    m_InputManager.SetFocus(nullptr);
}

}  // namespace Zephal::GUI
