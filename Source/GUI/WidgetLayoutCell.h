#pragma once

#include "GUI/LayoutGroup.h"
#include "Platform/Widget.h"

namespace Zephal::GUI {

// The layout cell of a native widget. The cell itself is the widget's frame in its parent layout;
// the cells of the widgets inside it belong to its client-area group, which it holds at the origin
// of the widget's client rectangle. Adding, removing, the insertion point, margins, spacing, layout
// type and internal alignment all describe that group, the layout of the widget's children.
// Arranging shows or hides the widget, moves it (in its parent's client coordinates) and sizes it.
// The widgets are not owned and outlive the cell. Main thread.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing, int layoutType);
    // The client-area group, a member, goes first with the children it owns.
    ~CWidgetLayoutCell() override = default;

    // Takes the widget's size once unless a fixed size was given; an automatic axis gets the
    // content plus the widget's border beyond its client rectangle.
    void ComputeSize() override;
    void Arrange(const Core::C2DPoint& point) override;
    void SetFixedSize(const Core::C2DSize& size) override;

    void RemoveAllCells() override;
    Layout::ILayoutOptions* AddCell(Layout::ILayoutCell* cell, const Layout::ILayoutOptions& options,
                                    bool owned) override;
    void RemoveCell(Layout::ILayoutCell* cell, bool deleteOwned) override;
    void SetInsertAfter(Layout::ILayoutCell* cell) override;
    Layout::ILayoutCell* GetInsertAfter() const override;
    void SetInternalAlign(const std::pair<int, int>& align) override;
    void SetInternalHAlign(int align) override;
    int GetInternalHAlign() const override;
    void SetInternalVAlign(int align) override;
    int GetInternalVAlign() const override;
    void SetHMargin(int margin) override;
    int GetHMargin() const override;
    void SetVMargin(int margin) override;
    int GetVMargin() const override;
    void SetSpacing(int spacing) override;
    int GetSpacing() const override;
    void SetLayoutType(int layoutType) override;
    int GetLayoutType() const override;

    // Removes the cell from the client area, deleting it when owned.
    virtual void RemoveChildCell(Layout::ILayoutCell* cell);
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const { return m_Visible; }

    // The widget enclosing this one in the skin (not owned, may be null): a widget with a native
    // view is offset by the reference widget's position in its host.
    void SetReferenceWidget(IWidgetBase* widget) { m_ReferenceWidget = widget; }

    // For tests and the skin's inspection: the group laying out the children.
    const Layout::CGroupLayoutCell& GetClientAreaGroup() const { return m_ClientArea; }

private:
    Core::C2DPoint PositionInParent(const Core::C2DPoint& point);

    IWidget* m_Widget;
    IWidgetBase* m_ReferenceWidget = nullptr;
    Layout::CGroupLayoutCell m_ClientArea;
    bool m_FixedSizeSet = false;
    bool m_Visible;
};

}  // namespace Zephal::GUI
