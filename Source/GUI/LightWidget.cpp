#include "GUI/LightWidget.h"

#include "GUI/LayoutArithmetic.h"
#include "Graphics/Cursor.h"
#include "Platform/WidgetBase.h"
#include "Platform/WidgetScreen.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace Zephal::GUI {

// Walks the children, both ways; "past the ends" is the list's end.
class CLightWidget::CChildIterator : public Containers::I2WaysIterator<ILightWidget>
{
public:
    explicit CChildIterator(CChildList& children) : m_Children(children), m_Position(children.end()) {}

    bool IsDone() const override { return m_Position == m_Children.end(); }
    void Reset() override { m_Position = m_Children.end(); }
    void First() override { m_Position = m_Children.begin(); }
    void Next() override
    {
        if (m_Position != m_Children.end())
            ++m_Position;
    }
    const ILightWidget& GetCurrent() const override { return *m_Position->Get(); }
    ILightWidget& GetCurrent() override { return *m_Position->Get(); }
    void Last() override { m_Position = m_Children.empty() ? m_Children.end() : std::prev(m_Children.end()); }
    void Previous() override
    {
        if (m_Position == m_Children.begin())
            m_Position = m_Children.end();
        else if (m_Position != m_Children.end())
            --m_Position;
    }

private:
    CChildList& m_Children;
    CChildList::iterator m_Position;
};

CLightWidget::CLightWidget()
    : m_InvalidateCommand(this, &IWidgetBase::Invalidate), m_ResizeCommand(this, &CLightWidget::OnGraphicsResized)
{
}

CLightWidget::~CLightWidget()
{
    // Calls out of this widget still running further up the stack learn that it is gone.
    for (CAliveGuard* guard = m_AliveGuards; guard != nullptr; guard = guard->m_Next)
        guard->m_Widget = nullptr;
    m_AliveGuards = nullptr;
    // The drawer is gone by now: the widget counts as empty from here on. A parent that still holds
    // it lets it go rather than keep a dangling child.
    m_Destroying = true;
    KnowDrawer(nullptr);
    // Whoever keeps focus, capture or hover pointers into the tree drops those into this subtree.
    if (m_Parent == nullptr && m_InputManager != nullptr)
        m_InputManager->ForgetSubtree(this);
    if (m_Parent != nullptr)
        m_Parent->RemoveChild(this);
    RemoveAllChildren();
}

void CLightWidget::ConnectGraphics()
{
    Graphics::I2DGraphics* drawer = GetGraphics();
    if (drawer == nullptr)
        return;
    drawer->GetRedrawEvent().AddListener(&m_InvalidateCommand);
    drawer->GetSizeChangedEvent().AddListener(&m_ResizeCommand);
    KnowDrawer(drawer);
}

void CLightWidget::DisconnectGraphics()
{
    Graphics::I2DGraphics* drawer = GetGraphics();
    if (drawer == nullptr)
        return;
    drawer->GetRedrawEvent().RemoveListener(&m_InvalidateCommand);
    drawer->GetSizeChangedEvent().RemoveListener(&m_ResizeCommand);
    KnowDrawer(nullptr);
}

// --- state, visibility, position, opacity ---

void CLightWidget::ComputeState()
{
    EWidgetState state = kNormal;
    if (!m_Enabled)
        state = kDisabled;
    else if (IsMouseOver())
        state = kMouseOver;
    else if (HasFocus())
        state = kFocused;
    m_State.Set(state);
}

void CLightWidget::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    ComputeState();
    m_EnabledChanged.Notify();
}

void* CLightWidget::GetWindow()
{
    IWidget* host = GetHost();
    return host != nullptr ? host->GetWindow() : nullptr;
}

void CLightWidget::SetVisible(bool visible)
{
    if (visible == m_Visible)
        return;
    if (!visible)
        InvalidateAll();
    m_Visible = visible;
    if (visible)
        InvalidateAll();
    m_VisibilityChanged.Notify();
}

void CLightWidget::SetPosition(const Core::C2DPoint& position)
{
    if (position == m_Position)
        return;
    const bool shown = IsShown();
    if (shown)
        InvalidateAll();
    m_Position = position;
    if (m_SlotParent != nullptr) {
        m_SlotParent->m_Slots[m_SlotIndex].corner = position;
        m_SlotParent->m_SlotCorners.Set(m_SlotIndex, position);
    }
    if (shown)
        InvalidateAll();
}

void CLightWidget::Move(const Core::C2DPoint& delta)
{
    if (delta == Core::C2DPoint(0, 0))
        return;
    SetPosition(Sum(m_Position, delta));
}

