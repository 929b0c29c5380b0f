/*
 * A container cell that lays its children out in a row, a column or a stack. Children sit in a
 * list in insertion order, with a map from cell to list position for removal and for choosing the
 * insertion point. Sizing sums or takes the largest of the children's measured extents plus
 * margins and spacing; arranging first gives relatively sized children their shares, then spreads
 * the free space along the flow axis by flex, then places each child by explicit position, running
 * sum or alignment. Coordinates and extents are worked in 64 bits and saturated to int when
 * stored.
 */
#include "GUI/LayoutGroup.h"

#include "GUI/LayoutArithmetic.h"

#include <algorithm>
#include <cmath>

namespace Zephal::Layout {

using Arithmetic::AlignChild;
using Arithmetic::InternalOffset;
using Arithmetic::Saturate;

namespace {

// The axis children flow along (horizontal: x and width) or the one across it, read from a size,
// the options' explicit positions and alignments.
struct CAxis
{
    // True reads x, width and the horizontal options; false reads y, height and the vertical ones.
    bool horizontal;

    int Extent(const Core::C2DSize& size) const { return horizontal ? size.width : size.height; }
    bool IsPositionSet(const CLayoutOptions& options) const
    {
        return horizontal ? options.IsHPositionSet() : options.IsVPositionSet();
    }
    int Position(const CLayoutOptions& options) const
    {
        return horizontal ? options.GetHPosition() : options.GetVPosition();
    }
    int Align(const CLayoutOptions& options) const { return horizontal ? options.GetHAlign() : options.GetVAlign(); }
    int Coordinate(const Core::C2DPoint& point) const { return horizontal ? point.x : point.y; }
};

// The child's start on one axis: its explicit position, or its alignment.
std::int64_t PlaceOnAxis(const CAxis& axis, const CLayoutOptions& options, const Core::C2DPoint& origin,
                         const Core::C2DSize& container, const Core::C2DSize& child, int margin)
{
    const std::int64_t start = axis.Coordinate(origin);
    // An explicit position counts from the origin alone, with no margin and no alignment.
    if (axis.IsPositionSet(options))
        return start + axis.Position(options);
    return AlignChild(axis.Align(options), start, axis.Extent(container), axis.Extent(child), margin);
}

Core::C2DSize MakeSize(const CAxis& along, std::int64_t alongExtent, std::int64_t acrossExtent)
{
    // Each extent saturates separately, so a sum past the int range stores INT_MAX rather than
    // wrapping.
    return along.horizontal ? Core::C2DSize(Saturate(alongExtent), Saturate(acrossExtent))
                            : Core::C2DSize(Saturate(acrossExtent), Saturate(alongExtent));
}

Core::C2DPoint MakePoint(const CAxis& along, std::int64_t alongCoordinate, std::int64_t acrossCoordinate)
{
    return along.horizontal ? Core::C2DPoint(Saturate(alongCoordinate), Saturate(acrossCoordinate))
                            : Core::C2DPoint(Saturate(acrossCoordinate), Saturate(alongCoordinate));
}

}  // namespace

CGroupLayoutCell::CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(Core::C2DSize(width, height), hMargin, vMargin, spacing, layoutType)
{
}

CGroupLayoutCell::CGroupLayoutCell(const Core::C2DSize& fixedSize, int hMargin, int vMargin, int spacing,
                                   int layoutType)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_Spacing(spacing), m_LayoutType(layoutType)
{
    // Still inactive: this only stores the size.
    CBaseGroupLayoutCell::SetFixedSize(fixedSize);
}

CGroupLayoutCell::~CGroupLayoutCell()
{
    // Children not owned are not touched: one may already be gone (a derived cell's member that
    // is destroyed before this base); whoever owns them detaches them first.
    for (CLayoutEntry& entry : m_Cells) {
        // Only owned children are released, and they are deleted too.
        if (entry.owned)
            Release(entry, true);
    }
}

ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, bool owned)
{
    if (!CanAdopt(cell))
        return nullptr;
    // The new entry goes in front of the insertion point, which stays on the same element.
    // Example: A, B with SetInsertAfter(A) puts the point at B; adding X gives A, X, B, and then
    // adding Y gives A, X, Y, B.
    const CEntries::iterator entry = m_Cells.emplace(m_InsertionPoint, cell, options, owned);
    m_Index[cell] = entry;
    return Adopt(*entry);
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
    const auto indexed = m_Index.find(cell);
    // An unknown cell still resets the insertion point to the end, as a real removal does.
    if (indexed == m_Index.end()) {
        m_InsertionPoint = m_Cells.end();
        return;
    }
    const CEntries::iterator found = indexed->second;
    m_Index.erase(indexed);
    // The entry leaves the list before anything else happens, so that no layout run meanwhile
    // meets a deleted child.
    CEntries removed;
    removed.splice(removed.end(), m_Cells, found);
    // Reset because the insertion point may have been the spliced-out entry.
    m_InsertionPoint = m_Cells.end();
    Release(removed.front(), deleteOwned);
    InvalidateLayout();
}

