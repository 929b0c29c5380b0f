/*
 * Shared behaviour of container cells: setters that store a changed value and lay out again, the
 * rule that takes the content or the fixed size on each axis, and the steps a derived container
 * calls to take in or let go of a child. Adopt links the child, lays out and subscribes to the
 * entry's options, so that later option changes lay out again; Release undoes these. Measure and
 * ApplyRelativeSize let a derived content computation count relatively sized children as 0 first,
 * then give them their share of the inner extent.
 */
#include "GUI/LayoutBaseGroup.h"

#include "GUI/LayoutArithmetic.h"

namespace Zephal::Layout {

namespace {

// The container holding a cell of ours; null for a cell of another kind, whose link is not known.
const IGroupLayoutCell* ParentOf(const ILayoutCell* cell)
{
    return cell->GetParentLink();
}

}  // namespace

CBaseGroupLayoutCell::CBaseGroupLayoutCell(int hMargin, int vMargin) : m_HMargin(hMargin), m_VMargin(vMargin)
{
}

void CBaseGroupLayoutCell::ComputeSize()
{
    // A clean cell keeps its size. ClearDirty comes after SetSize because SetSize marks the cell
    // dirty again whenever the size changes.
    if (!IsDirty())
        return;
    ComputeContentSize(true);
    SetSize(Core::C2DSize(m_AutoWidth ? m_ContentSize.width : m_FixedSize.width,
                          m_AutoHeight ? m_ContentSize.height : m_FixedSize.height));
    ClearDirty();
}

template <class T>
void CBaseGroupLayoutCell::SetAndInvalidate(T& field, const T& value)
{
    // An equal value returns before any layout, so repeating a setter costs nothing.
    if (field == value)
        return;
    field = value;
    InvalidateLayout();
}

void CBaseGroupLayoutCell::SetInternalAlign(const std::pair<int, int>& align)
{
    if (align.first == m_InternalHAlign && align.second == m_InternalVAlign)
        return;
    m_InternalHAlign = align.first;
    m_InternalVAlign = align.second;
    InvalidateLayout();
}

void CBaseGroupLayoutCell::SetInternalHAlign(int align)
{
    SetAndInvalidate(m_InternalHAlign, align);
}

void CBaseGroupLayoutCell::SetInternalVAlign(int align)
{
    SetAndInvalidate(m_InternalVAlign, align);
}

void CBaseGroupLayoutCell::SetAutoWidth(bool automatic)
{
    SetAndInvalidate(m_AutoWidth, automatic);
}

void CBaseGroupLayoutCell::SetAutoSize(bool automatic)
{
    // Unchanged only when both axes already match; otherwise both flags change under a single
    // layout run instead of two.
    if (m_AutoWidth == automatic && m_AutoHeight == automatic)
        return;
    m_AutoWidth = automatic;
    m_AutoHeight = automatic;
    InvalidateLayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool automatic)
{
    SetAndInvalidate(m_AutoHeight, automatic);
}

void CBaseGroupLayoutCell::SetFixedSize(const Core::C2DSize& size)
{
    SetAndInvalidate(m_FixedSize, size);
}

void CBaseGroupLayoutCell::SetHMargin(int margin)
{
    SetAndInvalidate(m_HMargin, margin);
}

void CBaseGroupLayoutCell::SetVMargin(int margin)
{
    SetAndInvalidate(m_VMargin, margin);
}

void CBaseGroupLayoutCell::OnOptionsChanged()
{
    InvalidateLayout();
}

bool CBaseGroupLayoutCell::CanAdopt(const ILayoutCell* cell) const
{
    // A cell whose link already points here is refused before the ancestor walk.
    if (cell == nullptr || ParentOf(cell) == this)
        return false;
    // Walks up from this container through the parent links, stopping at the top or at a cell
    // whose link is not known. Example: adopting grandparent G into child C visits C, then P, then
    // G, which matches, so G is refused.
    for (const ILayoutCell* ancestor = this; ancestor != nullptr; ancestor = ParentOf(ancestor)) {
        if (ancestor == cell)
            return false;
    }
    return true;
}

ILayoutOptions* CBaseGroupLayoutCell::Adopt(CLayoutEntry& entry)
{
    // The link is set before InvalidateLayout, so an active container lays out with the new child
    // already in place.
    entry.cell->SetParent(this);
    InvalidateLayout();
    entry.options.GetChangedEvent().AddListener(&m_OptionsChangeCommand);
    return &entry.options;
}

void CBaseGroupLayoutCell::Release(CLayoutEntry& entry, bool deleteOwned)
{
    entry.options.GetChangedEvent().RemoveListener(&m_OptionsChangeCommand);
    const IGroupLayoutCell* parent = ParentOf(entry.cell);
    // Unlinks only a cell that points here, or one whose link cannot be read but reports a parent;
    // a cell already linked to another container keeps that link.
    if (parent == this || (parent == nullptr && entry.cell->HasParent()))
        entry.cell->SetParent(nullptr);
    if (entry.owned && deleteOwned)
        delete entry.cell;
}

Core::C2DSize CBaseGroupLayoutCell::Measure(const CLayoutEntry& entry, bool recompute)
{
    if (!recompute)
        return entry.cell->GetSize();
    entry.cell->ComputeSize();
    Core::C2DSize size = entry.cell->GetSize();
    // A negative fraction means the axis is not relative. A relative axis counts as 0 so that the
    // content size never includes a size later derived from the container itself.
    if (entry.options.GetRelativeWidth() >= 0.0f)
        size.width = 0;
    if (entry.options.GetRelativeHeight() >= 0.0f)
        size.height = 0;
    return size;
}

bool CBaseGroupLayoutCell::ApplyRelativeSize(const CLayoutEntry& entry, std::int64_t innerWidth,
                                             std::int64_t innerHeight)
{
    Core::C2DSize size = entry.cell->GetSize();
    // Example: inner width 200 and fraction 0.25 give 50; inner extents can be negative when
    // margins exceed the size.
    if (entry.options.GetRelativeWidth() >= 0.0f)
        size.width = Arithmetic::Scale(innerWidth, entry.options.GetRelativeWidth());
    if (entry.options.GetRelativeHeight() >= 0.0f)
        size.height = Arithmetic::Scale(innerHeight, entry.options.GetRelativeHeight());
    // No SetSize and false when nothing changed, so the caller can skip recomputing its content.
    if (size == entry.cell->GetSize())
        return false;
    entry.cell->SetSize(size);
    return true;
}

}  // namespace Zephal::Layout
