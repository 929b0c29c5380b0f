#include "Platform/WidgetBase.h"

#include "Desktop/Services/PlatformCursor.h"
#include "Desktop/Views/Desktop.h"
#include "Desktop/Views/DesktopRef.h"
#include "Drawing/NativeContext.h"
#include "Graphics/BitmapSurface.h"
#include "Graphics/Cursor.h"
#include "Graphics/SharedBitmap.h"
#include "Graphics/Simple2DRegion.h"
#include "Platform/LightWidgetInterfaces.h"
#include "Platform/NativeView.h"
#include "Platform/NativeWindow.h"
#include "Platform/PlatformUtilities.h"
#include "Platform/WidgetAdapter.h"
#include "Platform/Window.h"
#include "Platform/WindowBase.h"

#include <cmath>
#include <cstring>

namespace Zephal::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Desktop::CDesktopView;
using Desktop::CViewEvent;
using Desktop::EViewEventType;
using Private::COSXNativeEvent;

namespace {

const CRuntimeClassUser* KeepingRegistry(const CRuntimeClassUser* user)
{
    return user != nullptr && user->GetRuntimeClassRegistry() ? user : nullptr;
}

const CRuntimeClassUser* RuntimeClassUserOfWindow(void* window)
{
    return KeepingRegistry(GetWindowBaseFromNativeWindow(window));
}

}  // namespace

const CRuntimeClassUser* GetRuntimeClassUserOfView(void* handle)
{
    const CDesktopView* view = Desktop::AsDesktopView(handle);
    if (view == nullptr)
        return nullptr;
    for (Desktop::IViewOwner* owner : {view->GetOwner(), view->GetAdopter()}) {
        if (const CRuntimeClassUser* user = KeepingRegistry(dynamic_cast<const CRuntimeClassUser*>(owner)))
            return user;
    }
    return RuntimeClassUserOfWindow(GetNativeViewWindow(handle));
}

const CRuntimeClassUser* GetRuntimeClassUserOfWidget(IWidget* widget)
{
    if (widget == nullptr)
        return nullptr;
    if (const CRuntimeClassUser* user = KeepingRegistry(dynamic_cast<const CRuntimeClassUser*>(widget)))
        return user;
    return RuntimeClassUserOfWindow(widget->GetWindow());
}

// --- CWidgetBase ---

CWidgetBase::CWidgetBase()
    : m_TimerProvider(Desktop::CDesktop::GetCurrent().GetRunLoop()), m_RedrawCommand(this, &CWidgetBase::RedrawNow)
{
}

CWidgetBase::~CWidgetBase()
{
    if (CDesktopView* view = GetView()) {
        if (view->GetOwner() == this)
            view->SetOwner(nullptr);
        if (view->GetAdopter() == this)
            view->SetAdopter(nullptr);
        ForgetView();
        view->RemoveFromSuperview();
    }
    m_ThreadInvoker.CancelPending();
}

void CWidgetBase::AttachView(CDesktopView* view)
{
    SetNativeHandle(view != nullptr ? view->GetHandle() : nullptr);
    m_ThreadInvoker.SetThread(Desktop::CDesktop::GetCurrent().GetRunLoop());
    RegisterRuntimeKinds();
}

void CWidgetBase::RegisterRuntimeKinds()
{
    RegisterRuntimeKind(GetTrackingAreaOwnerKind());
    RegisterRuntimeKind(GetThreadInvokerCallbackKind());
    if (GetNativeHandle() != nullptr && m_ViewClass == nullptr)
        m_ViewClass = RegisterRuntimeKind(GetViewKind());
}

void CWidgetBase::ForgetView()
{
    SetNativeHandle(nullptr);
}

void CWidgetBase::Invalidate(const C2DRectangle& rect)
{
    InvalidateNativeViewRect(GetNativeHandle(), rect);
    AfterInvalidate();
}

void CWidgetBase::InvalidateView()
{
    InvalidateNativeView(GetNativeHandle());
    AfterInvalidate();
}

