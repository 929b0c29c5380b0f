/*
 * Lays out a native widget as a frame cell whose one cell is a client-area group. The frame takes
 * its size from the widget, or on an automatic axis from the group's content plus the border
 * around the client rectangle. Arrange places the widget in its parent's client coordinates and
 * then places the children. Adding and removing cells, margins, spacing, layout type and internal
 * alignment are all passed to the client-area group, so they apply inside the client rectangle and
 * not around the frame.
 */
#include "GUI/WidgetLayoutCell.h"

#include "GUI/LayoutArithmetic.h"

#include <cstdint>

namespace Zephal::GUI {

using Layout::CGroupLayoutCell;
using Layout::ILayoutCell;
using Layout::ILayoutOptions;

// The frame group has no margins or spacing. The given margins, spacing and layout type go to the
// client-area group.
CWidgetLayoutCell::CWidgetLayoutCell(IWidget& widget, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(widget.GetSize(), 0, 0, 0, Layout::kVertical), m_Widget(&widget),
      m_ClientArea(0, 0, hMargin, vMargin, spacing, layoutType), m_Visible(widget.IsVisible())
{
    SetAutoSize(false);
    const Core::C2DRectangle client = widget.GetClientRectangle();
    Layout::CLayoutOptions options;
    options.SetHPosition(client.x);
    options.SetVPosition(client.y);
    // The base AddCell is called directly, because this class's AddCell forwards to the client
    // area and would add the group to itself.
    CGroupLayoutCell::AddCell(&m_ClientArea, options, false);
}

void CWidgetLayoutCell::ComputeSize()
{
    // Without a change since the last computation, the size stays as it is.
    if (!IsDirty())
        return;
    if (!m_FixedSizeSet) {
        // Stored, not set: setting it on an active cell would lay out in the middle of this computation.
        StoreFixedSize(m_Widget->GetSize());
        // Set only once, so later computations keep this size instead of reading the widget again.
        m_FixedSizeSet = true;
    }
    ComputeContentSize(true);
    const Core::C2DRectangle client = m_Widget->GetClientRectangle();
    const Core::C2DSize frame = m_Widget->GetSize();
    const Core::C2DSize content = GetContentSize();
    // This is the border beyond the client rectangle, computed in 64 bits. Example: a 200-wide
    // frame with a client rectangle at x 4 and 190 wide leaves 6 on the right, so content 300 wide
    // gives a frame 306 wide.
    const std::int64_t farRight = std::int64_t(frame.width) - client.width - client.x;
    const std::int64_t farBottom = std::int64_t(frame.height) - client.height - client.y;
    using Layout::Arithmetic::Saturate;
    SetSize(Core::C2DSize(IsAutoWidth() ? Saturate(content.width + farRight) : GetFixedSize().width,
                          IsAutoHeight() ? Saturate(content.height + farBottom) : GetFixedSize().height));
    // Cleared only after SetSize, so an early return above never leaves a stale size marked clean.
    ClearDirty();
}

void CWidgetLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    // Marked first, so ComputeSize keeps this size and never replaces it with the widget's own.
    m_FixedSizeSet = true;
    CGroupLayoutCell::SetFixedSize(size);
}

Core::C2DPoint CWidgetLayoutCell::PositionInParent(const Core::C2DPoint& point)
{
    Core::C2DPoint position = point;
    // A native view embedded in a light-widget tree sits in the tree's host.
    if (m_Widget->GetNativeHandle() != nullptr && m_ReferenceWidget != nullptr) {
        const Core::C2DPoint offset = m_ReferenceWidget->GetPositionInHost();
        position = Core::C2DPoint(position.x + offset.x, position.y + offset.y);
    }
    // The layout runs in the parent's frame coordinates; the view is placed in its client area.
    if (IWidget* parent = m_Widget->GetParent()) {
        const Core::C2DRectangle client = parent->GetClientRectangle();
        // Example: layout point (10, 30) in a parent whose client area starts at (0, 20) places
        // the widget at (10, 10).
        position = Core::C2DPoint(position.x - client.x, position.y - client.y);
    }
    return position;
}

void CWidgetLayoutCell::Arrange(const Core::C2DPoint& point)
{
    // The widget is hidden if either the cell is not displayed or its own visibility is off.
    m_Widget->SetVisible(IsDisplayed() && m_Visible);
    m_Widget->SetPosition(PositionInParent(point));
    m_Widget->SetSize(GetSize());
    // Read after SetSize, so the group gets the client size that goes with the new frame.
    m_ClientArea.SetSize(m_Widget->GetClientSize());
    // The client-area group is placed at the client origin, so the children land in the widget's
    // frame coordinates.
    PlaceCells(Core::C2DPoint(0, 0));
    // The cell stores the layout point, not the converted widget position.
    StorePosition(point);
}

void CWidgetLayoutCell::SetVisible(bool visible)
{
    m_Visible = visible;
    // Display state counts here just as in Arrange, so showing an undisplayed cell keeps the
    // widget hidden.
    m_Widget->SetVisible(visible && IsDisplayed());
}

void CWidgetLayoutCell::RemoveChildCell(ILayoutCell* cell)
{
    // Always deletes an owned cell, unlike RemoveCell, which leaves that to the caller.
    m_ClientArea.RemoveCell(cell, true);
}

void CWidgetLayoutCell::RemoveAllCells()
{
    m_ClientArea.RemoveAllCells();
}

ILayoutOptions* CWidgetLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, bool owned)
{
    // The returned options belong to the client-area group, so positions set through them are
    // relative to the client origin.
    return m_ClientArea.AddCell(cell, options, owned);
}

void CWidgetLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
    m_ClientArea.RemoveCell(cell, deleteOwned);
}

void CWidgetLayoutCell::SetInsertAfter(ILayoutCell* cell)
{
    m_ClientArea.SetInsertAfter(cell);
}

ILayoutCell* CWidgetLayoutCell::GetInsertAfter() const
{
    return m_ClientArea.GetInsertAfter();
}

void CWidgetLayoutCell::SetInternalAlign(const std::pair<int, int>& align)
{
    m_ClientArea.SetInternalAlign(align);
}

void CWidgetLayoutCell::SetInternalHAlign(int align)
{
    m_ClientArea.SetInternalHAlign(align);
}

int CWidgetLayoutCell::GetInternalHAlign() const
{
    return m_ClientArea.GetInternalHAlign();
}

void CWidgetLayoutCell::SetInternalVAlign(int align)
{
    m_ClientArea.SetInternalVAlign(align);
}

int CWidgetLayoutCell::GetInternalVAlign() const
{
    return m_ClientArea.GetInternalVAlign();
}

void CWidgetLayoutCell::SetHMargin(int margin)
{
    m_ClientArea.SetHMargin(margin);
}

int CWidgetLayoutCell::GetHMargin() const
{
    return m_ClientArea.GetHMargin();
}

void CWidgetLayoutCell::SetVMargin(int margin)
{
    m_ClientArea.SetVMargin(margin);
}

int CWidgetLayoutCell::GetVMargin() const
{
    return m_ClientArea.GetVMargin();
}

void CWidgetLayoutCell::SetSpacing(int spacing)
{
    m_ClientArea.SetSpacing(spacing);
}

int CWidgetLayoutCell::GetSpacing() const
{
    return m_ClientArea.GetSpacing();
}

void CWidgetLayoutCell::SetLayoutType(int layoutType)
{
    m_ClientArea.SetLayoutType(layoutType);
}

int CWidgetLayoutCell::GetLayoutType() const
{
    return m_ClientArea.GetLayoutType();
}

}  // namespace Zephal::GUI
