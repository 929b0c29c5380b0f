/*
 * Keeps, for each run of slots, the smallest x and y among their corners in a binary tree over the
 * slot indices. Set rewrites one leaf and recomputes its ancestors. Find walks down from the root
 * and skips any run whose smallest corner is not left of right and above bottom.
 */
#include "GUI/SlotCornerIndex.h"

namespace Zephal::GUI {

void CSlotCornerIndex::Set(std::size_t index, const Core::C2DPoint& corner)
{
    // A stale tree is not patched, because the next FindFirst rebuilds it from every slot's corner
    // anyway.
    if (!m_Valid)
        return;
    // A slot past the leaves has no room, so the tree is marked stale and FindFirst rebuilds it at
    // the larger count.
    if (index >= m_Leaves) {
        m_Valid = false;
        return;
    }
    Store(index, corner);
    // Halving a leaf's node gives its parent: with 8 leaves, slot 3 is node 11, so nodes 5, 2 and
    // 1 are recomputed.
    for (std::size_t node = (m_Leaves + index) / 2; node > 0; node /= 2)
        Combine(node);
}

void CSlotCornerIndex::Resize(std::size_t count)
{
    // Twice the room needed, so that appending children rebuilds the tree only as often as their
    // number doubles.
    std::size_t leaves = 1;
    while (leaves < 2 * count)
        leaves *= 2;
    m_Leaves = leaves;
    m_MinX.assign(2 * leaves, INT_MAX);
    m_MinY.assign(2 * leaves, INT_MAX);
}

std::size_t CSlotCornerIndex::Find(std::size_t node, std::size_t low, std::size_t high, std::size_t from,
                                   std::int64_t right, std::int64_t bottom) const
{
    if (high <= from || m_MinX[node] >= right || m_MinY[node] >= bottom)
        return kNone;
    if (high - low == 1)
        return low;
    const std::size_t middle = low + (high - low) / 2;
    const std::size_t left = Find(2 * node, low, middle, from, right, bottom);
    // Searching the left half first makes the first match the smallest index.
    return left != kNone ? left : Find(2 * node + 1, middle, high, from, right, bottom);
}

}  // namespace Zephal::GUI