void CLightWidget::BringToFront()
{
    if (m_Parent == nullptr)
        return;
    ILightWidget* parent = m_Parent;
    const bool owned = parent->RemoveChild(this);
    parent->AddChild(this, owned);
    if (IsShown())
        InvalidateAll();
}

bool CLightWidget::IsTransparent()
{
    Graphics::I2DGraphics* drawer = GetGraphics();
    // A NaN opacity fails the comparison and counts as translucent.
    return (drawer != nullptr && drawer->IsTransparent()) || !(m_Opacity >= 1.0f);
}

void CLightWidget::SetOpacity(float opacity)
{
    const bool same = opacity == m_Opacity || (std::isnan(opacity) && std::isnan(m_Opacity));
    if (same)
        return;
    m_Opacity = opacity;
    if (IsShown())
        InvalidateAll();
    m_OpacityChanged.Notify();
}

void CLightWidget::SetCursor(const ICursor* cursor)
{
    m_Cursor.reset(cursor != nullptr ? cursor->Clone() : nullptr);
    m_CursorChosen = true;
}

ICursor* CLightWidget::GetCursor()
{
    if (!m_CursorChosen) {
        m_Cursor.reset(CCursor::CreateSystemCursor(0));
        m_CursorChosen = true;
    }
    return m_Cursor.get();
}

// --- focus ---

void CLightWidget::SetFocus(bool focus)
{
    IInputManager* manager = GetInputManager();
    if (manager == nullptr)
        return;
    if (focus)
        manager->SetFocus(this);
    else if (manager->GetFocus() == this)
        manager->SetFocus(nullptr);
}

bool CLightWidget::HasFocus() const
{
    IInputManager* manager = GetInputManager();
    return manager != nullptr && manager->GetFocus() == static_cast<const ILightWidget*>(this);
}

void CLightWidget::SetAutoFocus(bool autoFocus)
{
    if (autoFocus == m_LightMouseTarget.IsAutoFocus())
        return;
    m_LightMouseTarget.SetAutoFocus(autoFocus);
    if (autoFocus && IsMouseOver())
        SetFocus(true);
}

// --- geometry ---

bool CLightWidget::HitTest(const Core::C2DPoint& point)
{
    Graphics::I2DGraphics* drawer = GetDrawer();
    return drawer != nullptr && drawer->HitTest(point);
}