void CGroupLayoutCell::RemoveAllCells()
{
    CEntries removed;
    // Every entry leaves the list and the index first, so a layout run set off by a release or a
    // deletion sees an empty container.
    removed.splice(removed.end(), m_Cells);
    m_Index.clear();
    m_InsertionPoint = m_Cells.end();
    for (CLayoutEntry& entry : removed) {
        Release(entry, false);
        // The child's own subtree is emptied before the child is deleted, whether or not this
        // container owns it.
        entry.cell->RemoveAllCells();
        if (entry.owned)
            delete entry.cell;
    }
    InvalidateLayout();
}

void CGroupLayoutCell::SetInsertAfter(ILayoutCell* cell)
{
    if (cell == GetInsertAfter())
        return;
    if (cell == nullptr) {
        // Null moves the point to the front, so the following adds go first, in order.
        m_InsertionPoint = m_Cells.begin();
        return;
    }
    const auto found = m_Index.find(cell);
    // A cell not held here sends the point to the end, so later adds append.
    m_InsertionPoint = found == m_Index.end() ? m_Cells.end() : std::next(found->second);
}

ILayoutCell* CGroupLayoutCell::GetInsertAfter() const
{
    if (m_InsertionPoint == m_Cells.begin())
        return nullptr;
    // The cell of the entry just before the insertion point.
    return std::prev(CEntries::const_iterator(m_InsertionPoint))->cell;
}

void CGroupLayoutCell::SetActive(bool active)
{
    // Children first: the base SetActive may lay out at once when dirty, and that run then finds
    // active children.
    for (CLayoutEntry& entry : m_Cells)
        entry.cell->SetActive(active);
    CLayoutCell::SetActive(active);
}

void CGroupLayoutCell::SetSpacing(int spacing)
{
    if (spacing == m_Spacing)
        return;
    m_Spacing = spacing;
    InvalidateLayout();
}

void CGroupLayoutCell::SetLayoutType(int layoutType)
{
    if (layoutType == m_LayoutType)
        return;
    m_LayoutType = layoutType;
    InvalidateLayout();
}

void CGroupLayoutCell::ComputeContentSize(bool recompute)
{
    switch (m_LayoutType) {
    case kHorizontal:
    case kVertical:
        SetContentSize(ComputeFlowContent(recompute, m_LayoutType == kHorizontal));
        break;
    case kStack:
        SetContentSize(ComputeStackContent(recompute));
        break;
    default:
        // An unknown layout type has content of its margins alone.
        SetContentSize(Core::C2DSize(OwnHMargin(), OwnVMargin()));
        break;
    }
}

