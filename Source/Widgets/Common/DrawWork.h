#pragma once
// The formula work the views of a window may do. A view that shows a curve or a surface evaluates
// it at each of its points, cells or samples, and one evaluation of a formula costs its operations
// (Math::MeasureEvaluationCost): a view whose drawing would pass its bound draws at a lower
// resolution instead, its positions thinned evenly over the same span. One drawing of one view may
// do at most kMaxDrawWork; the views of one window share kMaxWindowDrawWork for one display of it,
// each taking an equal part but never less than kMinViewDrawWork. So no drawing holds the window
// for more than a small fraction of a second, and a display of the whole window for more than
// about a second, however costly the formulas a skin shows and however many views show them. The
// factory skin and the test skins (formulas of a few operations over at most a million positions,
// in a few views) draw as before.

#include "Core/2DSize.h"
#include "DataModel/CaptureCurve.h"
#include "DataModel/CaptureSurface.h"

#include <cstdint>
#include <memory>

namespace Zephal::DataModel::GUIWidgets {

constexpr std::uint64_t kMaxDrawWork = std::uint64_t(1) << 24;
constexpr std::uint64_t kMaxWindowDrawWork = std::uint64_t(1) << 27;
constexpr std::uint64_t kMinViewDrawWork = std::uint64_t(1) << 15;

// What one evaluation costs, at least 1 (a view's own mapping of each position counts one too
// little to matter); weighed no further than a drawing could afford.
std::uint64_t EvaluationWork(const Objects::IConstCaptureCurve& curve);
std::uint64_t EvaluationWork(const Objects::IConstCaptureSurface& surface);

// How many evaluations costing work each a drawing bound to bound may make.
inline std::int64_t AffordableEvaluations(std::uint64_t work, std::uint64_t bound)
{
    return std::int64_t(bound / (work > 0 ? work : 1));
}

// A grid of cells thinned evenly, each axis by the same factor, to at most maxCells cells, keeping
// at least two along each axis; none (0 x 0) when even 2 x 2 is too many.
Core::C2DSize ThinGrid(Core::C2DSize cells, double maxCells);

// The views of one window that share its formula work. Main thread.
class CDrawWorkShare
{
public:
    void Join() { ++m_Views; }
    void Leave() { --m_Views; }
    int GetViewCount() const { return m_Views; }
    // What one drawing of each view may do now.
    std::uint64_t GetViewBound() const;

private:
    int m_Views = 0;
};

// A view's part in a share (none: kMaxDrawWork alone), left when the view goes.
class CDrawWorkPart
{
public:
    CDrawWorkPart() = default;
    CDrawWorkPart(const CDrawWorkPart&) = delete;
    CDrawWorkPart& operator=(const CDrawWorkPart&) = delete;
    ~CDrawWorkPart() { SetShare(nullptr); }

    void SetShare(std::shared_ptr<CDrawWorkShare> share);
    std::uint64_t GetBound() const { return m_Share != nullptr ? m_Share->GetViewBound() : kMaxDrawWork; }

private:
    std::shared_ptr<CDrawWorkShare> m_Share;
};

}  // namespace Zephal::DataModel::GUIWidgets
