#pragma once

#include "Core/DynamicVector.h"
#include "GUI/LayoutBaseGroup.h"

#include <list>
#include <utility>

namespace Zephal::Layout {

// A row of a table, as its owner sees it.
class ITableLayoutRow
{
public:
    // The table removes and deletes the row, with the cells it owns.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};

// A container that lays its children out in a grid: rows from top to bottom, each row's cells from
// left to right in columns shared by all rows. A column is as wide as its widest cell; a row is as
// tall as its tallest cell unless it has a height in pixels or relative to the table.
class CTableLayoutCell : public CBaseGroupLayoutCell
{
public:
    // Relative height (fraction of the inner height, negative for none) and height in pixels
    // (negative for none; it wins over the relative height).
    using CRowOptions = std::pair<float, int>;

    class CRow : public virtual ITableLayoutRow
    {
    public:
        CRow(CTableLayoutCell& table, const CRowOptions& options);
        CRow(const CRow&) = delete;
        CRow& operator=(const CRow&) = delete;
        // Deletes the cells it owns; the others survive, no longer linked to the table.
        ~CRow() override;

        void Remove() override;

    private:
        friend class CTableLayoutCell;
        using CEntries = std::list<CLayoutEntry>;

        bool IsSizedByCells() const { return m_Height < 0 && !(m_RelativeHeight >= 0.0f); }

        CEntries m_Cells;
        float m_RelativeHeight;
        int m_Height;
        int m_CellCount = 0;
        CTableLayoutCell* m_Table;
    };

    CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing);
    // Deactivates the table and its cells, then removes every row.
    ~CTableLayoutCell() override;

    // Inserts a row in front of the row insertion point and makes it the current row.
    ITableLayoutRow* AddRow(const CRowOptions& options);
    void Arrange(const Core::C2DPoint& point) override;
    // Deletes every row with the cells it owns.
    void RemoveAllCells() override;
    // The table first, then its cells.
    void SetActive(bool active) override;

    // Deletes the row when the table holds it; the last row becomes the current row in any case.
    virtual void RemoveRow(ITableLayoutRow* row);
    // The next AddRow inserts after the row; null (or a row of another table) leaves no current
    // row, and the next AddRow inserts at the top.
    virtual void SetCurrentRow(ITableLayoutRow* row);
    virtual ITableLayoutRow* GetCurrentRow() const;

    // Adds to the current row; null without one, or for a refused cell (see CGroupLayoutCell).
    ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, bool owned) override;
    void RemoveCell(ILayoutCell* cell, bool deleteOwned) override;
    void SetInsertAfter(ILayoutCell* cell) override;
    ILayoutCell* GetInsertAfter() const override;

protected:
    void ComputeContentSize(bool recompute) override;

private:
    using CRows = std::list<CRow*>;
    using CExtents = Core::TDynamicVector<int, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<int>>;

    CRow* CurrentRow() const;
    void MakeCurrent(CRows::iterator rowInsertionPoint);
    void UpdateColumnCount();
    bool FindCell(const ILayoutCell* cell, CRows::iterator& row, CRow::CEntries::iterator& entry);
    bool ResetExtents();
    void ApplyRelativeSizes();
    void PlaceRow(const CRow& row, std::int64_t x, std::int64_t y, int rowHeight);

    int m_HSpacing;
    int m_VSpacing;
    int m_ColumnCount = 0;
    int m_RowCount = 0;
    CExtents m_ColumnWidths;
    CExtents m_RowHeights;
    CRows m_Rows;
    CRow::CEntries::iterator m_CellInsertionPoint;
    CRows::iterator m_RowInsertionPoint = m_Rows.end();
};

}  // namespace Zephal::Layout
