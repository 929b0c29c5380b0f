// Threads make temporary files and put them in place or remove them at once through one table: each
// file gets a slot of its own, none is lost or left, and every slot is free again afterwards.
#include "Core/TemporaryFileTable.h"

#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {
namespace ZEPHAL_UNITY_ID {

using Zephal::CoreUtilities::CTemporaryFileTable;
namespace fs = std::filesystem;

int MakeUnique(char* pathTemplate)
{
    return ::mkstemp(pathTemplate);
}

TEST(TemporaryFileTableThreadsTest, ThreadsAtOnceLoseNoSlotAndLeaveNoFile)
{
    Zephal::TestSupport::CScratchFolder folder;
    const auto table = std::make_unique<CTemporaryFileTable>();
    constexpr int kThreads = 8;  // fewer than the slots: every file finds one
    constexpr int kRounds = 400;
    std::atomic<int> failures{0};
    std::atomic<int> unentered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const std::string output = folder.Path(("out" + std::to_string(t)).c_str());
            for (int round = 0; round < kRounds; ++round) {
                std::string path = folder.Path(".new-XXXXXX");
                int slot = -1;
                const int file = table->Make(path, slot, MakeUnique);
                if (file < 0) {
                    ++failures;
                    continue;
                }
                unentered += slot < 0 ? 1 : 0;
                const bool written = ::write(file, "x", 1) == 1;
                ::close(file);
                const bool done = round % 2 == 0 ? table->Rename(slot, path.c_str(), output.c_str())
                                                 : table->Remove(slot, path.c_str());
                failures += written && done ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(unentered.load(), 0);
    // Every slot is free again: as many files as there are slots are entered at once, each in its own.
    std::set<int> slots;
    std::vector<std::pair<int, std::string>> held;
    for (int i = 0; i < CTemporaryFileTable::kSlots; ++i) {
        std::string path = folder.Path(".held-XXXXXX");
        int slot = -1;
        const int file = table->Make(path, slot, MakeUnique);
        ASSERT_GE(file, 0);
        ::close(file);
        slots.insert(slot);
        held.emplace_back(slot, path);
    }
    EXPECT_EQ(slots.size(), size_t(CTemporaryFileTable::kSlots));
    EXPECT_EQ(slots.count(-1), 0u);
    for (const auto& [slot, path] : held)
        EXPECT_TRUE(table->Remove(slot, path.c_str()));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.GetPath()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> outputs;
    for (int t = 0; t < kThreads; ++t)
        outputs.push_back("out" + std::to_string(t));
    EXPECT_EQ(names, outputs);
}

}  // namespace ZEPHAL_UNITY_ID
}  // namespace
