#pragma once

#include "GUI/LayoutBaseGroup.h"

#include <list>
#include <unordered_map>

namespace Zephal::Layout {

// A container that lays its children out in a row (horizontal), a column (vertical) or on top of
// each other (stack, ELayoutType). Arranging gives children their relative sizes, shares the free
// space along the axis by flex weight and places each child by flow, alignment or explicit position.
class CGroupLayoutCell : public CBaseGroupLayoutCell
{
public:
    CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, int layoutType);
    CGroupLayoutCell(const Core::C2DSize& fixedSize, int hMargin, int vMargin, int spacing, int layoutType);
    // Deletes the children it owns; the others survive untouched, still linked to it.
    ~CGroupLayoutCell() override;

    void Arrange(const Core::C2DPoint& point) override;
    // Empties every child's subtree as well, owned or not, and deletes the owned children.
    void RemoveAllCells() override;
    // The children first, then the container itself.
    void SetActive(bool active) override;

    // Refuses (null) a null cell, this container or one of its containers, and a cell already held.
    ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, bool owned) override;
    // The insertion point returns to the end in any case.
    void RemoveCell(ILayoutCell* cell, bool deleteOwned) override;
    void SetInsertAfter(ILayoutCell* cell) override;
    ILayoutCell* GetInsertAfter() const override;

    // Virtual so that a cell standing for a widget can direct them to the group of its client area.
    virtual void SetSpacing(int spacing);
    virtual int GetSpacing() const { return m_Spacing; }
    virtual void SetLayoutType(int layoutType);
    virtual int GetLayoutType() const { return m_LayoutType; }

protected:
    void ComputeContentSize(bool recompute) override;
    // Relative sizes, flex and placement of the children with the container's origin at the point;
    // the container's own stored position is left as it is.
    void PlaceCells(const Core::C2DPoint& origin);

private:
    using CEntries = std::list<CLayoutEntry>;

    Core::C2DSize ComputeFlowContent(bool recompute, bool horizontal) const;
    Core::C2DSize ComputeStackContent(bool recompute) const;
    void ApplyRelativeSizes(float& flexSum);
    void DistributeFlex(float flexSum);
    void PlaceFlow(const Core::C2DPoint& origin, bool horizontal);
    void PlaceStack(const Core::C2DPoint& origin);

    CEntries m_Cells;
    // Where each child's entry is: removing a child and setting the insertion point after one take
    // the same time in a family of thousands as in a small one.
    std::unordered_map<const ILayoutCell*, CEntries::iterator> m_Index;
    CEntries::iterator m_InsertionPoint = m_Cells.end();
    int m_Spacing;
    int m_LayoutType;
};

}  // namespace Zephal::Layout
