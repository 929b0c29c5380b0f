// Closing a skin window that holds 10,000 collection items (each a TEXT in one COLUMN), beside
// closing a window of the same 10,000 TEXTs written out. Only the close is timed: each step loads
// its skin untimed, checks that both windows laid out the same column, then unloads it timed. The
// sides run in turn in one loop (RunPaired); "ratio" is the collection's close over the written-out
// one's.
#include "BenchDesktop.h"
#include "Graphics/GraphicResourcesManager.h"
#include "SkinParser/ObjectLookup.h"
#include "SkinUI/SkinWindow.h"
#include "Support/PairedRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Zephal;
using namespace Zephal::SkinEngine;

constexpr int kItems = 10000;

// A folder with the two skins; removed at the end.
class CCloseSkins
{
public:
    CCloseSkins()
        : m_Folder(std::filesystem::temp_directory_path() / ("skinui_close_bench_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_Folder);
        std::string texts;
        for (int i = 0; i < kItems; ++i)
            texts += "<TEXT text='c[" + std::to_string(i) + "]'/>";
        Write(WrittenOut(), "<SKIN><COLUMN>" + texts + "</COLUMN></SKIN>");
        Write(Collected(), "<SKIN><COLUMN><COLLECTION id='c' count='" + std::to_string(kItems) +
                               "'><TEXT text='$item_id$'/></COLLECTION></COLUMN></SKIN>");
    }
    ~CCloseSkins() { std::filesystem::remove_all(m_Folder); }

    std::string WrittenOut() const { return (m_Folder / "texts.xml").string(); }
    std::string Collected() const { return (m_Folder / "collection.xml").string(); }

private:
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path m_Folder;
};

// Loads the skin (untimed) and closes the window (timed, added to seconds); the size the window took
// from its column, or 0 x 0 when the skin did not load.
Core::C2DSize LoadAndTimeClose(Bench::CBenchDesktop& desktop, CGUISkinWindow& window, const std::string& path,
                               double& seconds)
{
    if (!window.Create(&desktop.GetParent(), path.c_str(), true) || !window.IsLoaded())
        return {};
    const Core::C2DSize size = window.GetSize();
    const double start = Bench::ThreadSeconds();
    window.DestroyNativeView();
    seconds += Bench::ThreadSeconds() - start;
    return size;
}

void CloseCollectionVersusWrittenOut(benchmark::State& state)
{
    Bench::CBenchDesktop desktop({600, 800});
    GUI::CResourcesManager::CUser resourcesUser;
    const CCloseSkins skins;
    CGUISkinWindow collected;
    CGUISkinWindow written;
    collected.SetShowReport(false);
    written.SetShowReport(false);
    const std::string collectedPath = skins.Collected();
    const std::string writtenPath = skins.WrittenOut();

    Bench::CPairedSeconds closing;
    Core::C2DSize collectedSize;
    Core::C2DSize writtenSize;
    Bench::RunPaired(
        state, 1, [&] { collectedSize = LoadAndTimeClose(desktop, collected, collectedPath, closing.first); },
        [&] { writtenSize = LoadAndTimeClose(desktop, written, writtenPath, closing.second); });
    if (collectedSize.height == 0 || collectedSize != writtenSize) {
        state.SkipWithError("the two skins did not lay out the same column");
        return;
    }
    Bench::SetPairedCounters(state, closing, 1, "collection_close_ms", "written_out_close_ms");
}

BENCHMARK(CloseCollectionVersusWrittenOut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
