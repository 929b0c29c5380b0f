#pragma once

#include "Core/Command.h"
#include "GUI/LayoutCell.h"
#include "GUI/LayoutOptions.h"

#include <cstdint>
#include <utility>

namespace Zephal::Layout {

// A layout cell that holds children, each with the container's own copy of its options.
class IGroupLayoutCell : public virtual ILayoutCell
{
public:
    // Adds the cell in front of the insertion point and returns the container's copy of the options,
    // through which later changes are made; null when the cell is refused.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, bool owned) = 0;
    virtual void RemoveCell(ILayoutCell* cell, bool deleteOwned) = 0;
    // The next AddCell inserts right after the cell; null inserts at the front.
    virtual void SetInsertAfter(ILayoutCell* cell) = 0;
    virtual ILayoutCell* GetInsertAfter() const = 0;
    virtual void SetAutoWidth(bool automatic) = 0;
    virtual void SetAutoHeight(bool automatic) = 0;
    // The size used on an axis that is not automatic.
    virtual void SetFixedSize(const Core::C2DSize& size) = 0;
    // Horizontal (Core::Align::EHAlign) and vertical (Core::Align::EVAlign) alignment of the content
    // block when the cell is larger than its content.
    virtual void SetInternalAlign(const std::pair<int, int>& align) = 0;
    virtual void SetInternalHAlign(int align) = 0;
    virtual int GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(int align) = 0;
    virtual int GetInternalVAlign() const = 0;
    virtual void SetHMargin(int margin) = 0;
    virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    virtual int GetVMargin() const = 0;
};

// One child of a container: the cell, the container's copy of its options, and whether the
// container deletes the cell.
struct CLayoutEntry
{
    CLayoutEntry(ILayoutCell* cell, const ILayoutOptions& options, bool owned)
        : cell(cell), options(options), owned(owned)
    {
    }

    ILayoutCell* cell;
    CLayoutOptions options;
    bool owned;
};

// The common base of container cells: margins, fixed or automatic size, internal alignment and the
// content size, which a derived container computes from its children.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell
{
public:
    CBaseGroupLayoutCell(int hMargin, int vMargin);
    ~CBaseGroupLayoutCell() override = default;

    void ComputeSize() override;

    void SetInternalAlign(const std::pair<int, int>& align) override;
    void SetInternalHAlign(int align) override;
    int GetInternalHAlign() const override { return m_InternalHAlign; }
    void SetInternalVAlign(int align) override;
    int GetInternalVAlign() const override { return m_InternalVAlign; }
    void SetAutoWidth(bool automatic) override;
    // Both axes automatic, or both fixed.
    virtual void SetAutoSize(bool automatic);
    void SetAutoHeight(bool automatic) override;
    void SetFixedSize(const Core::C2DSize& size) override;
    void SetHMargin(int margin) override;
    int GetHMargin() const override { return m_HMargin; }
    void SetVMargin(int margin) override;
    int GetVMargin() const override { return m_VMargin; }

    // The size of the content, margins included, as last computed.
    const Core::C2DSize& GetContentSize() const { return m_ContentSize; }

protected:
    // Recomputes the children (with recompute, those that are dirty) and stores the content size.
    virtual void ComputeContentSize(bool recompute) = 0;
    void SetContentSize(const Core::C2DSize& size) { m_ContentSize = size; }
    const Core::C2DSize& GetFixedSize() const { return m_FixedSize; }
    // Stores the fixed size without laying out: for a size computation that takes it on the way,
    // where a layout run would re-enter the computation.
    void StoreFixedSize(const Core::C2DSize& size) { m_FixedSize = size; }
    bool IsAutoWidth() const { return m_AutoWidth; }
    bool IsAutoHeight() const { return m_AutoHeight; }
    // The container's own margins and alignment, which its computations use even where a derived
    // cell directs the public accessors to another group.
    int OwnHMargin() const { return m_HMargin; }
    int OwnVMargin() const { return m_VMargin; }
    int OwnInternalHAlign() const { return m_InternalHAlign; }
    int OwnInternalVAlign() const { return m_InternalVAlign; }

    // Any change to a child's stored options lays the container out again.
    void OnOptionsChanged();

    // Whether the cell may become a child: not null, not this container or one of its containers
    // (which would close a loop), and not already held here.
    bool CanAdopt(const ILayoutCell* cell) const;
    // Links a new entry's cell to this container, lays out and listens to the entry's options.
    ILayoutOptions* Adopt(CLayoutEntry& entry);
    // Lets go of an entry's cell: stops listening, unlinks the cell from this container (so that it
    // never calls a container that no longer holds it) and deletes it when owned and asked to.
    void Release(CLayoutEntry& entry, bool deleteOwned);
    // The child's size for the content: with recompute, computed first, and 0 on each axis its
    // container sizes relatively.
    static Core::C2DSize Measure(const CLayoutEntry& entry, bool recompute);
    // Gives the child its relative sizes of the inner extents; true when its size changed.
    static bool ApplyRelativeSize(const CLayoutEntry& entry, std::int64_t innerWidth, std::int64_t innerHeight);

private:
    template <class T>
    void SetAndInvalidate(T& field, const T& value);

    Core::TCommand<CBaseGroupLayoutCell> m_OptionsChangeCommand{this, &CBaseGroupLayoutCell::OnOptionsChanged};
    int m_HMargin;
    int m_VMargin;
    Core::C2DSize m_FixedSize;
    int m_InternalHAlign = 0;
    int m_InternalVAlign = 0;
    bool m_AutoWidth = true;
    bool m_AutoHeight = true;
    Core::C2DSize m_ContentSize;
};

}  // namespace Zephal::Layout
