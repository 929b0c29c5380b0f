#pragma once

#include "Core/2DPoint.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zephal::GUI {

// The smallest corner (x and y apart) of every run of a widget's child slots, kept in a binary tree
// over the slot indices, so that a walk over the siblings above a child can skip at once every run
// that starts right of or below a rectangle: invalidating each child of a family of thousands then
// costs about the logarithm of its size, not its size. A slot that asks its child for its position
// stands at the smallest corner (never skipped), an empty one at the largest (always skipped).
// Built lazily on the first search after the slots were rebuilt; a moved, added or emptied slot
// updates its path. Main thread, like the widget tree.
class CSlotCornerIndex
{
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The slots were rebuilt (compacted, cleared): the next search builds the tree again.
    void Reset() { m_Valid = false; }
    // The slot's corner changed (or a slot was appended with it).
    void Set(std::size_t index, const Core::C2DPoint& corner);
    // The first slot index from 'from' on, below count, whose corner lies left of right and above
    // bottom; kNone when there is none. cornerOf(i) gives slot i's corner when the tree is built.
    template <class CornerOf>
    std::size_t FindFirst(std::size_t count, std::size_t from, std::int64_t right, std::int64_t bottom,
                          const CornerOf& cornerOf)
    {
        if (from >= count)
            return kNone;
        if (!m_Valid || count > m_Leaves) {
            Resize(count);
            for (std::size_t i = 0; i < count; ++i)
                Store(i, cornerOf(i));
            for (std::size_t node = m_Leaves - 1; node > 0; --node)
                Combine(node);
            m_Valid = true;
        }
        return Find(1, 0, m_Leaves, from, right, bottom);
    }

private:
    // Room for count leaves at least, all at the largest corner.
    void Resize(std::size_t count);
    void Store(std::size_t index, const Core::C2DPoint& corner)
    {
        m_MinX[m_Leaves + index] = corner.x;
        m_MinY[m_Leaves + index] = corner.y;
    }
    void Combine(std::size_t node)
    {
        m_MinX[node] = m_MinX[2 * node] < m_MinX[2 * node + 1] ? m_MinX[2 * node] : m_MinX[2 * node + 1];
        m_MinY[node] = m_MinY[2 * node] < m_MinY[2 * node + 1] ? m_MinY[2 * node] : m_MinY[2 * node + 1];
    }
    std::size_t Find(std::size_t node, std::size_t low, std::size_t high, std::size_t from, std::int64_t right,
                     std::int64_t bottom) const;

    // Node 1 is the root, node n has the children 2n and 2n + 1; leaves from m_Leaves on.
    std::vector<int> m_MinX;
    std::vector<int> m_MinY;
    std::size_t m_Leaves = 0;
    bool m_Valid = false;
};

}  // namespace Zephal::GUI