void CWidgetBase::AfterInvalidate()
{
    // At most one redraw waits on the invoker; it is this widget's own command, never handed over.
    if (m_RedrawPending || !m_AsyncRedraw)
        return;
    m_RedrawPending = m_ThreadInvoker.Post(&m_RedrawCommand, false);
}

void CWidgetBase::RedrawNow()
{
    m_RedrawPending = false;
    if (CDesktopView* view = GetView())
        view->DisplayIfNeeded();
}

void CWidgetBase::DestroyNativeView()
{
    CDesktopView* view = GetView();
    if (view == nullptr)
        return;
    // The view may die with its removal: it stays alive here until the widget has let go of it.
    const Desktop::TDesktopRef<CDesktopView> hold(view);
    view->SetOwner(nullptr);
    view->RemoveFromSuperview();
    ForgetView();
    m_NativeDestroyed.Notify();
    COSXNativeEvent empty(this, nullptr);
    OnClose(empty);
}

void CWidgetBase::OnNativeDealloc()
{
    m_NativeDestroyed.Notify();
    COSXNativeEvent empty(this, nullptr);
    OnClose(empty);
    NotifyNativeEventListeners(empty);
    ForgetView();
}

void CWidgetBase::OnClose(INativeEvent&)
{
    m_ThreadInvoker.CancelPending();
    m_ThreadInvoker.SetThread(nullptr);
    m_RedrawPending = false;
}

void CWidgetBase::DefaultWindowProc(INativeEvent& event)
{
    if (GetNativeHandle() == nullptr)
        return;
    ++m_DefaultHandlings;
    PassKeyToWindow(event);
}

void CWidgetBase::PassKeyToWindow(INativeEvent& event)
{
    // A key the widget leaves goes on to its window, as a view's default key handling does: so
    // Return reaches the default button and Escape the window's own key handling.
    const auto* native = dynamic_cast<COSXNativeEvent*>(&event);
    const CViewEvent* viewEvent = native != nullptr ? native->GetViewEvent() : nullptr;
    if (viewEvent == nullptr ||
        (viewEvent->m_Type != EViewEventType::KeyDown && viewEvent->m_Type != EViewEventType::KeyUp))
        return;
    CDesktopView* view = GetView();
    if (Desktop::CDesktopWindow* window = view != nullptr ? view->GetWindow() : nullptr)
        window->PassKeyOn(*viewEvent);
}

void CWidgetBase::NotifyNativeEventListeners(const IEvent& event)
{
    // A listener that raises an event of this widget from inside its call does not see it again.
    if (m_Notifying)
        return;
    m_Notifying = true;
    m_NativeEvents.Notify(event);
    m_Notifying = false;
}

void CWidgetBase::OnViewInput(CDesktopView&, const CViewEvent& event)
{
    COSXNativeEvent native(this, &event);
    HandleNSEvent(native);
    NotifyNativeEventListeners(native);
}

void CWidgetBase::OnViewTracking(CDesktopView&, const CViewEvent& event)
{
    OnTrackingEvent(event);
}

void CWidgetBase::OnTrackingEvent(const CViewEvent& event)
{
    COSXNativeEvent native(this, &event);
    HandleTrackingEvent(native);
    // The cursor follows what the pointer is over once the event has been handled, so that it is the
    // hovered part's from the first move onto it.
    if (event.m_Type != EViewEventType::MouseLeave)
        ShowCursor();
    NotifyNativeEventListeners(native);
}

void CWidgetBase::ShowCursor()
{
    if (ICursor* cursor = GetCursor(); cursor != nullptr && cursor->GetNativeCursor() != nullptr) {
        SetCurrentCursor(cursor->GetNativeCursor());
        return;
    }
    Desktop::CPlatformCursor* arrow = Desktop::GetCursorForShape(0);
    if (GetCurrentCursor() == nullptr || GetCurrentCursor()->GetShape() != arrow->GetShape())
        SetCurrentCursor(arrow);
    arrow->Release();
}

