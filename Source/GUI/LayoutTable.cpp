/*
 * Implements the grid container. Rows are heap-allocated CRow objects in a list, each holding its
 * cells' entries, and a row iterator plus a cell iterator inside the current row decide where
 * AddRow and AddCell insert. ComputeContentSize measures the displayed cells into per-column
 * widths and per-row heights. Arrange then resolves relative sizes against the table's size and
 * places each row's cells column by column. It places nothing until the extent vectors match
 * m_ColumnCount and m_RowCount, which the add and remove paths keep current.
 */
#include "GUI/LayoutTable.h"

#include "GUI/LayoutArithmetic.h"

#include <algorithm>

namespace Zephal::Layout {

using Arithmetic::Saturate;

CTableLayoutCell::CRow::CRow(CTableLayoutCell& table, const CRowOptions& options)
    : m_RelativeHeight(options.first), m_Height(options.second), m_Table(&table)
{
}

CTableLayoutCell::CRow::~CRow()
{
    for (CLayoutEntry& entry : m_Cells)
        m_Table->Release(entry, true);
}

void CTableLayoutCell::CRow::Remove()
{
    // Goes through the table so the counts and current row are updated; the table deletes this
    // row, so nothing may touch it after this call.
    m_Table->RemoveRow(this);
}

CTableLayoutCell::CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_HSpacing(hSpacing), m_VSpacing(vSpacing)
{
    // Still inactive: this only stores the size.
    CBaseGroupLayoutCell::SetFixedSize(Core::C2DSize(width, height));
}

CTableLayoutCell::~CTableLayoutCell()
{
    // Must come before RemoveAllCells: SetActive reaches the cells through m_Rows, which is empty
    // afterwards.
    SetActive(false);
    RemoveAllCells();
}

ITableLayoutRow* CTableLayoutCell::AddRow(const CRowOptions& options)
{
    CRow* row = new CRow(*this, options);
    // The insertion point stays in front of the same row, so consecutive rows keep their order.
    m_Rows.insert(m_RowInsertionPoint, row);
    // The new row sits just before m_RowInsertionPoint, which makes it the current row; its cells
    // go to its end.
    m_CellInsertionPoint = row->m_Cells.end();
    ++m_RowCount;
    InvalidateLayout();
    return row;
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row)
{
    const auto found = std::find_if(m_Rows.begin(), m_Rows.end(), [row](const CRow* held) {
        return static_cast<const ITableLayoutRow*>(held) == row;
    });
    if (found == m_Rows.end()) {
        MakeCurrent(m_Rows.end());
        return;
    }
    // The row leaves the list and the counts are updated before the delete, so ~CRow releases its
    // cells from a table that no longer lists it.
    CRow* removed = *found;
    m_Rows.erase(found);
    --m_RowCount;
    // Becomes the widest remaining row: with rows of 3, 5 and 2 cells, removing the 5-cell row
    // leaves 3.
    UpdateColumnCount();
    MakeCurrent(m_Rows.end());
    delete removed;
    InvalidateLayout();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row)
{
    // Returning early keeps the cell insertion point, which MakeCurrent would move to the end of
    // the same row.
    if (row == GetCurrentRow())
        return;
    const auto found = std::find_if(m_Rows.begin(), m_Rows.end(), [row](const CRow* held) {
        return static_cast<const ITableLayoutRow*>(held) == row;
    });
    MakeCurrent(found == m_Rows.end() ? m_Rows.begin() : std::next(found));
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() const
{
    return CurrentRow();
}

CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() const
{
    // The current row is the one just before m_RowInsertionPoint; at begin, including an empty
    // table, there is none.
    if (m_RowInsertionPoint == m_Rows.begin())
        return nullptr;
    return *std::prev(CRows::const_iterator(m_RowInsertionPoint));
}

void CTableLayoutCell::MakeCurrent(CRows::iterator rowInsertionPoint)
{
    m_RowInsertionPoint = rowInsertionPoint;
    // Without a current row the cell insertion point is left alone; AddCell refuses anyway.
    if (CRow* row = CurrentRow())
        m_CellInsertionPoint = row->m_Cells.end();
}

void CTableLayoutCell::UpdateColumnCount()
{
    m_ColumnCount = 0;
    for (const CRow* row : m_Rows)
        m_ColumnCount = std::max(m_ColumnCount, row->m_CellCount);
}

// Linear over every row and cell; on failure row ends at m_Rows.end().
bool CTableLayoutCell::FindCell(const ILayoutCell* cell, CRows::iterator& row, CRow::CEntries::iterator& entry)
{
    for (row = m_Rows.begin(); row != m_Rows.end(); ++row) {
        CRow::CEntries& cells = (*row)->m_Cells;
        entry =
            std::find_if(cells.begin(), cells.end(), [cell](const CLayoutEntry& held) { return held.cell == cell; });
        if (entry != cells.end())
            return true;
    }
    return false;
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, bool owned)
{
    CRow* row = CurrentRow();
    if (row == nullptr || !CanAdopt(cell))
        return nullptr;
    // Emplaced before the cell insertion point, which keeps pointing at the same element, so
    // successive AddCell calls keep their order.
    const auto entry = row->m_Cells.emplace(m_CellInsertionPoint, cell, options, owned);
    ++row->m_CellCount;
    // A 4th cell in a row while m_ColumnCount is 3 makes the table 4 columns wide.
    m_ColumnCount = std::max(m_ColumnCount, row->m_CellCount);
    return Adopt(*entry);
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteOwned)
{
    CRows::iterator row;
    CRow::CEntries::iterator entry;
    if (cell == nullptr || !FindCell(cell, row, entry))
        return;
    // The entry leaves the row before anything else happens, so that no layout run meanwhile
    // meets a deleted cell.
    CRow::CEntries removed;
    removed.splice(removed.end(), (*row)->m_Cells, entry);
    --(*row)->m_CellCount;
    UpdateColumnCount();
    // The insertion point may have pointed at the spliced-out entry; moving it to the end of the
    // current row keeps it inside the row.
    if (*row == CurrentRow())
        m_CellInsertionPoint = (*row)->m_Cells.end();
    Release(removed.front(), deleteOwned);
    InvalidateLayout();
}

void CTableLayoutCell::SetInsertAfter(ILayoutCell* cell)
{
    if (cell == GetInsertAfter())
        return;
    // Null means inserting at the front of the current row; without a current row nothing changes.
    if (cell == nullptr) {
        if (CRow* row = CurrentRow())
            m_CellInsertionPoint = row->m_Cells.begin();
        return;
    }
    CRows::iterator row;
    CRow::CEntries::iterator entry;
    if (!FindCell(cell, row, entry)) {
        MakeCurrent(m_Rows.end());
        return;
    }
    // MakeCurrent runs first because it moves the cell insertion point to the row's end; the next
    // line then puts it right after the cell.
    MakeCurrent(std::next(row));
    m_CellInsertionPoint = std::next(entry);
}

ILayoutCell* CTableLayoutCell::GetInsertAfter() const
{
    const CRow* row = CurrentRow();
    // Insertion at the front reports null, matching SetInsertAfter(nullptr).
    if (row == nullptr || m_CellInsertionPoint == row->m_Cells.begin())
        return nullptr;
    return std::prev(CRow::CEntries::const_iterator(m_CellInsertionPoint))->cell;
}

void CTableLayoutCell::RemoveAllCells()
{
    // Rows leave the list, and every count and extent is cleared, before any row is deleted, so
    // the table is already empty while row destructors release cells.
    CRows removed;
    removed.splice(removed.end(), m_Rows);
    m_ColumnCount = 0;
    m_RowCount = 0;
    m_ColumnWidths.Resize(0, true);
    m_RowHeights.Resize(0, true);
    MakeCurrent(m_Rows.end());
    for (CRow* row : removed)
        delete row;
    InvalidateLayout();
}

void CTableLayoutCell::SetActive(bool active)
{
    CLayoutCell::SetActive(active);
    for (CRow* row : m_Rows) {
        for (CLayoutEntry& entry : row->m_Cells)
            entry.cell->SetActive(active);
    }
}

bool CTableLayoutCell::ResetExtents()
{
    // Heights of rows that existed before are kept for ComputeContentSize(false): with 3 kept
    // heights and 5 rows, only indices 3 and 4 start at 0.
    const int keptRows = std::min(m_RowHeights.GetSize(), m_RowCount);
    if (!m_ColumnWidths.Resize(m_ColumnCount, false) || !m_RowHeights.Resize(m_RowCount, false))
        return false;
    std::fill(m_ColumnWidths.GetData(), m_ColumnWidths.GetData() + m_ColumnCount, 0);
    std::fill(m_RowHeights.GetData() + keptRows, m_RowHeights.GetData() + m_RowCount, 0);
    return true;
}

void CTableLayoutCell::ComputeContentSize(bool recompute)
{
    // With no column at all, the extents are not resized and the content size stays as it was.
    if (m_ColumnCount == 0 || !ResetExtents())
        return;
    int j = 0;
    for (const CRow* row : m_Rows) {
        int& rowHeight = m_RowHeights[j++];
        const bool sizedByCells = row->IsSizedByCells();
        if (sizedByCells)
            rowHeight = 0;
        // A cell that is not displayed takes no column: the next displayed one takes its place.
        int k = 0;
        for (const CLayoutEntry& entry : row->m_Cells) {
            if (!entry.cell->GetDisplay() || k >= m_ColumnCount)
                continue;
            const Core::C2DSize size = Measure(entry, recompute);
            m_ColumnWidths[k] = std::max(m_ColumnWidths[k], size.width);
            if (sizedByCells)
                rowHeight = std::max(rowHeight, size.height);
            ++k;
        }
        // A pixel height wins. A relative height is zeroed only on a full recompute; otherwise it
        // keeps the value ApplyRelativeSizes stored.
        if (row->m_Height >= 0)
            rowHeight = row->m_Height;
        else if (recompute && row->m_RelativeHeight >= 0.0f)
            rowHeight = 0;  // decided when arranged, from the table's height
    }
    // 64-bit, then saturated: 3 columns of 40, spacing 5 and margin 10 give 2*5 + 2*10 + 120 =
    // 150.
    std::int64_t width = std::int64_t(m_ColumnCount - 1) * m_HSpacing + 2 * std::int64_t(GetHMargin());
    for (int k = 0; k < m_ColumnCount; ++k)
        width += m_ColumnWidths[k];
    std::int64_t height = std::int64_t(m_RowCount - 1) * m_VSpacing + 2 * std::int64_t(GetVMargin());
    for (int r = 0; r < m_RowCount; ++r)
        height += m_RowHeights[r];
    SetContentSize(Core::C2DSize(Saturate(width), Saturate(height)));
}

void CTableLayoutCell::Arrange(const Core::C2DPoint& point)
{
    // The position is stored even when the table is not ready to place anything.
    StorePosition(point);
    // Nothing to place until the content has been computed for the present rows and columns.
    if (m_ColumnWidths.GetSize() != m_ColumnCount || m_RowHeights.GetSize() != m_RowCount)
        return;
    // Relative sizes need the table's final size, known only now; they may recompute the content
    // size read below.
    ApplyRelativeSizes();
    const Core::C2DSize size = GetSize();
    const Core::C2DSize content = GetContentSize();
    std::int64_t y = std::int64_t(point.y) + GetVMargin() +
                     Arithmetic::InternalOffset(GetInternalVAlign(), size.height, content.height);
    const std::int64_t x = std::int64_t(point.x) + GetHMargin() +
                           Arithmetic::InternalOffset(GetInternalHAlign(), size.width, content.width);
    int j = 0;
    for (const CRow* row : m_Rows) {
        const int rowHeight = m_RowHeights[j++];
        PlaceRow(*row, x, y, rowHeight);
        y += std::int64_t(rowHeight) + m_VSpacing;
    }
}

void CTableLayoutCell::ApplyRelativeSizes()
{
    const Core::C2DSize size = GetSize();
    const std::int64_t innerWidth = std::int64_t(size.width) - 2 * std::int64_t(GetHMargin());
    const std::int64_t innerHeight = std::int64_t(size.height) - 2 * std::int64_t(GetVMargin());
    bool changed = false;
    int j = 0;
    for (const CRow* row : m_Rows) {
        int& rowHeight = m_RowHeights[j++];
        // Only rows without a pixel height take a share of the inner height.
        if (row->m_RelativeHeight >= 0.0f && row->m_Height < 0) {
            rowHeight = Arithmetic::Scale(innerHeight, row->m_RelativeHeight);
            changed = true;
        }
        for (const CLayoutEntry& entry : row->m_Cells) {
            if (entry.cell->GetDisplay())
                changed = ApplyRelativeSize(entry, innerWidth, rowHeight) || changed;
        }
    }
    // One recompute without remeasuring updates the widths and totals; the relative row heights
    // just set survive it.
    if (changed)
        ComputeContentSize(false);
}

void CTableLayoutCell::PlaceRow(const CRow& row, std::int64_t x, std::int64_t y, int rowHeight)
{
    int k = 0;
    for (const CLayoutEntry& entry : row.m_Cells) {
        if (!entry.cell->GetDisplay() || k >= m_ColumnCount) {
            // A cell that takes no column is still arranged, at (0, 0).
            entry.cell->Arrange(Core::C2DPoint(0, 0));
            continue;
        }
        const Core::C2DSize size = entry.cell->GetSize();
        const int columnWidth = m_ColumnWidths[k++];
        // Each cell is aligned within its column width and row height; x advances by the column
        // width plus spacing, whatever the cell's own width.
        const std::int64_t left = Arithmetic::AlignChild(entry.options.GetHAlign(), x, columnWidth, size.width, 0);
        const std::int64_t top = Arithmetic::AlignChild(entry.options.GetVAlign(), y, rowHeight, size.height, 0);
        entry.cell->Arrange(Core::C2DPoint(Saturate(left), Saturate(top)));
        x += std::int64_t(columnWidth) + m_HSpacing;
    }
}

}  // namespace Zephal::Layout
