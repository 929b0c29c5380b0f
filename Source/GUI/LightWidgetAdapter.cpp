#include "GUI/LightWidgetAdapter.h"

#include "GUI/LightWidget.h"
#include "GUI/TranslatedMouseEvent.h"
#include "Graphics/Cursor.h"
#include "Platform/NativeEvent.h"

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Private::CTranslatedMouseEvent;

namespace {

// The event as widget sees it: its position moved into widget's coordinates.
class CTranslated : public CTranslatedMouseEvent
{
public:
    CTranslated(const IMouseEvent& event, const ILightWidget& widget) : CTranslatedMouseEvent(event)
    {
        SetOffset(CLightWidget::Opposite(widget.GetPositionInHost()));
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

ILightWidget* HitTestShown(ILightWidget* widget, const C2DPoint& point);
ILightWidget* HitTestShownAny(ILightWidget* widget, CLightWidget* light, const C2DPoint& point);

class CHitVisitor : public ILightWidget::IChildVisitor
{
public:
    explicit CHitVisitor(const C2DPoint& point) : m_Point(point) {}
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
        m_Found = HitTestShownAny(&child, dynamic_cast<CLightWidget*>(&child), inner);
        return m_Found != nullptr;
    }
    ILightWidget* GetFound() const { return m_Found; }

private:
    C2DPoint m_Point;
    ILightWidget* m_Found = nullptr;
};

ILightWidget* HitTestShown(ILightWidget* widget, const C2DPoint& point)
{
    CHitVisitor visitor(point);
    if (widget->VisitChildrenTopmostFirst(visitor) != nullptr)
        return visitor.GetFound();
    if (widget->IsEnabled() && widget->IsMouseSensitive() && widget->HitTest(point))
        return widget;
    return nullptr;
}

// The same walk over widgets of the light-widget class: their child slots give each child's
// position without a call, so that the children passed over cost a comparison each, and their
// geometry questions are final.
ILightWidget* HitTestShownLight(CLightWidget& widget, const C2DPoint& point)
{
    const std::vector<CLightWidget::CChildSlot>& slots = widget.GetChildSlots();
    const CLightWidget::CChildSlot* const first = slots.data();
    for (const CLightWidget::CChildSlot* slot = first + slots.size(); slot != first;) {
        --slot;
        // A point left of or above the child's corner misses it whatever its size. One branch for
        // both tests: most children are passed over here.
        const C2DPoint position = slot->corner;
        if (!((point.x >= position.x) & (point.y >= position.y)))
            continue;
        CLightWidget* child = slot->light;
        if (child == nullptr) {
            if (slot->child == nullptr)  // the empty slot of a child that left
                continue;
            CHitVisitor visitor(point);
            if (visitor.Visit(*slot->child))
                return visitor.GetFound();
            continue;
        }
        if (!child->IsVisible())
            continue;
        const Core::C2DSize size = child->GetSize();
        if (!Contains(C2DRectangle(position.x, position.y, size.width, size.height), point))
            continue;
        if (ILightWidget* found = HitTestShownLight(*child, CLightWidget::Sum(point, CLightWidget::Opposite(position))))
            return found;
    }
    if (widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point))
        return &widget;
    return nullptr;
}

ILightWidget* HitTestShownAny(ILightWidget* widget, CLightWidget* light, const C2DPoint& point)
{
    return light != nullptr ? HitTestShownLight(*light, point) : HitTestShown(widget, point);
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
    return HitTestShownAny(widget, dynamic_cast<CLightWidget*>(widget), point);
}

CLightWidgetAdapter::CMouseTarget::CMouseTarget(ILightWidget* root, CInputManager& manager)
    : m_Root(root), m_LightRoot(dynamic_cast<CLightWidget*>(root)), m_InputManager(manager)
{
}

ILightWidget* CLightWidgetAdapter::CMouseTarget::HitTestRoot(const C2DPoint& point) const
{
    const bool shown = m_LightRoot != nullptr ? m_LightRoot->IsShown() : m_Root != nullptr && m_Root->IsShown();
    if (!shown)
        return nullptr;
    return HitTestShownAny(m_Root, m_LightRoot, point);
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

ILightWidget* CLightWidgetAdapter::CMouseTarget::CaptureOrHit(const IMouseEvent& event)
{
    if (ILightWidget* capture = m_InputManager.GetCapture())
        return capture;
    return HitTestRoot(event.GetPosition());
}

void CLightWidgetAdapter::CMouseTarget::Press(const IMouseEvent& event, bool right)
{
    ILightWidget* target = CaptureOrHit(event);
    m_InputManager.SetCapture(target);
    if (target == nullptr)
        return;
    const CTranslated translated(event, *target);
    right ? target->GetMouseTarget()->OnRButtonDown(translated) : target->GetMouseTarget()->OnLButtonDown(translated);
}

void CLightWidgetAdapter::CMouseTarget::Release(const IMouseEvent& event, bool right)
{
    ILightWidget* captured = m_InputManager.GetCapture();
    ILightWidget* target = CaptureOrHit(event);
    if (target != nullptr) {
        const CTranslated translated(event, *target);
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
    ILightWidget* target = CaptureOrHit(event);
    if (target == nullptr)
        return;
    const CTranslated translated(event, *target);
    right ? target->GetMouseTarget()->OnRButtonDblClick(translated)
          : target->GetMouseTarget()->OnLButtonDblClick(translated);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    m_Hovered = nullptr;
    ILightWidget* target = HitTestRoot(event.GetPosition());
    if (target == nullptr)
        return;
    m_Hovered = target;
    target->GetMouseTarget()->OnMouseEnter(CTranslated(event, *target));
}

void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
    // A handler may take widgets out of the tree: the event then ends, its pointers being stale.
    const std::uint64_t forgets = m_InputManager.GetForgetCount();
    const auto treeChanged = [&] { return m_InputManager.GetForgetCount() != forgets; };
    ILightWidget* target = CaptureOrHit(event);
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
            target->GetMouseTarget()->OnMouseMove(CTranslated(event, *target));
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
    if (ILightWidget* target = HitTestRoot(event.GetPosition()))
        target->GetMouseTarget()->OnMouseHover(CTranslated(event, *target));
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
