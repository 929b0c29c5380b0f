#pragma once

#include "Core/2DPoint.h"
#include "Core/2DSize.h"
#include "Core/Dirty.h"
#include "Core/EventProvider.h"
#include "Graphics/2DGraphicsBase.h"

namespace Zephal::Layout {

class IGroupLayoutCell;

// How a container places its children. Stored and passed as int.
enum ELayoutType
{
    kHorizontal = 0,
    kVertical = 1,
    kStack = 2
};

// A rectangle of a layout tree, in integer pixels. Its size is computed lazily: changes mark it
// dirty, and only an active cell computes and arranges. Main thread only; nothing locks, setters
// notify synchronously.
class ILayoutCell : public virtual Graphics::I2DSize
{
public:
    // Empties the cell's subtree; children it owns are deleted.
    virtual void RemoveAllCells() = 0;
    // ComputeSize, then Arrange at the point.
    virtual void Layout(const Core::C2DPoint& point) = 0;
    // Layout at the position the cell was last arranged at.
    virtual void Relayout() = 0;
    // Recomputes the size when the cell is dirty.
    virtual void ComputeSize() = 0;
    // Places the cell, and its subtree, with its top-left corner at the point.
    virtual void Arrange(const Core::C2DPoint& point) = 0;
    virtual bool HasParent() const = 0;
    // Stores the container holding the cell (not owned); nothing else.
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // The container stored by a cell that keeps the link (every CLayoutCell); null for a cell of
    // another kind, whose link is not known.
    virtual IGroupLayoutCell* GetParentLink() const { return nullptr; }
    // Leaves the container without being deleted.
    virtual void DetachFromParent() = 0;
    virtual void SetDisplay(bool display) = 0;
    // The cell's own display flag.
    virtual bool GetDisplay() const = 0;
    // The cell's own display flag and those of all its containers.
    virtual bool IsDisplayed() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    // Marks the cell dirty and, when active, lays out the smallest subtree whose size stays the same.
    virtual void InvalidateLayout() = 0;
};

// The common part of every cell: size, position, parent link, display and activity, invalidation.
// Derived cells supply ComputeSize, Arrange and RemoveAllCells.
class CLayoutCell : public virtual ILayoutCell
{
public:
    CLayoutCell() = default;
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;
    ~CLayoutCell() override = default;

    Core::C2DSize GetSize() const override { return m_Size; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_SizeChangedEvent; }
    // An equal size does nothing; a different one marks the cell dirty and notifies.
    void SetSize(const Core::C2DSize& size) override;
    void Layout(const Core::C2DPoint& point) override;
    void Relayout() override;
    bool HasParent() const override { return m_Parent != nullptr; }
    void SetParent(IGroupLayoutCell* parent) override { m_Parent = parent; }
    IGroupLayoutCell* GetParentLink() const override { return m_Parent; }
    void DetachFromParent() override;
    void SetDisplay(bool display) override;
    bool GetDisplay() const override { return m_Display; }
    bool IsDisplayed() const override;
    void SetActive(bool active) override;
    bool IsActive() const override { return m_Active; }
    void InvalidateLayout() override;

    // Where the cell was last arranged, in the coordinates of the point given to Arrange.
    const Core::C2DPoint& GetPosition() const { return m_Position; }
    IGroupLayoutCell* GetParent() const { return m_Parent; }

protected:
    bool IsDirty() const { return m_Dirty.IsDirty(); }
    void ClearDirty() { m_Dirty.ClearDirty(); }
    void StorePosition(const Core::C2DPoint& position) { m_Position = position; }

private:
    Core::CDirty m_Dirty{true};
    Core::C2DPoint m_Position;
    Core::C2DSize m_Size;
    IGroupLayoutCell* m_Parent = nullptr;
    Core::CEventProvider m_SizeChangedEvent;
    bool m_Active = false;
    bool m_Display = true;
    bool m_DisplayChanged = false;
};

}  // namespace Zephal::Layout