const Graphics::I2DGraphics* CLightWidget::GetGraphicsConst() const
{
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

void CLightWidget::SetSize(const Core::C2DSize& size)
{
    if (Graphics::I2DGraphics* drawer = GetGraphics())
        drawer->SetSize(size);
}

Core::C2DRectangle CLightWidget::RectangleOf(const ILightWidget& widget)
{
    Core::C2DRectangle rect;
    return rect.InitFromPositionAndSize(widget.GetPosition(), widget.GetSize());
}

Core::C2DPoint CLightWidget::GetPositionInHost() const
{
    // Up through the parents of this class by their fields; any other kind is asked.
    Core::C2DPoint position = m_Position;
    const CLightWidget* widget = this;
    while (const CLightWidget* parent = widget->GetSlotParent()) {
        position = Sum(position, parent->m_Position);
        widget = parent;
    }
    for (const ILightWidget* ancestor = widget->m_Parent; ancestor != nullptr; ancestor = ancestor->GetParent())
        position = Sum(position, ancestor->GetPosition());
    return position;
}

Core::C2DPoint CLightWidget::GetScreenPosition() const
{
    return GetHost() != nullptr ? GetScreenOrigin(*this) : Core::C2DPoint(0, 0);
}

void CLightWidget::ClientToScreen(const ILightWidget& widget, Core::C2DPoint& point)
{
    IWidget* host = widget.GetHost();
    if (host == nullptr)
        return;
    point = Sum(point, widget.GetPositionInHost());
    ConvertWidgetPointToScreen(*host, point);
}

Core::C2DPoint CLightWidget::GetScreenOrigin(const ILightWidget& widget)
{
    Core::C2DPoint origin(0, 0);
    ClientToScreen(widget, origin);
    return origin;
}

// --- invalidation ---

void CLightWidget::InvalidateAll()
{
    const Core::C2DSize size = GetDrawerSize();
    Invalidate(Core::C2DRectangle(0, 0, size.width, size.height));
}

namespace {

// The most siblings above that may trim one invalidated rectangle.
constexpr int kMaxTrimmingSiblings = 64;

// Whether two rectangles share pixels; a rectangle without area shares none.
bool Overlap(const Core::C2DRectangle& a, const Core::C2DRectangle& b)
{
    return int64_t(a.x) < int64_t(b.x) + b.width && int64_t(b.x) < int64_t(a.x) + a.width &&
           int64_t(a.y) < int64_t(b.y) + b.height && int64_t(b.y) < int64_t(a.y) + a.height;
}

// Whether a widget placed at origin starts right of or below the rectangle: then, whatever its
// size, it shares no pixel with it.
bool StartsPast(const Core::C2DPoint& origin, const Core::C2DRectangle& rect)
{
    // One branch for both tests: the trimming asks it of most siblings above a widget.
    return (int64_t(origin.x) >= int64_t(rect.x) + rect.width) | (int64_t(origin.y) >= int64_t(rect.y) + rect.height);
}

}  // namespace

void CLightWidget::TrimBySiblingsAbove(Core::C2DRectangle& rect) const
{
    const auto cut = [&rect](ILightWidget& sibling, const Core::C2DPoint& origin) {
        // A sibling that shares no pixel with a rectangle that has some cuts nothing: it is passed
        // over before the questions that cost a call.
        const bool hasArea = rect.width > 0 && rect.height > 0;
        if (hasArea && StartsPast(origin, rect))
            return;
        Core::C2DRectangle other;
        other.InitFromPositionAndSize(origin, sibling.GetSize());
        if (hasArea && !Overlap(rect, other))
            return;
        if (sibling.IsVisible() && !sibling.IsTransparent())
            rect.Subtract(other);
    };
    // A rectangle without area stays without: nothing is left to trim, and nothing to invalidate.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    if (const CLightWidget* parent = GetSlotParent()) {
        // The siblings above are the slots after this widget's. Most of them lie right of it or
        // below: the index of their kept positions skips those runs at once, and the walk touches
        // neither the siblings nor the child list, whatever the size of the family.
        // Trimming only saves drawing: past a bound of overlapping siblings (thousands of
        // transparent ones stacked where a layout pass has not placed them yet) the rest of the
        // rectangle is invalidated as it is, so that a pass over a family stays linear.
        const std::vector<CChildSlot>& slots = parent->m_Slots;
        const auto cornerOf = [&slots](std::size_t index) { return slots[index].corner; };
        std::size_t above = m_SlotIndex + 1;
        for (int examined = 0; examined < kMaxTrimmingSiblings && rect.width > 0 && rect.height > 0; ++examined) {
            above = parent->m_SlotCorners.FindFirst(slots.size(), above, int64_t(rect.x) + rect.width,
                                                    int64_t(rect.y) + rect.height, cornerOf);
            if (above == CSlotCornerIndex::kNone)
                break;
            if (slots[above].child != nullptr)
                cut(*slots[above].child, slots[above].GetPosition());
            ++above;
        }
        return;
    }
    if (const auto* parent = dynamic_cast<const CLightWidget*>(m_Parent)) {
        // Only the siblings above are walked; they cut bottom to top.
        const auto self = parent->m_ChildIndex.find(this);
        if (self == parent->m_ChildIndex.end())
            return;
        int examined = 0;
        for (auto it = std::next(self->second); it != parent->m_Children.end() && examined < kMaxTrimmingSiblings;
             ++it, ++examined)
            cut(*it->Get(), it->Get()->GetPosition());
        return;
    }
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> siblings(m_Parent->GetChildren());
    bool above = false;
    for (siblings->First(); !siblings->IsDone(); siblings->Next()) {
        ILightWidget& sibling = siblings->GetCurrent();
        if (!above) {
            above = &sibling == static_cast<const ILightWidget*>(this);
            continue;
        }
        cut(sibling, sibling.GetPosition());
    }
}

bool CLightWidget::HostRedrawsAll() const
{
    const IWidget* host = GetHost();
    return host != nullptr && host->RedrawsWholeView();
}

void CLightWidget::Invalidate(const Core::C2DRectangle& rect)
{
    if (rect.width == 0 || rect.height == 0)
        return;
    if (!IsShown())
        return;
    if (m_Parent != nullptr) {
        Core::C2DRectangle inParent = rect;
        inParent.Offset(m_Position);
        const Core::C2DSize parentSize = m_Parent->GetSize();
        inParent = inParent.Intersection(Core::C2DRectangle(0, 0, parentSize.width, parentSize.height));
        // Trimming only narrows what the host draws again: a host that draws all of itself anyway
        // needs none.
        if (!HostRedrawsAll())
            TrimBySiblingsAbove(inParent);
        m_Parent->Invalidate(inParent);
    } else if (m_Host != nullptr) {
        m_Host->Invalidate(rect);
    }
    m_InvalidateRect.Notify(rect);
    m_Invalidated.Notify();
}

