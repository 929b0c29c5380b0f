/*
 * Gives foreign desktop views a widget. An adapter adopts a view when constructed, by setting
 * itself as the view's adopter and attaching, and lets go in Detach. GetWidgetForNativeView
 * returns the widget already bound to a view or makes a new adapter, which deletes itself once its
 * native view is deallocated. The iterator walks a parent's subviews by index and turns each one
 * into a widget through that lookup.
 */
#include "Platform/WidgetAdapter.h"

#include "Platform/NativeView.h"

namespace Zephal::GUI {

using Desktop::CDesktopView;

CWidgetAdapter::CWidgetAdapter(CDesktopView* view)
{
    Attach(view);
}

CWidgetAdapter::~CWidgetAdapter()
{
    Detach();
}

void CWidgetAdapter::Attach(CDesktopView* view)
{
    // A view that already has a widget is left alone, so no view gets a second one.
    if (view == nullptr || GetWidgetBaseFromView(view->GetHandle()) != nullptr)
        return;
    view->SetAdopter(this);
    AttachView(view);
}

void CWidgetAdapter::Detach()
{
    if (CDesktopView* view = GetView()) {
        // Clears the adopter only while it is still this adapter, leaving any other adopter in
        // place.
        if (view->GetAdopter() == this)
            view->SetAdopter(nullptr);
    }
    ForgetView();
}

void CWidgetAdapter::OnNativeDealloc()
{
    CWidgetBase::OnNativeDealloc();
    // The adapter owns itself: it is deleted only after the base has handled the deallocation and
    // forgotten the view.
    delete this;
}

IWidget* GetWidgetForNativeView(void* handle)
{
    CDesktopView* view = Desktop::AsDesktopView(handle);
    if (view == nullptr)
        return nullptr;
    if (CWidgetBase* widget = GetWidgetBaseFromView(handle))
        return widget;
    return new CWidgetAdapter(view);
}

CWidgetAdapter* FindAdapterForView(void* handle)
{
    CDesktopView* view = Desktop::AsDesktopView(handle);
    return view != nullptr ? dynamic_cast<CWidgetAdapter*>(view->GetAdopter()) : nullptr;
}

void CWidgetIterator::MoveTo(int index)
{
    m_Index = index;
    m_Current = nullptr;
    CDesktopView* view = m_Parent != nullptr ? Desktop::AsDesktopView(m_Parent->GetNativeHandle()) : nullptr;
    // An index out of range leaves m_Current null, so IsDone turns true; for example, Next past
    // the last subview.
    if (view == nullptr || index < 0 || static_cast<std::size_t>(index) >= view->GetSubviews().size())
        return;
    m_Current = GetWidgetForNativeView(view->GetSubviews()[static_cast<std::size_t>(index)]->GetHandle());
}

void CWidgetIterator::Last()
{
    CDesktopView* view = m_Parent != nullptr ? Desktop::AsDesktopView(m_Parent->GetNativeHandle()) : nullptr;
    // An empty subview list gives -1, which MoveTo treats as done.
    MoveTo(view != nullptr ? static_cast<int>(view->GetSubviews().size()) - 1 : -1);
}

}  // namespace Zephal::GUI
