#pragma once

#include "GUI/LayoutGroup.h"
#include "GUI/LayoutTable.h"

#include <ostream>
#include <utility>

namespace Zephal::Core {

// Readable failures of the layout tests.
inline void PrintTo(const C2DPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const C2DSize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}

}  // namespace Zephal::Core

namespace Zephal::Layout::Testing {

// A container that counts its content computations and arrangements.
template <class TContainer>
class TCounting : public TContainer
{
public:
    using TContainer::TContainer;

    void Arrange(const Core::C2DPoint& point) override
    {
        ++arrangements;
        TContainer::Arrange(point);
    }

    int computations = 0;
    int arrangements = 0;

protected:
    void ComputeContentSize(bool recompute) override
    {
        if (recompute)
            ++computations;
        TContainer::ComputeContentSize(recompute);
    }
};

using CCountingGroup = TCounting<CGroupLayoutCell>;
using CCountingTable = TCounting<CTableLayoutCell>;

// A cell with a size of its own, as a cell standing for a widget has: a group without automatic
// size. It can report its destruction.
class CProbeCell : public CCountingGroup
{
public:
    CProbeCell(int width, int height, bool* destroyed = nullptr)
        : CCountingGroup(width, height, 0, 0, 0, kStack), m_Destroyed(destroyed)
    {
        SetAutoSize(false);
    }
    ~CProbeCell() override
    {
        if (m_Destroyed != nullptr)
            *m_Destroyed = true;
    }

private:
    bool* m_Destroyed;
};

inline CGroupLayoutCell* NewGroup(int layoutType, int hMargin = 0, int vMargin = 0, int spacing = 0)
{
    return new CGroupLayoutCell(0, 0, hMargin, vMargin, spacing, layoutType);
}

// Options with the given changes applied, for AddCell.
template <class Change>
CLayoutOptions MakeOptions(Change&& change)
{
    CLayoutOptions options;
    std::forward<Change>(change)(options);
    return options;
}

inline const CLayoutOptions kDefaultOptions;

}  // namespace Zephal::Layout::Testing
