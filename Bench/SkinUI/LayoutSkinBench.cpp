// Loading a layout skin (a COLUMN of 30 ROWs of 10 IMAGEs, three cached pictures) into a skin window
// and unloading it, beside a bare parse of the same document plus the same cells and light widgets
// built, activated and destroyed directly in code. The sides run in turn in one loop (RunPaired).
#include "BenchDesktop.h"
#include "Core/MemMessageLog.h"
#include "GUI/CustomWidget.h"
#include "GUI/GraphicsLightWidget.h"
#include "GUI/LayoutGroup.h"
#include "GUI/LightWidgetAdapter.h"
#include "GUI/LightWidgetLayoutCell.h"
#include "GUI/WidgetLayoutCell.h"
#include "Graphics/GraphicResourcesManager.h"
#include "SkinParser/SkinParser.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;

// Times a skin window loading and unloading a generated layout document against a bare parse of
// the same document plus a hand-built equivalent tree. CLayoutSkinFolder writes the document and
// copies the pictures when constructed, and deletes them when destroyed, so it has to outlive the
// paired loop. Each direct turn calls BuildTreeDirectly, which builds, activates and tears down
// its whole tree. The desktop, parser, log and target widgets are created once and reused on every
// turn.
constexpr int kRows = 30;
constexpr int kImagesPerRow = 10;
// Cells pick a picture by (row + image) % 3, so this array must keep exactly three entries.
const char* const kPictures[] = {"btn.png", "plain.png", "alpha.png"};

// The skin's folder with its document and pictures; removed at the end.
class CLayoutSkinFolder
{
public:
    // The process id in the folder name keeps two benchmark processes running at once from sharing
    // a folder.
    CLayoutSkinFolder()
        : m_Folder(std::filesystem::temp_directory_path() / ("skinui_layout_bench_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_Folder);
        // overwrite_existing stops copy_file from failing when a stale folder with the same name
        // is still there.
        for (const char* picture : kPictures)
            std::filesystem::copy_file(std::filesystem::path(ZEPHAL_SKINUI_FIXTURES) / picture, m_Folder / picture,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream skin(SkinPath(), std::ios::binary | std::ios::trunc);
        skin << "<SKIN><COLUMN>";
        for (int row = 0; row < kRows; ++row) {
            skin << "<ROW>";
            for (int image = 0; image < kImagesPerRow; ++image)
                skin << "<IMAGE image='" << kPictures[(row + image) % 3] << "'/>";
            skin << "</ROW>";
        }
        skin << "</COLUMN></SKIN>";
    }
    ~CLayoutSkinFolder() { std::filesystem::remove_all(m_Folder); }

    std::string SkinPath() const { return (m_Folder / "layout.xml").string(); }
    std::string PicturePath(int index) const { return (m_Folder / kPictures[index]).string(); }

private:
    std::filesystem::path m_Folder;
};

// The tree the skin describes, built directly: an adapter hosting a root light widget, the window's
// cell holding the adapter's, a column of rows of image widgets with their cells.
void BuildTreeDirectly(GUI::IWidget& window, void* hostView, GUI::CResourcesManager& resources,
                       const CLayoutSkinFolder& folder)
{
    // The drawer, the adapter and windowCell are locals, so RemoveAllCells at the end runs while
    // they still exist.
    Graphics::CColorDrawer background(Graphics::CColor(0, 0, 0), false);
    auto* root = new GUI::LightWidgets::CGraphicsLightWidget(&background, 0);
    GUI::CLightWidgetAdapter adapter(root, true);
    GUI::CWidgetLayoutCell windowCell(window, 0, 0, 0, Layout::kVertical);
    auto* adapterCell = new GUI::CWidgetLayoutCell(adapter, 0, 0, 0, Layout::kVertical);
    windowCell.AddCell(adapterCell, Layout::CLayoutOptions(), true);
    auto* column = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical);
    adapterCell->AddCell(column, Layout::CLayoutOptions(), true);
    for (int row = 0; row < kRows; ++row) {
        auto* rowCell = new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kHorizontal);
        column->AddCell(rowCell, Layout::CLayoutOptions(), true);
        for (int image = 0; image < kImagesPerRow; ++image) {
            auto* widget = new GUI::LightWidgets::CBitmapLightWidget();
            bool alpha = false;
            const std::unique_ptr<Graphics::ISharedImage> picture{
                resources.GetImage(folder.PicturePath((row + image) % 3).c_str(), &alpha)};
            // A picture that fails to load leaves the widget without an image, but it is still
            // sized and placed in a cell.
            if (picture != nullptr)
                widget->GetGraphics()->SetImage(*picture, nullptr);
            widget->GetGraphics()->SetSizeToImage();
            auto* cell = new GUI::CLightWidgetLayoutCell(*widget, 0, 0, 0, Layout::kVertical);
            // The size is read after SetSizeToImage, so the cell takes the picture's dimensions.
            cell->SetFixedSize(widget->GetGraphics()->GetSize());
            rowCell->AddCell(cell, Layout::CLayoutOptions(), true);
            root->AddChild(widget, true);
        }
    }
    windowCell.SetActive(true);
    adapter.CreateNativeViewIn(hostView);
    // Reading the size with DoNotOptimize keeps the compiler from discarding the layout work.
    benchmark::DoNotOptimize(windowCell.GetSize());
    windowCell.RemoveAllCells();
}

void LayoutSkinVersusDirectTree(benchmark::State& state)
{
    Bench::CBenchDesktop desktop({600, 400});
    GUI::CResourcesManager::CUser resourcesUser;
    const CLayoutSkinFolder folder;
    const std::string skin = folder.SkinPath();

    CGUISkinWindow window;
    window.SetShowReport(false);
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    GUI::CIsolationWidget directWindow;

    // Each side runs 4 times per iteration, so the counters divide the totals by 4 × iterations.
    // For example, 2 s over 50 iterations gives 1e3 × 2 / 200 = 10 ms per turn.
    const auto seconds = Bench::RunPaired(
        state, 4,
        [&] {
            // SkipWithError only marks the run, so the view is still destroyed and the loop goes
            // on.
            if (!window.Create(&desktop.GetParent(), skin.c_str(), true) || !window.IsLoaded())
                state.SkipWithError("the skin did not load");
            window.DestroyNativeView();
        },
        [&] {
            // The parser is reused, so it is reset and given its root name again on every turn.
            parser.Reset();
            parser.SetRootElementName("SKIN");
            if (!parser.Parse(skin.c_str()))
                state.SkipWithError("the skin did not parse");
            BuildTreeDirectly(directWindow, desktop.GetContentView(), *GUI::CResourcesManager::GetInstance(), folder);
            // Clearing the log keeps messages from piling up across turns.
            log.Clear();
        });
    state.counters["window_ms"] = 1e3 * seconds.first / double(4 * state.iterations());
    state.counters["direct_ms"] = 1e3 * seconds.second / double(4 * state.iterations());
    // A ratio above 1 means loading through the skin window took longer than the direct side.
    state.counters["ratio"] = seconds.first / seconds.second;
}
BENCHMARK(LayoutSkinVersusDirectTree)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