Core::C2DSize CGroupLayoutCell::ComputeFlowContent(bool recompute, bool horizontal) const
{
    const CAxis along{horizontal};
    const CAxis across{!horizontal};
    const std::int64_t alongMargin = horizontal ? OwnHMargin() : OwnVMargin();
    const std::int64_t acrossMargin = horizontal ? OwnVMargin() : OwnHMargin();
    // An explicit position along the axis restarts the running sum there; one across the axis
    // counts from the container's edge and adds only the far margin.
    std::int64_t run = alongMargin;
    std::int64_t widest = 0;
    int count = 0;
    for (const CLayoutEntry& entry : m_Cells) {
        if (!entry.cell->GetDisplay())
            continue;
        const Core::C2DSize size = Measure(entry, recompute);
        ++count;
        // Worked example, horizontal, margin 5, spacing 3, widths 10 and 20: run goes 5, 18, 41,
        // then minus 3 is 38 and plus 5 is 43.
        const std::int64_t start = along.IsPositionSet(entry.options) ? along.Position(entry.options) : run;
        run = start + along.Extent(size) + m_Spacing;
        // With vertical margin 2 and heights 8 and 12, the widest candidate is max(12, 16) = 16,
        // so the content is 43 by 16.
        const std::int64_t candidate = across.IsPositionSet(entry.options)
                                           ? across.Position(entry.options) + acrossMargin + across.Extent(size)
                                           : across.Extent(size) + 2 * acrossMargin;
        widest = std::max(widest, candidate);
    }
    // The trailing spacing is dropped only when a displayed child added it.
    if (count > 0)
        run -= m_Spacing;
    run += alongMargin;
    return MakeSize(along, run, widest);
}

Core::C2DSize CGroupLayoutCell::ComputeStackContent(bool recompute) const
{
    const CAxis horizontal{true};
    const CAxis vertical{false};
    std::int64_t width = 0;
    std::int64_t height = 0;
    for (const CLayoutEntry& entry : m_Cells) {
        if (!entry.cell->GetDisplay())
            continue;
        const Core::C2DSize size = Measure(entry, recompute);
        // Both axes follow the same rule as the across axis of a flow, and the content is the
        // largest result on each.
        const auto extent = [&](const CAxis& axis, std::int64_t margin) {
            return axis.IsPositionSet(entry.options) ? axis.Position(entry.options) + margin + axis.Extent(size)
                                                     : axis.Extent(size) + 2 * margin;
        };
        width = std::max(width, extent(horizontal, OwnHMargin()));
        height = std::max(height, extent(vertical, OwnVMargin()));
    }
    return MakeSize(horizontal, width, height);
}

void CGroupLayoutCell::Arrange(const Core::C2DPoint& point)
{
    // The stored position is where Relayout and InvalidateLayout arrange again.
    StorePosition(point);
    PlaceCells(point);
}

void CGroupLayoutCell::PlaceCells(const Core::C2DPoint& origin)
{
    if (m_Cells.empty())
        return;
    float flexSum = 0.0f;
    // Relative sizes come first, so that the free space measured for flex reflects them.
    ApplyRelativeSizes(flexSum);
    DistributeFlex(flexSum);
    switch (m_LayoutType) {
    case kHorizontal:
    case kVertical:
        PlaceFlow(origin, m_LayoutType == kHorizontal);
        break;
    case kStack:
        PlaceStack(origin);
        break;
    default:
        break;
    }
}

void CGroupLayoutCell::ApplyRelativeSizes(float& flexSum)
{
    const Core::C2DSize size = GetSize();
    const std::int64_t innerWidth = std::int64_t(size.width) - 2 * std::int64_t(OwnHMargin());
    const std::int64_t innerHeight = std::int64_t(size.height) - 2 * std::int64_t(OwnVMargin());
    bool changed = false;
    for (const CLayoutEntry& entry : m_Cells) {
        if (!entry.cell->GetDisplay())
            continue;
        flexSum += entry.options.GetFlex();
        changed = ApplyRelativeSize(entry, innerWidth, innerHeight) || changed;
    }
    // Content is recomputed without recomputing children, keeping the sizes just applied.
    if (changed)
        ComputeContentSize(false);
}

