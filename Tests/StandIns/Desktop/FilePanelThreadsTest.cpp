#include "Desktop/Controls/FilePanel.h"
#include "Support/TestFiles.h"

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using namespace Zephal::Desktop;

// The folder of thread i's choices, built by appending (GCC 12 warns falsely on "f" + a temporary).
std::string FolderName(int i)
{
    std::string name = "f";
    name += std::to_string(i);
    return name;
}

// Panels run on several threads at once (windows of several plug-in instances, each with its own
// thread) share the folder last used in the process: the choices of each thread and the default
// read on the others never race, and the default is always one of the folders chosen.
TEST(FilePanelThreadsTest, PanelsOfSeveralThreadsShareTheLastFolderSafely)
{
    ForgetLastPanelFolder();
    Zephal::TestSupport::CScratchFolder scratch;
    constexpr int kThreads = 4;
    constexpr int kPanels = 200;
    std::set<std::string> chosenFolders;
    for (int i = 0; i < kThreads; ++i) {
        const std::string folder = FolderName(i);
        scratch.Write(folder + "/a.preset", "x");
        chosenFolders.insert(scratch.Path(folder.c_str()) + "/");
    }
    std::atomic<int> strayFolders{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const std::string chosen = scratch.Path((FolderName(i) + "/a.preset").c_str());
            for (int n = 0; n < kPanels; ++n) {
                CFilePanelScript::ForThisThread().QueueChoice(chosen);
                CDesktopFilePanel panel(EFilePanelKind::Open);
                panel.RunModal("", "");
                const std::string opened = CFilePanelScript::ForThisThread().GetShownPanels().back().m_Folder;
                if (n > 0 && chosenFolders.count(opened) == 0)
                    ++strayFolders;
                CFilePanelScript::ForThisThread().Clear();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(strayFolders.load(), 0);
    EXPECT_EQ(chosenFolders.count(GetDefaultPanelFolder()), 1u);
    ForgetLastPanelFolder();
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
