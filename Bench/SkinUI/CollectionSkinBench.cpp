// A COLLECTION raised from 0 to 32 items and brought back to 0 in a loaded skin (each item's body
// replayed by a handler of its own, built, laid out and opened in place), beside loading and
// unloading a skin with the same 32 rows written out. Each row is a ROW of a TEXT and a PARAM_TEXT
// over a parameter of its own. The sides run in turn in one loop (RunPaired); both must build the
// last row's parameter, or the benchmark stops with an error.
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

constexpr int kItems = 32;

std::string Row(const std::string& name)
{
    return "<MODEL><PARAM id='" + name + ".gain' min='0' max='10' default='1'/></MODEL><ROW id='" + name +
           "'><TEXT text='Gain'/><PARAM_TEXT param_id='" + name + ".gain'/></ROW>";
}

// A folder with the two skins; removed at the end.
class CCollectionSkins
{
public:
    CCollectionSkins()
        : m_Folder(std::filesystem::temp_directory_path() / ("skinui_collection_bench_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_Folder);
        std::string rows;
        for (int i = 0; i < kItems; ++i)
            rows += Row("c[" + std::to_string(i) + "]");
        Write(WrittenOut(), "<SKIN><COLUMN>" + rows + "</COLUMN></SKIN>");
        Write(Collected(),
              "<SKIN><COLUMN><COLLECTION id='c' count='0'>" + Row("$item_id$") + "</COLLECTION></COLUMN></SKIN>");
    }
    ~CCollectionSkins() { std::filesystem::remove_all(m_Folder); }

    std::string WrittenOut() const { return (m_Folder / "rows.xml").string(); }
    std::string Collected() const { return (m_Folder / "collection.xml").string(); }

private:
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    std::filesystem::path m_Folder;
};

void RaiseCountVersusLoadRowsWrittenOut(benchmark::State& state)
{
    Bench::CBenchDesktop desktop({600, 800});
    GUI::CResourcesManager::CUser resourcesUser;
    const CCollectionSkins skins;

    CGUISkinWindow collected;
    collected.SetShowReport(false);
    if (!collected.Create(&desktop.GetParent(), skins.Collected().c_str(), true) || !collected.IsLoaded()) {
        state.SkipWithError("the collection skin did not load");
        return;
    }
    DataModel::ICollection* collection =
        FindCollection(&collected.GetSkinData().GetSkinModel().GetObjects(), "c", false);
    if (collection == nullptr) {
        state.SkipWithError("the collection is missing");
        return;
    }
    // The items build without a report: their parameters stand in the window's model.
    collection->SetCount(kItems);
    const bool built =
        FindParameter(&collected.GetSkinData().GetSkinModel().GetObjects(), "c[31].gain", false) != nullptr &&
        Desktop::CAlertJournal::ForThisThread().GetAlerts().empty();
    collection->SetCount(0);
    if (!built) {
        state.SkipWithError("the items did not build cleanly");
        return;
    }
    CGUISkinWindow written;
    written.SetShowReport(false);
    const std::string rows = skins.WrittenOut();

    const auto seconds = Bench::RunPaired(
        state, 4,
        [&] {
            collection->SetCount(kItems);
            benchmark::DoNotOptimize(collection->GetCount());
            collection->SetCount(0);
        },
        [&] {
            if (!written.Create(&desktop.GetParent(), rows.c_str(), true) || !written.IsLoaded())
                state.SkipWithError("the written-out skin did not load");
            written.DestroyNativeView();
        });
    Bench::SetPairedCounters(state, seconds, 4, "collection_ms", "written_out_ms");
    // Both sides must build the same rows: the written-out skin's last row has its parameter too.
    if (!written.Create(&desktop.GetParent(), rows.c_str(), true) ||
        FindParameter(&written.GetSkinData().GetSkinModel().GetObjects(), "c[31].gain", false) == nullptr)
        state.SkipWithError("the written-out skin did not build its rows");
    written.DestroyNativeView();
    collected.DestroyNativeView();
}

BENCHMARK(RaiseCountVersusLoadRowsWrittenOut)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
