/*
 * Computes the formula work bounds: the cost of one curve or surface evaluation, each view's equal
 * part of a window's budget, the counting of views in a share, and the even thinning of a grid to
 * an affordable cell count.
 */
#include "Widgets/Common/DrawWork.h"

#include "DataModel/ValueEvaluationCost.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zephal::DataModel::GUIWidgets {

std::uint64_t EvaluationWork(const Objects::IConstCaptureCurve& curve)
{
    // A measured cost of 0 is raised to 1.
    return std::max<std::uint64_t>(1, Objects::GetValueEvaluationCost(curve, kMaxDrawWork).operations);
}

std::uint64_t EvaluationWork(const Objects::IConstCaptureSurface& surface)
{
    return std::max<std::uint64_t>(1, Objects::GetValueEvaluationCost(surface, kMaxDrawWork).operations);
}

std::uint64_t CDrawWorkShare::GetViewBound() const
{
    // With no views, the budget is divided by one. For example, 2^27 over 8 views gives 2^24,
    // while over 10000 views it gives about 13421, which is raised to 2^15.
    const std::uint64_t part = kMaxWindowDrawWork / std::uint64_t(std::max(m_Views, 1));
    return std::clamp(part, kMinViewDrawWork, kMaxDrawWork);
}

void CDrawWorkPart::SetShare(std::shared_ptr<CDrawWorkShare> share)
{
    // The old share is left before the new one is joined, which keeps each count exact; setting
    // the same share again nets zero.
    if (m_Share != nullptr)
        m_Share->Leave();
    m_Share = std::move(share);
    if (m_Share != nullptr)
        m_Share->Join();
}

Core::C2DSize ThinGrid(Core::C2DSize cells, double maxCells)
{
    // The count is computed in double, so a large width times height cannot overflow int.
    const double count = double(cells.width) * double(cells.height);
    if (count <= maxCells)
        return cells;
    if (maxCells < 4.0)
        return Core::C2DSize(0, 0);
    // For example, a 1000 x 10 grid with maxCells 100 has scale 0.1, giving nx 100 and ny 2; nx
    // then becomes floor(100/2) = 50, and the result is 50 x 2.
    const double scale = std::sqrt(maxCells / count);
    int nx = std::max(2, int(cells.width * scale));
    int ny = std::max(2, int(cells.height * scale));
    // When one axis was kept at 2, the other takes what is left.
    nx = int(std::min<double>(nx, std::floor(maxCells / ny)));
    ny = int(std::min<double>(ny, std::floor(maxCells / nx)));
    return Core::C2DSize(nx, ny);
}

}  // namespace Zephal::DataModel::GUIWidgets
