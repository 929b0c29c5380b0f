#include "Platform/NativeControl.h"

#include "Platform/NativeEvent.h"

namespace Zephal::GUI::Widgets {

CNativeControl::~CNativeControl()
{
    // The view leaves its superview before the control lets go of it, so that nothing calls this
    // half-destroyed widget.
    if (Desktop::CDesktopView* view = GetView()) {
        if (view->GetOwner() == this)
            view->SetOwner(nullptr);
        ForgetView();
        view->RemoveFromSuperview();
    }
    m_Control.reset();
}

bool CNativeControl::CreateControlIn(IWidget* parent, std::unique_ptr<Desktop::CDesktopControl> control)
{
    if (parent == nullptr || control == nullptr)
        return false;
    control->SetEnabled(IsEnabled());
    // A view made before goes first, and its control with it.
    if (GetNativeHandle() != nullptr)
        DestroyNativeView();
    Desktop::CDesktopView& view = control->GetView();
    m_Control = std::move(control);
    if (!CreateNativeViewOfClass(parent->GetNativeHandle(), view)) {
        m_Control.reset();
        return false;
    }
    return true;
}

void CNativeControl::RegisterRuntimeKinds()
{
    CWidget::RegisterRuntimeKinds();
    if (PerformsAction())
        RegisterRuntimeKind(GetActionTargetKind());
}

void CNativeControl::DefaultWindowProc(INativeEvent& event)
{
    auto* native = dynamic_cast<Private::COSXNativeEvent*>(&event);
    Desktop::CDesktopView* view = GetView();
    if (native == nullptr || native->GetViewEvent() == nullptr || view == nullptr || m_Control == nullptr) {
        CWidget::DefaultWindowProc(event);
        return;
    }
    // The control passes the keys it does not take on to the window itself.
    m_Control->OnViewInput(*view, *native->GetViewEvent());
}

void CNativeControl::SetEnabled(bool enabled)
{
    if (m_Control != nullptr)
        m_Control->SetEnabled(enabled);
    CWidget::SetEnabled(enabled);
}

void CNativeControl::OnViewDraw(Desktop::CDesktopView& view, cairo_surface_t* surface,
                                std::span<const Core::C2DRectangle> rects)
{
    if (m_Control != nullptr)
        m_Control->OnViewDraw(view, surface, rects);
}

bool CNativeControl::BecomeFirstResponder(Desktop::CDesktopView& view)
{
    // The control draws its focus ring.
    if (m_Control != nullptr)
        m_Control->BecomeFirstResponder(view);
    return CWidget::BecomeFirstResponder(view);
}

void CNativeControl::OnSelectedAsKeyView(Desktop::CDesktopView& view)
{
    if (m_Control != nullptr)
        m_Control->OnSelectedAsKeyView(view);
}

bool CNativeControl::ResignFirstResponder(Desktop::CDesktopView& view)
{
    // The control first (a text field ends its edit), then the focus notices.
    if (m_Control != nullptr && !m_Control->ResignFirstResponder(view))
        return false;
    return CWidget::ResignFirstResponder(view);
}

bool CNativeControl::OnAcceptsFirstResponder()
{
    Desktop::CDesktopView* view = GetView();
    return CanBecomeKeyView() && m_Control != nullptr && view != nullptr && m_Control->AcceptsFirstResponder(*view);
}

void CNativeControl::OnClose(INativeEvent& event)
{
    CWidget::OnClose(event);
    // The view is gone from the widget: the control, which still holds it, goes too.
    if (GetView() == nullptr)
        m_Control.reset();
}

}  // namespace Zephal::GUI::Widgets
