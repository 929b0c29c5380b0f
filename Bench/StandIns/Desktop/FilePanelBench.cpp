#include "Desktop/Controls/FilePanel.h"
#include "Desktop/Controls/FilePanelFolder.h"
#include "Desktop/Loop/RunLoop.h"
#include "Desktop/Views/Desktop.h"
#include "Support/PairedRun.h"

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using namespace Zephal::Desktop;

constexpr int kFiles = 10000;

// A folder of its own holding 10,000 empty presets and one sub-folder, removed afterwards.
class CBigFolder
{
public:
    CBigFolder()
    {
        char pattern[] = "/tmp/panel-bench-XXXXXX";
        m_Path = mkdtemp(pattern) != nullptr ? pattern : "";
        std::filesystem::create_directory(m_Path + "/sub");
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/f%05d.preset", i);
            if (std::FILE* file = std::fopen((m_Path + name).c_str(), "w"))
                std::fclose(file);
        }
    }
    CBigFolder(const CBigFolder&) = delete;
    CBigFolder& operator=(const CBigFolder&) = delete;
    ~CBigFolder()
    {
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path);
    }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

CShownFilePanel PresetPanel()
{
    CShownFilePanel shown;
    shown.m_TypesRestricted = true;
    shown.m_Types = {"preset"};
    return shown;
}

// The least a panel's list needs: the folder read with readdir (its entry types, no stat), the
// folders and the files of the type apart, each part sorted by name.
std::vector<CPanelEntry> PlainListing(const std::string& folder)
{
    std::vector<CPanelEntry> folders, files;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (entry->d_type == DT_DIR)
                folders.push_back({name, true});
            else if (name.size() > 7 && name.compare(name.size() - 7, 7, ".preset") == 0)
                files.push_back({name, false});
        }
        closedir(dir);
    }
    const auto byName = [](const CPanelEntry& a, const CPanelEntry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<CPanelEntry> entries{{"..", true}};
    entries.insert(entries.end(), folders.begin(), folders.end());
    entries.insert(entries.end(), files.begin(), files.end());
    return entries;
}

bool SameEntries(const std::vector<CPanelEntry>& a, const std::vector<CPanelEntry>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CPanelEntry& x, const CPanelEntry& y) {
        return x.name == y.name && x.folder == y.folder;
    });
}

// The panel's listing of a folder of 10,000 presets against the plain readdir listing; both must
// list the same entries in the same order.
void PanelListingOverPlainReaddir(benchmark::State& state)
{
    const CBigFolder folder;
    const CShownFilePanel shown = PresetPanel();
    std::vector<CPanelEntry> ours, plain;
    const auto seconds = Zephal::Bench::RunPaired(
        state, 3,
        [&] {
            std::error_code error;
            ours = ListPanelFolder(folder.Path(), shown, error);
            benchmark::DoNotOptimize(ours.data());
        },
        [&] {
            plain = PlainListing(folder.Path());
            benchmark::DoNotOptimize(plain.data());
        });
    Zephal::Bench::SetPairedCounters(state, seconds, 3, "panel_ms", "readdir_ms");
    if (ours.size() != kFiles + 2 || !SameEntries(ours, plain))
        state.SkipWithError("the two listings differ");
}
BENCHMARK(PanelListingOverPlainReaddir)->Unit(benchmark::kMillisecond);

// An open panel over a folder of 10,000 presets, from RunModal until the window is shown with its
// list filled and drawn (the panel is then cancelled): wall time, which a person waits.
void OpenPanelOverAFolderOf10000(benchmark::State& state)
{
    const CBigFolder folder;
    auto loop = std::make_shared<CRunLoop>();
    CDesktop desktop(loop);
    CFilePanelScript& script = CFilePanelScript::ForThisThread();
    int rows = 0;
    script.SetPanelUser([&](CDesktopWindow& panel) {
        rows = panel.NeedsDisplay() ? -1 : static_cast<int>(panel.GetContentView()->GetSubviews().size());
        return false;
    });
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CDesktopFilePanel panel(EFilePanelKind::Open);
        const std::vector<std::string> types{"preset"};
        panel.SetAllowedFileTypes(&types);
        panel.RunModal(folder.Path(), "");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    script.Clear();
    state.counters["open_ms"] = 1e3 * seconds / static_cast<double>(state.iterations());
    // The window was drawn before the user saw it: its four controls were there.
    if (rows != 4)
        state.SkipWithError("the panel was not drawn before its user saw it");
}
BENCHMARK(OpenPanelOverAFolderOf10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
