/*
 * Lays out one light widget as a group cell: the cell starts from the widget's drawing size, works
 * out its own size from its content and a fixed size, then moves and sizes the widget and places
 * its child cells inside it. The widget's own visibility is kept apart from whether the cell is
 * displayed, and the widget is shown only when both hold.
 */
#include "GUI/LightWidgetLayoutCell.h"

#include <algorithm>

namespace Zephal::GUI {

namespace {

// The widget's drawing size, or a default-constructed size when it has no graphics.
Core::C2DSize DrawingSize(ILightWidget& widget)
{
    const Graphics::I2DGraphics* graphics = widget.GetGraphics();
    return graphics != nullptr ? graphics->GetSize() : Core::C2DSize();
}

}  // namespace

CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget& widget, int hMargin, int vMargin, int spacing,
                                               int layoutType)
    : CGroupLayoutCell(DrawingSize(widget), hMargin, vMargin, spacing, layoutType), m_Widget(&widget),
      m_Visible(widget.IsVisible())
{
    SetAutoSize(false);
}

void CLightWidgetLayoutCell::ComputeSize()
{
    if (!IsDirty())
        return;
    if (!m_FixedSizeSet) {
        // Stored, not set: setting it on an active cell would lay out in the middle of this computation.
        StoreFixedSize(DrawingSize(*m_Widget));
        m_FixedSizeSet = true;
    }
    ComputeContentSize(true);
    const Core::C2DSize content = GetContentSize();
    const Core::C2DSize fixed = GetFixedSize();
    // An auto dimension takes the content size but never less than the size last given to
    // SetFixedSize: content width 40 and given width 60 make the width 60.
    SetSize(Core::C2DSize(IsAutoWidth() ? std::max(content.width, m_GivenSize.width) : fixed.width,
                          IsAutoHeight() ? std::max(content.height, m_GivenSize.height) : fixed.height));
    ClearDirty();
}

void CLightWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    m_FixedSizeSet = true;
    m_GivenSize = size;
    CGroupLayoutCell::SetFixedSize(size);
}

void CLightWidgetLayoutCell::Arrange(const Core::C2DPoint& point)
{
    m_Widget->SetVisible(IsDisplayed() && m_Visible);
    m_Widget->SetPosition(point);
    if (Graphics::I2DGraphics* graphics = m_Widget->GetGraphics())
        graphics->SetSize(GetSize());
    // A light widget places its children relative to its own top-left corner.
    PlaceCells(Core::C2DPoint(0, 0));
    StorePosition(point);
}

void CLightWidgetLayoutCell::SetVisible(bool visible)
{
    m_Visible = visible;
    m_Widget->SetVisible(visible && IsDisplayed());
}

}  // namespace Zephal::GUI