bool CWidgetBase::BecomeFirstResponder(CDesktopView&)
{
    const bool was = m_Focused;
    m_Focused = true;
    COSXNativeEvent native(this, nullptr);
    OnSetFocusNotice(native);
    if (!was)
        m_FocusChanged.Notify();
    return true;
}

bool CWidgetBase::ResignFirstResponder(CDesktopView&)
{
    // The flag goes first: a kill notice that asks the widget to give up the focus again finds it
    // given up already instead of resigning once more.
    const bool was = m_Focused;
    m_Focused = false;
    COSXNativeEvent native(this, nullptr);
    OnKillFocusNotice(native);
    if (was)
        m_FocusChanged.Notify();
    return true;
}

void CWidgetBase::OnFrameChanged()
{
    const C2DSize size = GetSize();
    const bool changed = size != m_StoredFrameSize;
    m_StoredFrameSize = size;
    NotifySizeAndPosition();
    if (changed)
        m_SizeChanged.Notify();
    Private::CDummyEvent empty;
    NotifyNativeEventListeners(empty);
}

// --- CWidget ---

CWidget::CWidget()
{
    SetOwnedCursor(CCursor::CreateSystemCursor(0));
}

CWidget::~CWidget() = default;

bool CWidget::CreateInLightWidget(ILightWidget* parent)
{
    IWidget* host = parent != nullptr ? parent->GetHost() : nullptr;
    if (host == nullptr)
        return false;
    Move(parent->GetPositionInHost());
    return CreateInParent(host);
}

bool CWidget::CreateInWindow(IWindow* window)
{
    if (window == nullptr)
        return false;
    IWidget* content = GetWidgetForNativeView(GetNativeWindowContentView(window->GetNativeHandle()));
    if (content == nullptr || !CreateInParent(content))
        return false;
    window->SetContentWidget(this, false);
    return IsCreated();
}

bool CWidget::CreateIn(IWidget* parent)
{
    return parent != nullptr && CreateNativeViewOfClass(parent->GetNativeHandle());
}

bool CWidget::CreateNativeViewIn(void* parentView)
{
    return CreateNativeViewOfClass(parentView);
}

bool CWidget::CreateNativeViewOfClass(void* parentHandle)
{
    if (Desktop::AsDesktopView(parentHandle) == nullptr)
        return false;
    // The superview holds the view from here on; this reference goes at the end.
    const auto view = Desktop::TDesktopRef<CDesktopView>::Adopt(CDesktopView::Create());
    return CreateNativeViewOfClass(parentHandle, *view);
}

bool CWidget::CreateNativeViewOfClass(void* parentHandle, CDesktopView& made)
{
    if (GetNativeHandle() != nullptr)
        DestroyNativeView();
    CDesktopView* parent = Desktop::AsDesktopView(parentHandle);
    if (parent == nullptr)
        return false;
    InheritRuntimeClassRegistry(GetRuntimeClassUserOfView(parentHandle));
    const C2DPoint position = GetPosition();
    const C2DSize size = GetSize();
    const C2DRectangle rect(position.x, position.y, size.width, size.height);
    const Desktop::TDesktopRef<CDesktopView> view(&made);
    view->SetFrame(rect);
    view->SetOwner(this);
    view->SetHidden(!IsVisible());
    if (!parent->AddSubview(view.Get())) {
        view->SetOwner(nullptr);
        return false;
    }
    AttachView(view.Get());
    if (!SendOpenEvent(Private::COSXOpenEvent(rect))) {
        DestroyNativeView();
        return false;
    }
    StoreFrameSize();
    OnFrameChanged();
    m_SizeChanged.Notify();
    view->SetNeedsDisplay();
    return GetNativeHandle() != nullptr;
}

bool CWidget::HitTestPoint(const C2DPoint& point)
{
    if (!IsMouseSensitive())
        return false;
    if (!IsTransparent())
        return true;
    Graphics::I2DGraphics* drawer = GetDrawer();
    return drawer == nullptr || drawer->HitTest(point);
}

