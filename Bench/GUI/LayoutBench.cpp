// Incremental layout against a full activation, on a tree shaped like a skin: a column of rows, each
// row a set of columns, each column a stack of cells of fixed size (as cells standing for widgets
// are). LayoutOptionChangeOverActivationPaired changes one option of one cell deep in the active
// tree; the column around it keeps its size, so only that column is arranged again. The other side
// brings the whole tree back to the state of a freshly built one (inactive, every cell dirty) and
// activates it. Both run in turn in one loop; "ratio" is the change's time over the activation's.
#include "GUI/LayoutGroup.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using Zephal::Core::C2DSize;
using Zephal::Layout::CGroupLayoutCell;
using Zephal::Layout::CLayoutOptions;
using Zephal::Layout::ILayoutCell;
using Zephal::Layout::ILayoutOptions;

constexpr int kRows = 10;
constexpr int kColumnsPerRow = 10;
constexpr int kCellsPerColumn = 19;  // 1 + 10 + 100 + 1900 = 2011 cells

class CSkinLikeTree
{
public:
    CSkinLikeTree()
    {
        m_Cells.push_back(&m_Root);
        for (int r = 0; r < kRows; ++r) {
            auto* row = AddGroup(m_Root, Zephal::Layout::kHorizontal);
            for (int c = 0; c < kColumnsPerRow; ++c) {
                auto* column = AddGroup(*row, Zephal::Layout::kVertical);
                for (int w = 0; w < kCellsPerColumn; ++w) {
                    auto* widget =
                        new CGroupLayoutCell(C2DSize(20 + (w * 7) % 30, 16), 0, 0, 0, Zephal::Layout::kStack);
                    widget->SetAutoSize(false);
                    ILayoutOptions* options = column->AddCell(widget, CLayoutOptions(), true);
                    m_Cells.push_back(widget);
                    if (r == kRows / 2 && c == kColumnsPerRow / 2 && w == kCellsPerColumn / 2)
                        m_DeepOptions = options;
                }
            }
        }
        m_Root.SetActive(true);
    }

    int GetCellCount() const { return int(m_Cells.size()); }

    // One option of one cell deep in the tree: its horizontal alignment in its column.
    void ChangeDeepOption()
    {
        m_Align = m_Align == 0 ? 2 : 0;
        m_DeepOptions->SetHAlign(m_Align);
    }

    void ActivateAfresh()
    {
        m_Root.SetActive(false);
        for (ILayoutCell* cell : m_Cells)
            cell->InvalidateLayout();
        m_Root.SetActive(true);
    }

private:
    CGroupLayoutCell* AddGroup(CGroupLayoutCell& parent, int layoutType)
    {
        auto* group = new CGroupLayoutCell(0, 0, 2, 2, 3, layoutType);
        parent.AddCell(group, CLayoutOptions(), true);
        m_Cells.push_back(group);
        return group;
    }

    CGroupLayoutCell m_Root{0, 0, 4, 4, 4, Zephal::Layout::kVertical};
    std::vector<ILayoutCell*> m_Cells;
    ILayoutOptions* m_DeepOptions = nullptr;
    int m_Align = 1;
};

void LayoutOptionChangeOverActivationPaired(benchmark::State& state)
{
    constexpr int kStepsPerTurn = 50;
    CSkinLikeTree changed;
    CSkinLikeTree activated;
    const Zephal::Bench::CPairedSeconds seconds = Zephal::Bench::RunPaired(
        state, kStepsPerTurn, [&] { changed.ChangeDeepOption(); }, [&] { activated.ActivateAfresh(); });
    const auto steps = static_cast<double>(state.iterations()) * kStepsPerTurn;
    state.counters["cells"] = benchmark::Counter(changed.GetCellCount());
    state.counters["change_us"] = benchmark::Counter(1e6 * seconds.first / steps);
    state.counters["activation_us"] = benchmark::Counter(1e6 * seconds.second / steps);
    state.counters["ratio"] = benchmark::Counter(seconds.first / seconds.second);
}
BENCHMARK(LayoutOptionChangeOverActivationPaired)->Unit(benchmark::kMillisecond);

}  // namespace