void CGroupLayoutCell::DistributeFlex(float flexSum)
{
    // A stack has no flow axis, so flex is ignored there.
    if (m_LayoutType != kHorizontal && m_LayoutType != kVertical)
        return;
    const CAxis along{m_LayoutType == kHorizontal};
    // Free space can be negative, in which case flex children shrink.
    const std::int64_t free = std::int64_t(along.Extent(GetSize())) - along.Extent(GetContentSize());
    // A zero or NaN sum would give a division by zero or NaN shares.
    if (flexSum == 0.0f || std::isnan(flexSum) || free == 0)
        return;
    // Example: free 10 with flexes 1, 1, 1 gives unit 3.333: shares 3.333 round to 3 (carry
    // 0.333), 3.667 to 4 (carry -0.333), 3.0 to 3, for a total of 10.
    const float unit = static_cast<float>(free) / flexSum;
    // Each child's rounding error passes on to the next flex child, so that the shares add up to
    // the free space to within a pixel.
    float carry = 0.0f;
    bool changed = false;
    for (const CLayoutEntry& entry : m_Cells) {
        const float flex = entry.options.GetFlex();
        if (!entry.cell->GetDisplay() || flex == 0.0f)
            continue;
        const float share = unit * flex + carry;
        const int grow = Arithmetic::RoundAwayFromZero(share);
        // A NaN share would poison every later share, so the carry restarts at 0.
        carry = std::isnan(share) ? 0.0f : share - static_cast<float>(grow);
        Core::C2DSize size = entry.cell->GetSize();
        int& extent = along.horizontal ? size.width : size.height;
        extent = Saturate(std::int64_t(extent) + grow);
        if (size != entry.cell->GetSize()) {
            entry.cell->SetSize(size);
            changed = true;
        }
    }
    if (changed)
        ComputeContentSize(false);
}

void CGroupLayoutCell::PlaceFlow(const Core::C2DPoint& origin, bool horizontal)
{
    const CAxis along{horizontal};
    const CAxis across{!horizontal};
    const Core::C2DSize size = GetSize();
    const int alongMargin = horizontal ? OwnHMargin() : OwnVMargin();
    const int acrossMargin = horizontal ? OwnVMargin() : OwnHMargin();
    const int internalAlign = horizontal ? OwnInternalHAlign() : OwnInternalVAlign();
    // The run starts at origin plus margin plus the internal alignment offset. Example: extent
    // 100, content 60, centre alignment gives offset 20.
    std::int64_t run = std::int64_t(along.Coordinate(origin)) + alongMargin +
                       InternalOffset(internalAlign, along.Extent(size), along.Extent(GetContentSize()));
    for (const CLayoutEntry& entry : m_Cells) {
        if (!entry.cell->GetDisplay()) {
            // Still arranged, so that cells standing for widgets can hide them.
            entry.cell->Arrange(Core::C2DPoint(0, 0));
            continue;
        }
        const Core::C2DSize child = entry.cell->GetSize();
        // An explicit position counts from the origin without the margin or the internal offset.
        const std::int64_t alongStart = along.IsPositionSet(entry.options)
                                            ? std::int64_t(along.Coordinate(origin)) + along.Position(entry.options)
                                            : run;
        const Core::C2DPoint point =
            MakePoint(along, alongStart, PlaceOnAxis(across, entry.options, origin, size, child, acrossMargin));
        entry.cell->Arrange(point);
        // The run continues from where this child was placed, so an explicit position also moves
        // the children after it.
        run = std::int64_t(along.Coordinate(point)) + along.Extent(child) + m_Spacing;
    }
}

void CGroupLayoutCell::PlaceStack(const Core::C2DPoint& origin)
{
    const CAxis horizontal{true};
    const CAxis vertical{false};
    const Core::C2DSize size = GetSize();
    // Every child is arranged, hidden ones included, at its explicit position or its alignment on
    // both axes.
    for (const CLayoutEntry& entry : m_Cells) {
        const Core::C2DSize child = entry.cell->GetSize();
        entry.cell->Arrange(MakePoint(horizontal,
                                      PlaceOnAxis(horizontal, entry.options, origin, size, child, OwnHMargin()),
                                      PlaceOnAxis(vertical, entry.options, origin, size, child, OwnVMargin())));
    }
}

}  // namespace Zephal::Layout