void CWidget::SetOffscreenMode(int mode)
{
    if (mode == m_DrawMode)
        return;
    m_DrawMode = mode;
    if (mode != 2)
        m_OffscreenBitmap.reset();
}

void CWidget::SetSize(const C2DSize& size)
{
    if (GetNativeHandle() == nullptr) {
        if (Graphics::I2DGraphics* drawer = GetDrawer())
            drawer->SetSize(size);
    }
    CWidgetRoot::SetSize(size);
}

void CWidget::SetEnabled(bool enabled)
{
    if (enabled == IsEnabled())
        return;
    CWidgetRoot::SetEnabled(enabled);
    // A desktop view has no enabled state of its own to report the change: the widget reports it.
    GetEventsHandler()->OnEnable(Private::COSXEnableEvent(enabled));
}

bool CWidget::RedrawsWholeView() const
{
    // A widget without a view yet (a window being built) draws all of its view once it has one.
    void* view = GetNativeHandle();
    return view == nullptr || IsNativeViewWhollyInvalid(view);
}

bool CWidget::IsTransparent()
{
    if (GetOpacity() < 1.0f)
        return true;
    if (Graphics::I2DGraphics* drawer = GetDrawer())
        return drawer->IsTransparent();
    return true;
}

Graphics::IBitmap* CWidget::GetOffscreenBitmap()
{
    const C2DSize size = GetSize();
    if (m_OffscreenBitmap != nullptr && m_OffscreenBitmap->GetSize() != size)
        m_OffscreenBitmap.reset();
    if (m_OffscreenBitmap == nullptr && size.width > 0 && size.height > 0)
        m_OffscreenBitmap = std::make_unique<Graphics::CDIBBitmap>(size, 24);
    return m_OffscreenBitmap.get();
}

namespace {

// The desktop's surface as a bitmap context over its own pixels, with the view's top-left, y-down
// space; null unless it is a 32-bit image surface placed at whole pixels. A drawer draws there as
// it draws into an off-screen bitmap (the same surface and line drawing, hence the same pixels).
// Whether the surface is a 32-bit image placed at whole pixels; its device offset into x and y.
bool IsWholePixelImage(cairo_surface_t* target, double& x, double& y)
{
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_get_device_offset(target, &x, &y);
    return x == std::floor(x) && y == std::floor(y);
}

Drawing::CNativeContext* CreateContextOverPixels(cairo_surface_t* target)
{
    double x = 0, y = 0;
    if (!IsWholePixelImage(target, x, y))
        return nullptr;
    cairo_surface_flush(target);
    const int height = cairo_image_surface_get_height(target);
    Drawing::CNativeContext* context = Drawing::CNativeContext::CreateBitmap(
        cairo_image_surface_get_data(target), cairo_image_surface_get_width(target), height,
        cairo_image_surface_get_stride(target), Drawing::EPixelLayout::Argb32);
    if (context == nullptr)
        return nullptr;
    context->SetTextMatrixFlipped(true);
    context->Translate(0, height);
    context->Scale(1, -1);
    context->Translate(x, y);
    return context;
}

// The desktop's surface as the view's context, its origin at the view's top-left corner, y down.
Drawing::CNativeContext* CreateContextOverView(cairo_surface_t* target, int height)
{
    Drawing::CNativeContext* context = Drawing::CNativeContext::CreateOverSurface(target, height);
    if (context == nullptr)
        return nullptr;
    // The context's device space grows upwards.
    context->Translate(0, height);
    context->Scale(1, -1);
    context->SetTextMatrixFlipped(true);
    return context;
}

// Detaches the context the surface was made over and releases it.
void ReleaseSurfaceContext(Graphics::IDrawSurface& surface)
{
    if (auto* adapted = dynamic_cast<Graphics::IAdaptedDrawSurface*>(&surface)) {
        if (Drawing::CNativeContext* detached = adapted->DetachContext())
            detached->Release();
    }
}

// Copies the rectangles of an opaque 32-bit bitmap of the view's size onto the view's pixels, as
// drawing the bitmap there at full alpha would (an opaque pixel drawn over another replaces it), with
// no context, image or pattern made for a few rows. False, with nothing copied, unless the target is
// a 32-bit image surface placed at whole pixels and every pixel to copy is opaque.
bool CopyOpaqueOntoPixels(const Graphics::IBitmap& bitmap, cairo_surface_t* target, std::span<const C2DRectangle> rects)
{
    Drawing::CNativeContext* source = bitmap.GetNativeContext();
    double x = 0, y = 0;
    if (source == nullptr || source->GetLayout() != Drawing::EPixelLayout::Argb32 || !IsWholePixelImage(target, x, y))
        return false;
    const int dx = int(x), dy = int(y);
    const C2DRectangle inBitmap(0, 0, source->GetWidth(), source->GetHeight());
    const C2DRectangle inTarget(-dx, -dy, cairo_image_surface_get_width(target),
                                cairo_image_surface_get_height(target));
    const auto sourceRow = [&](int row) {
        return reinterpret_cast<const std::uint32_t*>(source->GetPixels() +
                                                      std::size_t(row) * source->GetBytesPerRow());
    };
    const auto part = [&](const C2DRectangle& rect) { return rect.Intersection(inBitmap).Intersection(inTarget); };
    for (const C2DRectangle& rect : rects) {
        const C2DRectangle cut = part(rect);
        std::uint32_t common = 0xFFFFFFFFu;  // the bits every pixel has: a loop without a branch
        for (int row = cut.y; row < cut.y + cut.height; ++row) {
            const std::uint32_t* pixels = sourceRow(row) + cut.x;
            for (int i = 0; i < cut.width; ++i)
                common &= pixels[i];
        }
        if (common >> 24 != 0xFF)
            return false;
    }
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const std::size_t stride = std::size_t(cairo_image_surface_get_stride(target));
    for (const C2DRectangle& rect : rects) {
        const C2DRectangle cut = part(rect);
        for (int row = cut.y; row < cut.y + cut.height; ++row)
            std::memcpy(data + std::size_t(row + dy) * stride + std::size_t(cut.x + dx) * 4, sourceRow(row) + cut.x,
                        std::size_t(cut.width) * 4);
    }
    cairo_surface_mark_dirty(target);
    return true;
}

}  // namespace

