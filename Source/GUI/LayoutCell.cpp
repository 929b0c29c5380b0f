#include "GUI/LayoutCell.h"

#include "GUI/LayoutBaseGroup.h"

namespace Zephal::Layout {

void CLayoutCell::SetSize(const Core::C2DSize& size)
{
    if (size == m_Size)
        return;
    m_Size = size;
    m_Dirty.SetDirty();
    m_SizeChangedEvent.Notify();
}

void CLayoutCell::Layout(const Core::C2DPoint& point)
{
    ComputeSize();
    Arrange(point);
}

void CLayoutCell::Relayout()
{
    Layout(m_Position);
}

void CLayoutCell::DetachFromParent()
{
    if (m_Parent == nullptr)
        return;
    IGroupLayoutCell* parent = m_Parent;
    m_Parent = nullptr;
    parent->RemoveCell(this, false);
}

void CLayoutCell::SetDisplay(bool display)
{
    if (display == m_Display)
        return;
    m_Display = display;
    m_DisplayChanged = true;
    InvalidateLayout();
}

bool CLayoutCell::IsDisplayed() const
{
    if (!m_Display)
        return false;
    return m_Parent == nullptr || m_Parent->IsDisplayed();
}

void CLayoutCell::SetActive(bool active)
{
    m_Active = active;
    if (m_Active && m_Dirty.IsDirty())
        InvalidateLayout();
}

void CLayoutCell::InvalidateLayout()
{
    m_Dirty.SetDirty();
    if (!m_Active)
        return;
    const Core::C2DSize previous = m_Size;
    ComputeSize();
    // Only a cell whose outer size or display state changed makes its container lay out again;
    // otherwise the cell re-places its own content where it already is.
    const bool climb = (m_DisplayChanged || m_Size != previous) && m_Parent != nullptr;
    m_DisplayChanged = false;
    if (climb)
        m_Parent->InvalidateLayout();
    else
        Arrange(m_Position);
}

}  // namespace Zephal::Layout