// --- the child tree ---

IInputManager* CLightWidget::GetInputManager() const
{
    return m_Parent != nullptr ? m_Parent->GetInputManager() : m_InputManager;
}

void CLightWidget::SetHost(IWidget* host, IInputManager* manager)
{
    if (IInputManager* current = GetInputManager(); current != nullptr && current != manager)
        current->ForgetSubtree(this);
    if (m_Parent != nullptr)
        m_Parent->RemoveChild(this);
    m_Parent = nullptr;
    m_Host = host;
    m_InputManager = manager;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned)
{
    // The subtree leaves its tree (or a root its host): the tree's input manager forgets it while
    // the links still show what lies in it.
    if (parent != m_Parent || m_InputManager != nullptr) {
        if (IInputManager* current = GetInputManager())
            current->ForgetSubtree(this);
    }
    if (parent != m_Parent) {
        if (m_Parent != nullptr)
            m_Parent->RemoveChild(this);
        m_Parent = parent;
        if (parent != nullptr)
            parent->AddChild(this, owned);
    }
    m_Host = nullptr;
    m_InputManager = nullptr;
}

bool CLightWidget::IsSelfOrAncestor(const ILightWidget* widget) const
{
    for (const ILightWidget* node = this; node != nullptr; node = node->GetParent())
        if (node == widget)
            return true;
    return false;
}

CLightWidget::CChildList::iterator CLightWidget::FindChild(const ILightWidget* child)
{
    const auto found = m_ChildIndex.find(child);
    return found != m_ChildIndex.end() ? found->second : m_Children.end();
}

void CLightWidget::AddChild(ILightWidget* child, bool owned)
{
    if (child == nullptr || IsSelfOrAncestor(child))
        return;
    child->SetParent(this, owned);
    const auto found = FindChild(child);
    if (found != m_Children.end()) {
        found->SetOwned(owned ? 1 : 0);
        return;
    }
    m_Children.emplace_back(child, owned ? 1 : 0);
    m_ChildIndex.emplace(child, std::prev(m_Children.end()));
    AppendSlot(child);
    Invalidate(RectangleOf(*child));
}

bool CLightWidget::RemoveChild(ILightWidget* child)
{
    const auto found = FindChild(child);
    if (found == m_Children.end())
        return false;
    const bool owned = found->GetOwned() == 1;
    found->SetOwned(0);
    m_ChildIndex.erase(child);
    m_Children.erase(found);
    EraseSlot(child);
    child->SetParent(nullptr, false);
    Invalidate(RectangleOf(*child));
    return owned;
}

void CLightWidget::RemoveAllChildren()
{
    // The records leave the list first, and each child leaves the tree before it may be deleted: a
    // child deleted while still linked would invalidate through this widget, which may itself be
    // half destroyed.
    CChildList records;
    records.swap(m_Children);
    m_ChildIndex.clear();
    ClearSlots();
    for (CChildRecord& record : records) {
        ILightWidget* child = record.Get();
        Invalidate(RectangleOf(*child));
        child->SetParent(nullptr, false);
        record.Release();
    }
}

void CLightWidget::AppendSlot(ILightWidget* child)
{
    auto* light = dynamic_cast<CLightWidget*>(child);
    const Core::C2DPoint kAskedCorner(INT_MIN, INT_MIN);
    m_Slots.push_back({child, light, light != nullptr ? light->m_Position : kAskedCorner});
    m_SlotCorners.Set(m_Slots.size() - 1, m_Slots.back().corner);
    if (light != nullptr) {
        light->m_SlotParent = this;
        light->m_SlotParentLink = this;
        light->m_SlotIndex = m_Slots.size() - 1;
    }
}