void CWidget::OnViewDraw(CDesktopView& view, cairo_surface_t* target, std::span<const C2DRectangle> rects)
{
    Graphics::I2DGraphics* drawer = GetDrawer();
    if (drawer == nullptr || rects.empty()) {
        COSXNativeEvent native(this, nullptr);
        native.CallDefault();
        return;
    }
    Graphics::CSimple2DRegion region(rects.front());
    for (const C2DRectangle& rect : rects.subspan(1))
        region.UnionWithRectangle(rect);
    // Mode 2 draws an opaque drawer asked for all of the view straight into the view's pixels, as it
    // would into the off-screen bitmap (the same bitmap surface over a bitmap of the view's size,
    // hence the same pixels), without a bitmap made, filled and copied for each new window. A
    // transparent drawer (black where it draws nothing) and a part of the view (whose lines the
    // bitmap clips at the view's edges, not the part's) go through the bitmap.
    const C2DSize size = view.GetSize();
    const bool wholeView = rects.size() == 1 && rects.front() == C2DRectangle(0, 0, size.width, size.height);
    Drawing::CNativeContext* overPixels =
        m_DrawMode == 2 && wholeView && !IsTransparent() ? CreateContextOverPixels(target) : nullptr;
    if (m_DrawMode == 2 && overPixels == nullptr) {
        DrawThroughBitmap(*drawer, target, size.height, region, rects);
        return;
    }
    Drawing::CNativeContext* context = overPixels != nullptr ? overPixels : CreateContextOverView(target, size.height);
    if (context == nullptr)
        return;
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateContextSurface(context));
    if (surface == nullptr)
        return;
    drawer->Draw(*surface, &region);
    ReleaseSurfaceContext(*surface);
    if (overPixels != nullptr)
        cairo_surface_mark_dirty(target);
}

