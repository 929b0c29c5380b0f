#pragma once

#include "Desktop/Controls/DesktopTabView.h"
#include "Platform/NativeControl.h"

namespace Zephal::GUI::Widgets {

// A tab view whose tabs each show one widget. The selected index is the one last seen or asked for
// (-1 until a tab was selected): a selection asked for before the view exists, or beyond the tabs
// present, is stored and applied only when that tab exists at the view's creation. 200 x 200 and
// focusable. Main thread.
class CTabWidget : public CNativeControl, private Desktop::ITabViewDelegate
{
public:
    CTabWidget();
    ~CTabWidget() override;

    bool CreateInParent(IWidget* parent) override;
    CRuntimeKind GetViewKind() const override { return MakeWidgetViewKind("CTabWidget", "NSTabView"); }
    // Appends a tab (a null label is "") showing the widget, whose view is made inside the tab
    // widget first when it has none; the widget moves to (0, 0) of the tab's area. The first tab is
    // selected. Nothing without a view of its own or a widget.
    void AddTab(IWidget* content, const char* label);
    // Stores the index and selects that tab when it exists.
    void SelectTab(int index);
    int GetSelectedIndex();
    // Empties the tab view without changing the stored index.
    void RemoveAllTabs();
    // The selection command's target: stores the index, raises nothing.
    void OnTabSelected(int index) { m_SelectedIndex = index; }

    // The desktop's tab view; null before the view exists.
    Desktop::CDesktopTabView* GetTabView() const { return GetControlAs<Desktop::CDesktopTabView>(); }
    void OnViewFrameChanged(Desktop::CDesktopView& view) override;

protected:
    // With the tab view's delegate kind ("tabView:didSelectTabViewItem:").
    void RegisterRuntimeKinds() override;

private:
    void OnTabSelected(Desktop::CDesktopTabView&, int index) override { OnTabSelected(index); }

    int m_SelectedIndex = -1;
};

}  // namespace Zephal::GUI::Widgets