void CLightWidget::EraseSlot(const ILightWidget* child)
{
    // A child of this class knows its slot; another kind is looked for.
    const auto* light = dynamic_cast<const CLightWidget*>(child);
    std::size_t index = 0;
    if (light != nullptr && light->m_SlotParent == this) {
        index = light->m_SlotIndex;
    } else {
        while (index < m_Slots.size() && m_Slots[index].child != child)
            ++index;
        if (index == m_Slots.size())
            return;
    }
    CChildSlot& slot = m_Slots[index];
    if (slot.light != nullptr)
        slot.light->m_SlotParent = nullptr;
    slot = {nullptr, nullptr, Core::C2DPoint(INT_MAX, INT_MAX)};
    m_SlotCorners.Set(index, slot.corner);
    if (++m_EmptySlots * 2 <= m_Slots.size())
        return;
    std::erase_if(m_Slots, [](const CChildSlot& kept) { return kept.child == nullptr; });
    m_SlotCorners.Reset();
    m_EmptySlots = 0;
    for (index = 0; index < m_Slots.size(); ++index) {
        if (CLightWidget* kept = m_Slots[index].light)
            kept->m_SlotIndex = index;
    }
}

void CLightWidget::ClearSlots()
{
    for (const CChildSlot& slot : m_Slots) {
        if (slot.light != nullptr)
            slot.light->m_SlotParent = nullptr;
    }
    m_Slots.clear();
    m_SlotCorners.Reset();
    m_EmptySlots = 0;
}

Containers::I2WaysIterator<ILightWidget>* CLightWidget::GetChildren()
{
    return new CChildIterator(m_Children);
}

ILightWidget* CLightWidget::VisitChildrenTopmostFirst(IChildVisitor& visitor)
{
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it) {
        if (visitor.Visit(*it->Get()))
            return it->Get();
    }
    return nullptr;
}

// --- the light mouse target ---

void CLightWidget::CLightMouseTarget::SetMouseOver(bool over)
{
    m_MouseOver = over;
    m_Widget.ComputeState();
}

void CLightWidget::CLightMouseTarget::OnLButtonDown(const IMouseEvent& event)
{
    SetMouseOver(true);
    if (PassOn(&IMouseTarget::OnLButtonDown, event))
        m_Widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnRButtonDown(const IMouseEvent& event)
{
    SetMouseOver(true);
    if (PassOn(&IMouseTarget::OnRButtonDown, event))
        m_Widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
    SetMouseOver(true);
    if (!PassOn(&IMouseTarget::OnMouseEnter, event))
        return;
    m_Widget.m_MouseOverChanged.Notify();
    IWidget* host = m_Widget.GetHost();
    if (m_AutoFocus && host != nullptr && IsWidgetInKeyWindow(*host))
        m_Widget.SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event)
{
    SetMouseOver(true);
    if (PassOn(&IMouseTarget::OnMouseHover, event))
        m_Widget.m_MouseHover.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event)
{
    SetMouseOver(false);
    if (PassOn(&IMouseTarget::OnMouseLeave, event))
        m_Widget.m_MouseOverChanged.Notify();
}

// The operations that only pass the event on.
#define ZEPHAL_LIGHT_MOUSE_FORWARD(Operation, EventType)                                                               \
    void CLightWidget::CLightMouseTarget::Operation(const EventType& event)                                            \
    {                                                                                                                  \
        PassOn(&IMouseTarget::Operation, event);                                                                       \
    }

ZEPHAL_LIGHT_MOUSE_FORWARD(OnLButtonUp, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnLButtonClick, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnLButtonDblClick, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnRButtonUp, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnRButtonClick, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnRButtonDblClick, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnMouseMove, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnMouseDrag, IMouseEvent)
ZEPHAL_LIGHT_MOUSE_FORWARD(OnMouseWheel, IMouseWheelEvent)
#undef ZEPHAL_LIGHT_MOUSE_FORWARD

// --- the light keyboard target ---

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
    PassOn(&IKeyboardTarget::OnKeyDown, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
    PassOn(&IKeyboardTarget::OnKeyUp, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyEvent(const IKeyEvent& event)
{
    PassOn(&IKeyboardTarget::OnKeyEvent, event);
}

bool CLightWidget::CLightKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
    const CAliveGuard alive(m_Widget);
    const bool accepted = m_Widget.GetUserKeyboardTarget()->AcceptsKey(event);
    if (alive.IsAlive())
        m_Widget.m_InputEvents.Notify(event);
    return accepted;
}

void CLightWidget::CLightKeyboardTarget::OnFocusNotice(const IEvent& event, bool gained)
{
    m_Widget.ComputeState();
    if (PassOn(gained ? &IKeyboardTarget::OnSetFocus : &IKeyboardTarget::OnKillFocus, event))
        m_Widget.m_FocusChanged.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnSetFocus(const IEvent& event)
{
    OnFocusNotice(event, true);
}

void CLightWidget::CLightKeyboardTarget::OnKillFocus(const IEvent& event)
{
    OnFocusNotice(event, false);
}

}  // namespace Zephal::GUI