void CWidget::DrawThroughBitmap(Graphics::I2DGraphics& drawer, cairo_surface_t* target, int height,
                                const Graphics::ISimple2DRegion& region, std::span<const C2DRectangle> rects)
{
    Graphics::IBitmap* bitmap = GetOffscreenBitmap();
    if (bitmap == nullptr)
        return;
    if (IsTransparent())
        bitmap->Clear();
    {
        std::unique_ptr<Graphics::IDrawSurface> offscreen(bitmap->CreateDrawSurface());
        if (offscreen != nullptr)
            drawer.Draw(*offscreen, &region);
    }
    // The parts of an opaque picture are copied as they are; other pixels are drawn over the view's.
    if (CopyOpaqueOntoPixels(*bitmap, target, rects))
        return;
    Drawing::CNativeContext* context = CreateContextOverView(target, height);
    if (context == nullptr)
        return;
    std::unique_ptr<Graphics::IDrawSurface> surface(Graphics::CreateContextSurface(context));
    if (surface == nullptr)
        return;
    for (const C2DRectangle& rect : rects)
        surface->DrawBitmapAlpha(*bitmap, C2DPoint(rect.x, rect.y), C2DPoint(rect.x, rect.y),
                                 C2DSize(rect.width, rect.height), 255);
    ReleaseSurfaceContext(*surface);
}

void CWidget::OnViewMovedToWindow(CDesktopView&)
{
    COSXNativeEvent native(this, nullptr);
    GetEventsHandler()->OnMovedToWindow(Private::CEvent(&native));
}

void CWidget::OnClose(INativeEvent& event)
{
    GetEventsHandler()->OnDestroy(Private::CEvent(&event));
    CWidgetBase::OnClose(event);
}

void CWidget::NotifySizeAndPosition()
{
    GetEventsHandler()->OnSize(Private::COSXSizeEvent(GetSize()));
    GetEventsHandler()->OnMove(Private::COSXPositionEvent(GetNativeViewPosition(GetNativeHandle())));
}

bool CWidget::HasDefaultTargets()
{
    return GetMouseTarget() == &m_MouseTarget && GetKeyboardTarget() == &m_KeyboardTarget;
}

bool CWidget::OnAcceptsFirstResponder()
{
    // A plain desktop view does not take keys; a widget with targets of its own does.
    return !HasDefaultTargets();
}

void CWidget::OnSetFocusNotice(COSXNativeEvent& event)
{
    GetKeyboardTarget()->OnSetFocus(event);
}

void CWidget::OnKillFocusNotice(COSXNativeEvent& event)
{
    GetKeyboardTarget()->OnKillFocus(event);
}

void CWidget::HandleNSEvent(COSXNativeEvent& event)
{
    const CViewEvent& viewEvent = *event.GetViewEvent();
    switch (viewEvent.m_Type) {
    case EViewEventType::MouseDown:
        HandleButton(event, true);
        break;
    case EViewEventType::MouseUp:
        HandleButton(event, false);
        break;
    case EViewEventType::MouseDrag:
        GetMouseTarget()->OnMouseDrag(Private::COSXMouseEvent(event, m_RightDown, m_LeftDown, m_MiddleDown));
        break;
    case EViewEventType::Wheel:
        GetMouseTarget()->OnMouseWheel(Private::COSXMouseWheelEvent(event));
        break;
    case EViewEventType::KeyDown:
        HandleKey(event, true);
        break;
    case EViewEventType::KeyUp:
        HandleKey(event, false);
        break;
    case EViewEventType::ModifiersChanged:
        HandleModifiers(event);
        break;
    default:
        event.CallDefault();
        break;
    }
}

