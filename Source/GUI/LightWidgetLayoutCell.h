#pragma once

#include "GUI/LayoutGroup.h"
#include "Platform/LightWidgetInterfaces.h"

namespace Zephal::GUI {

// The layout cell of a light widget: arranging it shows or hides the widget, moves it to the cell's
// position and gives its drawing the cell's size; the cells of the widget's children are arranged
// in the widget's own coordinates. The widget is not owned and outlives the cell. Main thread.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell
{
public:
    CLightWidgetLayoutCell(ILightWidget& widget, int hMargin, int vMargin, int spacing, int layoutType);
    ~CLightWidgetLayoutCell() override = default;

    // Takes the widget's drawing size once, at the first computation, unless a fixed size was given.
    // An automatic axis follows the content but never falls below a size given here: that is the
    // widget's own extent (a tiled picture's height), which its children do not tell.
    void ComputeSize() override;
    void Arrange(const Core::C2DPoint& point) override;
    void SetFixedSize(const Core::C2DSize& size) override;

    // The cell's own wish to show the widget; the widget is shown only while the cell is displayed.
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const { return m_Visible; }

private:
    ILightWidget* m_Widget;
    Core::C2DSize m_GivenSize;
    bool m_FixedSizeSet = false;
    bool m_Visible;
};

}  // namespace Zephal::GUI
