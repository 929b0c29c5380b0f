/*
 * Wraps a desktop tab view and acts as its delegate, so selections made in the view land in
 * m_SelectedIndex. SelectTab also writes the index, and GetSelectedIndex refreshes it from the
 * view. Each tab page is the native view of a content widget, which is made under this widget when
 * it lacks one. The delegate is set at creation, taken off around bulk removal, and cleared at
 * destruction.
 */
#include "Platform/TabWidget.h"

namespace Zephal::GUI::Widgets {

CTabWidget::CTabWidget()
{
    SetSize(Core::C2DSize(200, 200));
    SetFocusable(true);
}

CTabWidget::~CTabWidget()
{
    // Cleared so the view calls no more selection callbacks into this widget while it is
    // destroyed.
    if (Desktop::CDesktopTabView* view = GetTabView())
        view->SetDelegate(nullptr);
}

bool CTabWidget::CreateInParent(IWidget* parent)
{
    if (!CreateControlIn(parent, std::make_unique<Desktop::CDesktopTabView>()))
        return false;
    Desktop::CDesktopTabView* view = GetTabView();
    view->OnViewFrameChanged(view->GetView());
    view->SetDelegate(this);
    // A stored index is applied only if that tab already exists. An index out of range stays
    // stored and is not selected.
    if (m_SelectedIndex >= 0 && m_SelectedIndex < view->GetItemCount())
        view->SelectItem(m_SelectedIndex);
    return true;
}

void CTabWidget::RegisterRuntimeKinds()
{
    CNativeControl::RegisterRuntimeKinds();
    RegisterRuntimeKind(GetTabWidgetTargetKind());
}

void CTabWidget::AddTab(IWidget* content, const char* label)
{
    Desktop::CDesktopTabView* view = GetTabView();
    if (view == nullptr || content == nullptr)
        return;
    if (content->GetNativeHandle() == nullptr) {
        // The content is made inside this widget, so its view can serve as the tab page.
        auto* creatable = dynamic_cast<IChildCreate*>(content);
        if (creatable == nullptr || !creatable->CreateInWidget(this))
            return;
    }
    Desktop::CDesktopView* contentView = Desktop::AsDesktopView(content->GetNativeHandle());
    if (contentView == nullptr)
        return;
    view->AddItem(label, contentView);
    // Places the page at the tab area's top-left corner.
    content->SetPosition(Core::C2DPoint(0, 0));
}

void CTabWidget::SelectTab(int index)
{
    m_SelectedIndex = index;
    Desktop::CDesktopTabView* view = GetTabView();
    if (view != nullptr && index >= 0 && index < view->GetItemCount())
        view->SelectItem(index);
}

int CTabWidget::GetSelectedIndex()
{
    // A negative view index means no selection, and the stored index is kept. Otherwise the view's
    // index replaces it.
    if (Desktop::CDesktopTabView* view = GetTabView(); view != nullptr && view->GetSelectedIndex() >= 0)
        m_SelectedIndex = view->GetSelectedIndex();
    return m_SelectedIndex;
}

void CTabWidget::RemoveAllTabs()
{
    Desktop::CDesktopTabView* view = GetTabView();
    if (view == nullptr)
        return;
    // The selection changes the removal causes must not overwrite the stored index.
    view->SetDelegate(nullptr);
    // Always removes index 0 until the count is zero, so the shifting indices never skip a tab.
    while (view->GetItemCount() > 0)
        view->RemoveItem(0);
    view->SetDelegate(this);
}

void CTabWidget::OnViewFrameChanged(Desktop::CDesktopView& view)
{
    CNativeControl::OnViewFrameChanged(view);
    if (Desktop::CDesktopTabView* tabs = GetTabView())
        tabs->OnViewFrameChanged(view);
}

}  // namespace Zephal::GUI::Widgets