void CWidget::HandleButton(COSXNativeEvent& event, bool down)
{
    const CViewEvent& viewEvent = *event.GetViewEvent();
    const bool left = viewEvent.m_Button == Desktop::EMouseButton::Left;
    if (!left && viewEvent.m_Button != Desktop::EMouseButton::Right) {
        event.CallDefault();
        return;
    }
    bool& mark = left ? m_LeftDown : m_RightDown;
    const bool wasDown = mark;
    mark = down;
    IMouseTarget* target = GetMouseTarget();
    const Private::COSXMouseEvent mouse(event, m_RightDown, m_LeftDown, m_MiddleDown);
    const int clicks = viewEvent.m_ClickCount;
    if (down) {
        // The second press of a double click is no press of its own.
        if (clicks < 2)
            left ? target->OnLButtonDown(mouse) : target->OnRButtonDown(mouse);
        if (!left && clicks < 2)
            NotifyContextMenuOwner(GetView());
        return;
    }
    left ? target->OnLButtonUp(mouse) : target->OnRButtonUp(mouse);
    if (!wasDown)
        return;
    if (clicks < 2)
        left ? target->OnLButtonClick(mouse) : target->OnRButtonClick(mouse);
    else if (clicks == 2)
        left ? target->OnLButtonDblClick(mouse) : target->OnRButtonDblClick(mouse);
}

// The nearest view, from the pressed one outwards, whose owner answers the context-menu gesture.
void CWidget::NotifyContextMenuOwner(Desktop::CDesktopView* view)
{
    for (; view != nullptr; view = view->GetSuperview()) {
        for (Desktop::IViewOwner* owner : {view->GetOwner(), view->GetAdopter()}) {
            if (auto* menuOwner = dynamic_cast<IContextMenuOwner*>(owner)) {
                menuOwner->OnContextMenuGesture();
                return;
            }
        }
    }
}

void CWidget::HandleKey(COSXNativeEvent& event, bool down)
{
    const Private::COSXKeyEvent key(event);
    IKeyboardTarget* target = GetKeyboardTarget();
    if (!target->AcceptsKey(key)) {
        event.CallDefault();
        return;
    }
    down ? target->OnKeyDown(key) : target->OnKeyUp(key);
}

void CWidget::HandleModifiers(COSXNativeEvent& event)
{
    const CViewEvent& viewEvent = *event.GetViewEvent();
    const unsigned now = viewEvent.m_Modifiers;
    const unsigned last = m_LastModifiers;
    const struct
    {
        unsigned bit;
        int code;
    } changes[] = {{Desktop::kAltModifier, kKeyAlt}, {Desktop::kShiftModifier, kKeyShift}};
    for (const auto& change : changes) {
        if ((now & change.bit) == (last & change.bit))
            continue;
        const Private::COSXModifierKeyEvent key(&viewEvent, change.code);
        IKeyboardTarget* target = GetKeyboardTarget();
        if (target->AcceptsKey(key))
            (now & change.bit) != 0 ? target->OnKeyDown(key) : target->OnKeyUp(key);
    }
    m_LastModifiers = now;
    event.CallDefault();
}

void CWidget::HandleTrackingEvent(COSXNativeEvent& event)
{
    const CViewEvent& viewEvent = *event.GetViewEvent();
    if (viewEvent.m_Type == EViewEventType::MouseLeave) {
        if (IsMouseOver()) {
            SetMouseOverFlag(false);
            GetMouseTarget()->OnMouseLeave(Private::CEvent(&event));
            m_MouseOverChanged.Notify();
        }
        return;
    }
    if (viewEvent.m_Type != EViewEventType::MouseMove)
        return;
    const Private::COSXMouseEvent mouse(event, m_RightDown, m_LeftDown, m_MiddleDown);
    if (HitTestPoint(mouse.GetPosition())) {
        if (!IsMouseOver()) {
            SetMouseOverFlag(true);
            GetMouseTarget()->OnMouseEnter(mouse);
            m_MouseOverChanged.Notify();
        }
        GetMouseTarget()->OnMouseMove(mouse);
    } else if (IsMouseOver()) {
        SetMouseOverFlag(false);
        GetMouseTarget()->OnMouseLeave(mouse);
        m_MouseOverChanged.Notify();
    }
}

}  // namespace Zephal::GUI
